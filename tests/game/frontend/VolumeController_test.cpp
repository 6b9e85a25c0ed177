// The volume sliders of the options panel as they are built: a touch on the track sets the
// volume from its place, on any screen width; the step buttons move by tenths; and a stored
// volume comes back unchanged through any number of visits and restarts.
#include "game/frontend/VolumeController.h"

#include <string>
#include <vector>

#include "game/core/SoundManager.h"
#include "game/frontend/FrontEndFixture.h"

namespace edo::test {
namespace {

class VolumeControllerTest : public FrontEndTest {
protected:
    void OpenOptions(glm::ivec2 screen = {0, 0}) {
        Start(engine::Platform::Language::English, screen);
        ToStageSelect();
        Click("OpenOption");
    }
    static VolumeController* Slider(VolumeController::VolumeType type) {
        std::vector<VolumeController*> all;
        engine::World::Get().FindObjectsOfType(all);
        for (VolumeController* v : all)
            if (v->volumeType == type) return v;
        return nullptr;
    }
    // The track's centre in input pixels.
    static glm::vec2 TrackCentre(VolumeController* v) {
        auto* b = v->gameObject()->GetComponent<engine::UIButton>();
        glm::vec2 centre, extent;
        EXPECT_TRUE(b->Rect(centre, extent));
        return AutoMenuPlayer::SpaceToPixels(centre);
    }
    // A stored pair of volumes, as a system file of an earlier run.
    void StoreVolumes(int bgm, int se) {
        std::vector<uint8_t> bytes(16, 0);
        for (int i = 0; i < 4; ++i) {
            bytes[8 + i] = static_cast<uint8_t>(bgm >> (8 * i));
            bytes[12 + i] = static_cast<uint8_t>(se >> (8 * i));
        }
        data.WriteBytes("system.dat", bytes);
    }
};

TEST_F(VolumeControllerTest, ATouchOnTheTrackSetsTheVolumeFromItsPlace) {
    OpenOptions();
    VolumeController* music = Slider(VolumeController::VolumeType::BGM);
    ASSERT_NE(music, nullptr);
    const glm::vec2 c = TrackCentre(music);
    // Input pixels of a 1280-wide input on the 960-wide interface of a run without a window:
    // the track's 400 units span 533 pixels; its button reaches 30 units past either end.
    const struct {
        float dx;
        float volume;
    } cases[] = {{0.0f, 0.5f}, {-290.0f, 0.0f}, {290.0f, 1.0f}, {-133.333f, 0.25f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dx);
        ClickAt({c.x + k.dx, c.y});
        EXPECT_NEAR(Game::Instance()->BGMVolume(), k.volume, 0.006f);
        EXPECT_NEAR(SoundManager::Instance()->BGMVolume(), k.volume, 0.006f);
        EXPECT_NEAR(music->barSprite->scale.x, 25.0f * k.volume, 0.2f);
        EXPECT_NEAR(music->cursorSprite->transform().localPosition().x, -200.0f + 400.0f * k.volume,
                    2.5f);
    }
    // The effects are their own.
    EXPECT_FLOAT_EQ(Game::Instance()->SEVolume(), 1.0f);
}

TEST_F(VolumeControllerTest, OnAScreenTwiceAsWideTheTrackRunsFourHundredPixelsEachWay) {
    OpenOptions({1920, 640});
    VolumeController* music = Slider(VolumeController::VolumeType::BGM);
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->MinPosX(), -400.0f);
    EXPECT_FLOAT_EQ(music->MaxPosX(), 400.0f);
    EXPECT_FLOAT_EQ(music->MaxBarScale(), 50.0f);
    music->SetVolumeFromPosition(960.0f - 401.0f);
    EXPECT_FLOAT_EQ(music->shownVolume(), 0.0f);
    EXPECT_FLOAT_EQ(music->cursorSprite->transform().localPosition().x, -400.0f);
    music->SetVolumeFromPosition(960.0f + 401.0f);
    EXPECT_FLOAT_EQ(music->shownVolume(), 1.0f);
    EXPECT_FLOAT_EQ(music->barSprite->scale.x, 50.0f);
    music->SetVolumeFromPosition(960.0f + 200.0f);
    EXPECT_FLOAT_EQ(music->shownVolume(), 0.75f);
}

TEST_F(VolumeControllerTest, TheStepButtonsAndKeysMoveByTenths) {
    StoreVolumes(53, 7);
    OpenOptions();
    ASSERT_EQ(Focused(), "VolumeUp");
    Key(engine::Key::Enter);
    EXPECT_FLOAT_EQ(Game::Instance()->BGMVolume(), 0.6f);
    Click("VolumeDown");
    Click("VolumeDown");
    EXPECT_FLOAT_EQ(Game::Instance()->BGMVolume(), 0.4f);
    // The effects: 7 goes down to 0 and no further.
    VolumeController* se = Slider(VolumeController::VolumeType::SE);
    se->VolumeDown();
    se->VolumeDown();
    EXPECT_FLOAT_EQ(Game::Instance()->SEVolume(), 0.0f);
    EXPECT_FLOAT_EQ(se->shownVolume(), 0.0f);
}

// Every stored percent comes back as it was after a visit of the options and a save, and a
// volume survives ten restarts of the program with the options opened and closed each time.
TEST_F(VolumeControllerTest, AStoredVolumeNeverChangesUnlessTheSliderMoves) {
    for (int percent = 0; percent <= 100; ++percent) {
        SCOPED_TRACE(percent);
        StoreVolumes(percent, 100 - percent);
        OpenOptions();
        Click("CloseOption");
        Stop();
        const std::vector<uint8_t> b = data.ReadBytes("system.dat");
        ASSERT_EQ(b.size(), 16u);
        EXPECT_EQ(b[8], percent);
        EXPECT_EQ(b[12], 100 - percent);
    }
    StoreVolumes(53, 29);
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        OpenOptions();
        EXPECT_FLOAT_EQ(SoundManager::Instance()->BGMVolume(), 0.53f);
        EXPECT_FLOAT_EQ(SoundManager::Instance()->SEVolume(), 0.29f);
        EXPECT_NEAR(Slider(VolumeController::VolumeType::BGM)->shownVolume(), 0.53f, 1e-6f);
        Click("CloseOption");
        Stop();
        const std::vector<uint8_t> b = data.ReadBytes("system.dat");
        EXPECT_EQ(b[8], 53);
        EXPECT_EQ(b[12], 29);
    }
}

TEST_F(VolumeControllerTest, GameKeepsAVolumeAsTheNearestWholePercent) {
    Start();
    Game* game = Game::Instance();
    const struct {
        float set;
        int stored;
    } cases[] = {{0.53f, 53}, {0.29f, 29}, {0.57f, 57}, {0.999f, 100},
                 {0.004f, 0}, {1.0f, 100}, {-0.5f, 0},  {1.7f, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        game->SetBGMVolume(c.set);
        game->SetSEVolume(c.set);
        EXPECT_EQ(game->saveData.systemData.bgmVolume, c.stored);
        EXPECT_EQ(game->saveData.systemData.seVolume, c.stored);
    }
}

}  // namespace
}  // namespace edo::test
