/*
 * Reads atlas pages from JSON and answers look-ups of their sprites and fonts by name. Get turns a
 * name and scale into a path, reads and parses the file on first use, and stores either the
 * collection or the failure in a process-wide cache. Parse wraps ParsePage, which checks the page
 * header first, since the glyph pictures are converted with its size and scale, then fills the
 * frames with their name index, then the fonts. Find and FindFont work on that data and report an
 * absent name once. The cache has no lock, so calls to Get must not overlap.
 */
#include "engine/sprite/SpriteCollection.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "engine/core/Content.h"
#include "engine/core/Report.h"

namespace engine {
namespace {

struct Cache {
    // Keyed by the file's full path, so another content root reads its own files.
    std::unordered_map<std::string, std::unique_ptr<SpriteCollection>> loaded;
    // Files that could not be used; they are not read again until the cache is cleared.
    std::unordered_set<std::string> failed;
};
Cache& TheCache() {
    static Cache* c = new Cache();
    return *c;
}

// A missing entry is reported once per page of a collection, as each page is its own file.
// Written on the stack, so that a problem already reported costs no allocation.
class PageKey {
public:
    PageKey(const SpriteCollection& c, std::string_view kind, std::string_view entry) {
        // For a font "Title" absent from collection "Fonts" at scale 2 the key reads: sprites
        // Fonts@2x: no font "Title".
        fmt::format_to(std::back_inserter(mText), "sprites {}@{}x: no {} \"{}\"", c.name(),
                       c.scale(), kind, entry);
    }
    // The view points into mText, so the PageKey must outlive its use.
    std::string_view view() const { return {mText.data(), mText.size()}; }

private:
    fmt::memory_buffer mText;
};

// A JSON number as a float, when it is one a float holds (a cast beyond the range is undefined).
bool AsFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    // Read as a double first, so that 1e39, finite there but beyond a float, is refused before the
    // cast.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

template <int N>
bool ReadVec(const nlohmann::json& j, const char* key, glm::vec<N, float>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != N) return false;
    // Filled apart from `out`, so a bad element halfway leaves the caller's default whole.
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i)
        if (!AsFloat((*it)[static_cast<size_t>(i)], v[i])) return false;
    out = v;
    return true;
}

// An optional number of an object: absent leaves `out`; present, it must be a float.
bool ReadOptionalFloat(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    return it == j.end() || AsFloat(*it, out);
}

}  // namespace

int SpriteCollection::ScaleFor(glm::vec2 target, glm::vec2 native) {
    if (native.x <= 0.0f || native.y <= 0.0f) return 1;
    // The larger ratio decides: 1920x1080 over 960x640 gives 2.0 and about 1.69, so the 2x page;
    // 1440x960 gives exactly 1.5 and stays at 1.
    const float r = std::max(target.x / native.x, target.y / native.y);
    return r > 1.5f ? 2 : 1;
}

const SpriteCollection* SpriteCollection::Get(std::string_view name, int scale) {
    Cache& cache = TheCache();
    const std::string rel = fmt::format("sprites/{}@{}x.json", name, scale);
    std::string key = Content::Path(rel);
    if (auto it = cache.loaded.find(key); it != cache.loaded.end()) return it->second.get();
    if (cache.failed.count(key)) return nullptr;
    std::string text, error;
    auto c = std::make_unique<SpriteCollection>();
    // The result of Parse is not looked at: a non-empty `error` is what marks failure below, so
    // each way ParsePage returns false has to set it.
    if (const ContentRead read = Content::ReadText(rel, text); read.missing())
        error = "not found (" + Content::Path(rel) + ")";
    else if (!read)
        error = "cannot be read (" + Content::Path(rel) + "): " + read.error;
    else
        c->Parse(text, error);
    if (!error.empty()) {
        Report::ErrorOnce("sprite collection " + key,
                          "sprite collection {}: {}; its sprites draw nothing", rel, error);
        cache.failed.insert(std::move(key));
        return nullptr;
    }
    // The name and the image's directory are set here, not by Parse, so a collection parsed
    // directly has no name and keeps the image path as written in the file.
    c->mName.assign(name.data(), name.size());
    const std::string dir = rel.substr(0, rel.rfind('/') + 1);
    c->mImagePath = dir + c->mImagePath;
    return cache.loaded.emplace(std::move(key), std::move(c)).first->second.get();
}

// Destroys the collections, so pointers got from Get, and frames or fonts reached through them,
// must not be used afterwards. Failed files may be tried again.
void SpriteCollection::ClearCache() {
    TheCache().loaded.clear();
    TheCache().failed.clear();
}

bool SpriteCollection::Parse(std::string_view json, std::string& error) {
    // Every value is checked for its type before it is taken; the catch is for whatever a later
    // change forgets, so that a page of the wrong shape is refused rather than ending the program.
    try {
        return ParsePage(json, error);
    } catch (const nlohmann::json::exception& e) {
        error = fmt::format("unreadable JSON: {}", e.what());
        return false;
    }
}

bool SpriteCollection::ParsePage(std::string_view json, std::string& error) {
    // The false turns parse exceptions off; bad text comes back as a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not JSON";
        return false;
    }
    if (auto alpha = j.find("alpha");
        alpha != j.end() && (!alpha->is_string() || *alpha != "premultiplied")) {
        error = "the page must be premultiplied";
        return false;
    }
    // Reset first, so that a page without "scale" counts as 1 even when this object was parsed
    // before.
    mScale = 1;
    if (auto scale = j.find("scale"); scale != j.end()) {
        // The range is checked on the JSON number, before get<int> could cut a larger one short.
        if (!scale->is_number_integer() || *scale < 1 || *scale > std::numeric_limits<int>::max()) {
            error = "\"scale\" must be a whole number of 1 or more";
            return false;
        }
        mScale = scale->get<int>();
    }
    auto image = j.find("image");
    mImagePath = image != j.end() && image->is_string() ? image->get<std::string>() : "";
    // Both sides must be above zero because glyph rects are divided by them further down.
    if (!ReadVec<2>(j, "size", mPageSize) || mPageSize.x <= 0.0f || mPageSize.y <= 0.0f ||
        mImagePath.empty()) {
        error = "needs \"image\", \"scale\" and a page \"size\"";
        return false;
    }
    auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_array()) {
        error = "no \"sprites\" list";
        return false;
    }
    // A failure from here on leaves the lists partly filled, so the object is to be dropped, as
    // Get does.
    mFrames.clear();
    mIndex.clear();
    for (const nlohmann::json& s : *sprites) {
        SpriteFrame f;
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            !ReadVec<4>(s, "rect", f.rect) || !ReadVec<2>(s, "size", f.size)) {
            error = fmt::format("sprite {}: needs \"name\", \"rect\" and \"size\"", mFrames.size());
            return false;
        }
        f.name = s["name"].get<std::string>();
        // Optional: without a valid "pivot" the frame keeps its centre default. Likewise, a valid
        // "slice" is what makes the frame sliced.
        ReadVec<2>(s, "pivot", f.pivot);
        f.sliced = ReadVec<4>(s, "slice", f.slice);
        // The index is taken before the push, so it is the one this frame is about to get. With a
        // duplicate name emplace keeps the first, and Find returns that one.
        mIndex.emplace(f.name, static_cast<int>(mFrames.size()));
        mFrames.push_back(std::move(f));
    }
    // A glyph picture's rect in page pixels becomes page fractions and a design size.
    auto ReadGlyphImage = [this](const nlohmann::json& gj, const char* rectKey,
                                 const char* bearingKey, GlyphImage& out) {
        glm::vec4 rect{0.0f};
        if (!ReadVec<4>(gj, rectKey, rect) || rect.z <= 0.0f || rect.w <= 0.0f) return false;
        // On a 512x256 page at scale 2, the rect (128, 64, 32, 16) gives uv (0.25, 0.25, 0.3125,
        // 0.3125) and a size of 16x8.
        out.uv = {rect.x / mPageSize.x, rect.y / mPageSize.y, (rect.x + rect.z) / mPageSize.x,
                  (rect.y + rect.w) / mPageSize.y};
        out.size = glm::vec2(rect.z, rect.w) / static_cast<float>(mScale);
        // Taken as written, not divided by the scale, so the file must give bearings in design
        // pixels already.
        ReadVec<2>(gj, bearingKey, out.bearing);
        return true;
    };
    mFonts.clear();
    if (auto fonts = j.find("fonts"); fonts != j.end()) {
        if (!fonts->is_array()) {
            error = "\"fonts\" is not a list";
            return false;
        }
        for (const nlohmann::json& fj : *fonts) {
            GlyphFont font;
            // An entry that is no object gets end() here, and the test below stops at is_object
            // before `glyphs` is dereferenced.
            auto glyphs = fj.is_object() ? fj.find("glyphs") : fj.end();
            if (!fj.is_object() || !fj.contains("name") || !fj["name"].is_string() ||
                glyphs == fj.end() || !glyphs->is_array()) {
                error = fmt::format("font {}: needs \"name\" and \"glyphs\"", mFonts.size());
                return false;
            }
            font.name = fj["name"].get<std::string>();
            const std::pair<const char*, float*> metrics[] = {
                {"size", &font.size}, {"ascent", &font.ascent}, {"descent", &font.descent}};
            for (auto [key, value] : metrics) {
                if (!ReadOptionalFloat(fj, key, *value)) {
                    error = fmt::format("font {}: \"{}\" must be a number", font.name, key);
                    return false;
                }
            }
            // The default when "lineHeight" is absent: ascent 30 and descent 8 give 38. It needs
            // the metrics read above.
            font.lineHeight = font.ascent + font.descent;
            if (!ReadOptionalFloat(fj, "lineHeight", font.lineHeight)) {
                error = fmt::format("font {}: \"lineHeight\" must be a number", font.name);
                return false;
            }
            for (const nlohmann::json& gj : *glyphs) {
                Glyph g;
                // The unsigned test refuses negatives and fractions, and the limit is compared in
                // 64 bits so that a huge code cannot wrap into a valid one.
                if (!gj.is_object() || !gj.contains("code") || !gj["code"].is_number_unsigned() ||
                    gj["code"].get<std::uint64_t>() > 0x10FFFF) {
                    error =
                        fmt::format("font {}: a glyph needs a \"code\" (a code point)", font.name);
                    return false;
                }
                g.code = static_cast<char32_t>(gj["code"].get<std::uint64_t>());
                if (!ReadOptionalFloat(gj, "advance", g.advance)) {
                    error = fmt::format("font {}: glyph {}: \"advance\" must be a number",
                                        font.name, static_cast<std::uint32_t>(g.code));
                    return false;
                }
                // A glyph without a usable rect, such as a space, is kept with a zero size, as its
                // advance still counts.
                ReadGlyphImage(gj, "rect", "bearing", g.fill);
                font.hasBacks |= ReadGlyphImage(gj, "back", "backBearing", g.back);
                font.glyphs.push_back(g);
            }
            // GlyphFont::Find searches by halves and relies on this order.
            std::sort(font.glyphs.begin(), font.glyphs.end(),
                      [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
            mFonts.push_back(std::move(font));
        }
    }
    return true;
}

const Glyph* GlyphFont::Find(char32_t code) const {
    // Finds the first code not below the wanted one: among 0, 65 and 67, a search for 66 stops at
    // 67, which differs, so the result is null.
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                               [](const Glyph& g, char32_t c) { return g.code < c; });
    return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

const GlyphFont* SpriteCollection::FindFont(std::string_view font) const {
    // Returns a pointer into mFonts, valid until the collection is parsed again or destroyed.
    for (const GlyphFont& f : mFonts)
        if (f.name == font) return &f;
    const PageKey key(*this, "font", font);
    Report::ErrorOnce(key.view(),
                      "sprite collection {}: no font named \"{}\"; its text draws nothing", mName,
                      font);
    return nullptr;
}

int SpriteCollection::Find(std::string_view sprite) const {
    // Heterogeneous look-up would need a transparent hash; this runs only when a name changes.
    if (auto it = mIndex.find(std::string(sprite)); it != mIndex.end()) return it->second;
    const PageKey key(*this, "sprite", sprite);
    Report::ErrorOnce(key.view(), "sprite collection {}: no sprite named \"{}\"; drawn as nothing",
                      mName, sprite);
    return kNotFound;
}

}  // namespace engine
