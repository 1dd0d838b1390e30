// The placement rule and its use on the program's windows.
#include "controls/window_placement.h"

#include "controls/utility_window.h"
#include "model/window_state.h"

#include <cmath>
#include <cstdint>

namespace placement
{
namespace
{
int64_t areaOf(juce::Rectangle<int> r)
{
    return static_cast<int64_t>(r.getWidth()) * static_cast<int64_t>(r.getHeight());
}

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

juce::BorderSize<int> frameOf(const juce::Component& window, const std::optional<juce::BorderSize<int>>& stored)
{
    if (auto* peer = window.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;
    return stored.value_or(juce::BorderSize<int>());
}

bool isPlaceable(const juce::ResizableWindow& window)
{
    return window.isOnDesktop() && !window.isFullScreen() && !window.isMinimised();
}

// A utility window of fixed size: the one kind a scroll view is shown in when it does not fit.
UtilityWindow* fixedUtilityWindow(juce::ResizableWindow& window)
{
    auto* w = dynamic_cast<UtilityWindow*>(&window);
    return w != nullptr && !w->isResizable() ? w : nullptr;
}

const juce::Displays::Display* displayOf(const juce::Component& window)
{
    return juce::Desktop::getInstance().getDisplays().getDisplayForRect(window.getScreenBounds());
}

} // namespace

juce::Rectangle<int> placeWindow(juce::Rectangle<int> bounds, const juce::BorderSize<int>& frame,
                                 const sWindowRules& rules, const std::vector<juce::Rectangle<int>>& userAreas)
{
    const juce::Rectangle<int> outer = frame.addedTo(bounds);
    if (userAreas.empty() || liesWithin(outer, userAreas))
        return bounds;
    const juce::Rectangle<int> area = targetArea(outer, userAreas);
    int width = outer.getWidth();
    int height = outer.getHeight();
    if (rules.minimumSize)
    {
        width = juce::jmax(rules.minimumSize->x + frame.getLeftAndRight(), juce::jmin(width, area.getWidth()));
        height = juce::jmax(rules.minimumSize->y + frame.getTopAndBottom(), juce::jmin(height, area.getHeight()));
    }
    int x = area.getX();
    if (width <= area.getWidth())
        x = juce::jlimit(area.getX(), area.getRight() - width, outer.getX());
    else if (rules.corner == Corner::topRight)
        x = area.getRight() - width;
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

namespace
{
// The displays' user areas as last seen at scale 1, where the program's units are the device pixels.
std::vector<juce::Rectangle<int>>& areasAtScaleOne()
{
    static std::vector<juce::Rectangle<int>> areas;
    return areas;
}
} // namespace

void rememberDevicePixels()
{
    if (juce::Desktop::getInstance().getGlobalScaleFactor() != 1.0f)
        return;
    areasAtScaleOne().clear();
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        areasAtScaleOne().push_back(d.userArea);
}

juce::Rectangle<int> userAreaInDevicePixels(const juce::Displays::Display& display)
{
    const double scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    const juce::Rectangle<int> area = display.userArea;
    if (scale == 1.0)
    {
        rememberDevicePixels();
        return area;
    }
    // The area seen at scale 1 where it rounds to this one, else the smallest size that rounds to it.
    const auto roundsTo = [scale](int pixels, int units) { return juce::roundToInt(pixels / scale) == units; };
    for (const juce::Rectangle<int>& seen : areasAtScaleOne())
        if (roundsTo(seen.getX(), area.getX()) && roundsTo(seen.getY(), area.getY()) &&
            roundsTo(seen.getWidth(), area.getWidth()) && roundsTo(seen.getHeight(), area.getHeight()))
            return seen;
    const auto size = [scale](int units) { return static_cast<int>(std::ceil((units - 0.5) * scale - 1e-9)); };
    return {juce::roundToInt(area.getX() * scale), juce::roundToInt(area.getY() * scale), size(area.getWidth()),
            size(area.getHeight())};
}

std::vector<juce::Rectangle<int>> displayUserAreas()
{
    // A window's device pixels are its bounds times the scale, each rounded: the area is cut to the widths and
    // heights whose pixels do not pass the display's.
    const double scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto within = [scale](int units, int pixels)
    {
        while (units > 0 && juce::roundToInt(units * scale) > pixels)
            --units;
        return units;
    };
    std::vector<juce::Rectangle<int>> areas;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
    {
        const juce::Rectangle<int> pixels = userAreaInDevicePixels(d);
        areas.push_back(d.userArea.withSize(within(d.userArea.getWidth(), pixels.getWidth()),
                                            within(d.userArea.getHeight(), pixels.getHeight())));
    }
    return areas;
}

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
    UtilityWindow* fixed = fixedUtilityWindow(window);
    if (fixed != nullptr)
        fixed->showWhole();
    const juce::BorderSize<int> frame = frameOf(window, std::nullopt);
    const std::vector<juce::Rectangle<int>> areas = displayUserAreas();
    juce::Rectangle<int> placed = placeWindow(window.getBounds(), frame, rulesOf(window, corner), areas);
    if (fixed != nullptr && !areas.empty())
    {
        // Larger than the area along an axis, placeWindow put it at the area's start there: it is cut to the area,
        // and its content scrolls.
        const juce::Rectangle<int> outer = frame.addedTo(placed);
        const juce::Rectangle<int> area = targetArea(outer, areas);
        if (outer.getWidth() > area.getWidth() || outer.getHeight() > area.getHeight())
        {
            const int across = area.getWidth() - frame.getLeftAndRight();
            const int down = area.getHeight() - frame.getTopAndBottom();
            const bool cutAcross = placed.getWidth() > across;
            const bool cutDown = placed.getHeight() > down;
            // Cut along one axis only, the window grows along the other by the scroll bar where the area has room,
            // so that the bar covers none of the content.
            const int bar = UtilityWindow::scrollBarThickness;
            placed.setWidth(juce::jmin(placed.getWidth() + (cutDown ? bar : 0), across));
            placed.setHeight(juce::jmin(placed.getHeight() + (cutAcross ? bar : 0), down));
            placed = placed.constrainedWithin(frame.subtractedFrom(area));
            fixed->showInScrollView(placed);
            return;
        }
    }
    if (placed != window.getBounds())
        window.setBounds(placed);
}

void placeIfLargerThanScreen(juce::ResizableWindow& window)
{
    if (!isPlaceable(window))
        return;
    const std::vector<juce::Rectangle<int>> areas = displayUserAreas();
    if (areas.empty())
        return;
    const juce::Rectangle<int> outer = frameOf(window, std::nullopt).addedTo(window.getBounds());
    const juce::Rectangle<int> area = targetArea(outer, areas);
    if (outer.getWidth() > area.getWidth() || outer.getHeight() > area.getHeight())
        placeOnScreen(window);
}

void fitFullScreen(juce::ResizableWindow& window)
{
    juce::ComponentPeer* peer = window.getPeer();
    const juce::Displays::Display* display = displayOf(window);
    if (!window.isFullScreen() || peer == nullptr || display == nullptr)
        return;
    const juce::Rectangle<int> area = userAreaInDevicePixels(*display);
    if (peer->getBounds() != area)
        peer->setBounds(area, true);
}

void enterFullScreen(juce::ResizableWindow& window)
{
    window.setFullScreen(true);
    fitFullScreen(window);
}

float largestFittingScale(juce::Point<int> minimum, const juce::BorderSize<int>& frameInPixels,
                          juce::Rectangle<int> areaInPixels, float wanted)
{
    constexpr double lowest = 0.5;
    constexpr double steps = 10000.0; // the stored factor's steps of 0.0001
    const double across = static_cast<double>(areaInPixels.getWidth() - frameInPixels.getLeftAndRight());
    const double down = static_cast<double>(areaInPixels.getHeight() - frameInPixels.getTopAndBottom());
    const auto fits = [&](double s) { return minimum.x * s <= across + 1e-6 && minimum.y * s <= down + 1e-6; };
    if (minimum.x <= 0 || minimum.y <= 0 || fits(wanted))
        return wanted;
    const double largest = std::floor(juce::jmin(across / minimum.x, down / minimum.y) * steps) / steps;
    return static_cast<float>(juce::jmax(lowest, largest));
}

float largestFittingScale(juce::ResizableWindow& window, float wanted)
{
    const juce::Displays::Display* display = displayOf(window);
    if (display == nullptr)
        return wanted;
    // A window of fixed size has no minimum to fit: its size follows its content.
    const sWindowRules rules = rulesOf(window);
    if (!rules.minimumSize)
        return wanted;
    const juce::Point<int> minimum = *rules.minimumSize;
    // The window system's frame, as its peer reports it, is in device pixels: it does not grow with the GUI scale.
    const juce::BorderSize<int> framePixels = frameOf(window, std::nullopt);
    return largestFittingScale(minimum, framePixels, userAreaInDevicePixels(*display), wanted);
}

bool restorePlaced(juce::ResizableWindow& window, const juce::String& text, Corner corner,
                   std::optional<juce::Point<int>> size)
{
    std::optional<sWindowState> state = readWindowState(text);
    if (!state)
    {
        const bool restored = window.restoreWindowStateFromString(text);
        placeOnScreen(window, corner);
        return restored;
    }
    if (size)
        state->bounds.setSize(size->x, size->y);
    state->bounds =
        placeWindow(state->bounds, frameOf(window, state->frame), rulesOf(window, corner), displayUserAreas());
    // The framework keeps as the bounds for leaving full screen the ones the window has when the restore starts.
    if (state->fullScreen && !window.isFullScreen())
        window.setBounds(state->bounds);
    window.restoreWindowStateFromString(windowStateText(*state));
    if (window.isFullScreen())
        fitFullScreen(window);
    else if (fixedUtilityWindow(window) != nullptr)
        placeOnScreen(window, corner);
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
        enterFullScreen(window);
        return;
    }
    sWindowState state;
    state.fullScreen = true;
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
        juce::ResizableWindow* w = spot.window.getComponent();
        if (w == nullptr || !isPlaceable(*w))
            continue;
        if (spot.size)
            w->setSize(spot.size->x, spot.size->y);
        const juce::Point<int> position(juce::roundToInt(static_cast<float>(spot.screenTopLeft.x) / scale),
                                        juce::roundToInt(static_cast<float>(spot.screenTopLeft.y) / scale));
        w->setTopLeftPosition(position);
        placeOnScreen(*w, spot.corner);
        if (w->getPosition() == position)
            keepAnchor(*w, spot.screenTopLeft);
        else
            dropAnchor(*w);
    }
}
} // namespace placement
