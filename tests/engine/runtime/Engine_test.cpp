/*
 * Checks that engine-wide state lives no longer than the engine that was running when it was set.
 * One test walks a table whose rows each pair an action that dirties a static service with a check
 * that it is back to normal: the action runs inside a first engine, that engine is destroyed, and
 * the check runs inside a second. The other test sets platform values through the options, then
 * looks at them during the engine's life and after its end.
 */
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Report.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Frame.h"

namespace {

using engine::Engine;
using engine::Platform;

// Engine state that a test (or an earlier run) may leave behind: each row dirties one piece in
// a first engine, and the next engine must start without it.
struct Leftover {
    // Printed when the row fails, as all rows share one expectation.
    const char* what;
    std::function<void()> dirty;
    // Called while the next engine is alive, so it may run frames as well as read state.
    std::function<bool()> clean;
};

// The first row flips the build's own flag instead of setting a fixed value, so it changes
// something in debug and release builds alike.
const Leftover kLeftovers[] = {
    {"debug build flag", [] { Platform::SetDebugBuild(!Platform::builtForDebug()); },
     [] { return Platform::isDebugBuild() == Platform::builtForDebug(); }},
    {"data folder", [] { Platform::SetPersistentDataPath("/tmp/left-behind"); },
     [] { return Platform::persistentDataPath().empty(); }},
    {"language", [] { Platform::SetSystemLanguage(Platform::Language::Japanese); },
     [] { return Platform::systemLanguage() == Platform::Language::English; }},
    {"quit request", [] { Platform::Quit(); }, [] { return !Platform::quitRequested(); }},
    {"queued gestures",
     [] {
         // No frame runs after this, so the gesture is still queued when the first engine ends.
         engine::InputInjector::Swipe({0.0f, 0.0f}, {100.0f, 0.0f});
     },
     [] { return !engine::InputInjector::busy(); }},
    {"problems reported", [] { engine::Report::WarningOnce("left behind", "left behind"); },
     [] { return !engine::Report::Seen("left behind"); }},
    {"layer names", [] { engine::Layers::SetName(9, "LeftBehind"); },
     [] { return engine::Layers::NameToLayer("LeftBehind") < 0; }},
    {"content failures", [] { engine::ContentFailures::Report("left behind"); },
     [] { return engine::ContentFailures::count() == 0; }},
    {"shadow distance", [] { engine::RenderSettings::SetShadowDistance(3.0f); },
     [] {
         return engine::RenderSettings::shadowDistance() ==
                engine::RenderSettings::kDefaultShadowDistance;
     }},
    {"frame hooks", [] { engine::Frame::SetInputHook([] { engine::Platform::Quit(); }); },
     [] {
         // The hook is detected by its effect: if it survived, this frame would call it and a quit
         // would be requested.
         engine::Frame::Run(1.0f / 60.0f);
         return !Platform::quitRequested();
     }},
};

TEST(EngineServicesTest, EachEngineStartsCleanWhateverTheLastOneLeft) {
    for (const Leftover& l : kLeftovers) {
        {
            // The inner scope destroys this engine before the next one is constructed, so the two
            // never overlap.
            Engine first(Engine::Options{});
            l.dirty();
        }
        Engine next(Engine::Options{});
        EXPECT_TRUE(l.clean()) << l.what;
    }
}

TEST(EngineServicesTest, ThePlatformIsAsTheOptionsSayAndGoesBackAfterwards) {
    Engine::Options o;
    o.dataPath = "/tmp/edo-data";
    o.language = Platform::Language::Japanese;
    // The opposite of the build's own setting, so the option must really be applied to pass.
    o.debugBuild = !Platform::builtForDebug();
    {
        Engine eng(o);
        EXPECT_EQ(Platform::persistentDataPath(), "/tmp/edo-data");
        EXPECT_EQ(Platform::systemLanguage(), Platform::Language::Japanese);
        EXPECT_EQ(Platform::isDebugBuild(), o.debugBuild);
    }
    EXPECT_TRUE(Platform::persistentDataPath().empty());
    EXPECT_EQ(Platform::isDebugBuild(), Platform::builtForDebug());
}

}  // namespace
