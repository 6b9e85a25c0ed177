#include "engine/platform/StreamContentSource.h"

#include <SDL.h>

#include <cerrno>
#include <cstddef>

namespace engine {
namespace {

// A stream that could not be opened: missing, unless the system gave another reason. Android's
// asset manager gives none, and an asset it cannot open is one the package does not hold.
ContentRead OpenFailure(int err) {
#if defined(__ANDROID__)
    (void)err;
    return ContentRead::Missing();
#else
    if (err == ENOENT || err == ENOTDIR) return ContentRead::Missing();
    return ContentRead::Failed(SDL_GetError());
#endif
}

struct Closer {
    SDL_RWops* rw;
    ~Closer() { SDL_RWclose(rw); }
};

}  // namespace

StreamContentSource::StreamContentSource(std::string root) : mRoot(std::move(root)) {
    while (mRoot.size() > 1 && mRoot.back() == '/')
        mRoot.pop_back();
}

std::string StreamContentSource::Where(std::string_view relative) const {
    if (mRoot.empty()) return std::string(relative);
    return mRoot + "/" + std::string(relative);
}

ContentRead StreamContentSource::Read(std::string_view relative,
                                      std::vector<std::uint8_t>& bytes) const {
    bytes.clear();
    const std::string where = Where(relative);
    errno = 0;
    SDL_RWops* rw = SDL_RWFromFile(where.c_str(), "rb");
    if (!rw) return OpenFailure(errno);
    Closer close{rw};
    const Sint64 size = SDL_RWsize(rw);
    // The size is a hint only (a folder opened as a file reports nonsense): reading goes to the
    // end of the stream, and a read that fails says so in SDL's error.
    if (size > 0 && size < (Sint64{1} << 30)) bytes.reserve(static_cast<size_t>(size));
    std::uint8_t buffer[64 * 1024];
    SDL_ClearError();
    errno = 0;
    for (;;) {
        const size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    if (const char* e = SDL_GetError(); e && *e) {
        bytes.clear();
        // A folder where a file is asked for is no file of the content, as in the other sources.
        if (errno == EISDIR) return ContentRead::Missing();
        return ContentRead::Failed(std::string("read: ") + e);
    }
    return ContentRead::Ok();
}

bool StreamContentSource::Exists(std::string_view relative) const {
    const std::string where = Where(relative);
    SDL_RWops* rw = SDL_RWFromFile(where.c_str(), "rb");
    if (!rw) return false;
    Closer close{rw};
    // A folder opens as a file on some systems but reads nothing: one byte, or a clean end,
    // tells a file.
    std::uint8_t b = 0;
    SDL_ClearError();
    if (SDL_RWread(rw, &b, 1, 1) == 1) return true;
    const char* e = SDL_GetError();
    return !(e && *e);
}

}  // namespace engine
