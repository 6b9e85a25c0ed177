#pragma once
// Whole-file reads and crash-safe whole-file writes. Nothing here throws: every failure comes back
// with the operating system's reason so the caller can log it and carry on.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileReadResult {
    enum class Status {
        Ok,
        Missing,  // nothing at that path; callers usually create it, unlike a read error
        Error,
    };
    Status status = Status::Error;
    std::vector<std::uint8_t> bytes;  // the whole file when status is Ok
    std::string error;                // why, when status is Error

    bool ok() const { return status == Status::Ok; }
    bool missing() const { return status == Status::Missing; }
};

struct FileWriteResult {
    bool ok = false;
    std::string error;  // why, when !ok

    explicit operator bool() const { return ok; }
};

// Reads the whole file.
FileReadResult ReadFileBytes(const std::string& path);

// Replaces the file at path so that after a crash or power loss it holds either its old or its
// new content, never a mix: the bytes go to a temporary file in the same folder, which is synced,
// renamed over the target, and then the folder itself is synced so the rename is durable too.
// The folder must exist. On failure the target is untouched and no temporary file is left behind.
FileWriteResult WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes);

// Whether `name` is one of the temporary files WriteFileAtomic makes for `fileName` in the same
// folder: "<fileName>.tmp-<digits>-<digits>", nothing else.
bool IsTemporaryFileOf(std::string_view name, std::string_view fileName);

// Removes the temporary files a crashed WriteFileAtomic of `path` left beside it: regular files
// of exactly that naming, last changed at least `olderThanSeconds` ago so that a writer in
// another process still busy with its own is left alone. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& path, std::int64_t olderThanSeconds = 60);

// Creates the folder and any missing parents; succeeds when it already exists.
FileWriteResult CreateDirectories(const std::string& path);

// Everything before the last '/', or "" when path has none (the working directory).
std::string ParentFolder(const std::string& path);

}  // namespace engine
