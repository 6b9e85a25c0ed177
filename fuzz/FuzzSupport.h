#pragma once
// What every fuzz target shares: a scratch folder per process on a memory file system, a quiet
// log, and a way to stop at once on a broken promise so that the fuzzer
// keeps the input that showed it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace edo::fuzz {

// A fresh folder for this process (under $EDO_FUZZ_SCRATCH, else /dev/shm when there is one),
// removed at exit.
const std::string& ScratchFolder();
// Writes `bytes` to `path`, making its folders; aborts when it cannot, since a target that
// cannot set up its input would otherwise report nothing.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
// Links `folder` of the repository's content under `root` (root/folder -> content/folder).
void LinkContent(const std::string& root, std::string_view folder);
// The log off, once per process: a fuzzer runs millions of inputs that are mostly wrong.
void Quiet();
// Prints what broke and aborts: the fuzzer saves the input as a crash.
[[noreturn]] void Fail(std::string_view what);
inline void Require(bool holds, std::string_view what) {
    if (!holds) Fail(what);
}

}  // namespace edo::fuzz
