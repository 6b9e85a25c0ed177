#pragma once
// Shared pieces of the tests: an engine per test, temporary folders, recording components.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"

namespace engine {
class PlatformInput;
}

namespace edo::test {

// A fresh folder under the system's temp dir, removed (read-only parts included) at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return mPath; }
    std::string str() const { return mPath.string(); }
    void Write(const std::string& relative, const std::string& text) const;
    void WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> ReadBytes(const std::string& relative) const;

private:
    std::filesystem::path mPath;
};

// The program's input path: a 1280 x 720 screen, and the gestures queued in the input injector
// entering each frame through `platform` as the window's events do.
void RouteInjectedInput(engine::PlatformInput& platform);

// An engine over the test fixtures' content (or another root), torn down after the test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { MakeEngine(EDO_FIXTURES_DIR); }
    void TearDown() override { eng.reset(); }
    // An engine starts from a clean state: a test sets no engine or platform state by hand
    // before it and restores none after it.
    void MakeEngine(const std::string& contentRoot, const std::string& dataPath = "") {
        eng.reset();
        engine::Engine::Options o;
        o.contentRoot = contentRoot;
        o.dataPath = dataPath;
        eng = std::make_unique<engine::Engine>(o);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) { eng->Run(n, dt); }
    engine::World& world() { return eng->world(); }
    std::unique_ptr<engine::Engine> eng;
};

// The built game started at its title scene, as the program starts, with its save files in a
// fresh folder.
class TitleStartedTest : public EngineTest {
protected:
    void SetUp() override {
        MakeEngine(EDO_CONTENT_DIR, data.str());
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Title"));
        Frames(1);
    }
    TempDir data;
};

}  // namespace edo::test
