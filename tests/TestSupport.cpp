/*
 * Gives tests a temporary folder that lives as long as its object, and an input hook that plays
 * injected gestures into the engine.
 */
#include "TestSupport.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/PlatformInput.h"
#include "engine/runtime/Frame.h"

namespace edo::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "edo-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern holds the real folder name
    // afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    mPath = pattern;
}

TempDir::~TempDir() {
    // Undo any read-only folder a test made, or remove_all could not empty it.
    std::error_code ec;
    fs::permissions(mPath, fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator enters a folder only when it advances, by which time the loop body has already
    // opened that folder's permissions.
    for (auto& e : fs::recursive_directory_iterator(mPath, ec))
        if (e.is_directory(ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(mPath, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    WriteBytes(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void TempDir::WriteBytes(const std::string& relative,
                         const std::vector<std::uint8_t>& bytes) const {
    auto p = mPath / relative;
    // Missing parent folders are made first, so a path such as a/b.txt works in an empty folder.
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> TempDir::ReadBytes(const std::string& relative) const {
    std::ifstream in(mPath / relative, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, the same as an empty file.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void RouteInjectedInput(engine::PlatformInput& platform) {
    platform.SetScreen(1280, 720, 1280, 720, 96.0f);
    // The platform is captured by reference and must outlive the hook. The frame is begun first,
    // then filled with the queued gestures, and only then applied, so they count in the same
    // frame.
    engine::Frame::SetInputHook([&platform] {
        platform.BeginFrame(engine::Time::frameCount());
        engine::InputInjector::Drain(platform);
        engine::Input::Apply(platform.frame());
    });
}

}  // namespace edo::test
