#pragma once
// Where the content's files come from: a folder on disk (the desktop game), the platform's
// streams (an Android package's assets), or bytes held in memory (tests, and the shape of a
// package). The engine reads every scene, prefab, page, sound and text through the one it was
// given (see Content), so the game does not know which it runs from.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// How a read went. A missing file is told apart from one that exists and cannot be read, the
// same way by every source, so that the loaders report both alike wherever the content lives.
struct ContentRead {
    enum class Status {
        Ok,
        Missing,  // no such file in the source
        Error,    // there, or not a plain content path, but not readable
    };
    Status status = Status::Error;
    std::string error;  // why, when status is Error

    bool ok() const { return status == Status::Ok; }
    bool missing() const { return status == Status::Missing; }
    explicit operator bool() const { return ok(); }

    static ContentRead Ok() { return {Status::Ok, {}}; }
    static ContentRead Missing() { return {Status::Missing, {}}; }
    static ContentRead Failed(std::string why) { return {Status::Error, std::move(why)}; }
};

// Paths are relative to the content's top ("scenes/Title.json"), '/' between folders. Sources are
// read from the main thread while scenes and assets load, never in a frame's steady work.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    // The whole file into `bytes`, which is replaced; empty unless the read is Ok.
    virtual ContentRead Read(std::string_view relative, std::vector<std::uint8_t>& bytes) const = 0;
    // Whether a file (not a folder) is there to read.
    virtual bool Exists(std::string_view relative) const = 0;
    // Where the file is read from, for messages: a path on disk, or the source's name and the
    // relative path. Never a thing to open: reading goes through Read.
    virtual std::string Where(std::string_view relative) const = 0;
};

}  // namespace engine
