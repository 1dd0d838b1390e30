// The placement rule over lists of displays (one, two side by side, two of different heights, a small one, none):
// what stays, what moves onto which display, what shrinks and how far, the frame counted in, and where a window
// larger than its display goes; and the window-state text read and written as the framework does.
#include "controls/window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Rect = juce::Rectangle<int>;
using placement::Corner;
using placement::sWindowRules;

// Value-initialised rules, used in the rows whose expected size always equals the stored size: a
// 600 by 416 window on the 512 by 300 display is moved to 0, 0 but not shrunk.
sWindowRules fixedSize()
{
    return {};
}

// The minimum is the floor for shrinking, and the corner is the one kept on the display when even
// that minimum does not fit. With topRight and a minimum width of 400 on a display 341 wide, x
// becomes 341 - 400 = -59, so the left part hangs out instead of the right.
sWindowRules resizable(int minWidth, int minHeight, Corner corner = Corner::topLeft)
{
    return {juce::Point<int>(minWidth, minHeight), corner};
}

// The height is the usable one, so a window 416 high can start no lower than 1160 - 416 = 744.
const std::vector<Rect> oneDisplay = {{0, 0, 1920, 1160}}; // a panel takes the bottom 40 pixels
// The second display spans x from 1920 to 3840, so a window 600 wide that leaves it on the right
// ends up at 3840 - 600 = 3240.
const std::vector<Rect> sideBySide = {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
// The displays end at y 1200 and y 1024, which leaves x 1920 to 3200 below y 1024 uncovered; a
// window 90 high brought up from there lands at 1024 - 90 = 934.
const std::vector<Rect> unevenPair = {{0, 0, 1920, 1200}, {1920, 0, 1280, 1024}};
const std::vector<Rect> smallDisplay = {{0, 0, 1024, 600}};
// The small display in the program's units at GUI scales 1.7021 (High), 2 (Ultra) and 3.
const std::vector<Rect> smallAtHigh = {{0, 0, 602, 352}};
const std::vector<Rect> smallAtUltra = {{0, 0, 512, 300}};
// 1024 / 3 and 600 / 3, with the fraction of the width dropped.
const std::vector<Rect> smallAtThree = {{0, 0, 341, 200}};

// The rows fill this by position, so a new or reordered field means changing every row.
struct sCase
{
    const char* what;
    // A pointer, so rows share one list; the list must outlive the table.
    const std::vector<Rect>* displays;
    // The window without its frame; the frame's borders lie outside these edges.
    Rect bounds;
    juce::BorderSize<int> frame;
    sWindowRules rules;
    Rect placed;
};
} // namespace

// A window already covered by the displays together stays put; otherwise one display is chosen and
// the window is fitted into it. The overlap decides: at x 1500 a window 600 wide has 420 pixels on
// the first display and 180 on the second, so it goes to 1920 - 600 = 1320, while at x 1800 it has
// 120 and 480 and goes to 1920.
TEST(WindowPlacement, OverDisplayLists)
{
    const juce::BorderSize<int> none;
    // The order is top, left, bottom, right. At x 1316 a window 600 wide ends at 1316 + 600 + 5 =
    // 1921, one pixel too far, so it moves to 1315, and y 0 becomes 30 to make room for the title
    // bar. Shrinking leaves 1920 - 10 = 1910 by 1160 - 35 = 1125.
    const juce::BorderSize<int> titleBar(30, 5, 5, 5); // a window manager's frame: title bar and borders
    const std::vector<Rect> noDisplay;
    // Width and height are handled separately. The window spread over both displays and too tall
    // overlaps the first by 920 pixels and the second by 880; only its height is cut, to 1080, and
    // its kept width of 1800 puts x at 120. On the 602 by 352 display the height shrinks to 352,
    // but the width stops at its minimum of 680.
    const sCase cases[] = {
        // One display.
        {"inside stays", &oneDisplay, {100, 100, 800, 600}, none, fixedSize(), {100, 100, 800, 600}},
        {"touching every edge stays", &oneDisplay, {0, 0, 1920, 1160}, none, resizable(400, 400), {0, 0, 1920, 1160}},
        {"off the right moves in", &oneDisplay, {1500, 100, 600, 416}, none, fixedSize(), {1320, 100, 600, 416}},
        {"into the panel moves up", &oneDisplay, {300, 900, 600, 416}, none, fixedSize(), {300, 744, 600, 416}},
        {"above and left of the display", &oneDisplay, {-700, -50, 600, 416}, none, fixedSize(), {0, 0, 600, 416}},
        {"far beyond goes to the nearest corner",
         &oneDisplay,
         {5000, 4000, 880, 558},
         none,
         fixedSize(),
         {1040, 602, 880, 558}},
        {"frame within stays", &oneDisplay, {1300, 100, 600, 416}, titleBar, fixedSize(), {1300, 100, 600, 416}},
        {"frame past the edge moves", &oneDisplay, {1316, 0, 600, 416}, titleBar, fixedSize(), {1315, 30, 600, 416}},
        {"resizable larger shrinks to the area",
         &oneDisplay,
         {100, 60, 2300, 1500},
         none,
         resizable(400, 400),
         {0, 0, 1920, 1160}},
        {"resizable shrinks with its frame",
         &oneDisplay,
         {100, 60, 2300, 1500},
         titleBar,
         resizable(400, 400),
         {5, 30, 1910, 1125}},
        {"fixed larger keeps its size at the top-left",
         &smallAtUltra,
         {50, 40, 600, 416},
         none,
         fixedSize(),
         {0, 0, 600, 416}},
        // Two side by side.
        {"spread over both stays",
         &sideBySide,
         {1000, 100, 1600, 800},
         none,
         resizable(400, 400),
         {1000, 100, 1600, 800}},
        {"off the second one moves onto it",
         &sideBySide,
         {3500, 200, 600, 416},
         none,
         fixedSize(),
         {3240, 200, 600, 416}},
        {"mostly on the first, below both",
         &sideBySide,
         {1500, 900, 600, 416},
         none,
         fixedSize(),
         {1320, 664, 600, 416}},
        {"mostly on the second, below both",
         &sideBySide,
         {1800, 900, 600, 416},
         none,
         fixedSize(),
         {1920, 664, 600, 416}},
        {"over both and too tall shrinks on the one it overlaps most",
         &sideBySide,
         {1000, -100, 1800, 1400},
         none,
         resizable(400, 400),
         {120, 0, 1800, 1080}},
        // Two of different heights: the corner below the lower one is not on any display.
        {"within the taller part stays",
         &unevenPair,
         {1500, 1030, 400, 150},
         none,
         fixedSize(),
         {1500, 1030, 400, 150}},
        {"across into the missing corner moves",
         &unevenPair,
         {1700, 1000, 400, 150},
         none,
         fixedSize(),
         {1520, 1000, 400, 150}},
        {"in the missing corner goes onto the nearer display",
         &unevenPair,
         {2000, 1100, 300, 90},
         none,
         fixedSize(),
         {2000, 934, 300, 90}},
        // A small display (1024 by 600) and the same one at larger GUI scales.
        {"main window stored larger",
         &smallDisplay,
         {100, 60, 1300, 800},
         none,
         resizable(400, 400, Corner::topRight),
         {0, 0, 1024, 600}},
        {"Setup stored at 700,400", &smallDisplay, {700, 400, 600, 416}, none, fixedSize(), {424, 184, 600, 416}},
        {"RTA fits and keeps its size",
         &smallDisplay,
         {700, 400, 780, 424},
         none,
         resizable(680, 240),
         {244, 176, 780, 424}},
        {"effect window stored at 700,400",
         &smallDisplay,
         {700, 400, 854, 246},
         none,
         fixedSize(),
         {170, 354, 854, 246}},
        {"RTA shrinks down to its minimum",
         &smallAtHigh,
         {100, 100, 780, 424},
         none,
         resizable(680, 240),
         {0, 0, 680, 352}},
        {"In/Out larger both ways goes to the top-left",
         &smallAtHigh,
         {20, 30, 880, 558},
         none,
         fixedSize(),
         {0, 0, 880, 558}},
        {"wider only: to the left edge, kept in height",
         &smallAtHigh,
         {20, 30, 854, 240},
         none,
         fixedSize(),
         {0, 30, 854, 240}},
        {"main window at Ultra stops at its minimum height",
         &smallAtUltra,
         {200, 100, 1154, 729},
         none,
         resizable(400, 400, Corner::topRight),
         {0, 0, 512, 400}},
        {"main window narrower than its minimum keeps its right edge",
         &smallAtThree,
         {0, 0, 1154, 746},
         none,
         resizable(400, 400, Corner::topRight),
         {-59, 0, 400, 400}},
        {"a resizable window below its minimum grows to it",
         &smallDisplay,
         {900, 500, 300, 200},
         none,
         resizable(400, 400),
         {624, 200, 400, 400}},
        // No display known.
        {"no display leaves it", &noDisplay, {5000, 4000, 600, 416}, none, fixedSize(), {5000, 4000, 600, 416}},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(placement::placeWindow(c.bounds, c.frame, c.rules, *c.displays), c.placed) << c.what;
}

// Each text is parsed and, if valid, written back, so the table pins both the accepted input and
// the normalised output.
TEST(WindowPlacement, WindowStateTextAsTheFrameworkReadsAndWritesIt)
{
    struct sTextCase
    {
        const char* text;
        // When false, only the rejection is checked and the remaining fields are ignored.
        bool valid;
        bool fullScreen;
        Rect bounds;
        // Only the frame's presence; its four numbers are checked through the written text.
        bool hasFrame;
        const char* written; // the text written back
    };
    // A frame with three numbers is dropped while the bounds before it still count, but a zero
    // width or a missing bound rejects the whole text. Negative positions are kept, and 99999999
    // is limited to 1 << 20 = 1048576.
    const sTextCase cases[] = {
        {"100 60 1300 800", true, false, {100, 60, 1300, 800}, false, "100 60 1300 800"},
        {"fs 100 60 1300 800", true, true, {100, 60, 1300, 800}, false, "fs 100 60 1300 800"},
        {"  fs  5 6   700 300 ", true, true, {5, 6, 700, 300}, false, "fs 5 6 700 300"},
        {"10 20 600 416 frame 28 2 2 2", true, false, {10, 20, 600, 416}, true, "10 20 600 416 frame 28 2 2 2"},
        {"10 20 600 416 frame 28 2 2", true, false, {10, 20, 600, 416}, false, "10 20 600 416"},
        {"-30 -40 600 416", true, false, {-30, -40, 600, 416}, false, "-30 -40 600 416"},
        {"99999999 0 600 416", true, false, {1 << 20, 0, 600, 416}, false, "1048576 0 600 416"},
        {"1 2 3", false, false, {}, false, ""},
        {"fs 1 2 3", false, false, {}, false, ""},
        {"10 20 0 416", false, false, {}, false, ""},
        {"", false, false, {}, false, ""},
    };
    for (const sTextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto state = placement::readWindowState(c.text);
        // This must be an ASSERT: the checks below dereference the optional, which would be empty
        // if a valid text were rejected.
        ASSERT_EQ(state.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(state->fullScreen, c.fullScreen);
        EXPECT_EQ(state->bounds, c.bounds);
        EXPECT_EQ(state->frame.has_value(), c.hasFrame);
        EXPECT_EQ(placement::windowStateText(*state), c.written);
    }
}
