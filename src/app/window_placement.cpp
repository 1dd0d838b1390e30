// The placement rule and its use on the program's windows.
#include "app/window_placement.h"

#include "app/utility_windows.h"
#include "model/window_state.h"

#include <cstdint>

namespace placement
{
namespace
{
// Widens both sides before multiplying, so the product of two large int sizes cannot overflow.
int64_t areaOf(juce::Rectangle<int> r)
{
    return static_cast<int64_t>(r.getWidth()) * static_cast<int64_t>(r.getHeight());
}

// Cuts every area out of the rectangle and looks at what is left. A window that straddles two
// adjoining displays therefore counts as inside, although neither display holds it alone.
bool liesWithin(juce::Rectangle<int> outer, const std::vector<juce::Rectangle<int>>& areas)
{
    juce::RectangleList<int> uncovered(outer);
    for (const auto& a : areas)
        uncovered.subtract(a);
    return uncovered.isEmpty();
}

// The area the window overlaps most; the nearest one to its centre when it overlaps none. Ties go to the earlier one.
const juce::Rectangle<int>& targetArea(juce::Rectangle<int> outer, const std::vector<juce::Rectangle<int>>& areas)
{
    // `areas` must not be empty, because both exits index it and return a reference into it;
    // `placeWindow` checks this before calling.
    size_t best = 0;
    int64_t bestOverlap = 0;
    for (size_t k = 0; k < areas.size(); ++k)
    {
        const int64_t overlap = areaOf(areas[k].getIntersection(outer));
        if (overlap > bestOverlap)
        {
            best = k;
            bestOverlap = overlap;
        }
    }
    if (bestOverlap > 0)
        return areas[best];
    // Compares squared distances, which order the same way as real ones. With the centre at (2000,
    // 500) and an area spanning x 0 to 1920 and y 0 to 1080, the nearest point is (1920, 500) and
    // the distance counts as 80 * 80 = 6400.
    const juce::Point<int> centre = outer.getCentre();
    int64_t bestDistance = INT64_MAX;
    for (size_t k = 0; k < areas.size(); ++k)
    {
        const juce::Point<int> nearest = areas[k].getConstrainedPoint(centre);
        const int64_t dx = nearest.x - centre.x;
        const int64_t dy = nearest.y - centre.y;
        if (dx * dx + dy * dy < bestDistance)
        {
            best = k;
            bestDistance = dx * dx + dy * dy;
        }
    }
    return areas[best];
}

// The live frame of the window's peer wins over the stored one, which may come from another
// session. Without either, the frame counts as zero on all sides.
juce::BorderSize<int> frameOf(const juce::Component& window, const std::optional<juce::BorderSize<int>>& stored)
{
    if (auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;
    return stored.value_or(juce::BorderSize<int>());
}

// Full-screen and minimised windows are left out because their current bounds are not the ones the
// user gave them, and moving them would disturb that state.
bool isPlaceable(const juce::ResizableWindow& window)
{
    return window.isOnDesktop() && !window.isFullScreen() && !window.isMinimised();
}
} // namespace

// Works on the outer rectangle, frame included, so that the title bar also ends up on screen, and
// takes the frame off again at the end. A window already covered by the user areas comes back
// unchanged, as does any window when no display is known.
juce::Rectangle<int> placeWindow(juce::Rectangle<int> bounds, const juce::BorderSize<int>& frame,
                                 const sWindowRules& rules, const std::vector<juce::Rectangle<int>>& userAreas)
{
    const juce::Rectangle<int> outer = frame.addedTo(bounds);
    if (userAreas.empty() || liesWithin(outer, userAreas))
        return bounds;
    const juce::Rectangle<int> area = targetArea(outer, userAreas);
    int width = outer.getWidth();
    int height = outer.getHeight();
    // Only a window with a minimum size may shrink. An outer width of 2500 on a 1920 wide area
    // becomes 1920, unless the minimum plus the frame is larger; the minimum then wins and the
    // window stays wider than the area.
    if (rules.minimumSize)
    {
        width = juce::jmax(rules.minimumSize->x + frame.getLeftAndRight(), juce::jmin(width, area.getWidth()));
        height = juce::jmax(rules.minimumSize->y + frame.getTopAndBottom(), juce::jmin(height, area.getHeight()));
    }
    // A window that fits is pushed in just far enough: 400 wide at x 1800 on an area from 0 to
    // 1920 moves to 1520. One that is too wide shows its left edge, or its right edge for
    // `topRight`: 2000 wide then starts at -80.
    int x = area.getX();
    if (width <= area.getWidth())
        x = juce::jlimit(area.getX(), area.getRight() - width, outer.getX());
    else if (rules.corner == Corner::topRight)
        x = area.getRight() - width;
    // A window that is too tall is aligned to the top, which keeps the title bar reachable and
    // lets the bottom run off.
    const int y =
        height <= area.getHeight() ? juce::jlimit(area.getY(), area.getBottom() - height, outer.getY()) : area.getY();
    return frame.subtractedFrom(juce::Rectangle<int>(x, y, width, height));
}

std::optional<sWindowState> readWindowState(const juce::String& text)
{
    const std::optional<sWindowStateText> read = readWindowStateText(text);
    if (!read)
        return std::nullopt;
    sWindowState state;
    state.fullScreen = read->fullScreen;
    state.bounds = {read->x, read->y, read->width, read->height};
    if (read->frame)
        state.frame =
            juce::BorderSize<int>(read->frame->top, read->frame->left, read->frame->bottom, read->frame->right);
    return state;
}

juce::String windowStateText(const sWindowState& state)
{
    sWindowStateText text;
    text.fullScreen = state.fullScreen;
    text.x = state.bounds.getX();
    text.y = state.bounds.getY();
    text.width = state.bounds.getWidth();
    text.height = state.bounds.getHeight();
    if (state.frame)
        text.frame = sWindowStateText::sFrame{state.frame->getTop(), state.frame->getLeft(), state.frame->getBottom(),
                                              state.frame->getRight()};
    return windowStateTextOf(text);
}

std::vector<juce::Rectangle<int>> displayUserAreas()
{
    std::vector<juce::Rectangle<int>> areas;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        areas.push_back(d.userArea);
    return areas;
}

// Leaves `minimumSize` unset for a window of fixed size, which tells `placeWindow` never to change
// its size. A resizable window without a constrainer gets a minimum of 0 by 0 and may shrink to
// whatever area it lands on.
sWindowRules rulesOf(juce::ResizableWindow& window, Corner corner)
{
    sWindowRules rules;
    rules.corner = corner;
    if (window.isResizable())
    {
        const auto* constrainer = window.getConstrainer();
        rules.minimumSize = constrainer != nullptr
                                ? juce::Point<int>(constrainer->getMinimumWidth(), constrainer->getMinimumHeight())
                                : juce::Point<int>();
    }
    return rules;
}

void placeOnScreen(juce::ResizableWindow& window, Corner corner)
{
    if (!isPlaceable(window))
        return;
    const juce::Rectangle<int> placed =
        placeWindow(window.getBounds(), frameOf(window, std::nullopt), rulesOf(window, corner), displayUserAreas());
    // Sets the bounds only when they differ, so a window that is already well placed gets no
    // needless move or resize.
    if (placed != window.getBounds())
        window.setBounds(placed);
}

bool restorePlaced(juce::ResizableWindow& window, const juce::String& text, Corner corner,
                   std::optional<juce::Point<int>> size)
{
    std::optional<sWindowState> state = readWindowState(text);
    if (!state)
    {
        // Text that our own reader does not accept goes to the framework as it is. The result can
        // only be corrected afterwards, and the framework's answer is passed on.
        const bool restored = window.restoreWindowStateFromString(text);
        placeOnScreen(window, corner);
        return restored;
    }
    // The given size replaces the stored one before the placement, so that the position is worked
    // out for the size the window will really have.
    if (size)
        state->bounds.setSize(size->x, size->y);
    state->bounds =
        placeWindow(state->bounds, frameOf(window, state->frame), rulesOf(window, corner), displayUserAreas());
    // The framework keeps as the bounds for leaving full screen the ones the window has when the restore starts.
    if (state->fullScreen && !window.isFullScreen())
        window.setBounds(state->bounds);
    window.restoreWindowStateFromString(windowStateText(*state));
    return true;
}

void centrePlaced(juce::ResizableWindow& window, int width, int height, Corner corner)
{
    window.centreWithSize(width, height);
    placeOnScreen(window, corner);
}

void fullScreenOnMainDisplay(juce::ResizableWindow& window, Corner corner)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display == nullptr)
    {
        window.setFullScreen(true);
        return;
    }
    sWindowState state;
    state.fullScreen = true;
    // Taking the frame off makes the outer rectangle exactly the user area, so the placement
    // leaves it alone and the window goes full screen on this display. A user area of 1920 by 1040
    // with a 30 pixel title bar gives bounds of 1920 by 1010 at y 30.
    state.bounds = frameOf(window, std::nullopt).subtractedFrom(display->userArea);
    restorePlaced(window, windowStateText(state), corner);
}

namespace
{
// A window's pixel on the screen across scale changes, kept on the window: the top-left corner it was given in
// device pixels, and the position in the program's units that stood for it. While the window is still at that
// position (nobody moved it), the next change starts from that pixel and not from the rounded position.
const juce::Identifier anchorX("placementAnchorX"), anchorY("placementAnchorY"), placedX("placementPlacedX"),
    placedY("placementPlacedY");

// Without the kept pixel, rounding would add up over several changes: pixel 100 at scale 3 is
// position 33, which stands for pixel 99. The caller must have checked that the window has a peer.
juce::Point<int> screenTopLeftOf(juce::ResizableWindow& window)
{
    const auto& p = window.getProperties();
    if (p.contains(anchorX) && static_cast<int>(p[placedX]) == window.getX() &&
        static_cast<int>(p[placedY]) == window.getY())
        return {static_cast<int>(p[anchorX]), static_cast<int>(p[anchorY])};
    return window.getPeer()->getBounds().getTopLeft();
}

void keepAnchor(juce::ResizableWindow& window, juce::Point<int> screenTopLeft)
{
    auto& p = window.getProperties();
    p.set(anchorX, screenTopLeft.x);
    p.set(anchorY, screenTopLeft.y);
    p.set(placedX, window.getX());
    p.set(placedY, window.getY());
}

void dropAnchor(juce::ResizableWindow& window)
{
    auto& p = window.getProperties();
    for (const auto& id : {anchorX, anchorY, placedX, placedY})
        p.remove(id);
}
} // namespace

// Has to run before the scale changes, while the peers still stand at their old pixels; `putBack`
// runs after it and reads the new scale. Hidden, minimised and full-screen windows are not
// recorded and so stay untouched.
WindowSpots::WindowSpots(juce::ResizableWindow* mainWindow, Corner mainCorner)
{
    const auto take = [this](juce::ResizableWindow* w, Corner corner, bool keepSize)
    {
        if (w == nullptr || !w->isVisible() || !isPlaceable(*w) || w->getPeer() == nullptr)
            return;
        std::optional<juce::Point<int>> size;
        if (keepSize && w->isResizable())
            size = juce::Point<int>(w->getWidth(), w->getHeight());
        spots.push_back({w, screenTopLeftOf(*w), size, corner});
    };
    // The main window's size follows its content, which the scale change sets.
    take(mainWindow, mainCorner, false);
    for (int k = 0; k < juce::TopLevelWindow::getNumTopLevelWindows(); ++k)
        if (auto* w = dynamic_cast<UtilityWindow*>(juce::TopLevelWindow::getTopLevelWindow(k)))
            take(w, Corner::topLeft, true);
}

void WindowSpots::putBack()
{
    const float scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    for (const sSpot& spot : spots)
    {
        // The window may have been deleted since it was recorded; the pointer is then null and the
        // spot is skipped.
        juce::ResizableWindow* w = spot.window.getComponent();
        if (w == nullptr || !isPlaceable(*w))
            continue;
        // The size goes first, because the placement below needs the final size to judge whether
        // the window fits.
        if (spot.size)
            w->setSize(spot.size->x, spot.size->y);
        const juce::Point<int> position(juce::roundToInt(static_cast<float>(spot.screenTopLeft.x) / scale),
                                        juce::roundToInt(static_cast<float>(spot.screenTopLeft.y) / scale));
        w->setTopLeftPosition(position);
        placeOnScreen(*w, spot.corner);
        // The pixel is kept only if the window stayed where it was asked to go. Once the placement
        // has moved it, the old pixel no longer stands for its position and must not steer the
        // next change.
        if (w->getPosition() == position)
            keepAnchor(*w, spot.screenTopLeft);
        else
            dropAnchor(*w);
    }
}
} // namespace placement
