// Where the program's windows go on the screen. `placeWindow` is the rule, a plain function of a window's bounds, its
// frame, what it may do (shrink or not) and the user areas of the displays: a window that lies within the displays,
// its frame included, stays where it is; any other moves onto the display it overlaps most, and only a window that
// may be resized shrinks to fit it. The rest applies the rule to real windows: when a stored window state is
// restored, when a window is centred, and when the GUI scale changes (`WindowSpots`, which also keeps every window's
// place on the screen and the resizable windows' own sizes across the change).
// Design note. Every rectangle here is in the program's units, the ones the framework's components use: the device
// pixels divided by the GUI scale in force. A window's place on the screen across a change of the scale is kept in
// device pixels, as the window system holds it, and remembered on the window itself, so that a change and back
// leaves it on the same pixel.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace placement
{
// The corner of a window kept on the display when the window is wider than the display: the top-left one (its title
// and its start), or the top-right one (the main window, whose main section sits at its right edge).
enum class Corner
{
    topLeft,
    topRight
};

// What a window may do to fit a display.
struct sWindowRules
{
    // The smallest size a resizable window may shrink to; none for a window of fixed size, which keeps its size.
    std::optional<juce::Point<int>> minimumSize;
    Corner corner = Corner::topLeft;
};

// Where a window with these bounds (its frame, drawn by the window system, outside them) goes on displays with these
// user areas:
// - within the union of the areas, frame included: it stays;
// - otherwise it moves onto the area it overlaps most (the nearest one when it overlaps none); a resizable window
//   shrinks to fit the area, not below its minimum size (and grows to that minimum when it is smaller); a window
//   still larger than the area along an axis goes to the area's start along that axis (the right end across, for
//   Corner::topRight), so a window larger than the area both ways goes to its top-left corner;
// - with no area, it stays.
// Returns the window's bounds, frame excluded. Pure.
juce::Rectangle<int> placeWindow(juce::Rectangle<int> bounds, const juce::BorderSize<int>& frame,
                                 const sWindowRules& rules, const std::vector<juce::Rectangle<int>>& userAreas);

// A window-state text as the framework writes it: an optional "fs " when full screen, the bounds, and optionally
// " frame " with the four frame sizes (top, left, bottom, right).
struct sWindowState
{
    bool fullScreen = false;
    juce::Rectangle<int> bounds;
    std::optional<juce::BorderSize<int>> frame;
};

// The state file's window-state text (model/window_state.h) in the framework's geometry: none when the framework
// would not restore it. Pure.
std::optional<sWindowState> readWindowState(const juce::String& text);
// The text of a window state, in the framework's form. Pure.
juce::String windowStateText(const sWindowState& state);

// The user areas of the displays, in the program's units, each cut where the framework's rounding would let a window
// that fills it pass the display's device pixels by one. GUI thread.
std::vector<juce::Rectangle<int>> displayUserAreas();
// The user area of a display in device pixels. The framework holds it in the program's units, rounded to the
// nearest unit, which at a scale above 1 can stand for two sizes in pixels: the area last seen at scale 1 decides
// (rememberDevicePixels), else the smaller size. GUI thread.
juce::Rectangle<int> userAreaInDevicePixels(const juce::Displays::Display& display);
// Keeps the displays' user areas while the GUI scale is 1 (they are the device pixels then); nothing at another
// scale. GUI thread.
void rememberDevicePixels();

// The rules of a window: resizable windows shrink down to their resize limits' minimum. GUI thread.
sWindowRules rulesOf(juce::ResizableWindow& window, Corner corner = Corner::topLeft);

// Moves (and, when it may, shrinks) a window that is not full screen onto the displays. A utility window of fixed
// size that is larger than the display's user area, frame included, is made as large as the area allows and shows
// its content in a scroll view (UtilityWindow::showInScrollView); one that fits shows it whole again. GUI thread.
void placeOnScreen(juce::ResizableWindow& window, Corner corner = Corner::topLeft);

// placeOnScreen for a window that is larger than the user area of the display it is on, frame included (a utility
// window of fixed size given a new size): it cannot lie within the displays where it is. GUI thread.
void placeIfLargerThanScreen(juce::ResizableWindow& window);

// Full screen, on the display the window is on. With a title bar of the window system's, the framework asks the
// window manager to maximise the window and scales the native window's bounds (already in device pixels) by the GUI
// scale once more; without a window manager the window stays at its size, or grows past the screen. A full-screen
// window whose native window is not its display's user area in device pixels is therefore put there, as the
// framework does for a window without a native title bar. GUI thread.
void enterFullScreen(juce::ResizableWindow& window);
// The same correction for a window already full screen (a restored "fs" state). GUI thread.
void fitFullScreen(juce::ResizableWindow& window);

// The largest GUI scale, at most `wanted` and on the 0.0001 steps of the stored factor, at which `window`'s minimum
// size (its resize limits, frame included) fits the user area of the display it is on, in device pixels; `wanted`
// when it fits or the window is of fixed size, and never below 0.5. GUI thread.
float largestFittingScale(juce::ResizableWindow& window, float wanted);
// The same rule on plain values: the minimum size in the program's units, the frame and the user area in device
// pixels. Pure.
float largestFittingScale(juce::Point<int> minimum, const juce::BorderSize<int>& frameInPixels,
                          juce::Rectangle<int> areaInPixels, float wanted);

// Restores a window from a stored window-state text, placed first: its bounds, with `size` when given (a window of
// fixed size), go through placeWindow, and a full-screen state keeps the placed bounds as the ones the window has
// when it leaves full screen; a full-screen window is then fitted to its display (fitFullScreen), and a utility
// window of fixed size too large for the display is placed as placeOnScreen places it. A text that is not a window
// state is handed to the framework as it is, and the window is then placed where it is. False when the text was not a
// window state. GUI thread.
bool restorePlaced(juce::ResizableWindow& window, const juce::String& text, Corner corner = Corner::topLeft,
                   std::optional<juce::Point<int>> size = {});

// Centres a window with this size on the main display, then places it. GUI thread.
void centrePlaced(juce::ResizableWindow& window, int width, int height, Corner corner = Corner::topLeft);

// The main window at its first start on a display too small for it: full screen, and the bounds it takes when it
// leaves full screen are the main display's user area, placed. GUI thread.
void fullScreenOnMainDisplay(juce::ResizableWindow& window, Corner corner);

// Every open window's place around a change of the GUI scale. Taken before the change: each window's top-left corner
// on the screen in device pixels (the pixel the last change put it on, while it has not moved since; else where the
// window system has it) and, for the resizable utility windows, their size in the program's units. Put back after
// it: those sizes again, each window at the position in the new units nearest its pixel, then every window placed on
// the displays. A window a change leaves unplaced keeps its pixel for the next one, so that a change and back puts it
// where it was although the positions between fall between pixels. The main window is given apart (it may be null)
// and is not full screen at either call; the utility and effect windows are found on the desktop. GUI thread.
class WindowSpots
{
public:
    WindowSpots(juce::ResizableWindow* mainWindow, Corner mainCorner);
    void putBack();

private:
    struct sSpot
    {
        juce::Component::SafePointer<juce::ResizableWindow> window;
        juce::Point<int> screenTopLeft; // device pixels
        std::optional<juce::Point<int>> size;
        Corner corner;
    };
    std::vector<sSpot> spots;
};
} // namespace placement
