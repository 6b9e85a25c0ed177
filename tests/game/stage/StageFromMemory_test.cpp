// The game run from content held in memory, as an application package serves it, with the disk
// folder pointed at an empty one: the title and a whole lap of the first stage played by the bot
// load every file they need, fail nothing, read each file once, and play and draw exactly as
// the same run from the content folder does.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/FolderContentSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryContentSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/PlatformInput.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/UICamera.h"
#include "game/core/Game.h"
#include "game/interface/AutoTextSetter.h"
#include "game/player/AutoPlayer.h"
#include "game/player/NinjaPlayer.h"
#include "game/stage/StageFlowBase.h"

namespace edo::test {
namespace {

// Counts the reads of each file on the way to another source.
class CountingSource final : public engine::ContentSource {
public:
    explicit CountingSource(std::shared_ptr<const engine::ContentSource> inner)
        : mInner(std::move(inner)) {}
    engine::ContentRead Read(std::string_view relative,
                             std::vector<std::uint8_t>& bytes) const override {
        ++reads[std::string(relative)];
        return mInner->Read(relative, bytes);
    }
    bool Exists(std::string_view relative) const override { return mInner->Exists(relative); }
    std::string Where(std::string_view relative) const override { return mInner->Where(relative); }
    mutable std::map<std::string, int> reads;

private:
    std::shared_ptr<const engine::ContentSource> mInner;
};

// The build's content, every file of it, in memory.
std::shared_ptr<const engine::MemoryContentSource> BuiltContentInMemory() {
    static std::shared_ptr<engine::MemoryContentSource> memory = [] {
        auto m = std::make_shared<engine::MemoryContentSource>();
        std::string error;
        EXPECT_GT(m->AddFolder(EDO_CONTENT_DIR, error), 100) << error;
        return m;
    }();
    return memory;
}

struct LapEnd {
    bool died = false;
    bool cleared = false;
    float z = 0.0f;
    int score = 0;
    float lapTime = 0.0f;
    int failures = 0;
    int errors = 0;
    std::map<std::string, int> reads;
};

class StageFromMemoryTest : public EngineTest {
protected:
    void SetUp() override {}
    void TearDown() override {
        device.reset();
        EngineTest::TearDown();
        engine::UICamera::SetScreenSize({0.0f, 0.0f});
    }
    // An engine over `content`, its disk folder the empty one, at the title.
    void StartAtTitle(std::shared_ptr<const engine::ContentSource> content) {
        counting = std::make_shared<CountingSource>(std::move(content));
        eng.reset();
        engine::Engine::Options o;
        o.contentRoot = empty.str();
        o.contentSource = counting;
        o.dataPath = data.str();
        o.seed = 1;
        eng = std::make_unique<engine::Engine>(o);
        RouteInjectedInput(platform);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Title"));
        Frames(1, kDt);
    }
    // The first stage from the title, the bot playing it until the ninja dies or clears the lap.
    LapEnd PlayFirstStage() {
        engine::LogCapture log;
        LapEnd end;
        engine::Random::Seed(1);
        Game::Instance()->LoadNextScene("St01");
        NinjaPlayer* ninja = nullptr;
        // A lap takes about 80 s at the stage's time scale; two minutes leave room for the fades.
        for (int i = 0; i < static_cast<int>(120.0f / kDt) && !end.died && !end.cleared; ++i) {
            Frames(1, kDt);
            if (!ninja) {
                if (engine::SceneManager::GetActiveSceneName() != "St01") continue;
                engine::GameObject* go = world().Find("Ninja");
                if (!go || !(ninja = go->GetComponent<NinjaPlayer>())) continue;
                go->AddComponent<AutoPlayer>();
                continue;
            }
            end.z = ninja->transform().position().z;
            end.died = ninja->IsDead();
            if ((end.cleared = ninja->isGameClear)) {
                end.score = Game::Instance()->NowScore();
                if (StageFlowBase* flow = StageFlowBase::Instance())
                    end.lapTime = flow->ElapsedTime();
            }
        }
        end.failures = engine::ContentFailures::count();
        end.errors = log.CountAtLevel(engine::LogLevel::Error);
        end.reads = counting->reads;
        return end;
    }
    // The frame the device draws now, at a phone's screen.
    std::vector<uint8_t> Draw() {
        if (!device) {
            std::string error;
            KeepGlDriverLoaded();
            device =
                CreateTestDevice(kScreen.x, kScreen.y, engine::GraphicsDevice::Api::GLES3, error);
            if (!device) return {};
            device->SetOverlayCallback([this] { engine::SpriteRenderer::Draw(*device); });
        }
        engine::UICamera::SetScreenSize(glm::vec2(kScreen));
        Frames(2, kDt);
        device->RenderFrame();
        PixelProbe p;
        EXPECT_TRUE(p.Read(*device));

        return p.rgba();
    }

    static constexpr float kDt = 1.0f / 30.0f;
    static constexpr glm::ivec2 kScreen{480, 216};
    TempDir empty, data;
    engine::PlatformInput platform;
    std::shared_ptr<CountingSource> counting;
    std::unique_ptr<engine::GraphicsDevice> device;
};

TEST_F(StageFromMemoryTest, ALapFromMemoryLoadsEverythingOnceAndEndsAsTheLapFromTheFolder) {
    StartAtTitle(BuiltContentInMemory());
    const LapEnd memory = PlayFirstStage();
    EXPECT_EQ(memory.failures, 0);
    EXPECT_EQ(memory.errors, 0);
    EXPECT_FALSE(memory.died) << "at z " << memory.z;
    EXPECT_TRUE(memory.cleared) << "stopped at z " << memory.z;
    // The stage's scene, its blocks, the ninja's animations and the stage's music came from
    // memory, each read once: a file read again would be a read in the middle of play.
    for (const char* file : {"scenes/St01.json", "prefabs/St01_bl00.json", "Sound/GameBGM.wav"})
        EXPECT_EQ(memory.reads.count(file), 1u) << file;
    for (const auto& [file, n] : memory.reads)
        EXPECT_EQ(n, 1) << file << " was read " << n << " times";

    StartAtTitle(std::make_shared<engine::FolderContentSource>(EDO_CONTENT_DIR));
    const LapEnd disk = PlayFirstStage();
    EXPECT_EQ(disk.reads, memory.reads);
    EXPECT_EQ(disk.z, memory.z);
    EXPECT_EQ(disk.score, memory.score);
    EXPECT_EQ(disk.lapTime, memory.lapTime);
}

TEST_F(StageFromMemoryTest, TheTitlesTextsComeFromMemory) {
    StartAtTitle(BuiltContentInMemory());
    const std::optional<std::string> text = AutoTextSetter::GetText("Text/en/HelpText");
    ASSERT_TRUE(text.has_value());
    EXPECT_FALSE(text->empty());
    EXPECT_EQ(counting->reads["Text/en/HelpText.txt"], 1);
    engine::LogCapture log;
    EXPECT_FALSE(AutoTextSetter::GetText("Text/en/Gone").has_value());
    EXPECT_TRUE(log.Contains("Missing:Text/en/Gone"));
}

// The sprite pages and the stage's textures are decoded from the bytes in memory: the title and
// the stage draw the same pixels as from the folder.
TEST_F(StageFromMemoryTest, TheTitleAndTheStageDrawAsFromTheFolder) {
    struct Shots {
        std::vector<uint8_t> title, stage;
    } shots[2];
    for (int i = 0; i < 2; ++i) {
        device.reset();
        StartAtTitle(i == 0 ? std::shared_ptr<const engine::ContentSource>(BuiltContentInMemory())
                            : std::make_shared<engine::FolderContentSource>(EDO_CONTENT_DIR));
        engine::LogCapture log;
        shots[i].title = Draw();
        if (!device) GTEST_SKIP() << "no GL context";
        Game::Instance()->LoadNextScene("St01");
        for (int f = 0; f < 200 && engine::SceneManager::GetActiveSceneName() != "St01"; ++f)
            Frames(1, kDt);
        Frames(30, kDt);
        shots[i].stage = Draw();
        // The interface's pages and the stage's water, each decoded once for the device.
        for (const char* image :
             {"sprites/FrontEnd@1x.png", "sprites/InGame@1x.png", "textures/St01_water.png"})
            EXPECT_EQ(counting->reads[image], 1) << image;
        EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 0) << (i == 0 ? "memory" : "disk");
        EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning), 0) << (i == 0 ? "memory" : "disk");
    }
    ASSERT_FALSE(shots[0].title.empty());
    EXPECT_TRUE(shots[0].title == shots[1].title) << "the title differs";
    EXPECT_TRUE(shots[0].stage == shots[1].stage) << "the stage differs";
    // Pictures, not one colour: a page or texture that failed would leave whole areas flat.
    const auto colours = [](const std::vector<uint8_t>& rgba) {
        std::map<uint32_t, int> seen;
        for (size_t p = 0; p + 3 < rgba.size(); p += 4)
            ++seen[uint32_t(rgba[p]) << 16 | uint32_t(rgba[p + 1]) << 8 | rgba[p + 2]];
        return seen.size();
    };
    EXPECT_GT(colours(shots[0].title), 50u);
    EXPECT_GT(colours(shots[0].stage), 50u);
}

}  // namespace
}  // namespace edo::test
