// The developers' "Item+" button of the ninja, drawn for real into a hidden window and clicked
// with SDL events the way the program feeds them; a release build shows none of it.
#include <string>

#include "DebugOverlayDriver.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

class NinjaItemButtonTest : public NinjaTest, public ::testing::WithParamInterface<bool> {
protected:
    // Half the reference screen of 960 x 640 across, so the button is at (325, 0), 75 x 50.
    static constexpr int kW = 480, kH = 320;

    void SetUp() override {
        NinjaTest::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        // A debug build draws the button; the parameter says whether this run is one.
        if (!overlay.Start(kW, kH, GetParam(), error)) GTEST_SKIP() << "no GL context: " << error;
        MakeNinja();
    }
    void TearDown() override {
        overlay.Stop();
        eng.reset();
        overlay.Release();
        NinjaTest::TearDown();
    }
    void Click(float x, float y) {
        overlay.Click(x, y, [this](int n) { Frames(n, kDt); });
    }

    DebugOverlayDriver overlay;
};

TEST_P(NinjaItemButtonTest, EachClickAddsTenOfEveryToolUpToTheirLimit) {
    const bool debug = GetParam();
    struct Case {
        int hurosiki, mizugumo, hook;
        int hurosikiAfter, mizugumoAfter, hookAfter;
    } cases[] = {{0, 95, 99, 10, 99, 99}, {95, 99, 0, 99, 99, 10}, {99, 0, 95, 99, 10, 99}};
    Frames(2, kDt);  // the overlay lays its widgets out
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hurosiki << " / " << c.mizugumo << " / " << c.hook);
        ninja->hurosikiCount = c.hurosiki;
        ninja->mizugumoCount = c.mizugumo;
        ninja->hookCount = c.hook;
        Click(362.0f, 25.0f);
        EXPECT_EQ(ninja->HurosikiCount(), debug ? c.hurosikiAfter : c.hurosiki);
        EXPECT_EQ(ninja->MizugumoCount(), debug ? c.mizugumoAfter : c.mizugumo);
        EXPECT_EQ(ninja->KaginawaCount(), debug ? c.hookAfter : c.hook);
    }
    // Beside the button (left of it, and under it) nothing is added.
    ninja->hurosikiCount = ninja->mizugumoCount = ninja->hookCount = 1;
    Click(315.0f, 25.0f);
    Click(362.0f, 60.0f);
    EXPECT_EQ(ninja->HurosikiCount() + ninja->MizugumoCount() + ninja->KaginawaCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Builds, NinjaItemButtonTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("Debug") : std::string("Release");
                         });

}  // namespace
}  // namespace edo::test
