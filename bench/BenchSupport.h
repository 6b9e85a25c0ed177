#pragma once
// Small helpers shared by the benchmarks.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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

// The middle of the values (the upper of the two middles for an even count); 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace edo::bench
