/*
 * Provides the scratch folder, file helpers, content links and failure exit that the fuzz targets
 * build on. The folder is made on the first request and kept in a static until normal exit. Setup
 * steps that cannot succeed end in Fail, which does not return.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace edo::fuzz {
namespace fs = std::filesystem;

namespace {
struct Scratch {
    std::string path;
    Scratch() {
        // The scripts name a folder of their own, removed after the run even when a crash
        // leaves no time for this destructor.
        const char* chosen = std::getenv("EDO_FUZZ_SCRATCH");
        // An empty variable counts as unset. /dev/shm must be both a directory and writable, or
        // the system's temporary folder is used.
        const fs::path base = chosen && *chosen ? fs::path(chosen)
                              : fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        // mkdtemp overwrites the X's in place, so this must be a writable string; afterwards it
        // holds the real name.
        std::string pattern = (base / "edo-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder");
        path = pattern;
    }
    ~Scratch() {
        // With an error code, a failed removal does not throw out of the destructor, which would
        // terminate the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
}  // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    // The code is not checked here: if the folder is missing, the stream fails to open and the
    // check below catches it.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void LinkContent(const std::string& root, std::string_view folder) {
    const fs::path link = fs::path(root) / folder;
    std::error_code ec;
    // symlink_status looks at the link itself, so even a dangling link counts as present and is
    // left alone.
    if (fs::exists(fs::symlink_status(link, ec))) return;
    fs::create_directories(link.parent_path(), ec);
    fs::create_directory_symlink(fs::path(EDO_SOURCE_CONTENT) / folder, link, ec);
    if (ec) Fail("cannot link " + link.string() + ": " + ec.message());
}

void Quiet() {
    static const bool done = [] {
        engine::Log::Init(engine::LogLevel::Off, true);
        return true;
    }();
    (void)done;
}

void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    // abort skips static destructors, so the scratch folder is not removed on this way out.
    std::abort();
}

}  // namespace edo::fuzz
