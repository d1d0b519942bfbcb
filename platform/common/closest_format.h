// The closest-format rule of Win32's ChoosePixelFormat, kept apart from any GL binding so that every
// backend (GLX configurations, EGL configurations) chooses the same way.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

// One format a system offers, as the rule compares it. Colour bits count red, green and blue only.
struct FormatCandidate {
    int format;  // the system's number for it; ties go to the lower number
    bool drawsToWindow, rgba, doubleBuffered;
    int colourBits, alphaBits, depthBits, stencilBits, accumBits;
};

// What the program asks for. Window and RGBA support are required when asked; double buffering is
// required when asked, and single buffering is preferred otherwise. Every count is "at least": the
// smallest value that reaches it is best, then the largest below it, so 0 prefers none.
struct FormatRequest {
    bool drawToWindow, rgba, doubleBuffered;
    int colourBits, alphaBits, depthBits, stencilBits, accumBits;
};

// One value of a format that the rule may look at (booleans as 0 or 1).
enum class FormatValue {
    drawsToWindow,
    rgba,
    doubleBuffered,
    colourBits,
    alphaBits,
    depthBits,
    stencilBits,
    accumBits
};
constexpr std::size_t formatValueCount = static_cast<std::size_t>(FormatValue::accumBits) + 1;

// The formats a window can take, as the rule reads them. The rule asks only for the values it still needs
// to tell the formats apart, so a system whose values are slow to read (GLX checks each handle against
// every configuration of the display) reads them when asked, once.
class FormatSet {
public:
    virtual std::size_t size() const = 0;
    virtual int format(std::size_t index) const = 0;  // the system's number
    virtual int value(std::size_t index, FormatValue which) const = 0;

protected:
    ~FormatSet() = default;
};

// A set whose values are all known beforehand.
class CandidateList final : public FormatSet {
public:
    CandidateList() = default;
    explicit CandidateList(std::vector<FormatCandidate> candidates) : candidates_(std::move(candidates)) {}
    void add(const FormatCandidate &candidate) { candidates_.push_back(candidate); }

    std::size_t size() const override { return candidates_.size(); }
    int format(std::size_t index) const override { return candidates_[index].format; }
    int value(std::size_t index, FormatValue which) const override;

private:
    std::vector<FormatCandidate> candidates_;
};

// Whether the format at this index has what the request requires (window, RGBA, double buffering).
bool qualifies(const FormatSet &formats, std::size_t index, const FormatRequest &request);

// The index in formats of the closest format, or -1 when none qualifies. Colour matters most, then alpha,
// depth, stencil and accumulation bits, in that order.
int closestFormat(const FormatSet &formats, const FormatRequest &request);
int closestFormat(const std::vector<FormatCandidate> &candidates, const FormatRequest &request);

}  // namespace platform
