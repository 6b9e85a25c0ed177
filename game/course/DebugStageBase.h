#pragma once
// The development-build stage menu: pause, and a jump into any stage with a chosen block
// forced to the first place of the course. The choice is static so that it outlives every
// scene load; the course builders read it through CallBlock().
#include <array>
#include <string>

#include "engine/core/Registry.h"
#include "game/core/Singleton.h"

namespace edo {

class DebugStageBase : public Singleton<DebugStageBase> {
public:
    // A rectangle of the 960 x 640 reference screen, or of the real one once scaled.
    struct Rect {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        bool operator==(const Rect&) const = default;
    };

    static constexpr int kStageCount = 4;
    static constexpr int kBlockCount = 10;
    static constexpr float kReferenceWidth = 960.0f;
    static constexpr float kReferenceHeight = 640.0f;
    static constexpr int kForcedFontSize = 40;

    static constexpr Rect kOpenRect{30.0f, 0.0f, 150.0f, 100.0f};
    static constexpr Rect kPauseRect{810.0f, 0.0f, 150.0f, 100.0f};
    static constexpr Rect kCloseRect{800.0f, 540.0f, 150.0f, 100.0f};
    static constexpr Rect kRestartRect{640.0f, 540.0f, 150.0f, 100.0f};
    static constexpr Rect kStageSelectRect{540.0f, 540.0f, 100.0f, 100.0f};
    static constexpr Rect kChoiceLabelRect{0.0f, 550.0f, 100.0f, 40.0f};

    // The block chosen in the menu, -1 while none has been.
    static int CallBlock();
    static bool IsOpened();

    // Layout, in reference coordinates; `stage` is 1..4, `block` 0..9.
    static Rect BlockButtonRect(int stage, int block);
    static Rect Scale(const Rect& r, float sx, float sy);
    // "St01".."St04" and "St01_bl00".."St04_bl09".
    static const char* StageSceneName(int stage);
    static const char* BlockLabel(int stage, int block);
    // `sceneName` + "_bl" + `block` as two digits ("-01" for none).
    static std::string ChoiceLabel(const std::string& sceneName, int block);
    // Whether a block button marks the block forced in the running stage.
    static bool IsForcedBlock(const std::string& runningScene, int stage, int block);

    // What the menu's buttons do, callable without the overlay.
    static void OpenMenu();
    static void CloseMenu();
    static void TogglePause();
    static void ChooseBlock(int stage, int block);
    static void RestartStage();
    static void GoToStageSelect();
    // The running game never clears the choice; tests put the start state back.
    static void ResetChoiceForTesting();

    void OnGUI() override;

    static void Reflect(engine::TypeBuilder<DebugStageBase>&) {}

private:
    void DrawClosed(float sx, float sy);
    void DrawOpen(float sx, float sy);
    const char* CachedChoiceLabel(const std::string& runningScene);

    static inline int m_callBlock = -1;
    static inline bool m_isOpened = false;

    // Rebuilt only when its inputs change, so the overlay builds no text per frame.
    std::string mChoiceLabel;
    std::string mChoiceScene;
    int mChoiceBlock = -2;
};

}  // namespace edo
