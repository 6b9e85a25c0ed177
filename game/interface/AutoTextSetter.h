#pragma once
// Paged text: fills its object's text mesh from a text file of the content's "Text/" folder in
// the display language, one page at a time.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Registry.h"
#include "engine/sprite/TextMesh.h"

namespace edo {

class AutoTextSetter : public engine::Component {
public:
    static constexpr std::string_view RootPath = "Text/";
    // Text assets are files of this ending; the paths the game builds leave it out.
    static constexpr std::string_view kFileEnding = ".txt";

    std::string textFileName;
    int pageNum = 1;
    bool isLoop = false;

    // The text of the asset at `path` (under the content root, without the file ending); none,
    // with the error log "Missing:" and the path, when there is no such asset.
    static std::optional<std::string> GetText(const std::string& path);
    // "Text/" + "jp/" or "en/" + the base name, with "_" + page when there are several pages.
    std::string PagePath(int page) const;

    void LoadText(int page);
    void NextPage();
    void PrevPage();

    int CurrentPage() const { return mCurrentPage; }
    int PageNum() const { return pageNum; }
    bool IsLasPage() const { return pageNum == mCurrentPage + 1; }

    void Start() override;

    static void Reflect(engine::TypeBuilder<AutoTextSetter>& b);

private:
    engine::Ref<engine::TextMesh> mTextMesh;
    int mCurrentPage = 0;
};

}  // namespace edo
