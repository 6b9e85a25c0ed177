// The player's two stored camera and club flags and the stages' clear ranks, reached through
// Game: they land at their own bytes of "player.dat" and "stage.dat", leave the files' sizes as
// they are and come back at the next start.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "game/core/Game.h"

namespace {

namespace fs = std::filesystem;
using edo::Game;
using Bytes = std::vector<std::uint8_t>;

// Works on the running Game and checks its values against the raw bytes in the data folder.
class GameStoredFlagsTest : public edo::test::TitleStartedTest {
protected:
    // The base class must finish its start before the instance is fetched. One test calls this a
    // second time, which also renews the pointer.
    void SetUp() override {
        TitleStartedTest::SetUp();
        game = Game::Instance();
        ASSERT_NE(game, nullptr);
    }
    // A file that cannot be opened gives an empty vector, so callers check the size before they
    // index into it.
    Bytes Read(const char* name) const {
        std::ifstream in(data.path() / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Copies the four bytes because the stage fields sit at odd offsets, where reading through an
    // int pointer would be misaligned. The caller makes sure that offset + 4 lies inside the data.
    static std::int32_t I32At(const Bytes& b, std::size_t offset) {
        std::int32_t v = 0;
        std::memcpy(&v, b.data() + offset, 4);
        return v;
    }
    Game* game = nullptr;
};

TEST_F(GameStoredFlagsTest, TheCameraAndClubFlagsAreTheirOwnBytesOfThePlayerFile) {
    struct Case {
        bool lookdown, club;
        std::uint8_t byte13, byte14;
    } cases[] = {
        {true, false, 1, 0}, {false, true, 0, 1}, {true, true, 1, 1}, {false, false, 0, 0}};
    // The last case turns both flags off again, so the setters are seen to clear a stored 1 as
    // well as to write it.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lookdown << c.club);
        game->SetIsTutorialPlayed(true);
        game->SetIsLookdownCameraUsed(c.lookdown);
        game->SetIsClubSelectUsed(c.club);
        EXPECT_EQ(game->IsLookdownCameraUsed(), c.lookdown);
        EXPECT_EQ(game->IsClubSelectUsed(), c.club);
        EXPECT_EQ(game->PlayerData().IsLookdownCameraUsed(), c.lookdown);
        EXPECT_EQ(game->PlayerData().IsClubSelectUsed(), c.club);
        game->Save();
        const Bytes player = Read("player.dat");
        // The 47 bytes are an 8 byte version, 4 bytes of money, three flags and eight counters of
        // 4 bytes. The check stops the test before a short file is indexed.
        ASSERT_EQ(player.size(), 47u);
        EXPECT_EQ(player[12], 1) << "the tutorial flag stays at its own byte";
        EXPECT_EQ(player[13], c.byte13);
        EXPECT_EQ(player[14], c.byte14);
    }
}

TEST_F(GameStoredFlagsTest, EachStagesClearRankIsItsRecordsFirstNumber) {
    const int ranks[] = {3, 0, 7, 12};
    for (int stage = 0; stage < 4; ++stage)
        game->SetClearRank(stage, ranks[stage]);
    game->SetHighScore(1, 4321);
    game->Save();
    const Bytes stageFile = Read("stage.dat");
    ASSERT_EQ(stageFile.size(), 64u);
    const std::int32_t expected[] = {3, 0, 7, 12};
    for (std::size_t i = 0; i < 4; ++i) {
        // Records start at byte 12 and take 13 bytes each, with the unlock byte first. The ranks
        // therefore lie at 13, 26, 39 and 52.
        EXPECT_EQ(I32At(stageFile, 13 + 13 * i), expected[i]) << "stage record " << i;
        EXPECT_EQ(game->GetStageClearInfo(static_cast<int>(i))->ClearRank(), expected[i]);
    }
    // Stage 1's record starts at 25, its rank at 26 and its high score at 30.
    EXPECT_EQ(I32At(stageFile, 17 + 13), 4321) << "the high score follows the rank";
}

TEST_F(GameStoredFlagsTest, StoredValuesComeBackAtTheNextStart) {
    game->SetIsLookdownCameraUsed(true);
    game->SetIsClubSelectUsed(true);
    game->SetClearRank(2, 5);
    game->Save();
    SetUp();  // a new run of the program over the same data folder
    EXPECT_TRUE(game->IsLookdownCameraUsed());
    EXPECT_TRUE(game->IsClubSelectUsed());
    EXPECT_EQ(game->GetClearRank(2), 5);
    EXPECT_EQ(game->GetClearRank(0), 0);
}

TEST_F(GameStoredFlagsTest, AStageOutsideTheFourIsLoggedAndChangesNothing) {
    engine::LogCapture log;
    for (int stage : {-1, 4, 100}) {
        SCOPED_TRACE(stage);
        game->SetClearRank(stage, 9);
        EXPECT_EQ(game->GetClearRank(stage), 0);
    }
    EXPECT_EQ(log.Count("SetClearRank: stage index"), 3);
    EXPECT_EQ(log.Count("GetClearRank: stage index"), 3);
    // Index -1 must not end up at stage 0, nor 4 at stage 3, so all four ranks are checked for a
    // stray 9.
    for (int stage = 0; stage < 4; ++stage)
        EXPECT_EQ(game->GetClearRank(stage), 0);
}

}  // namespace
