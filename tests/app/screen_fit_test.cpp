// The program's windows on the screen it finds, with the main window built as at a real start (state file, command
// line, remembered windows): stored states larger than the screen and partly or wholly off it come onto it, the main
// section's top buttons take real clicks, a full-screen state keeps the window's own bounds, a larger GUI scale keeps
// every window on the screen, a scale change and back leaves every window where it was, and the RTA window keeps its
// own size at High. The SmallScreen tests are run again on a 1024 by 600 screen (their states follow the screen's
// size); a screenshot of the screen and one of the RTA window at High are written to the artefact folder.
#include "app/app_fixture.h"

#include "app/MainWindow.h"
#include "app/screen_pixel.h"
#include "app/utility_popups.h"
#include "app/utility_windows.h"
#include "controls/controls_fixture.h"
#include "controls/window_placement.h"
#include "effects/effectwindow.h"
#include "effects/fx.h"
#include "model/logic.h"
#include "model/pfactory_root.h"
#include "surface/fadersection.h"
#include "surface/mainsection.h"
#include "utility/rta.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using corvel::test::ShellTest;
using MainWindow = VantorApplication::MainWindow;
using placement::Corner;

namespace
{
constexpr float high = 1.7021277f;
constexpr int firstFxSlot = 10;

Clocalprefs* prefs()
{
    return root->localprefs;
}

juce::Rectangle<int> mainArea()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
}

juce::BorderSize<int> frameOf(juce::Component& w)
{
    if (auto* peer = w.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;
    return {};
}

// Within the displays' user areas, frame included; or, along an axis where the window is larger than the display it
// is on, at that display's start (for the main window, its right end across). In device pixels too, within a pixel
// of rounding. A full-screen window is checked at its own bounds, the ones it takes when it leaves full screen (the
// window manager gives it the screen; with none, as under Xvfb, the framework leaves it at any size).
::testing::AssertionResult reachable(juce::ResizableWindow& w, Corner corner = Corner::topLeft)
{
    const auto areas = placement::displayUserAreas();
    juce::Rectangle<int> bounds = w.getBounds();
    if (w.isFullScreen())
    {
        const auto state = placement::readWindowState(w.getWindowStateAsString());
        if (!state)
            return ::testing::AssertionFailure() << w.getName() << " has no window state";
        bounds = state->bounds;
    }
    const juce::Rectangle<int> outer = frameOf(w).addedTo(bounds);
    bool ok = false;
    for (const auto& a : areas)
    {
        if (!a.intersects(outer))
            continue;
        const bool across =
            outer.getWidth() > a.getWidth()
                ? (corner == Corner::topRight ? outer.getRight() == a.getRight() : outer.getX() == a.getX())
                : outer.getX() >= a.getX() && outer.getRight() <= a.getRight();
        const bool down = outer.getHeight() > a.getHeight()
                              ? outer.getY() == a.getY()
                              : outer.getY() >= a.getY() && outer.getBottom() <= a.getBottom();
        ok = ok || (across && down);
    }
    juce::RectangleList<int> uncovered(outer);
    for (const auto& a : areas)
        uncovered.subtract(a);
    ok = ok || uncovered.isEmpty();
    const float scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto screen = (mainArea().toFloat() * scale).toNearestInt().expanded(1);
    if (ok && !w.isFullScreen() && outer.getWidth() <= mainArea().getWidth() &&
        outer.getHeight() <= mainArea().getHeight() && w.getPeer() != nullptr &&
        !screen.contains(w.getPeer()->getBounds()))
        return ::testing::AssertionFailure() << w.getName() << " at " << w.getPeer()->getBounds().toString()
                                             << " device pixels, off the screen " << screen.toString();
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w.getName() << " at " << bounds.toString() << " is off "
                                         << mainArea().toString() << " at scale " << scale;
}

// Runs the message loop until `done` holds, at most 10 s.
bool pumpUntil(const std::function<bool()>& done)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (!done() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return done();
}

bool xdotool(const juce::StringArray& args)
{
    juce::ChildProcess p;
    juce::StringArray cmd("xdotool");
    cmd.addArray(args);
    return p.start(cmd) && p.waitForProcessToFinish(10000) && p.getExitCode() == 0;
}

// Puts the pointer back where it was, for the tests that follow.
class ScopedPointer
{
public:
    ScopedPointer()
    {
        juce::ChildProcess p;
        if (p.start(juce::StringArray{"xdotool", "getmouselocation", "--shell"}))
        {
            juce::StringArray lines;
            lines.addLines(p.readAllProcessOutput());
            x = lines[0].fromFirstOccurrenceOf("X=", false, false);
            y = lines[1].fromFirstOccurrenceOf("Y=", false, false);
        }
    }
    ~ScopedPointer()
    {
        if (x.isNotEmpty() && y.isNotEmpty())
            xdotool({"mousemove", "--sync", x, y});
    }

private:
    juce::String x, y;
};

// A real click of the first button at the centre of `c` as it is on the screen: the pointer moved there and pressed
// through the X server, which hands the click to whatever window is on top at that point.
bool clickOnScreen(juce::Component& c)
{
    const float scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto centre = (c.getScreenBounds().getCentre().toFloat() * scale).roundToInt();
    return xdotool({"mousemove", "--sync", juce::String(centre.x), juce::String(centre.y), "click", "1"});
}

template <typename Content> juce::CallOutBox* openCallOut()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(desktop.getComponent(i)))
            for (auto* child : box->getChildren())
                if (dynamic_cast<Content*>(child) != nullptr)
                    return box;
    return nullptr;
}

bool noCallOut()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (dynamic_cast<juce::CallOutBox*>(desktop.getComponent(i)) != nullptr)
            return false;
    return true;
}

// Whether the screen shows the button `b` as its parent draws that part of itself, within a few pixels (at scale 1).
bool screenShows(const juce::Image& screen, juce::Component& b)
{
    juce::Component& parent = *b.getParentComponent();
    const juce::Image own = parent.createComponentSnapshot(b.getBoundsInParent(), true, 1.0f);
    const auto at = b.getScreenPosition();
    int differing = 0;
    for (int y = 0; y < own.getHeight(); ++y)
        for (int x = 0; x < own.getWidth(); ++x)
            differing += screen.getPixelAt(at.x + x, at.y + y).getARGB() != own.getPixelAt(x, y).getARGB() ? 1 : 0;
    return differing <= own.getWidth() * own.getHeight() / 50;
}

class ScreenFitTest : public ShellTest
{
protected:
    ~ScreenFitTest() override
    {
        window.reset();
        juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
    }

    // Writes the state file the next main window loads: these window states (slot, text), open, the window restore
    // on, and this GUI scale; the tree then holds other values, so the load changes them as at a real start.
    static void storeWindows(const std::map<int, juce::String>& states, float guiscale = 1.0f)
    {
        initializePfactory();
        state_initialize();
        for (const auto& [slot, text] : states)
        {
            prefs()->window[slot]->state->setString(text.toRawUTF8());
            prefs()->window[slot]->actpage->setInt(1);
        }
        prefs()->winrestore->setInt(1);
        prefs()->guiscale->setFloat(guiscale);
        ASSERT_TRUE(state_saveall());
        for (Cwindowstate* w : prefs()->window)
        {
            w->state->setString("");
            w->actpage->setInt(0);
        }
        prefs()->winrestore->setInt(0);
        prefs()->guiscale->setFloat(1.0f);
    }

    // The main window as at a real start, once the remembered windows are open and the load has been handed out.
    void start(const juce::StringArray& args = {})
    {
        window = std::make_unique<MainWindow>(args, juce::File::getCurrentWorkingDirectory());
        mc = window->getMainContent();
        // The deferred start-up has run once nothing waits: the remembered windows are open then.
        ASSERT_TRUE(pumpUntil([this] { return !window->isUpdatePending(); }));
        ASSERT_TRUE(drainQueue());
    }

    juce::ResizableWindow* effectWindow(int slot) const { return mc->faderSection->effectPage->getEffectWindow(slot); }

    // Every open window but the main one.
    std::vector<juce::ResizableWindow*> utilityAndEffectWindows() const
    {
        std::vector<juce::ResizableWindow*> all;
        for (auto* owner : {&mc->setupWindow, &mc->routingWindow, &mc->sceneWindow, &mc->recorderWindow, &mc->rtaWindow,
                            &mc->mainMeterWindow, &mc->busesWindow, &mc->dcasWindow, &mc->userWindow[0],
                            &mc->userWindow[1], &mc->dcaSpillWindow})
            if (*owner != nullptr)
                all.push_back(owner->get());
        for (int slot = 0; slot < ChannelEffect::numSlots; ++slot)
            if (auto* w = effectWindow(slot))
                all.push_back(w);
        return all;
    }

    void expectEveryWindowReachable()
    {
        EXPECT_TRUE(reachable(*window, Corner::topRight));
        for (auto* w : utilityAndEffectWindows())
            EXPECT_TRUE(reachable(*w));
    }

    // The factor `s`, or the largest below it at which the main window's minimum fits the screen.
    void setScale(float s)
    {
        const float fitting = placement::largestFittingScale(*window, s);
        prefs()->guiscale->setFloat(s);
        ASSERT_TRUE(drainQueue());
        ASSERT_NEAR(prefs()->guiscale->getFloat(), fitting, 0.0001f);
        ASSERT_NEAR(juce::Desktop::getInstance().getGlobalScaleFactor(), fitting, 0.001f);
    }

    std::unique_ptr<MainWindow> window;
    MainContentComponent* mc = nullptr;
    // The screen in device pixels: its user area at scale 1, where the program's units are the pixels.
    const juce::Rectangle<int> screenPixels = mainArea();
};

using SmallScreenTest = ScreenFitTest;
using GuiScaleWindowsTest = ScreenFitTest;

juce::String stateText(int x, int y, int w, int h)
{
    return juce::Rectangle<int>(x, y, w, h).toString();
}
} // namespace

// On a 1024 by 600 screen these are the states of a run on a larger one: the main window at 100,60 1300 by 800, Setup,
// RTA and FX 1 at 700,400, In/Out, Mon and FX 2 partly or wholly off the screen.
TEST_F(SmallScreenTest, RestoredWindowsComeOnTheScreenAndTheMainSectionTakesClicks)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    if (!juce::File("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "xdotool is not installed";
    const auto area = mainArea();
    const int w = area.getWidth(), h = area.getHeight();
    storeWindows({{0, stateText(area.getX() + 100, area.getY() + 60, w + 276, h + 200)},
                  {UtilityWindow::setupSlot, stateText(w - 324, h - 200, 700, 300)},
                  {UtilityWindow::routingSlot, stateText(-300, h - 300, 880, 558)},
                  {UtilityWindow::rtaSlot, stateText(w - 324, h - 200, 780, 424)},
                  {UtilityWindow::meterSlot, stateText(-60, h - 100, 128, 270)},
                  {UtilityWindow::busesSlot, stateText(w - 200, h - 200, 10, 10)},
                  {firstFxSlot, stateText(w - 324, h - 200, 854, 246)},
                  {firstFxSlot + 1, stateText(-2000, -2000, 854, 246)}});
    start();
    ASSERT_NE(mc->setupWindow, nullptr);
    ASSERT_NE(mc->routingWindow, nullptr);
    ASSERT_NE(mc->rtaWindow, nullptr);
    ASSERT_NE(mc->mainMeterWindow, nullptr);
    ASSERT_NE(mc->busesWindow, nullptr);
    ASSERT_NE(effectWindow(0), nullptr);
    ASSERT_NE(effectWindow(1), nullptr);

    // The main window, larger both ways, shrinks to the screen; the others keep their sizes.
    EXPECT_EQ(window->getBounds(), area);
    expectEveryWindowReachable();
    EXPECT_EQ(mc->setupWindow->getBounds(), juce::Rectangle<int>(w - 600, h - 416, 600, 416));
    EXPECT_EQ(mc->routingWindow->getBounds(), juce::Rectangle<int>(0, h - 558, 880, 558));
    EXPECT_EQ(mc->rtaWindow->getBounds(), juce::Rectangle<int>(w - 780, h - 424, 780, 424));
    EXPECT_EQ(mc->mainMeterWindow->getBounds(), juce::Rectangle<int>(0, h - 270, 128, 270));
    EXPECT_EQ(effectWindow(0)->getBounds(), juce::Rectangle<int>(w - 854, h - 246, 854, 246));
    EXPECT_EQ(effectWindow(1)->getBounds(), juce::Rectangle<int>(0, 0, 854, 246));
    EXPECT_EQ(mc->busesWindow->getRight(), w);

    // What the screen shows: the Utility and Resize buttons at the window's right end, drawn whole, and the window
    // opened last (RTA) with its title in the title colour.
    MainSection& section = *mc->mainSection;
    const auto rtaTitle = mc->rtaWindow->getScreenBounds().withHeight(mc->rtaWindow->getTitleBarHeight());
    juce::Image screen;
    const auto buttonsShown = [&]
    { return screenShows(screen, section.getUtilityButton()) && screenShows(screen, section.getResizeButton()); };
    const auto titleShown = [&] { return corvel::test::countPixels(screen, rtaTitle, corvel::test::isBluish) > 20; };
    pumpUntil(
        [&]
        {
            screen = corvel::test::screenSeenByAnotherClient();
            return screen.isValid() && buttonsShown() && titleShown();
        });
    ASSERT_TRUE(screen.isValid());
    EXPECT_TRUE(corvel::test::saveArtefactPng(screen, w < 1154 ? "screen_small.png" : "screen_large.png"));
    EXPECT_TRUE(buttonsShown()) << "the Utility and Resize buttons are on the screen, drawn whole";
    EXPECT_TRUE(titleShown()) << "the RTA window's title";
    EXPECT_TRUE(area.contains(section.getScreenBounds().withHeight(80)));

    // Real clicks reach the four top buttons (In/Out, closed first, covers the Setup button's left part).
    const ScopedPointer pointer;
    mc->showRoutingWindow(false);
    ASSERT_TRUE(clickOnScreen(section.getUtilityButton()));
    EXPECT_TRUE(pumpUntil([] { return openCallOut<Cutilityselect>() != nullptr; })) << "Utility";
    if (auto* box = openCallOut<Cutilityselect>())
        box->dismiss();
    ASSERT_TRUE(pumpUntil(noCallOut));
    ASSERT_TRUE(clickOnScreen(section.getResizeButton()));
    EXPECT_TRUE(pumpUntil([] { return openCallOut<GuiScaleSelect>() != nullptr; })) << "Resize";
    if (auto* box = openCallOut<GuiScaleSelect>())
        box->dismiss();
    ASSERT_TRUE(pumpUntil(noCallOut));
    ASSERT_TRUE(clickOnScreen(section.getSetupButton()));
    EXPECT_TRUE(pumpUntil([&] { return mc->setupWindow == nullptr; })) << "Setup closes its window";
    ASSERT_TRUE(clickOnScreen(section.getInOutButton()));
    EXPECT_TRUE(pumpUntil([&] { return mc->routingWindow != nullptr; })) << "In/Out opens its window";
}

// The first start on a display too small for the main window opens it full screen; its own bounds, which it takes
// when it leaves full screen, are the display's user area.
TEST_F(SmallScreenTest, AFullScreenFirstStartKeepsTheUserAreaAsItsOwnBounds)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    if (!MainWindow::needsFullScreen(juce::Desktop::getInstance().getDisplays().getTotalBounds(true)))
        GTEST_SKIP() << "needs a display smaller than 1154 by 712 (run through tools/netns-run --x=1024x600)";
    start();
    EXPECT_TRUE(window->isFullScreen());
    window->storeWindowStates();
    EXPECT_EQ(juce::String(prefs()->window[0]->state->getStringRef()), "fs " + mainArea().toString());
    window->setFullScreen(false);
    EXPECT_EQ(window->getBounds(), mainArea());
}

// A stored full-screen state keeps the bounds the window has when it is not full screen, placed on the screen; so
// does a change of the GUI scale while full screen.
TEST_F(SmallScreenTest, AFullScreenStateKeepsTheWindowsOwnBounds)
{
    const auto area = mainArea();
    const juce::Rectangle<int> own(100, 60, 1300, 800);
    storeWindows({{0, "fs " + own.toString()}});
    start();
    EXPECT_TRUE(window->isFullScreen());
    window->storeWindowStates();
    const juce::Rectangle<int> placed = area.contains(own) ? own : area;
    EXPECT_EQ(juce::String(prefs()->window[0]->state->getStringRef()), "fs " + placed.toString());

    setScale(1.5f);
    EXPECT_TRUE(window->isFullScreen());
    const auto state = placement::readWindowState(window->getWindowStateAsString());
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->fullScreen);
    EXPECT_TRUE(mainArea().contains(state->bounds)) << state->bounds.toString() << " on " << mainArea().toString();
    window->setFullScreen(false);
    EXPECT_EQ(window->getBounds(), state->bounds);
    EXPECT_TRUE(reachable(*window, Corner::topRight));
}

// "-z 1.5" and "-u" at a first start: the main window is on the screen at the new scale (centred at scale 1, it grew
// from its top-left corner past the screen's edges). "-d" centres it at 1154 by 712, on the screen too.
TEST_F(SmallScreenTest, FirstStartOptionsKeepTheMainWindowOnTheScreen)
{
    struct sCase
    {
        juce::StringArray args;
        float scale;
    };
    for (const sCase& c : {sCase{{"-z", "1.5"}, 1.5f}, sCase{{"-u"}, 2.0f}, sCase{{"-d"}, 1.0f}})
    {
        SCOPED_TRACE(c.args.joinIntoString(" "));
        ASSERT_TRUE(state_getFile().deleteFile());
        initializePfactory();
        prefs()->guiscale->setFloat(1.0f);
        start(c.args);
        EXPECT_NEAR(juce::Desktop::getInstance().getGlobalScaleFactor(),
                    placement::largestFittingScale(*window, c.scale), 0.001f);
        EXPECT_TRUE(reachable(*window, Corner::topRight));
        window.reset();
        juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
    }
}

// Utility and effect windows at the screen's bottom-right corner grow past it when the scale rises; afterwards every
// one is on the screen again.
TEST_F(SmallScreenTest, EveryWindowIsOnTheScreenAfterTheScaleRises)
{
    start();
    mc->showSetupWindow(true);
    mc->showRoutingWindow(true);
    mc->showRtaWindow();
    mc->showMainMeterWindow();
    mc->showDcasWindow();
    mc->faderSection->effectPage->showEffectWindow(2, true);
    const auto area = mainArea();
    for (auto* w : utilityAndEffectWindows())
        w->setTopLeftPosition(juce::jmax(area.getX(), area.getRight() - w->getWidth()),
                              juce::jmax(area.getY(), area.getBottom() - w->getHeight()));
    for (float s : {1.5f, high, 2.0f})
    {
        SCOPED_TRACE(s);
        setScale(s);
        expectEveryWindowReachable();
        const auto ownSize = [](juce::ResizableWindow* w) { return dynamic_cast<UtilityWindow&>(*w).getOwnSize(); };
        EXPECT_EQ(ownSize(mc->setupWindow.get()).x, SetupWindow::windowWidth) << "the fixed sizes stay";
        EXPECT_EQ(ownSize(mc->routingWindow.get()).y, RoutingWindow::windowHeight);
        EXPECT_EQ(ownSize(effectWindow(2)).x, EffectWindow::windowWidth);
    }
}

namespace
{
// The window as the window system has it (device pixels, frame included) within the screen's pixels.
::testing::AssertionResult onTheScreen(juce::Component& w, juce::Rectangle<int> screen)
{
    if (w.getPeer() == nullptr)
        return ::testing::AssertionFailure() << w.getName() << " has no native window";
    const auto outer = frameOf(w).addedTo(w.getPeer()->getBounds());
    if (screen.contains(outer))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w.getName() << " at " << outer.toString() << " device pixels, off "
                                         << screen.toString();
}

// `c` on the screen, in device pixels.
::testing::AssertionResult shownOnTheScreen(juce::Component& c, juce::Rectangle<int> screen)
{
    const float scale = juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto at = (c.getScreenBounds().toFloat() * scale).toNearestInt();
    if (screen.contains(at))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c.getName() << " at " << at.toString() << " device pixels";
}

// Every control of a utility or effect window reachable: its close button on the screen, and its content either
// shown whole in the window or, in a window too large for the screen, in a scroll view that reaches the content's
// far corner, takes no keyboard focus and leaves the arrows and Page keys alone.
void expectControlsReachable(juce::ResizableWindow& w, juce::Rectangle<int> screen)
{
    SCOPED_TRACE(w.getName().toStdString());
    EXPECT_TRUE(onTheScreen(w, screen));
    auto* document = dynamic_cast<juce::DocumentWindow*>(&w);
    ASSERT_NE(document, nullptr);
    if (auto* close = document->getCloseButton())
    {
        EXPECT_TRUE(shownOnTheScreen(*close, screen));
    }
    juce::Component* content = w.getContentComponent();
    ASSERT_NE(content, nullptr);
    auto* utility = dynamic_cast<UtilityWindow*>(&w);
    ASSERT_NE(utility, nullptr);
    juce::Viewport* view = utility->getScrollView();
    if (view == nullptr)
    {
        EXPECT_EQ(content->getParentComponent(), &w);
        EXPECT_TRUE(w.getLocalBounds().contains(content->getBounds()));
        return;
    }
    EXPECT_FALSE(w.isResizable());
    const juce::Point<int> own = utility->getOwnSize();
    EXPECT_TRUE(own.x > w.getWidth() || own.y > w.getHeight()) << "a scroll view only where the window does not fit";
    EXPECT_EQ(view->getViewedComponent(), content);
    EXPECT_FALSE(view->getWantsKeyboardFocus());
    view->setViewPosition(content->getWidth(), content->getHeight());
    const auto seen = view->getViewArea();
    EXPECT_EQ(seen.getBottomRight(), content->getLocalBounds().getBottomRight()) << "the content's far corner";
    for (int key : {juce::KeyPress::upKey, juce::KeyPress::leftKey, juce::KeyPress::pageUpKey, juce::KeyPress::homeKey})
    {
        EXPECT_FALSE(view->keyPressed(juce::KeyPress(key))) << key;
        EXPECT_EQ(view->getViewArea(), seen) << key;
    }
    view->setViewPosition(0, 0);
}
} // namespace

// A scale above 1 at the start, by "-m", "-g", "-z 1.2" or a stored full-screen state at High: the main window is
// on the screen in device pixels (a full-screen one is the display's user area), the stored factor is the one
// applied, taken down to the largest at which the window's minimum fits where the asked one does not, and the main
// section's top buttons are on the screen. Setup, In/Out, User 1, DCA Spill and an effect window opened then are on
// the screen with every control reachable.
TEST_F(SmallScreenTest, AScaleAboveOneAtTheStartFitsTheScreen)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    struct sCase
    {
        juce::StringArray args;
        float stored; // the factor in the state file, full screen when above 1
        float asked;
    };
    for (const sCase& c : {sCase{{"-m"}, 1.0f, 1.3510638f}, sCase{{"-g"}, 1.0f, high}, sCase{{"-z", "1.2"}, 1.0f, 1.2f},
                           sCase{{}, high, high}})
    {
        SCOPED_TRACE(c.args.joinIntoString(" ") + " stored " + juce::String(c.stored));
        ASSERT_TRUE(state_getFile().deleteFile());
        if (c.stored > 1.0f)
            storeWindows({{0, "fs " + juce::Rectangle<int>(100, 60, 1300, 800).toString()}}, c.stored);
        else
        {
            initializePfactory();
            prefs()->guiscale->setFloat(1.0f);
        }
        start(c.args);
        ASSERT_TRUE(pumpUntil([&] { return window->getPeer() != nullptr; }));
        const float applied = juce::Desktop::getInstance().getGlobalScaleFactor();
        const float fitting = placement::largestFittingScale(*window, c.asked);
        EXPECT_NEAR(prefs()->guiscale->getFloat(), fitting, 0.0001f);
        EXPECT_NEAR(applied, prefs()->guiscale->getFloat(), 0.002f) << "the stored factor is the one applied";
        // The minimum, 400 by 400, fits; where the asked factor was taken down, the next step would not.
        const float height = static_cast<float>(screenPixels.getHeight());
        EXPECT_LE(400.0f * applied, height + 0.5f);
        if (fitting < c.asked)
        {
            EXPECT_GT(400.0f * (fitting + 0.0001f), height);
        }
        EXPECT_TRUE(onTheScreen(*window, screenPixels));
        if (window->isFullScreen())
        {
            // The window is put at the user area when the display has told it it is in full screen, a message later.
            pumpUntil([&] { return window->getPeer()->getBounds() == screenPixels; });
            EXPECT_EQ(window->getPeer()->getBounds(), screenPixels) << "full screen is the user area";
        }
        MainSection& section = *mc->mainSection;
        for (juce::Component* b : {static_cast<juce::Component*>(&section.getSetupButton()),
                                   static_cast<juce::Component*>(&section.getInOutButton()),
                                   static_cast<juce::Component*>(&section.getUtilityButton()),
                                   static_cast<juce::Component*>(&section.getResizeButton())})
            EXPECT_TRUE(shownOnTheScreen(*b, screenPixels));

        mc->showSetupWindow(true);
        mc->showRoutingWindow(true);
        mc->showUserWindow(0);
        mc->showDcaSpillWindow();
        mc->faderSection->effectPage->showEffectWindow(0, true);
        ASSERT_TRUE(drainQueue());
        for (auto* w : utilityAndEffectWindows())
            expectControlsReachable(*w, screenPixels);
        if (!HasFailure())
        {
            const juce::Image screen = corvel::test::screenSeenByAnotherClient();
            if (screen.isValid() && c.args.size() == 1 && c.args[0] == "-g")
            {
                EXPECT_TRUE(corvel::test::saveArtefactPng(screen, "screen_scale_high_start.png"));
            }
        }
        mc->saveWindowsStates(false);
        window.reset();
        juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
    }
}

// Ultra and High chosen in the Resize menu: a factor at which the main window's minimum does not fit the screen is
// taken down to the largest that fits, stored as applied, and the user is told in a warning box; a factor that fits
// is applied as chosen, without a box.
TEST_F(SmallScreenTest, TheResizeMenuTakesAFactorThatDoesNotFitDownAndSaysSo)
{
    start();
    const auto alert = []() -> juce::AlertWindow*
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* a = dynamic_cast<juce::AlertWindow*>(juce::Desktop::getInstance().getComponent(i)))
                return a;
        return nullptr;
    };
    for (const int button : {3, 2, 0})
    {
        const float chosen = button == 3 ? 2.0f : button == 2 ? high : 1.0f;
        SCOPED_TRACE(chosen);
        const float fitting = placement::largestFittingScale(*window, chosen);
        {
            GuiScaleSelect popup(mc);
            corvel::test::click(*popup.getButton(button));
        }
        ASSERT_TRUE(drainQueue());
        EXPECT_NEAR(prefs()->guiscale->getFloat(), fitting, 0.0001f);
        EXPECT_NEAR(juce::Desktop::getInstance().getGlobalScaleFactor(), fitting, 0.002f);
        EXPECT_LE(400.0f * prefs()->guiscale->getFloat(), static_cast<float>(screenPixels.getHeight()))
            << "the minimum, 400 by 400, fits";
        EXPECT_TRUE(onTheScreen(*window, screenPixels));
        if (fitting < chosen)
        {
            ASSERT_TRUE(pumpUntil([&] { return alert() != nullptr; })) << "a warning box";
            EXPECT_EQ(alert()->getName(), "GUI scale");
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            ASSERT_TRUE(pumpUntil([&] { return alert() == nullptr; }));
        }
        else
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
            EXPECT_EQ(alert(), nullptr) << "no box for a factor that fits";
        }
    }
}

// The utility and effect windows of fixed size on the screen at every scale: a window too large for the screen
// shows its content in a scroll view, one that fits shows it whole, and one shown in a scroll view is stored at its
// own size.
TEST_F(SmallScreenTest, FixedSizeWindowsLargerThanTheScreenScroll)
{
    start();
    for (float s : {1.0f, 1.3510638f, 1.5f, 1.0f})
    {
        SCOPED_TRACE(s);
        setScale(s);
        mc->showSetupWindow(true);
        mc->showRoutingWindow(true);
        mc->showUserWindow(0);
        mc->showUserWindow(1);
        mc->faderSection->effectPage->showEffectWindow(1, true);
        ASSERT_TRUE(drainQueue());
        for (auto* w : utilityAndEffectWindows())
            expectControlsReachable(*w, screenPixels);
        auto& user = dynamic_cast<UtilityWindow&>(*mc->userWindow[0]);
        const juce::Point<int> own = user.getOwnSize();
        const bool scrolls = user.getScrollView() != nullptr;
        mc->saveWindowsStates(false);
        const auto stored =
            placement::readWindowState(prefs()->window[UtilityWindow::user1Slot]->state->getStringRef());
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->bounds.getWidth(), own.x) << "stored at its own size, scrolled: " << scrolls;
        EXPECT_EQ(stored->bounds.getHeight(), own.y);
    }
}

// Every window where the user put it, at positions that do not fall on whole pixels at the larger scales: a change
// of the scale and back puts each one on its pixel again, the RTA window at its own size.
TEST_F(GuiScaleWindowsTest, AScaleChangeAndBackLeavesEveryWindowWhereItWas)
{
    if (mainArea().getWidth() < 1920 || mainArea().getHeight() < 1200)
        GTEST_SKIP() << "needs a display of 1920 by 1200";
    start();
    mc->showSetupWindow(true);
    mc->showRoutingWindow(true);
    mc->showSceneWindow(true);
    mc->showRecorderWindow(true);
    mc->showRtaWindow();
    mc->showMainMeterWindow();
    mc->showBusesWindow();
    mc->showDcasWindow();
    mc->showUserWindow(0);
    mc->faderSection->effectPage->showEffectWindow(0, true);
    window->setTopLeftPosition(101, 51);
    mc->rtaWindow->setSize(901, 503);
    // Down a diagonal, each within the screen at 1.5 (1280 by 800 in the program's units) and off the multiples of 3,
    // the only positions that are whole pixels at 1.5.
    const auto offWholePixels = [](int p) { return p % 3 == 0 ? p - 1 : p; };
    int k = 0;
    std::map<juce::Component*, juce::Rectangle<int>> before{{window.get(), window->getBounds()}};
    for (auto* w : utilityAndEffectWindows())
    {
        w->setTopLeftPosition(offWholePixels(juce::jmin(7 + 41 * k, 1270 - w->getWidth())),
                              offWholePixels(juce::jmin(5 + 29 * k, 790 - w->getHeight())));
        before[w] = w->getBounds();
        ++k;
    }
    for (float s : {1.5f, 1.3510638f})
    {
        SCOPED_TRACE(s);
        setScale(s);
        expectEveryWindowReachable();
        EXPECT_EQ(mc->rtaWindow->getWidth(), 901);
        EXPECT_EQ(mc->rtaWindow->getHeight(), 503);
        setScale(1.0f);
        EXPECT_EQ(window->getBounds(), before[window.get()]) << "main";
        for (auto* w : utilityAndEffectWindows())
            EXPECT_EQ(w->getPosition(), before[w].getPosition()) << w->getName();
        EXPECT_EQ(mc->rtaWindow->getBounds(), before[mc->rtaWindow.get()]);
    }
}

// The RTA window at High keeps the size the user gave it in the program's units, so its page is laid out whole (a
// screenshot shows it at the device's pixels), and back at 1.0 it is stored as the user left it.
TEST_F(GuiScaleWindowsTest, TheRtaWindowAtHighKeepsItsOwnSizeAndIsStoredAsTheUserLeftIt)
{
    if (mainArea().getWidth() < 1920 || mainArea().getHeight() < 1200)
        GTEST_SKIP() << "needs a display of 1920 by 1200";
    start();
    mc->showRtaWindow();
    RtaWindow& rta = dynamic_cast<RtaWindow&>(*mc->rtaWindow);
    rta.setBounds(40, 30, 900, 500);
    setScale(high);
    EXPECT_EQ(rta.getWidth(), 900);
    EXPECT_EQ(rta.getHeight(), 500);
    ASSERT_NE(rta.getPeer(), nullptr);
    EXPECT_NEAR(rta.getPeer()->getBounds().getWidth(), 900 * high, 2.0);
    EXPECT_TRUE(reachable(rta));
    RtaPage& page = *pRtaModule;
    EXPECT_EQ(page.getWidth(), 900 - 2);
    for (auto* child : page.getChildren())
        EXPECT_TRUE(!child->isVisible() || page.getLocalBounds().contains(child->getBounds())) << child->getName();

    const juce::Image shot = rta.createComponentSnapshot(rta.getLocalBounds(), true, high);
    EXPECT_TRUE(corvel::test::saveArtefactPng(shot, "rta_high.png"));
    EXPECT_NEAR(shot.getWidth(), 900 * high, 2.0);
    // The page ends at the window's bottom with its frame, and its lowest controls (the bottom row) are drawn.
    const auto inShot = [&](juce::Rectangle<int> r) { return (r.toFloat() * high).toNearestInt(); };
    const auto pageInShot = inShot(page.getBoundsInParent());
    const auto frameGrey = [](juce::Colour c) { return c.getARGB() == 0xff3e3e3eu; };
    EXPECT_GT(corvel::test::countPixels(shot, pageInShot.withTop(pageInShot.getBottom() - 2), frameGrey),
              pageInShot.getWidth());
    juce::Component* lowest = nullptr;
    for (auto* child : page.getChildren())
        if (child->isVisible() && (lowest == nullptr || child->getBottom() > lowest->getBottom()))
            lowest = child;
    ASSERT_NE(lowest, nullptr);
    const auto drawn = [](juce::Colour c) { return c.getARGB() != 0xff111111u; };
    EXPECT_GT(corvel::test::countPixels(shot, inShot(lowest->getBounds() + page.getPosition()), drawn), 50);

    setScale(1.0f);
    EXPECT_EQ(rta.getBounds(), juce::Rectangle<int>(40, 30, 900, 500));
    rta.closeButtonPressed();
    const auto stored = placement::readWindowState(prefs()->window[UtilityWindow::rtaSlot]->state->getStringRef());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->bounds, juce::Rectangle<int>(40, 30, 900, 500));
}
