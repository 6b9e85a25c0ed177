#include "tools/atlas/Packer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>

namespace edo::atlas {
namespace {

constexpr int kSmallestSide = 16;

// The top edge of the packed area as runs of equal height, left to right, covering the width.
struct Segment {
    int x, y, width;
};

bool PackInto(std::span<const PackSize> cells, std::span<const std::size_t> order, int width,
              int height, std::vector<PackPoint>& out) {
    std::vector<Segment> skyline{{0, 0, width}};
    std::vector<Segment> next;
    for (std::size_t index : order) {
        const PackSize cell = cells[index];
        // Lowest resting place first, then leftmost: keeps the skyline flat.
        int bestTop = height + 1, bestX = 0;
        std::size_t bestFirst = 0;
        for (std::size_t i = 0; i < skyline.size(); ++i) {
            const int x = skyline[i].x;
            if (x + cell.width > width) break;
            int y = 0;
            for (std::size_t j = i; j < skyline.size() && skyline[j].x < x + cell.width; ++j)
                y = std::max(y, skyline[j].y);
            if (y + cell.height <= height && y + cell.height < bestTop) {
                bestTop = y + cell.height;
                bestX = x;
                bestFirst = i;
            }
        }
        if (bestTop > height) return false;
        out[index] = {bestX, bestTop - cell.height};

        // Rebuild rather than insert into the skyline: the new run replaces whatever lay under it.
        next.clear();
        const int right = bestX + cell.width;
        for (std::size_t i = 0; i < bestFirst; ++i)
            next.push_back(skyline[i]);
        next.push_back({bestX, bestTop, cell.width});
        for (std::size_t i = bestFirst; i < skyline.size(); ++i) {
            const Segment& s = skyline[i];
            const int end = s.x + s.width;
            if (end <= right) continue;
            const int from = std::max(s.x, right);
            next.push_back({from, s.y, end - from});
        }
        skyline.clear();
        for (const Segment& s : next) {
            if (!skyline.empty() && skyline.back().y == s.y)
                skyline.back().width += s.width;
            else
                skyline.push_back(s);
        }
    }
    return true;
}

}  // namespace

std::optional<PackResult> PackRects(std::span<const PackSize> sizes, int padding, int maxSide) {
    std::vector<PackSize> cells;
    cells.reserve(sizes.size());
    std::int64_t area = 0;
    int widest = 0, tallest = 0;
    for (const PackSize& s : sizes) {
        cells.push_back({s.width + padding, s.height + padding});
        area += static_cast<std::int64_t>(cells.back().width) * cells.back().height;
        widest = std::max(widest, cells.back().width);
        tallest = std::max(tallest, cells.back().height);
    }
    // Tallest first, then widest, then input order: the usual skyline order, and a total one,
    // so that the result does not depend on the sort's stability.
    std::vector<std::size_t> order(cells.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (cells[a].height != cells[b].height) return cells[a].height > cells[b].height;
        if (cells[a].width != cells[b].width) return cells[a].width > cells[b].width;
        return a < b;
    });

    PackResult result;
    result.positions.resize(cells.size());
    // Smallest area first; of pages with one area the squarest, then the wider one.
    std::vector<std::pair<int, int>> pages;
    for (int w = kSmallestSide; w <= maxSide; w *= 2)
        for (int h = kSmallestSide; h <= maxSide; h *= 2)
            pages.emplace_back(w, h);
    const auto elongation = [](const std::pair<int, int>& p) {
        return std::max(p.first, p.second) / std::min(p.first, p.second);
    };
    std::sort(pages.begin(), pages.end(), [&](const auto& a, const auto& b) {
        const std::int64_t areaA = static_cast<std::int64_t>(a.first) * a.second;
        const std::int64_t areaB = static_cast<std::int64_t>(b.first) * b.second;
        if (areaA != areaB) return areaA < areaB;
        if (elongation(a) != elongation(b)) return elongation(a) < elongation(b);
        return a.first > b.first;
    });
    for (const auto& [w, h] : pages) {
        if (static_cast<std::int64_t>(w) * h < area || w < widest || h < tallest) continue;
        if (!PackInto(cells, order, w, h, result.positions)) continue;
        result.width = w;
        result.height = h;
        const int lead = padding / 2;
        for (PackPoint& p : result.positions) {
            p.x += lead;
            p.y += lead;
        }
        return result;
    }
    return std::nullopt;
}

}  // namespace edo::atlas
