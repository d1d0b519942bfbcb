#include "closest_format.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace platform {

bool qualifies(const FormatSet &formats, std::size_t i, const FormatRequest &r) {
    const auto has = [&](FormatValue which) { return formats.value(i, which) != 0; };
    return (!r.drawToWindow || has(FormatValue::drawsToWindow)) && (!r.rgba || has(FormatValue::rgba)) &&
           (!r.doubleBuffered || has(FormatValue::doubleBuffered));
}

namespace {

// Any value at least the request beats every value below it; then the nearer the better.
std::pair<bool, int> distance(int have, int want) { return {have < want, std::abs(have - want)}; }

// What the rule compares, most important first: buffering as asked, then each count.
std::pair<bool, int> closeness(const FormatSet &formats, std::size_t i, const FormatRequest &r, int step) {
    const auto distanceOf = [&](FormatValue which, int want) { return distance(formats.value(i, which), want); };
    switch (step) {
    case 0: return {(formats.value(i, FormatValue::doubleBuffered) != 0) != r.doubleBuffered, 0};
    case 1: return distanceOf(FormatValue::colourBits, r.colourBits);
    case 2: return distanceOf(FormatValue::alphaBits, r.alphaBits);
    case 3: return distanceOf(FormatValue::depthBits, r.depthBits);
    case 4: return distanceOf(FormatValue::stencilBits, r.stencilBits);
    default: return distanceOf(FormatValue::accumBits, r.accumBits);
    }
}
constexpr int steps = 6;

// The closest of the given formats, qualified or not: they are narrowed one comparison at a time, so a
// value is read only from the formats still level on every comparison before it. The lowest number
// breaks the last tie.
std::size_t closestOf(const FormatSet &formats, std::vector<std::size_t> level, const FormatRequest &r) {
    for (int step = 0; step < steps && level.size() > 1; ++step) {
        std::vector<std::pair<bool, int>> keys;
        keys.reserve(level.size());
        for (const std::size_t i : level) keys.push_back(closeness(formats, i, r, step));
        const auto best = *std::min_element(keys.begin(), keys.end());
        std::vector<std::size_t> next;
        for (std::size_t k = 0; k < level.size(); ++k)
            if (keys[k] == best) next.push_back(level[k]);
        level = std::move(next);
    }
    return *std::min_element(level.begin(), level.end(),
                             [&](std::size_t a, std::size_t b) { return formats.format(a) < formats.format(b); });
}

}  // namespace

int CandidateList::value(std::size_t index, FormatValue which) const {
    const FormatCandidate &c = candidates_[index];
    switch (which) {
    case FormatValue::drawsToWindow: return c.drawsToWindow;
    case FormatValue::rgba: return c.rgba;
    case FormatValue::doubleBuffered: return c.doubleBuffered;
    case FormatValue::colourBits: return c.colourBits;
    case FormatValue::alphaBits: return c.alphaBits;
    case FormatValue::depthBits: return c.depthBits;
    case FormatValue::stencilBits: return c.stencilBits;
    case FormatValue::accumBits: return c.accumBits;
    }
    return 0;
}

// The closest format that qualifies: the closest of all when it does, else the closest of the rest.
int closestFormat(const FormatSet &formats, const FormatRequest &request) {
    std::vector<std::size_t> left(formats.size());
    std::iota(left.begin(), left.end(), std::size_t{0});
    while (!left.empty()) {
        const std::size_t closest = closestOf(formats, left, request);
        if (qualifies(formats, closest, request)) return static_cast<int>(closest);
        left.erase(std::find(left.begin(), left.end(), closest));
    }
    return -1;
}

int closestFormat(const std::vector<FormatCandidate> &candidates, const FormatRequest &request) {
    return closestFormat(CandidateList(candidates), request);
}

}  // namespace platform
