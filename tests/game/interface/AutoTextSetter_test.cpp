// Paged text: which text file each page reads, in which language, and how paging wraps.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/sprite/TextMesh.h"
#include "game/interface/AutoTextSetter.h"

namespace edo::test {
namespace {

// Makes a paged text, lets one frame load page 0, then pages it and compares the page number, the
// path and the text that reached the mesh. Pages count from 0. The mesh pointer follows the newest
// text made with a mesh, so after several calls of Make it no longer reaches the earlier ones.
class AutoTextSetterTest : public EngineTest {
protected:
    // A started text on a new object; the fixtures hold "Single" (one page) and "Three".
    AutoTextSetter* Make(const std::string& name, int pages, bool loop, bool withMesh = true) {
        engine::GameObject* go = world().CreateGameObject("Text");
        // The object is off while the fields are filled, so the component awakes with its name and
        // page count already in place.
        go->SetActive(false);
        if (withMesh) mesh = go->AddComponent<engine::TextMesh>();
        auto* t = go->AddComponent<AutoTextSetter>();
        t->textFileName = name;
        t->pageNum = pages;
        t->isLoop = loop;
        go->SetActive(true);
        Frames(1);
        return t;
    }
    engine::TextMesh* mesh = nullptr;
};

TEST_F(AutoTextSetterTest, ASinglePageTextReadsTheFileWithoutAPageNumber) {
    AutoTextSetter* t = Make("Single", 1, false);
    EXPECT_EQ(t->PagePath(0), "Text/en/Single");
    EXPECT_EQ(mesh->text(), "Flick up to jump.");
    EXPECT_TRUE(t->IsLasPage());
}

TEST_F(AutoTextSetterTest, AJapaneseSystemReadsTheJapaneseFolder) {
    // The language has to be set before Make, whose frame already loads page 0 from the folder the
    // language picks.
    engine::Platform::SetSystemLanguage(engine::Platform::Language::Japanese);
    AutoTextSetter* t = Make("Three", 3, false);
    EXPECT_EQ(t->PagePath(2), "Text/jp/Three_2");
    EXPECT_EQ(mesh->text(), "三ページの0");
}

TEST_F(AutoTextSetterTest, PagingStopsAtTheEndsOrWrapsAround) {
    struct Case {
        bool loop;
        const char* steps;  // 'n' next, 'p' previous
        int page;
        bool last;
    };
    // Three pages run from 0 to 2. Without a loop "nnnp" goes 1, 2, 2, 1, the third step being
    // held at the end; with a loop "pn" goes from 0 back to 2 and on to 0.
    const Case cases[] = {
        {false, "n", 1, false},  {false, "nn", 2, true},    {false, "nnn", 2, true},
        {true, "nnn", 0, false}, {false, "p", 0, false},    {true, "p", 2, true},
        {true, "pn", 0, false},  {false, "nnnp", 1, false},
    };
    for (const Case& c : cases) {
        AutoTextSetter* t = Make("Three", 3, c.loop);
        for (const char* s = c.steps; *s; ++s)
            *s == 'n' ? t->NextPage() : t->PrevPage();
        EXPECT_EQ(t->CurrentPage(), c.page) << c.steps << " loop " << c.loop;
        EXPECT_EQ(t->IsLasPage(), c.last) << c.steps;
        EXPECT_EQ(mesh->text(), "Page " + std::to_string(c.page) + " of three.") << c.steps;
    }
}

TEST_F(AutoTextSetterTest, AMissingFileLeavesTheTextEmptyAndPagingGoesOn) {
    AutoTextSetter* t = Make("Nowhere", 2, false);
    // A marker text, so that a failed load that left the old page standing would show.
    mesh->SetText("before");
    t->NextPage();
    EXPECT_EQ(mesh->text(), "");
    EXPECT_EQ(t->CurrentPage(), 1);
    EXPECT_FALSE(AutoTextSetter::GetText("Text/en/Nowhere_1").has_value());
}

TEST_F(AutoTextSetterTest, WithoutATextMeshOrANameNothingIsLoaded) {
    AutoTextSetter* bare = Make("Three", 3, false, false);
    // Paging does not depend on the mesh: the page number moves to 1 with nowhere to show the
    // text.
    bare->NextPage();
    EXPECT_EQ(bare->CurrentPage(), 1);
    AutoTextSetter* unnamed = Make("", 3, false);
    mesh->SetText("kept");
    unnamed->LoadText(1);
    EXPECT_EQ(mesh->text(), "kept");
}

}  // namespace
}  // namespace edo::test
