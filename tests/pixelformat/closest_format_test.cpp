// The closest-format rule on made-up formats: each row's answer is worked out by hand, not by code.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "closest_format.h"

namespace {

using platform::FormatCandidate;
using platform::FormatRequest;

// format, window, RGBA, double buffered, colour, alpha, depth, stencil, accumulation
FormatCandidate rgba(int format, bool doubleBuffered, int colour, int alpha, int depth, int stencil, int accum = 0) {
    // The two fixed trues are drawing to a window and RGBA. Rows about a format that lacks one of
    // these spell out all nine values in braces instead. The values are positional, so their order
    // must stay that of FormatCandidate's fields.
    return {format, true, true, doubleBuffered, colour, alpha, depth, stencil, accum};
}

// Window, RGBA and double buffering, as the program asks.
FormatRequest asking(int colour, int alpha, int depth, int stencil, int accum = 0, bool doubleBuffered = true) {
    // A request carries no format number, so its values start at the window flag. Double buffering
    // comes last because nearly all rows ask for it; a row that does not must also give the
    // accumulation bits before it, as in asking(16, 0, 16, 0, 0, false).
    return {true, true, doubleBuffered, colour, alpha, depth, stencil, accum};
}

// The expected answer is a position, not a format number: with formats 7, 3 and 5 listed, 1 means
// format 3. In the last row format 6 drops out as single buffered, and the other five tie on 24
// colour bits. Asking for no alpha drops format 1, depth 16 leaves formats 4 and 5, and asking for
// no stencil picks format 5, which is index 4.
struct Row {
    const char *why;
    std::vector<FormatCandidate> candidates;
    FormatRequest request;
    int expected;  // index into candidates, -1 for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace. Without
// it a failing test would show the row as raw bytes.
void PrintTo(const Row &row, std::ostream *out) { *out << row.why; }

// One case a row or two, as the rule reads.
// clang-format off
const Row rows[] = {
    {"a depth at least the request beats a nearer one below it",
     {rgba(1, true, 24, 0, 16, 0), rgba(2, true, 24, 0, 32, 0)}, asking(24, 0, 24, 0), 1},
    {"of the depths that reach the request the smallest wins",
     {rgba(1, true, 24, 0, 32, 0), rgba(2, true, 24, 0, 24, 0), rgba(3, true, 24, 0, 16, 0)},
     asking(24, 0, 16, 0), 2},
    {"when no depth reaches the request the largest below wins",
     {rgba(1, true, 24, 0, 16, 0), rgba(2, true, 24, 0, 32, 0), rgba(3, true, 24, 0, 24, 0)},
     asking(24, 0, 64, 0), 1},
    {"a stencil of 0 asked prefers none",
     {rgba(1, true, 24, 0, 24, 8), rgba(2, true, 24, 0, 24, 0)}, asking(24, 0, 24, 0), 1},
    {"colour counts before alpha",
     {rgba(1, true, 16, 8, 24, 0), rgba(2, true, 24, 0, 24, 0)}, asking(24, 8, 24, 0), 1},
    {"colour: the smallest that reaches 16",
     {rgba(1, true, 30, 0, 24, 0), rgba(2, true, 24, 0, 24, 0), rgba(3, true, 12, 0, 24, 0)},
     asking(16, 0, 24, 0), 1},
    {"alpha counts before depth",
     {rgba(1, true, 24, 0, 24, 0), rgba(2, true, 24, 8, 16, 0)}, asking(24, 8, 24, 0), 1},
    {"alpha: none asked prefers none",
     {rgba(1, true, 24, 8, 24, 0), rgba(2, true, 24, 0, 24, 0)}, asking(24, 0, 24, 0), 1},
    {"depth counts before stencil",
     {rgba(1, true, 24, 0, 16, 8), rgba(2, true, 24, 0, 24, 0)}, asking(24, 0, 24, 8), 1},
    {"stencil counts before accumulation",
     {rgba(1, true, 24, 0, 24, 0, 64), rgba(2, true, 24, 0, 24, 8, 0)}, asking(24, 0, 24, 8, 64), 1},
    {"accumulation: at least the request",
     {rgba(1, true, 24, 0, 24, 0, 0), rgba(2, true, 24, 0, 24, 0, 64)}, asking(24, 0, 24, 0, 32), 1},
    {"double buffering is required when asked, however close the rest",
     {rgba(1, false, 16, 0, 16, 0), rgba(2, true, 30, 8, 32, 8, 64)}, asking(16, 0, 16, 0), 1},
    {"no double-buffered format: none",
     {rgba(1, false, 16, 0, 16, 0), rgba(2, false, 24, 0, 24, 8)}, asking(16, 0, 16, 0), -1},
    {"single buffering preferred when not asked, before colour",
     {rgba(1, true, 16, 0, 16, 0), rgba(2, false, 30, 8, 32, 8)}, asking(16, 0, 16, 0, 0, false), 1},
    {"double buffering accepted when not asked and nothing else is offered",
     {rgba(1, true, 16, 0, 16, 0)}, asking(16, 0, 16, 0, 0, false), 0},
    {"equal formats: the lower number wins, wherever it is listed",
     {rgba(7, true, 24, 0, 24, 0), rgba(3, true, 24, 0, 24, 0), rgba(5, true, 24, 0, 24, 0)},
     asking(16, 0, 16, 0), 1},
    {"a format that cannot draw to a window does not count",
     {{1, false, true, true, 16, 0, 16, 0, 0}, rgba(2, true, 24, 8, 24, 8)}, asking(16, 0, 16, 0), 1},
    {"when the closest formats cannot draw to a window, the closest of the rest wins",
     {{1, false, true, true, 24, 0, 16, 0, 0}, {2, false, true, true, 24, 0, 24, 0, 0}, rgba(3, true, 24, 0, 32, 0),
      rgba(4, true, 24, 0, 24, 8)},
     asking(24, 0, 16, 0), 3},
    {"a colour-index format does not count",
     {{1, true, false, true, 16, 0, 16, 0, 0}, rgba(2, true, 24, 8, 24, 8)}, asking(16, 0, 16, 0), 1},
    {"no formats at all", {}, asking(16, 0, 16, 0), -1},
    {"the program's 16/16/0 on formats like Xvfb's: no stencil, depth 16",
     {rgba(1, true, 24, 8, 24, 8), rgba(2, true, 24, 0, 24, 0), rgba(3, true, 24, 0, 32, 0),
      rgba(4, true, 24, 0, 16, 8), rgba(5, true, 24, 0, 16, 0), rgba(6, false, 24, 0, 16, 0)},
     asking(16, 0, 16, 0), 4},
};
// clang-format on

class ClosestFormat : public testing::TestWithParam<Row> {};

// Runs once for each row as a test of its own, so one wrong answer does not hide the others. The
// order of the candidates matters, since the result is compared as an index into that same vector.
TEST_P(ClosestFormat, PicksTheRowsAnswer) {
    const Row &row = GetParam();
    EXPECT_EQ(platform::closestFormat(row.candidates, row.request), row.expected) << row.why;
}

// No name generator is given, so the tests are numbered from 0 in the order of the rows. A row
// inserted in the middle renumbers those after it, which matters to a test filter that picks one
// by number.
INSTANTIATE_TEST_SUITE_P(Rows, ClosestFormat, testing::ValuesIn(rows));

}  // namespace
