// The lane-occupancy tables: how a course position picks its cell, what lies outside the
// tables, and that setters outside them change nothing.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/stage/StageFlowBase.h"

namespace {

using edo::StageFlowBase;

// Sets flags at chosen course positions and reads them back, for two separate tables held by the
// stage flow: the ninja's and the townsmen's. Both have 6 lanes and 320 steps of z, split into 5
// places of 64 steps, but they turn x into a lane by different rules. Single queries check which
// cell a position picks, and counts over the whole table show that nothing else was touched.
class LineSetTablesTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        flow = world().CreateGameObject("StageFlow")->AddComponent<StageFlowBase>();
    }
    // Cells set in a table, counted through its query at every lane centre and whole z step.
    template <typename Query>
    int CountSet(Query query) {
        // Lane centres run from -10 to 10 in steps of 4, so 6 x 320 = 1920 positions visit each
        // cell once. These positions lie inside the course bounds, where the queries do not refuse
        // them.
        int n = 0;
        for (int lane = 0; lane < 6; ++lane)
            for (int z = 0; z < 320; ++z)
                n += query(glm::vec3(4.0f * static_cast<float>(lane) - 10.0f, 0.0f,
                                     static_cast<float>(z)))
                         ? 1
                         : 0;
        return n;
    }
    int NinjaCount() {
        return CountSet([this](const glm::vec3& p) { return flow->IsNinjaLineSet(p); });
    }
    int ChouninCount() {
        return CountSet([this](const glm::vec3& p) { return flow->IsChouninLineSet(p); });
    }
    StageFlowBase* flow = nullptr;
};

struct CellCase {
    glm::vec3 set;    // where the flag is set
    glm::vec3 query;  // where it is looked up
    bool expected;
    const char* why;
};

TEST_F(LineSetTablesTest, NinjaTablePicksCellsByTruncation) {
    // The lane is (x + 10) / 4 cut towards zero: -6.5 gives 0.875, lane 0, and -13.9 gives -0.975,
    // also lane 0. Along z, 319.5 is place 4 (from 256) and step 63. The setter takes a wider
    // range of x than the query, which is why 10.5 can be written but not read back there.
    const CellCase cases[] = {
        {{-10, 0, 0}, {-10, 0, 0}, true, "first cell"},
        {{-6.5f, 0, 5}, {-10, 0, 5}, true, "(x + 10) / 4 truncates: -6.5 is lane 0"},
        {{10.5f, 0, 5}, {10, 0, 5}, true, "x = 10.5 is written to lane 5"},
        {{10.5f, 0, 5}, {10.5f, 0, 5}, false, "but x above 10 answers false"},
        {{2, 0, 319.5f}, {2, 0, 319}, true, "place 4, step 63"},
        {{2, 0, 319.5f}, {2, 0, 320}, false, "z = 320 answers false"},
        {{2, 0, 63.9f}, {2, 0, 63}, true, "step 63 of place 0"},
        {{2, 0, 64}, {2, 0, 0}, false, "z = 64 is place 1, step 0"},
        {{2, 0, -0.5f}, {2, 0, 0}, true, "z in (-1, 0) truncates to the first step"},
        {{-13.9f, 0, 3}, {-10, 0, 3}, true, "x just above -14 still lands in lane 0"},
    };
    for (const CellCase& c : cases) {
        flow->ClearLineSetTables();
        flow->NinjaLineSetFlag(c.set, true);
        EXPECT_EQ(flow->IsNinjaLineSet(c.query), c.expected) << c.why;
        EXPECT_FALSE(flow->IsChouninLineSet(c.query)) << "the tables are separate: " << c.why;
        // Cleared through the position used to set it, not the one queried, since some of the
        // query positions are refused or name another cell.
        flow->NinjaLineSetFlag(c.set, false);
        EXPECT_EQ(NinjaCount(), 0) << "clearing the same position empties it: " << c.why;
    }
}

TEST_F(LineSetTablesTest, TownsmanTableUsesLaneThresholdsAndLimitsThePlace) {
    // Here x is compared with limits instead of divided, so positions far to the side fall into
    // the outer lanes. The same -6.5 is lane 1, because it is not below -8, while the ninja table
    // puts it in lane 0.
    const CellCase cases[] = {
        {{12, 0, 10}, {10, 0, 10}, true, "x = 12 is lane 5"},
        {{12, 0, 10}, {12, 0, 10}, true, "and is looked up there too"},
        {{-8.01f, 0, 1}, {-10, 0, 1}, true, "below -8 is lane 0"},
        {{-8, 0, 1}, {-6, 0, 1}, true, "-8 is lane 1"},
        {{-6.5f, 0, 1}, {-6, 0, 1}, true, "-6.5 is lane 1 here (lane 0 in the ninja table)"},
        {{-0.01f, 0, 1}, {-2, 0, 1}, true, "just below 0 is lane 2"},
        {{0, 0, 1}, {2, 0, 1}, true, "0 is lane 3"},
        {{-30, 0, 1}, {-10, 0, 1}, true, "far left is lane 0"},
        {{2, 0, 319.99f}, {2, 0, 319}, true, "the last step of place 4"},
    };
    for (const CellCase& c : cases) {
        flow->ClearLineSetTables();
        flow->ChouninLineSetFlag(c.set, true);
        EXPECT_EQ(flow->IsChouninLineSet(c.query), c.expected) << c.why;
        EXPECT_EQ(NinjaCount(), 0) << c.why;
        // Exactly one cell, so a setter that also marked a neighbour would fail even though the
        // query above passes.
        EXPECT_EQ(ChouninCount(), 1) << c.why;
    }
}

TEST_F(LineSetTablesTest, SettersOutsideTheTablesChangeNothing) {
    // Each is just past an edge or far beyond it: x = -14 gives lane -1, x = 14 gives lane 6, z =
    // 320 gives place 5. For 1e30 the range must be checked before the conversion, since
    // converting a float that does not fit an int is undefined in C++.
    const glm::vec3 ninjaOutside[] = {{2, 0, -1},  {2, 0, -70}, {2, 0, 320},  {2, 0, 1000},
                                      {-14, 0, 5}, {14, 0, 5},  {1e30f, 0, 5}};
    for (const glm::vec3& p : ninjaOutside)
        flow->NinjaLineSetFlag(p, true);
    EXPECT_EQ(NinjaCount(), 0);
    // Past the course end too: held at place 4 it would land on a cell 64 units back.
    const glm::vec3 chouninOutside[] = {{2, 0, -1},  {2, 0, -64.5f}, {2, 0, -1e30f},
                                        {2, 0, 320}, {2, 0, 330},    {2, 0, 1e30f}};
    for (const glm::vec3& p : chouninOutside)
        flow->ChouninLineSetFlag(p, true);
    EXPECT_EQ(ChouninCount(), 0);
}

TEST_F(LineSetTablesTest, QueriesOutsideTheTablesAnswerFalseAndLogWhenPastAnIndex) {
    struct Case {
        glm::vec3 at;
        bool logged;  // past an index of the table (rather than refused by the course bounds)
    };
    // There are two ways to answer false. Beyond the course's end or sides the query refuses
    // quietly, while a negative z gets as far as the index check and is logged.
    const Case ninja[] = {{{2, 0, -1}, true},
                          {{2, 0, -200}, true},
                          {{2, 0, 320}, false},
                          {{10.5f, 0, 3}, false},
                          {{-10.5f, 0, 3}, false}};
    for (const Case& c : ninja) {
        // A new capture for each case, so a message from one cannot satisfy the next.
        engine::LogCapture log;
        EXPECT_FALSE(flow->IsNinjaLineSet(c.at));
        EXPECT_EQ(log.Contains("outside the bounds"), c.logged) << c.at.z;
    }
    const Case chounin[] = {{{2, 0, -1}, true}, {{2, 0, -65}, true}, {{2, 0, 320}, false}};
    for (const Case& c : chounin) {
        engine::LogCapture log;
        EXPECT_FALSE(flow->IsChouninLineSet(c.at));
        EXPECT_EQ(log.Contains("outside the bounds"), c.logged) << c.at.z;
    }
}

TEST_F(LineSetTablesTest, ClearEmptiesBothTables) {
    // z takes 0, 7, ..., 315, which is 46 values, each in a cell of its own. The two tables are
    // filled in different lanes.
    for (int z = 0; z < 320; z += 7) {
        flow->NinjaLineSetFlag({2, 0, static_cast<float>(z)}, true);
        flow->ChouninLineSetFlag({-6, 0, static_cast<float>(z)}, true);
    }
    // Counted before clearing, so the zeros afterwards show that the clear did the work and not
    // that the tables were empty all along.
    EXPECT_EQ(NinjaCount(), 46);
    EXPECT_EQ(ChouninCount(), 46);
    flow->ClearLineSetTables();
    EXPECT_EQ(NinjaCount(), 0);
    EXPECT_EQ(ChouninCount(), 0);
}

}  // namespace
