#include "engine/core/FolderContentSource.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

FolderContentSource::FolderContentSource(std::string root) : mRoot(std::move(root)) {
    while (mRoot.size() > 1 && mRoot.back() == '/')
        mRoot.pop_back();
}

std::string FolderContentSource::Where(std::string_view relative) const {
    return mRoot + "/" + std::string(relative);
}

bool FolderContentSource::Exists(std::string_view relative) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(Where(relative), ec);
}

ContentRead FolderContentSource::Read(std::string_view relative,
                                      std::vector<std::uint8_t>& bytes) const {
    bytes.clear();
    const std::string path = Where(relative);
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    // A folder where a file is asked for is no file of the content, as in the other sources.
    if (st.type() == std::filesystem::file_type::not_found ||
        st.type() == std::filesystem::file_type::directory)
        return ContentRead::Missing();
    if (ec)
        return ec == std::errc::not_a_directory ? ContentRead::Missing()
                                                : ContentRead::Failed(ec.message());
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ContentRead::Failed(errno ? std::strerror(errno) : "cannot be opened");
    // Read to the end rather than trusting the size on disk: the file may change under us.
    char buffer[64 * 1024];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (in.bad()) {
        bytes.clear();
        return ContentRead::Failed("read error");
    }
    return ContentRead::Ok();
}

}  // namespace engine
