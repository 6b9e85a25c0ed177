/*
 * Puts a text file of the display language into the TextMesh on the same object, one file per
 * page. Start finds the mesh and loads page 0; NextPage and PrevPage move mCurrentPage and load
 * again through LoadText, which builds the path and reads the file.
 */
#include "game/interface/AutoTextSetter.h"

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/interface/DisplayLanguage.h"

namespace edo {

void AutoTextSetter::Reflect(engine::TypeBuilder<AutoTextSetter>& b) {
    b.Field("textFileName", &AutoTextSetter::textFileName)
        .Field("pageNum", &AutoTextSetter::pageNum)
        .Field("isLoop", &AutoTextSetter::isLoop)
        .Message("NextPage", &AutoTextSetter::NextPage)
        .Message("PrevPage", &AutoTextSetter::PrevPage);
}

// Gives nullopt for a file that cannot be read, which keeps it apart from a file that is there but
// empty. The log names the path without its ending.
std::optional<std::string> AutoTextSetter::GetText(const std::string& path) {
    std::string text;
    if (!engine::Content::ReadText(path + std::string(kFileEnding), text)) {
        engine::Log::Error("Missing:{}", path);
        return std::nullopt;
    }
    return text;
}

// Pages count from 0 in file names: page 2 of a three-page text "help" in Japanese is "jp/help_2"
// under RootPath. A text with one page carries no number, just "jp/help".
std::string AutoTextSetter::PagePath(int page) const {
    std::string path(RootPath);
    path += IsJapaneseDisplay() ? "jp/" : "en/";
    path += textFileName;
    if (pageNum > 1) {
        path += '_';
        path += std::to_string(page);
    }
    return path;
}

void AutoTextSetter::Start() {
    // A page count from the scene below one would page to -1; a text has one page at least.
    if (pageNum < 1) {
        engine::Log::Error("{}: pageNum {} is no page count; the text has one page",
                           gameObject()->name(), pageNum);
        pageNum = 1;
    }
    // Must come before LoadText, which does nothing without a mesh.
    mTextMesh = engine::Ref<engine::TextMesh>(gameObject()->GetComponent<engine::TextMesh>());
    LoadText(0);
}

void AutoTextSetter::LoadText(int page) {
    engine::TextMesh* mesh = mTextMesh.Get();
    if (!mesh || textFileName.empty()) return;
    // With three pages, a request for page 5 shows page 2 and one for -1 shows page 0.
    if (page < 0 || page >= std::max(pageNum, 1)) {
        const int kept = std::clamp(page, 0, std::max(pageNum, 1) - 1);
        engine::Log::Error("{}: there is no page {} of \"{}\"; page {} is shown",
                           gameObject()->name(), page, textFileName, kept);
        page = kept;
    }
    // A missing file blanks the text, so the previous page does not stay up as if it were this
    // one.
    mesh->SetText(GetText(PagePath(page)).value_or(std::string()));
}

// With three pages, going on from page 2 leads to page 0 when isLoop is set and stays on page 2
// otherwise.
void AutoTextSetter::NextPage() {
    ++mCurrentPage;
    if (mCurrentPage >= pageNum) mCurrentPage = isLoop ? 0 : pageNum - 1;
    LoadText(mCurrentPage);
}

// The mirror of NextPage: from page 0 it wraps to the last page or stays.
void AutoTextSetter::PrevPage() {
    --mCurrentPage;
    if (mCurrentPage < 0) mCurrentPage = isLoop ? pageNum - 1 : 0;
    LoadText(mCurrentPage);
}

}  // namespace edo
