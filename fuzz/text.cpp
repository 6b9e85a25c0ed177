// Paged text: the first byte sets the display language, whether the pages loop, a wrap width
// and a character limit, and how the pages are turned; the rest is the text, its pages split at
// form feeds, written as the text files of one paged text. The text mesh must always hold the
// page shown, byte for byte, and lay it out in both page scales within its limits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzEngine.h"
#include "FuzzSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/sprite/TextMesh.h"
#include "game/interface/AutoTextSetter.h"

namespace {

constexpr size_t kMaxPages = 8;
constexpr float kFrameTime = 1.0f / 60.0f;

std::vector<std::string_view> Pages(std::string_view text) {
    std::vector<std::string_view> pages;
    while (pages.size() + 1 < kMaxPages) {
        const size_t feed = text.find('\f');
        if (feed == std::string_view::npos) break;
        pages.push_back(text.substr(0, feed));
        text.remove_prefix(feed + 1);
    }
    pages.push_back(text);
    return pages;
}

void CheckLayout(engine::TextMesh& mesh, std::string_view page) {
    for (int scale : {1, 2}) {
        if (!mesh.Refresh(scale)) edo::fuzz::Fail("the fixture's font is not found");
        const size_t quads = mesh.quads().size();
        edo::fuzz::Require(quads <= page.size(), "more glyphs than bytes of text");
        if (mesh.maxChars > 0)
            edo::fuzz::Require(quads <= static_cast<size_t>(mesh.maxChars),
                               "more glyphs than the character limit");
        edo::fuzz::Require(mesh.backs().empty() || mesh.backs().size() == quads,
                           "backs and fills differ in number");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string_view> pages = Pages(text);
    const bool japanese = flags & 1;

    static const std::string root = [] {
        const std::string r = edo::fuzz::ContentRoot("");
        for (const char* page : {"Fonts@1x.json", "Fonts@2x.json"})
            edo::fuzz::WriteFile(
                r + "/sprites/" + page,
                edo::fuzz::ReadFile(std::string(EDO_FUZZ_DATA) + "/sprites/" + page));
        return r;
    }();
    const std::string folder = root + "/Text/" + (japanese ? "jp/" : "en/");
    if (pages.size() == 1) {
        edo::fuzz::WriteFile(folder + "Fuzz.txt", pages[0]);
    } else {
        for (size_t i = 0; i < pages.size(); ++i)
            edo::fuzz::WriteFile(folder + "Fuzz_" + std::to_string(i) + ".txt", pages[i]);
    }

    // One engine for the process: the font pages are read once, as a run reads them, and each
    // input's object is gone before the next input comes.
    static const std::unique_ptr<engine::Engine> eng = edo::fuzz::MakeEngine(root);
    engine::Platform::SetSystemLanguage(japanese ? engine::Platform::Language::Japanese
                                                 : engine::Platform::Language::English);
    engine::GameObject* object = eng->world().CreateGameObject("Text");
    auto* mesh = object->AddComponent<engine::TextMesh>();
    mesh->font = "help";
    mesh->wrapWidth = (flags & 2) ? 0.0f : 40.0f * static_cast<float>((flags >> 2) & 3);
    mesh->maxChars = (flags & 16) ? static_cast<int>(flags >> 5) * 3 : 0;
    auto* setter = object->AddComponent<edo::AutoTextSetter>();
    setter->textFileName = "Fuzz";
    setter->pageNum = static_cast<int>(pages.size());
    setter->isLoop = flags & 64;
    eng->Run(1, kFrameTime);

    // Forward past the end and back past the start: a loop wraps, a plain text stops.
    const int turns = static_cast<int>(pages.size()) + 1;
    for (int i = 0; i < 2 * turns; ++i) {
        if (i < turns)
            setter->NextPage();
        else
            setter->PrevPage();
        const int page = setter->CurrentPage();
        edo::fuzz::Require(page >= 0 && page < setter->PageNum(), "the page left the text");
        edo::fuzz::Require(mesh->text() == pages[static_cast<size_t>(page)],
                           "the mesh does not hold the page shown");
        CheckLayout(*mesh, pages[static_cast<size_t>(page)]);
        eng->Run(1, kFrameTime);
    }
    eng->world().Destroy(object);
    eng->Run(1, kFrameTime);
    return 0;
}
