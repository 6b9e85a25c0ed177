#pragma once
// One page of a sprite collection as the atlas tool wrote it: where each named sprite lies on the
// page, its design size, pivot and 9-slice borders. Read once per collection and scale, kept for
// the program's life so that sprites may hold plain pointers to their entries.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

struct SpriteFrame {
    std::string name;
    glm::vec4 rect{0.0f};   // x, y, w, h in page pixels, y down
    glm::vec2 size{0.0f};   // design pixels
    glm::vec2 pivot{0.5f};  // fractions of the size from the top-left corner
    glm::vec4 slice{0.0f};  // left, top, right, bottom borders in design pixels
    bool sliced = false;
};

class SpriteCollection {
public:
    static constexpr int kNotFound = -1;

    // `<content>/sprites/<name>@<scale>x.json`, read at the first call; null (logged once) when
    // it is missing or malformed.
    static const SpriteCollection* Get(std::string_view name, int scale);
    // The page scale for a screen: 2 when the target is more than 1.5 times the native size.
    static int ScaleFor(glm::vec2 target, glm::vec2 native);
    // Forgets every collection read (tests that write their own content).
    static void ClearCache();

    // Parses the atlas description; false with the reason.
    bool Parse(std::string_view json, std::string& error);

    const std::string& name() const { return mName; }
    int scale() const { return mScale; }
    glm::vec2 pageSize() const { return mPageSize; }
    // The page image's path under the content root.
    const std::string& imagePath() const { return mImagePath; }
    const std::vector<SpriteFrame>& frames() const { return mFrames; }
    const SpriteFrame& frame(int i) const { return mFrames[static_cast<size_t>(i)]; }

    // The index of a sprite, or kNotFound; a missing name is logged once per collection.
    int Find(std::string_view sprite) const;

private:
    std::string mName;
    int mScale = 1;
    glm::vec2 mPageSize{1.0f};
    std::string mImagePath;
    std::vector<SpriteFrame> mFrames;
    std::unordered_map<std::string, int> mIndex;
    mutable std::unordered_set<std::string> mReported;
};

}  // namespace engine
