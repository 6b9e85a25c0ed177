#include "engine/sprite/TextMesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Report.h"
#include "engine/sprite/SpriteCollection.h"

namespace engine {
namespace {

EnabledList<TextMesh>& List() {
    static auto* list = new EnabledList<TextMesh>();
    return *list;
}

// Once per font of a collection's page and character, however many texts show it. The key is
// written on the stack, so that a glyph already reported costs no allocation.
void ReportMissingGlyph(const SpriteCollection& c, const GlyphFont& f, const GameObject* go,
                        char32_t code) {
    fmt::memory_buffer key;
    fmt::format_to(std::back_inserter(key), "sprites {}@{}x: font {}: no U+{:04X}", c.name(),
                   c.scale(), f.name, static_cast<unsigned>(code));
    const std::string_view who = go ? std::string_view(go->name()) : std::string_view();
    Report::ErrorOnce(std::string_view(key.data(), key.size()),
                      "text mesh on '{}': font {} has no glyph for U+{:04X}; drawn as a box", who,
                      f.name, static_cast<unsigned>(code));
}

// The next code point of well-formed UTF-8 from `i`, which it moves on; U+FFFD for a bad byte
// (one byte is skipped), so a broken text still shows where it breaks.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0, least = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, cp = lead & 0x1Fu, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, cp = lead & 0x0Fu, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, cp = lead & 0x07u, least = 0x10000;
    else
        return 0xFFFD;
    if (s.size() - i < static_cast<size_t>(extra)) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    i += static_cast<size_t>(extra);
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

// Japanese text breaks between any two characters, but not before closing marks, small kana and
// the prolonged sound mark, nor after opening brackets (kinsoku).
bool IsWide(char32_t c) {
    return c >= 0x2E80;
}
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kChars =
        U"、。，．・：；？！ー」』）］｝〉》】〕’”ゃゅょっぁぃぅぇぉゎャュョッァィゥェォヮヵヶ々ゝ"
        U"ゞヽヾ…‥〜"
        U",.!?:;)]}";
    return kChars.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kChars = U"「『（［｛〈《【〔‘“([{";
    return kChars.find(c) != std::u32string_view::npos;
}
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// A glyph picture at the pen, from the line's start and baseline; a glyph without the picture
// gets an empty quad, which keeps fills and backs paired.
TextMesh::Quad Place(const GlyphImage& im, float pen) {
    const float left = pen + im.bearing.x, top = im.bearing.y;
    return {left, top, left + im.size.x, top - im.size.y, im.uv};
}

}  // namespace

void TextMesh::SetText(std::string_view text) {
    if (text == mText) return;
    mText.assign(text.data(), text.size());
    mTextChanged = true;
}

void TextMesh::OnEnable() {
    List().Add(this, mEnabledSlot);
}

void TextMesh::OnDisable() {
    List().Remove(mEnabledSlot);
}

const std::vector<TextMesh*>& TextMesh::allEnabled() {
    return List().items();
}

const GlyphFont* TextMesh::Refresh(int pageScale) {
    const bool collectionChanged = mLaidScale != pageScale || mLaidCollection != collection;
    if (collectionChanged) {
        mLaidCollection = collection;
        mLaidScale = pageScale;
        mCollection = collection.empty() ? nullptr : SpriteCollection::Get(collection, pageScale);
    }
    const bool fontChanged = collectionChanged || mLaidFont != font;
    if (fontChanged) {
        mLaidFont = font;
        mFont = mCollection && !font.empty() ? mCollection->FindFont(font) : nullptr;
    }
    const bool settingsChanged = mLaidSize != size || mLaidLineSpacing != lineSpacing ||
                                 mLaidWrap != wrapWidth || mLaidAnchor != anchor ||
                                 mLaidAlignment != alignment || mLaidMaxChars != maxChars;
    if (fontChanged || settingsChanged || mTextChanged) {
        mLaidSize = size;
        mLaidLineSpacing = lineSpacing;
        mLaidWrap = wrapWidth;
        mLaidAnchor = anchor;
        mLaidAlignment = alignment;
        mLaidMaxChars = maxChars;
        mTextChanged = false;
        mQuads.clear();
        mBacks.clear();
        mLines.clear();
        mLineCount = 0;
        mBounds = glm::vec4(0.0f);
        if (mFont) Layout(*mFont);
    }
    return mFont;
}

void TextMesh::Layout(const GlyphFont& f) {
    // Lines are laid out in design pixels from their own pen start and baseline; the block is
    // placed by alignment and anchor at the end, once its width and line count are known.
    const float limit = wrapWidth > 0.0f && size > 0.0f ? wrapWidth / size : 0.0f;
    const Glyph* box = f.Find(0);
    if (!box) box = f.Find(U'?');

    float pen = 0.0f, inkEnd = 0.0f;
    size_t lineStart = 0;
    // The last place this line may break: the quad that would start the next line, the pen
    // there, and the line's width if it ends there.
    bool canBreak = false;
    size_t breakQuad = 0;
    float breakPen = 0.0f, breakWidth = 0.0f;
    char32_t prev = 0;
    auto endLine = [&](float width) {
        mLines.push_back({lineStart, width});
        lineStart = mQuads.size();
        pen = inkEnd = 0.0f;
        canBreak = false;
        prev = 0;
    };

    int shown = 0;
    const std::string_view text = mText;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (c == U'\n') {
            endLine(inkEnd);
            continue;
        }
        if (c == U'\r' || (c < 0x20 && c != U'\t') || c == 0x7F) continue;
        if (maxChars > 0 && shown >= maxChars) break;
        ++shown;
        const Glyph* g = f.Find(c == U'\t' ? U' ' : c);
        if (!g) {
            ReportMissingGlyph(*mCollection, f, gameObject(), c);
            g = box;
            if (!g) continue;
        }
        const float advance = c == U'\t' ? g->advance * 4.0f : g->advance;
        const bool lineHasText = pen > 0.0f;
        if (IsSpace(c)) {
            if (limit > 0.0f && lineHasText && pen + advance > limit) {
                endLine(inkEnd);  // the space itself goes with the break
                continue;
            }
            pen += advance;
            if (lineHasText) {
                canBreak = true;
                breakQuad = mQuads.size();
                breakPen = pen;
                breakWidth = inkEnd;
            }
            prev = c;
            continue;
        }
        if (lineHasText && (IsWide(c) || IsWide(prev)) && !NoLineStart(c) && !NoLineEnd(prev) &&
            !IsSpace(prev)) {
            canBreak = true;
            breakQuad = mQuads.size();
            breakPen = pen;
            breakWidth = inkEnd;
        }
        if (limit > 0.0f && lineHasText && pen + advance > limit && canBreak) {
            // What follows the break moves to the start of the next line.
            const float shift = breakPen;
            const float carriedPen = pen - shift, carriedInk = inkEnd - shift;
            const size_t carried = breakQuad;
            mLines.push_back({lineStart, breakWidth});
            lineStart = carried;
            for (size_t q = carried; q < mQuads.size(); ++q)
                for (Quad* quad : {&mQuads[q], f.hasBacks ? &mBacks[q] : nullptr})
                    if (quad) {
                        quad->left -= shift;
                        quad->right -= shift;
                    }
            pen = carriedPen;
            inkEnd = std::max(0.0f, carriedInk);
            canBreak = false;
        }
        if (g->fill.size.x > 0.0f) {
            mQuads.push_back(Place(g->fill, pen));
            if (f.hasBacks) mBacks.push_back(Place(g->back, pen));
        }
        pen += advance;
        inkEnd = pen;
        prev = c;
    }
    if (!text.empty()) mLines.push_back({lineStart, inkEnd});

    mLineCount = static_cast<int>(mLines.size());
    if (mLines.empty()) return;
    float width = 0.0f;
    for (const Line& l : mLines)
        width = std::max(width, l.width);
    const float step = f.lineHeight * lineSpacing;
    const float height = f.ascent + f.descent + step * static_cast<float>(mLines.size() - 1);
    const int a = static_cast<int>(anchor);
    const float col = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float row = static_cast<float>(a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
    const float originX = -col * width, originY = row * height;
    const float along = alignment == Alignment::Left     ? 0.0f
                        : alignment == Alignment::Center ? 0.5f
                                                         : 1.0f;
    for (size_t li = 0; li < mLines.size(); ++li) {
        const size_t end = li + 1 < mLines.size() ? mLines[li + 1].firstQuad : mQuads.size();
        const float dx = originX + (width - mLines[li].width) * along;
        const float dy = originY - f.ascent - step * static_cast<float>(li);
        for (size_t q = mLines[li].firstQuad; q < end; ++q)
            for (Quad* quad : {&mQuads[q], f.hasBacks ? &mBacks[q] : nullptr})
                if (quad) {
                    quad->left = (quad->left + dx) * size;
                    quad->right = (quad->right + dx) * size;
                    quad->top = (quad->top + dy) * size;
                    quad->bottom = (quad->bottom + dy) * size;
                }
    }
    mBounds = glm::vec4(originX, originY - height, originX + width, originY) * size;
}

bool EnumParser<TextMesh::Anchor>::Parse(std::string_view text, TextMesh::Anchor& out) {
    static constexpr std::string_view kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                  "LowerLeft",  "LowerCenter",  "LowerRight"};
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (text == kNames[i]) {
            out = static_cast<TextMesh::Anchor>(i);
            return true;
        }
    return false;
}

bool EnumParser<TextMesh::Alignment>::Parse(std::string_view text, TextMesh::Alignment& out) {
    static constexpr std::string_view kNames[] = {"Left", "Center", "Right"};
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (text == kNames[i]) {
            out = static_cast<TextMesh::Alignment>(i);
            return true;
        }
    return false;
}

}  // namespace engine
