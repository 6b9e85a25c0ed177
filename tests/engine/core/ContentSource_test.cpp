// The content's sources — a folder on disk, SDL's streams over the same folder (the Android
// build's way), and memory filled from it — read the same files the same way: the same bytes,
// the same missing files, the same refusals, so a loader cannot tell where its content lives.
#include "engine/core/ContentSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/FolderContentSource.h"
#include "engine/core/MemoryContentSource.h"
#include "engine/platform/StreamContentSource.h"
#include "engine/runtime/Engine.h"

namespace edo::test {
namespace {

using engine::Content;
using engine::ContentRead;
using Status = engine::ContentRead::Status;

enum class Kind { Folder, Stream, Memory };

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// Larger than one read's buffer, so a file comes in several pieces.
std::vector<std::uint8_t> Big() {
    std::vector<std::uint8_t> b(200'003);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>((i * 7) % 251);
    return b;
}

const std::vector<std::uint8_t> kWav = {'R', 'I', 'F', 'F', 0, 1, 0, 255, '\n', '\r', 0};

class ContentSourceTest : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        dir.Write("scenes/Title.json", "{\"objects\": []}\n");
        dir.WriteBytes("Sound/a.wav", kWav);
        dir.Write("empty.txt", "");
        dir.WriteBytes("deep/er/big.bin", Big());
        switch (GetParam()) {
            case Kind::Folder:
                source = std::make_shared<engine::FolderContentSource>(dir.str() + "/");
                break;
            case Kind::Stream:
                source = std::make_shared<engine::StreamContentSource>(dir.str());
                break;
            case Kind::Memory: {
                auto m = std::make_shared<engine::MemoryContentSource>();
                std::string error;
                EXPECT_EQ(m->AddFolder(dir.str(), error), 4) << error;
                source = m;
                break;
            }
        }
    }
    TempDir dir;
    std::shared_ptr<const engine::ContentSource> source;
};

TEST_P(ContentSourceTest, FilesReadWhole) {
    const struct {
        const char* path;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"scenes/Title.json", Bytes("{\"objects\": []}\n")},
        {"Sound/a.wav", kWav},
        {"empty.txt", {}},
        {"deep/er/big.bin", Big()},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> got = {9, 9};
        const ContentRead r = source->Read(c.path, got);
        EXPECT_EQ(r.status, Status::Ok) << c.path << ": " << r.error;
        EXPECT_EQ(got, c.bytes) << c.path;
        EXPECT_TRUE(source->Exists(c.path)) << c.path;
    }
}

TEST_P(ContentSourceTest, WhatIsNotAFileIsMissing) {
    // A folder, a file used as a folder, and names that are not there.
    for (const char* path : {"scenes/Nope.json", "nope/Title.json", "scenes", "deep/er",
                             "empty.txt/x", "scenes/title.json"}) {
        std::vector<std::uint8_t> got = {9};
        const ContentRead r = source->Read(path, got);
        EXPECT_EQ(r.status, Status::Missing) << path << ": " << r.error;
        EXPECT_TRUE(got.empty()) << path;
        EXPECT_FALSE(source->Exists(path)) << path;
    }
}

TEST_P(ContentSourceTest, PathsOutsideTheContentAreRefusedAlike) {
    engine::Engine eng({.contentSource = source});
    // "Sound/a.wav" is there, so each of these names a file the source could find.
    for (const char* path : {"", "/Sound/a.wav", "../Sound/a.wav", "Sound/../../Sound/a.wav",
                             "Sound/..", "Sound\\a.wav"}) {
        std::vector<std::uint8_t> got = {9};
        const ContentRead r = Content::ReadBytes(path, got);
        EXPECT_EQ(r.status, Status::Error) << '"' << path << '"';
        EXPECT_FALSE(r.error.empty()) << '"' << path << '"';
        EXPECT_EQ(got, std::vector<std::uint8_t>{9}) << "left as it was: \"" << path << '"';
        EXPECT_FALSE(Content::Exists(path)) << '"' << path << '"';
    }
    // Names with dots that climb nowhere are plain names.
    for (const char* path : {"a..b", "..a/b", "a/b.."})
        EXPECT_TRUE(Content::IsContentPath(path)) << path;
}

TEST_P(ContentSourceTest, TheEngineReadsItsSourceAndLeavesItBehind) {
    {
        engine::Engine eng({.contentRoot = "/nowhere", .contentSource = source});
        std::string text = "old";
        ASSERT_TRUE(Content::ReadText("scenes/Title.json", text));
        EXPECT_EQ(text, "{\"objects\": []}\n");
        std::string untouched = "old";
        EXPECT_TRUE(Content::ReadText("scenes/None.json", untouched).missing());
        EXPECT_EQ(untouched, "old");
    }
    // The next engine (or none) reads the default folder, not the last engine's files.
    EXPECT_EQ(Content::Path("scenes/Title.json"), "content/scenes/Title.json");
}

INSTANTIATE_TEST_SUITE_P(Sources, ContentSourceTest,
                         ::testing::Values(Kind::Folder, Kind::Stream, Kind::Memory),
                         [](const auto& param) {
                             switch (param.param) {
                                 case Kind::Folder:
                                     return std::string("Folder");
                                 case Kind::Stream:
                                     return std::string("Stream");
                                 case Kind::Memory:
                                     return std::string("Memory");
                             }
                             return std::string();
                         });

TEST(ContentSourceWhereTest, MessagesNameWhereEachSourceReads) {
    const engine::FolderContentSource folder("/games/edo/content//");
    const engine::StreamContentSource stream("/games/edo/content");
    const engine::StreamContentSource assets("");
    const engine::MemoryContentSource memory;
    EXPECT_EQ(folder.Where("anim/Ninja.json"), "/games/edo/content/anim/Ninja.json");
    EXPECT_EQ(stream.Where("anim/Ninja.json"), "/games/edo/content/anim/Ninja.json");
    EXPECT_EQ(assets.Where("anim/Ninja.json"), "anim/Ninja.json");
    EXPECT_EQ(memory.Where("anim/Ninja.json"), "memory:anim/Ninja.json");
}

// A name the system refuses to open is a failed read on disk, not a missing file; memory has no
// such limit and simply has no such file.
TEST(ContentSourceErrorTest, ANameTheSystemCannotOpenIsAnErrorOnDisk) {
    TempDir dir;
    const std::string tooLong(5000, 'a');
    const engine::FolderContentSource folder(dir.str());
    const engine::StreamContentSource stream(dir.str());
    std::vector<std::uint8_t> got;
    const ContentRead f = folder.Read(tooLong, got);
    EXPECT_EQ(f.status, Status::Error);
    EXPECT_FALSE(f.error.empty());
    const ContentRead s = stream.Read(tooLong, got);
    EXPECT_EQ(s.status, Status::Error);
    EXPECT_FALSE(s.error.empty());
    EXPECT_EQ(engine::MemoryContentSource().Read(tooLong, got).status, Status::Missing);
}

TEST(MemoryContentSourceTest, FilesAreAddedReplacedAndRemovedByPath) {
    engine::MemoryContentSource m;
    m.Add("Text/en/a.txt", "one");
    m.Add("Text/en/a.txt", "two");
    m.Add("Sound/b.wav", std::vector<std::uint8_t>{1, 2});
    EXPECT_EQ(m.size(), 2u);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(m.Read("Text/en/a.txt", got));
    EXPECT_EQ(got, Bytes("two"));
    EXPECT_TRUE(m.Remove("Sound/b.wav"));
    EXPECT_FALSE(m.Remove("Sound/b.wav"));
    EXPECT_TRUE(m.Read("Sound/b.wav", got).missing());
    std::string error;
    EXPECT_EQ(m.AddFolder("/no/such/folder", error), -1);
    EXPECT_NE(error.find("/no/such/folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace edo::test
