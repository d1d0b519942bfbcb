#include "closest_format.h"

#include <cstdlib>
#include <tuple>
#include <utility>

namespace platform {
namespace {

bool qualifies(const FormatCandidate &c, const FormatRequest &r) {
    return (!r.drawToWindow || c.drawsToWindow) && (!r.rgba || c.rgba) && (!r.doubleBuffered || c.doubleBuffered);
}

// Any value at least the request beats every value below it; then the nearer the better.
std::pair<bool, int> distance(int have, int want) { return {have < want, std::abs(have - want)}; }

auto closeness(const FormatCandidate &c, const FormatRequest &r) {
    return std::make_tuple(c.doubleBuffered != r.doubleBuffered, distance(c.colourBits, r.colourBits),
                           distance(c.alphaBits, r.alphaBits), distance(c.depthBits, r.depthBits),
                           distance(c.stencilBits, r.stencilBits), distance(c.accumBits, r.accumBits),
                           c.format);
}

}  // namespace

int closestFormat(const std::vector<FormatCandidate> &candidates, const FormatRequest &request) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        const FormatCandidate &c = candidates[static_cast<std::size_t>(i)];
        if (!qualifies(c, request)) continue;
        if (best < 0 || closeness(c, request) < closeness(candidates[static_cast<std::size_t>(best)], request))
            best = i;
    }
    return best;
}

}  // namespace platform
