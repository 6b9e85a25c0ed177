/*
 * Draws the stage menu as buttons and turns each press into a static action. OnGUI scales the 960
 * x 640 layout to the screen and draws either the closed or the open set of buttons; in the open
 * one a press on a block button ends in ChooseBlock, which stores the block and then loads the
 * stage's scene. The stored block and the open flag are static, so callers without an instance can
 * use them, while the label cache belongs to the instance. Stages count from 1 and blocks from 0,
 * so the tables are indexed with stage - 1.
 */
#include "game/course/DebugStageBase.h"

#include <cstdio>

#include "engine/core/SceneManager.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/core/Game.h"

namespace edo {

namespace {

constexpr const char* kStageScenes[DebugStageBase::kStageCount] = {"St01", "St02", "St03", "St04"};
// The top of each stage's two rows of block buttons.
constexpr float kStageRowTop[DebugStageBase::kStageCount] = {0.0f, 138.0f, 276.0f, 414.0f};

using Labels = std::array<std::array<std::array<char, 16>, DebugStageBase::kBlockCount>,
                          DebugStageBase::kStageCount>;

// The labels are formatted on the first call and kept from then on, so the pointers BlockLabel
// returns stay valid. A label such as "St01_bl09" takes 9 of the 16 characters, plus its
// terminator.
const Labels& BlockLabels() {
    static const Labels labels = [] {
        Labels l{};
        for (int s = 0; s < DebugStageBase::kStageCount; ++s)
            for (int b = 0; b < DebugStageBase::kBlockCount; ++b)
                std::snprintf(l[s][b].data(), l[s][b].size(), "%s_bl%02d", kStageScenes[s], b);
        return l;
    }();
    return labels;
}

bool ValidStage(int stage) {
    return stage >= 1 && stage <= DebugStageBase::kStageCount;
}

bool ValidBlock(int block) {
    return block >= 0 && block < DebugStageBase::kBlockCount;
}

engine::DebugGui::TextStyle Style(float fontSize, const glm::vec4& color) {
    engine::DebugGui::TextStyle s;
    s.fontSize = fontSize;
    s.color = color;
    return s;
}

bool Button(const char* label, const DebugStageBase::Rect& r,
            const engine::DebugGui::TextStyle& style = {}) {
    return engine::DebugGui::ButtonAt(label, r.x, r.y, r.w, r.h, style);
}

}  // namespace

int DebugStageBase::CallBlock() {
    return m_callBlock;
}

bool DebugStageBase::IsOpened() {
    return m_isOpened;
}

DebugStageBase::Rect DebugStageBase::BlockButtonRect(int stage, int block) {
    if (!ValidStage(stage) || !ValidBlock(block)) return {};
    // Five buttons to a row: block 7 of stage 2 is column 2 of the second row, so x = 2 * 190 + 10
    // = 390 and y = 64 + 138 = 202.
    return {static_cast<float>(block % 5) * 190.0f + 10.0f,
            static_cast<float>(block / 5) * 64.0f + kStageRowTop[stage - 1], 180.0f, 54.0f};
}

DebugStageBase::Rect DebugStageBase::Scale(const Rect& r, float sx, float sy) {
    return {r.x * sx, r.y * sy, r.w * sx, r.h * sy};
}

const char* DebugStageBase::StageSceneName(int stage) {
    return ValidStage(stage) ? kStageScenes[stage - 1] : "";
}

const char* DebugStageBase::BlockLabel(int stage, int block) {
    if (!ValidStage(stage) || !ValidBlock(block)) return "";
    return BlockLabels()[static_cast<size_t>(stage - 1)][static_cast<size_t>(block)].data();
}

std::string DebugStageBase::ChoiceLabel(const std::string& sceneName, int block) {
    // At least two digits after the sign, as a "00" number format writes them: -1 is "-01".
    char number[16];
    // The value is widened before it is negated, because the smallest int has no positive
    // counterpart in an int.
    std::snprintf(number, sizeof number, "%s%02lld", block < 0 ? "-" : "",
                  block < 0 ? -static_cast<long long>(block) : static_cast<long long>(block));
    return sceneName + "_bl" + number;
}

bool DebugStageBase::IsForcedBlock(const std::string& runningScene, int stage, int block) {
    // The menu asks only for blocks from 0 up, so the start value -1 marks no button.
    return ValidStage(stage) && block == m_callBlock && runningScene == StageSceneName(stage);
}

void DebugStageBase::OpenMenu() {
    m_isOpened = true;
}

void DebugStageBase::CloseMenu() {
    m_isOpened = false;
}

void DebugStageBase::TogglePause() {
    if (Game* game = Game::Instance()) game->SetIsPause(!game->IsPause());
}

void DebugStageBase::ChooseBlock(int stage, int block) {
    if (!ValidStage(stage) || !ValidBlock(block)) return;
    m_isOpened = false;
    // Stored before the load is requested, so that whatever reads CallBlock() while the new scene
    // is set up already sees the choice.
    m_callBlock = block;
    engine::SceneManager::LoadScene(StageSceneName(stage));
}

void DebugStageBase::RestartStage() {
    m_isOpened = false;
    // Loads the scene that Game already holds as its next one. m_callBlock is left alone, so a
    // restarted stage keeps its forced block.
    if (Game* game = Game::Instance()) game->LoadNextScene(game->NextSceneName());
}

void DebugStageBase::GoToStageSelect() {
    m_isOpened = false;
    engine::SceneManager::LoadScene("StageSelect");
}

void DebugStageBase::ResetChoiceForTesting() {
    m_callBlock = -1;
    m_isOpened = false;
}

void DebugStageBase::OnGUI() {
    if (!engine::Platform::isDebugBuild() || !engine::DebugGui::active()) return;
    // Each axis has its own factor, so the layout stretches with the screen's shape: 1920 x 1080
    // gives 2 across and 1.6875 down.
    const float sx = static_cast<float>(engine::Input::screenWidth()) / kReferenceWidth;
    const float sy = static_cast<float>(engine::Input::screenHeight()) / kReferenceHeight;
    if (m_isOpened)
        DrawOpen(sx, sy);
    else
        DrawClosed(sx, sy);
}

void DebugStageBase::DrawClosed(float sx, float sy) {
    // The open menu appears from the next OnGUI on, since this pass has already taken the closed
    // branch.
    if (Button("DebugMenuOpen", Scale(kOpenRect, sx, sy))) OpenMenu();
    if (Button("Pause", Scale(kPauseRect, sx, sy))) TogglePause();
}

void DebugStageBase::DrawOpen(float sx, float sy) {
    // Gives the reference below something lasting to refer to when there is no Game.
    static const std::string kNoScene;
    const Game* game = Game::IsAlive() ? Game::Instance() : nullptr;
    const std::string& running = game ? game->NextSceneName() : kNoScene;
    const engine::DebugGui::TextStyle forced =
        Style(static_cast<float>(kForcedFontSize), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    for (int stage = 1; stage <= kStageCount; ++stage) {
        for (int block = 0; block < kBlockCount; ++block) {
            const Rect r = Scale(BlockButtonRect(stage, block), sx, sy);
            const bool marked = IsForcedBlock(running, stage, block);
            if (Button(BlockLabel(stage, block), r,
                       marked ? forced : engine::DebugGui::TextStyle{})) {
                ChooseBlock(stage, block);
                return;  // the menu is closed now
            }
        }
    }
    // Unlike a block button, these do not end the pass: the rest of the menu is still drawn once
    // after a press.
    if (Button("DebugMenuClose", Scale(kCloseRect, sx, sy))) CloseMenu();
    if (Button("Restart", Scale(kRestartRect, sx, sy))) RestartStage();
    if (Button("StageSelect", Scale(kStageSelectRect, sx, sy))) GoToStageSelect();
    const Rect label = Scale(kChoiceLabelRect, sx, sy);
    engine::DebugGui::LabelAt(
        CachedChoiceLabel(running), label.x, label.y, label.w, label.h,
        Style(static_cast<float>(kForcedFontSize), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)));
}

const char* DebugStageBase::CachedChoiceLabel(const std::string& runningScene) {
    // mChoiceBlock starts at -2, which m_callBlock never holds, so the first call builds the label
    // even with no block chosen and no scene name. The returned pointer is good until the next
    // rebuild.
    if (mChoiceBlock != m_callBlock || mChoiceScene != runningScene) {
        mChoiceBlock = m_callBlock;
        mChoiceScene = runningScene;
        mChoiceLabel = ChoiceLabel(runningScene, m_callBlock);
    }
    return mChoiceLabel.c_str();
}

}  // namespace edo
