#include "TestSupport.h"

#include <atomic>
#include <fstream>
#include <random>

namespace edo::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    mPath = std::filesystem::temp_directory_path() /
            ("edo-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(mPath);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(mPath, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    auto p = mPath / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace edo::test
