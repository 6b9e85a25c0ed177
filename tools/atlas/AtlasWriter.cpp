/*
 * Stores each atlas page as two files with the same base name, a PNG and a JSON description.
 * WritePages encodes both in memory before it writes either, so a page that cannot be encoded
 * leaves its files on disk untouched. The PNG passes through a small SDL stream whose callbacks
 * fill a byte vector, while the JSON is put together as text. Both then go through a temporary
 * file that is renamed over the target. Failures are thrown, and pages written earlier stay in
 * place.
 */
#include "tools/atlas/AtlasWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace edo::atlas {
namespace {

// An SDL stream that appends to a byte vector, so the PNG can be written atomically like any
// other file instead of by SDL_image straight to its final path.
struct MemoryStream {
    // Borrowed, not owned: the vector is a local of EncodePng and must outlive the stream.
    std::vector<std::uint8_t>* bytes;
    // May lie past the end after a seek; the next write then fills the gap with zeros.
    std::size_t position;
};

// Valid only for streams whose data1 was set to a MemoryStream, as EncodePng does.
MemoryStream& StreamOf(SDL_RWops* rw) {
    return *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
}

Sint64 StreamSize(SDL_RWops* rw) {
    return static_cast<Sint64>(StreamOf(rw).bytes->size());
}

// RW_SEEK_SET keeps base 0. In a stream of 10 bytes, offset -4 from the end gives position 6. A
// target below zero returns SDL's error value and leaves the position alone.
Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryStream& m = StreamOf(rw);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(m.position);
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(m.bytes->size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    m.position = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(m.position);
}

// The stream is for writing only, so a read reports zero objects.
size_t StreamRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

// Grows the vector only by what passes its end, so writing after a seek back overwrites: 8 bytes
// at position 6 of 10 leave 14. SDL expects the number of objects written, not bytes.
size_t StreamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryStream& m = StreamOf(rw);
    const std::size_t n = size * count;
    if (m.position + n > m.bytes->size()) m.bytes->resize(m.position + n);
    std::memcpy(m.bytes->data() + m.position, data, n);
    m.position += n;
    return count;
}

// Nothing to release here, because EncodePng owns both the vector and the stream state.
int StreamClose(SDL_RWops*) {
    return 0;
}

// The shortest text that reads back as the same float: 0.5, 12, 0.3 (not 0.30000001).
std::string Number(float v) {
    // std::to_chars ignores the locale, so the decimal sign is always a point as JSON demands. It
    // adds no terminator, hence the string built from a range.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return std::string(text, end);
}

// The library adds the quotes and escapes what JSON requires; text that is not valid UTF-8 makes
// dump throw.
std::string Quoted(const std::string& s) {
    return nlohmann::json(s).dump();
}

// `, "rect": [x, y, w, h], "bearing": [left, top]` of a glyph's picture; nothing for none.
std::string GlyphImage(const char* rectKey, const char* bearingKey, const AtlasGlyphImage& im) {
    if (im.width == 0) return {};
    std::string out = ", \"";
    out += rectKey;
    out += "\": [" + std::to_string(im.x) + ", " + std::to_string(im.y) + ", " +
           std::to_string(im.width) + ", " + std::to_string(im.height) + "], \"";
    out += bearingKey;
    out += "\": [" + Number(im.left) + ", " + Number(im.top) + "]";
    return out;
}

}  // namespace

// The surface uses page.rgba in place, so the vector must hold width * height * 4 bytes and stay
// alive until the surface is freed. SDL_PIXELFORMAT_RGBA32 means the byte order R, G, B, A on any
// machine.
std::vector<std::uint8_t> EncodePng(const AtlasPage& page) {
    // SDL only reads the pixels through the surface; the const_cast does not lead to a write.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(page.rgba.data()), page.width,
                                           page.height, 32, page.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(std::string("SDL_CreateRGBSurface: ") + SDL_GetError());
    std::vector<std::uint8_t> bytes;
    MemoryStream stream{&bytes, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("SDL_AllocRW: ") + SDL_GetError());
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = StreamSize;
    rw->seek = StreamSeek;
    rw->read = StreamRead;
    rw->write = StreamWrite;
    rw->close = StreamClose;
    rw->hidden.unknown.data1 = &stream;
    // The last argument 0 leaves the stream to this function. The result is kept and checked only
    // after both objects are freed, so the throw leaks neither.
    const int rc = IMG_SavePNG_RW(surface, rw, 0);
    SDL_FreeRW(rw);
    SDL_FreeSurface(surface);
    if (rc != 0) throw std::runtime_error(std::string("IMG_SavePNG: ") + IMG_GetError());
    return bytes;
}

std::string DescribePage(const AtlasPage& page) {
    std::string out = "{\n";
    out += "  \"version\": 1,\n";
    out += "  \"collection\": " + Quoted(page.collection) + ",\n";
    out += "  \"scale\": " + std::to_string(page.scale) + ",\n";
    out += "  \"image\": " + Quoted(page.BaseName() + ".png") + ",\n";
    out +=
        "  \"size\": [" + std::to_string(page.width) + ", " + std::to_string(page.height) + "],\n";
    // PNG colours are normally taken as straight alpha, so a loader has to learn from here that
    // these are premultiplied.
    out += "  \"alpha\": \"premultiplied\",\n";
    out += "  \"sprites\": [";
    for (std::size_t i = 0; i < page.sprites.size(); ++i) {
        const AtlasSprite& s = page.sprites[i];
        // The separator goes before each entry but the first, so no comma trails; an empty list
        // still gives valid JSON.
        out += i == 0 ? "\n" : ",\n";
        out += "    {\"name\": " + Quoted(s.name) + ", \"rect\": [" + std::to_string(s.x) + ", " +
               std::to_string(s.y) + ", " + std::to_string(s.width) + ", " +
               std::to_string(s.height) + "], \"size\": [" + std::to_string(s.designWidth) + ", " +
               std::to_string(s.designHeight) + "], \"pivot\": [" + Number(s.pivotX) + ", " +
               Number(s.pivotY) + "]";
        if (s.slice)
            out += ", \"slice\": [" + Number(s.slice->left) + ", " + Number(s.slice->top) + ", " +
                   Number(s.slice->right) + ", " + Number(s.slice->bottom) + "]";
        out += "}";
    }
    out += "\n  ]";
    // A page without fonts has no "fonts" key at all, rather than an empty list.
    if (!page.fonts.empty()) {
        out += ",\n  \"fonts\": [";
        for (std::size_t f = 0; f < page.fonts.size(); ++f) {
            const AtlasFont& font = page.fonts[f];
            out += f == 0 ? "\n" : ",\n";
            out += "    {\"name\": " + Quoted(font.name) + ", \"size\": " + Number(font.size) +
                   ", \"ascent\": " + Number(font.ascent) +
                   ", \"descent\": " + Number(font.descent) +
                   ", \"lineHeight\": " + Number(font.lineHeight) + ", \"glyphs\": [";
            for (std::size_t g = 0; g < font.glyphs.size(); ++g) {
                const AtlasGlyph& glyph = font.glyphs[g];
                out += g == 0 ? "\n" : ",\n";
                // Written as a decimal number, so U+0041 appears as 65; 0 marks the box for
                // lacking characters.
                out += "      {\"code\": " + std::to_string(static_cast<unsigned>(glyph.code));
                out += GlyphImage("rect", "bearing", glyph.fill);
                out += GlyphImage("back", "backBearing", glyph.back);
                out += ", \"advance\": " + Number(glyph.advance) + "}";
            }
            out += "\n    ]}";
        }
        out += "\n  ]";
    }
    out += "\n}\n";
    return out;
}

// The temporary file sits beside the target so that the rename stays within one file system, and
// the process id keeps parallel processes from sharing it. Readers see the old file or the whole
// new one.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    auto temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing before the check matters: buffered bytes may reach the disk only now, and a full
        // disk would show up here.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // A failed clean-up is ignored so that the rename error is the one reported.
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw std::runtime_error("cannot rename " + temp.string() + " to " + path.string() + ": " +
                                 ec.message());
    }
}

void WritePages(const std::vector<AtlasPage>& pages, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot create " + folder.string() + ": " + ec.message());
    for (const AtlasPage& page : pages) {
        const auto png = EncodePng(page);
        const std::string json = DescribePage(page);
        // The image goes first: a description on disk always has its image beside it.
        WriteFileAtomic(folder / (page.BaseName() + ".png"), png);
        WriteFileAtomic(folder / (page.BaseName() + ".json"),
                        std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()));
    }
}

}  // namespace edo::atlas
