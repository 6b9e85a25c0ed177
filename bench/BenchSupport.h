#pragma once
// Small helpers shared by the benchmarks.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace edo::bench {

// A scratch folder under the temp dir, removed when it goes.
class ScratchDir {
public:
    ScratchDir() {
        mPath = std::filesystem::temp_directory_path() /
                ("edo-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(mPath);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    void Write(const std::string& rel, const std::string& text) const {
        auto p = mPath / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::string str() const { return mPath.string(); }

private:
    std::filesystem::path mPath;
};

}  // namespace edo::bench
