#pragma once
// The paging rules of the help window that the title and stage select both own: one text page,
// then the picture pages "help00_jp" … with left and right arrows. The screens keep the state
// (page, text-page flag, page count) as their own fields and hand it here with their parts.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/sprite/Sprite.h"
#include "game/interface/AutoTextSetter.h"

namespace edo {

class HelpWindow {
public:
    struct Parts {
        engine::GameObject* leftButton = nullptr;
        engine::GameObject* rightButton = nullptr;
        engine::Sprite* pic = nullptr;
        engine::GameObject* text = nullptr;
        // The title's OK button, shown from the last picture page on; null elsewhere.
        engine::GameObject* ok = nullptr;
        // The words under the picture, one page of its text per picture page; may be null.
        AutoTextSetter* caption = nullptr;
    };
    struct State {
        int& nowHelpPage;
        bool& isHelpTextPage;
        int& helpMaxPage;
    };

    // "help" + the page as two digits + "_jp" or "_en".
    static std::string PictureName(int page);
    // A page count below one from the scene would leave no last page: one is kept, and logged.
    static void CheckPageCount(int& helpMaxPage, const char* owner);

    static void Open(const Parts& parts, const State& state);
    static void Next(const Parts& parts, const State& state);
    static void Back(const Parts& parts, const State& state);
};

}  // namespace edo
