/*
 * Pages a help window by switching its parts on and off and writing the page through the
 * references in State. Open starts on the text page with picture 0 already loaded but hidden; Next
 * and Back step from there, the text page counting as a step of its own before picture 0. Null
 * parts are skipped, so windows with different parts can share these rules.
 */
#include "game/frontend/HelpWindow.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/Log.h"
#include "game/interface/DisplayLanguage.h"

namespace edo {

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void ShowPic(engine::Sprite* pic, bool shown) {
    if (pic) pic->gameObject()->SetActive(shown);
}

void SetPic(const HelpWindow::Parts& parts, int page) {
    if (parts.pic) parts.pic->SetSprite(HelpWindow::PictureName(page));
    if (parts.caption) parts.caption->LoadText(page);
}

}  // namespace

std::string HelpWindow::PictureName(int page) {
    std::array<char, 32> buf{};
    std::snprintf(buf.data(), buf.size(), "help%02d%s", std::clamp(page, 0, 99), LanguageSuffix());
    return buf.data();
}

void HelpWindow::CheckPageCount(int& helpMaxPage, const char* owner) {
    if (helpMaxPage >= 1) return;
    engine::Log::Error("{}: helpMaxPage {} is no page count; the help keeps one picture page",
                       owner, helpMaxPage);
    helpMaxPage = 1;
}

// State is const, but its members are references, so the assignments here change the caller's own
// fields.
void HelpWindow::Open(const Parts& parts, const State& state) {
    Show(parts.leftButton, false);
    Show(parts.rightButton, true);
    state.nowHelpPage = 0;
    SetPic(parts, 0);
    ShowPic(parts.pic, false);
    state.isHelpTextPage = true;
    Show(parts.text, true);
    Show(parts.ok, false);
}

void HelpWindow::Next(const Parts& parts, const State& state) {
    // A helpMaxPage of 3 gives a last index of 2; a count below one is treated as one.
    const int last = std::max(state.helpMaxPage, 1) - 1;
    if (state.isHelpTextPage) {
        state.isHelpTextPage = false;
        ShowPic(parts.pic, true);
        Show(parts.text, false);
        // With a single picture page, leaving the text already lands on the last page.
        if (last == 0) {
            Show(parts.rightButton, false);
            Show(parts.ok, true);
        }
    } else {
        ++state.nowHelpPage;
        if (state.nowHelpPage >= last) {
            state.nowHelpPage = last;
            Show(parts.rightButton, false);
            Show(parts.ok, true);
        }
    }
    SetPic(parts, state.nowHelpPage);
    Show(parts.leftButton, true);
}

void HelpWindow::Back(const Parts& parts, const State& state) {
    // From picture 0 this gives -1, which stands for the text page, and the index is then put back
    // to 0 so that Next shows picture 0 again. From picture 1 it gives 0, and the left arrow
    // stays.
    --state.nowHelpPage;
    if (state.nowHelpPage < 0) {
        state.isHelpTextPage = true;
        ShowPic(parts.pic, false);
        Show(parts.text, true);
    }
    if (state.nowHelpPage <= 0) {
        state.nowHelpPage = 0;
        if (state.isHelpTextPage) Show(parts.leftButton, false);
    }
    SetPic(parts, state.nowHelpPage);
    Show(parts.rightButton, true);
}

}  // namespace edo
