// The utility windows with a real main content component and the stand-in pages: opening and closing each window,
// its title and size, the restore threshold and the fixed sizes after a restore, which windows reopen at start, the
// RTA window's compact cycle, the user window keeping its right edge, Escape taking the close button's path, the
// meter slots ended (or not) on closing, the pins (also after every kind of resize), and screenshots of three
// windows checked for their title, size, pin and background.
#include "app/app_fixture.h"

#include "app/MainComponent.h"
#include "app/modules.h"
#include "app/utility_windows.h"
#include "effects/fx.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/pfactory_local.h"
#include "model/pfactory_status.h"
#include "model/pfactory_root.h"
#include "pages/meter.h"
#include "surface/fadersection.h"
#include "surface/usersection.h"
#include "utility/recordercontrol.h"
#include "utility/rta.h"
#include "utility/routing.h"
#include "utility/snapshotcontrol.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using corvel::test::ShellTest;

namespace
{
Clocalprefs* prefs()
{
    return root->localprefs;
}

class WindowsTest : public ShellTest
{
protected:
    WindowsTest() : mainWindow("main", juce::Colours::black, 0, false), mc(&mainWindow)
    {
        EXPECT_TRUE(corvel::test::insideSandbox());
        EXPECT_TRUE(drainQueue());
        // The trees outlive a test: start every window slot, pin and compact switch from nothing.
        for (Cwindowstate* w : prefs()->window)
        {
            // A cleared state makes the next opening centre its window. The flag is cleared too,
            // so a test that finds it at 1 knows its own opening set it.
            w->actpage->setInt(0);
            w->state->setString("");
        }
        for (Cparam* p : prefs()->winontop)
            p->setInt(0);
        for (Cparam* p : {prefs()->snapcompact, prefs()->reccompact, prefs()->rtacompact, prefs()->winrestore})
            p->setInt(0);
    }

    ~WindowsTest() override
    {
        // goOnline() leaves the link marked online, and osc_comm is reached from outside the
        // fixture, so the mark is taken back here for the test that follows.
        if (osc_comm != nullptr)
            osc_comm->online = false;
    }

    static juce::String stateOf(int slot) { return prefs()->window[slot]->state->getStringRef(); }
    static int flagOf(int slot) { return prefs()->window[slot]->actpage->getInt(); }

    // Where a window of w by h lands when it has no stored state: on the middle of the primary
    // display's whole area. On a 1280 by 800 display at the origin, 600 by 416 gives (640 - 300,
    // 400 - 208), which is (340, 192).
    static juce::Point<int> centredOrigin(int w, int h)
    {
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        return {area.getCentreX() - w / 2, area.getCentreY() - h / 2};
    }

    // Aims the link at loopback and marks it online, so the subscriptions are really made and ended.
    void goOnline()
    {
        osc_comm->findDevice("127.0.0.1");
        osc_comm->online = true;
    }

    // Sends the key through the window's peer, the way a real key press enters JUCE, instead of
    // calling keyPressed() directly. The window may be destroyed by the time the call returns, so
    // w is not touched after it.
    static void pressEscape(juce::DocumentWindow& w)
    {
        ASSERT_NE(w.getPeer(), nullptr);
        w.getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    }

    // Declared before mc, which takes its address. Members are destroyed in reverse order, so the
    // window outlives the content component that points to it.
    juce::DocumentWindow mainWindow;
    MainContentComponent mc;
};

// One row of the table that the tests loop over. The functions take the main component as an
// argument or read the global page pointers when called, so a row can be built before its window
// or page exists.
struct sWindowCase
{
    const char* title;
    // Index into the stored window states, prefs()->window. It is a different numbering from the
    // pins and from the meter slots of the subscriptions.
    int slot;
    // Index into prefs()->winontop, or -1 for a window without a pin button.
    int pin;
    std::function<void(MainContentComponent&)> open;
    // Returns the owning pointer itself by reference, so that a test can watch it become null when
    // the window closes.
    std::function<std::unique_ptr<juce::DocumentWindow>&(MainContentComponent&)> owner;
    std::function<juce::Component*()> content;
    // The expected outer size. It is given the open window because a fitted size depends on that
    // window's title bar height.
    std::function<juce::Point<int>(juce::DocumentWindow&)> size;
};

juce::Point<int> fixed(int w, int h)
{
    return {w, h};
}

// The outer size of a window that wraps its section: 2 more in width, and the title bar plus 2
// more in height. A section of 189 by 400 under a title bar of 26 gives 191 by 428.
juce::Point<int> fitted(juce::DocumentWindow& w, const juce::Component* section)
{
    return {section->getWidth() + 2, section->getHeight() + w.getTitleBarHeight() + 2};
}

// Builds the table anew at each call. The titles are compared exactly, including the space at the
// end of "User 1 ". The owner functions spell out a reference as their return type, since a plain
// deduced type would try to copy a unique_ptr.
std::vector<sWindowCase> windowCases()
{
    using MC = MainContentComponent;
    return {{"Setup", 1, -1, [](MC& m) { m.showSetupWindow(true); }, [](MC & m) -> auto& {return m.setupWindow;
}
, [] { return static_cast<juce::Component*>(pSetupModule.get()); }, [](auto&) { return fixed(600, 416); }
} // namespace
, {"In/Out", 2, -1, [](MC& m) { m.showRoutingWindow(true); }, [](MC& m) -> auto& {return m.routingWindow;
}
, [] { return static_cast<juce::Component*>(pRoutingModule.get()); }, [](auto&) { return fixed(880, 558); }
}
, {"Snapshots", 3, 1, [](MC& m) { m.showSceneWindow(true); }, [](MC& m) -> auto& {return m.sceneWindow;
}
, [] { return static_cast<juce::Component*>(pSnapControl.get()); }, [](auto&) { return fixed(720, 564); }
}
, {"USB Recorder", 4, 2, [](MC& m) { m.showRecorderWindow(true); }, [](MC& m) -> auto& {return m.recorderWindow;
}
, [] { return static_cast<juce::Component*>(pRecorderModule.get()); }, [](auto&) { return fixed(880, 460); }
}
, {"RTA", 5, 3, [](MC& m) { m.showRtaWindow(); }, [](MC& m) -> auto& {return m.rtaWindow;
}
, [] { return static_cast<juce::Component*>(pRtaModule.get()); }, [](auto&) { return fixed(780, 424); }
}
, {"Buses", 6, 4, [](MC& m) { m.showBusesWindow(); }, [](MC& m) -> auto& {return m.busesWindow;
}
, [] { return static_cast<juce::Component*>(pBusesModule.get()); },
    [](auto& w) { return fitted(w, pBusesModule.get()); }
}
, {"DCAs", 7, 5, [](MC& m) { m.showDcasWindow(); }, [](MC& m) -> auto& {return m.dcasWindow;
}
, [] { return static_cast<juce::Component*>(pDcasModule.get()); }, [](auto& w) { return fitted(w, pDcasModule.get()); }
}
, {"User 1 ", 8, 6, [](MC& m) { m.showUserWindow(0); }, [](MC& m) -> auto& {return m.userWindow[0];
}
, [] { return static_cast<juce::Component*>(pUserModule[0].get()); },
    [](auto& w) { return fitted(w, pUserModule[0].get()); }
}
, {"User 2", 9, 7, [](MC& m) { m.showUserWindow(1); }, [](MC& m) -> auto& {return m.userWindow[1];
}
, [] { return static_cast<juce::Component*>(pUserModule[1].get()); },
    [](auto& w) { return fitted(w, pUserModule[1].get()); }
}
, {"DCA Spill", 15, 8, [](MC& m) { m.showDcaSpillWindow(); }, [](MC& m) -> auto& {return m.dcaSpillWindow;
}
, [] { return static_cast<juce::Component*>(pDcaSpillModule.get()); },
    [](auto& w) { return fitted(w, pDcaSpillModule.get()); }
}
, {"Mon", 14, 9, [](MC& m) { m.showMainMeterWindow(); }, [](MC& m) -> auto& {return m.mainMeterWindow;
}
, [] { return static_cast<juce::Component*>(pMainSoloMeter.get()); }, [](auto&) { return fixed(128, 270); }
}
,
}
;
}
} // namespace

// Takes each row of the table through one full life: open, compare with the row, close with the
// button, then check what stays behind. One window is closed before the next opens.
TEST_F(WindowsTest, EveryWindowOpensWithItsTitleSizeAndPageAndClosesThroughItsCloseButton)
{
    for (const sWindowCase& c : windowCases())
    {
        SCOPED_TRACE(c.title);
        c.open(mc);
        // A reference to the owning pointer, not a copy of its value: after the close button w
        // points to a destroyed window, and the checks that follow use only this owner, the slot
        // and the page.
        auto& owner = c.owner(mc);
        ASSERT_NE(owner, nullptr);
        auto* w = dynamic_cast<UtilityWindow*>(owner.get());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->getName(), c.title);
        EXPECT_EQ(w->getSlot(), c.slot);
        EXPECT_EQ(w->getPin(), c.pin);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isOnDesktop());
        EXPECT_FALSE(w->isUsingNativeTitleBar());
        EXPECT_EQ(w->findColour(juce::DocumentWindow::textColourId), juce::Colour(0xff63a9ff));
        EXPECT_EQ(w->getBackgroundColour(), juce::Colour(c.slot == 14 ? 0xff2f2f2f : 0xff3e3e3e));
        // The pin sits in the place of JUCE's maximise button, so Setup and In/Out, with pin -1,
        // must have no such button at all.
        EXPECT_EQ(w->getMaximiseButton() != nullptr, c.pin >= 0) << "the pin button";
        EXPECT_NE(w->getMinimiseButton(), nullptr);
        EXPECT_NE(w->getCloseButton(), nullptr);
        EXPECT_EQ(w->isResizable(), c.slot == 5);
        ASSERT_NE(c.content(), nullptr);
        EXPECT_EQ(w->getContentComponent(), c.content());
        const auto size = c.size(*w);
        EXPECT_EQ(w->getWidth(), size.x);
        EXPECT_EQ(w->getHeight(), size.y);
        EXPECT_EQ(w->getPosition(), centredOrigin(size.x, size.y)) << "no stored state: centred";
        EXPECT_EQ(flagOf(c.slot), 1);

        // Closing destroys the window inside this call. The flag falls to 0, so the window does
        // not count as open at the next start, while its position and size are kept in the state.
        w->closeButtonPressed();
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(flagOf(c.slot), 0);
        // Eleven characters is the shortest state that a later opening restores, as in "10 20 99
        // 99".
        EXPECT_GE(stateOf(c.slot).length(), 11) << "the destructor stores the state";
        EXPECT_NE(c.content(), nullptr) << "the page or section outlives its window";
    }
    // Both answers must have gone back to false with the last of the windows that turn them on.
    EXPECT_FALSE(mc.isRtaActive());
    EXPECT_FALSE(mc.isUserDcaActive());
}

TEST_F(WindowsTest, OpeningCallsThePageExtrasAndReopeningReplacesTheSection)
{
    // Each opening puts its page in order: the recorder on the row of the tape's file, the analyser without bands,
    // the main meter's two meters in their places at their floor. What the pages show before is out of date: the
    // listing and the file are written without a record, the bands and levels handed to the pages directly (online:
    // offline the meters stay at their floor).
    goOnline();
    // The recorder page is made at its window's first opening and stays when the window closes.
    mc.showRecorderWindow(true);
    mc.showRecorderWindow(false);
    ASSERT_NE(pRecorderModule, nullptr);
    Cstate* stat = root->stat;
    {
        corvel::test::UnseenWrites quiet;
        stat->usbPath->setString("/");
        const char* const names[] = {"Recordings", "Soundcheck.wav", "Show 01.wav"};
        for (int r = 0; r < 3; ++r)
        {
            stat->usbEntry[r]->type->setInt(r == 0 ? 1 : 0); // a folder, then two files
            stat->usbEntry[r]->name->setString(names[r]);
        }
        stat->usbCount->setInt(3);
        stat->tape->file->setString("/Show 01.wav");
    }
    // The tape's file is the entry at index 2. The page must not be on that row yet, or the check
    // after the opening would pass without the opening doing anything.
    ASSERT_NE(pRecorderModule->getActiveRow(), 2);
    short bands[RtaPage::numBands];
    // A value that differs from noData, so the curve visibly holds something for the opening to
    // wipe.
    std::fill(std::begin(bands), std::end(bands), static_cast<short>(-2560));
    sMSG analysed = makeMessageRecord('M', 1, RtaWindow::meterSlotIndex, bands);
    pRtaModule->processMessage(&analysed);
    ASSERT_EQ(RtaPage::getrtacurve()[0], -2560);
    std::vector<short> levels(40, static_cast<short>(-256));
    sMSG metered = makeMessageRecord('M', 1, 1, levels.data());
    pMainSoloMeter->processMessage(&metered);
    gMeter* const meters[] = {&pMainSoloMeter->getMonSoloMeter(), &pMainSoloMeter->getMainMeter()};
    for (gMeter* m : meters)
    {
        // Makes sure each meter really shows a level above its floor, then puts it in a wrong
        // place. Both have to be undone by the opening for the later checks to pass.
        ASSERT_GT(m->getShownValue(0), m->getFloor());
        m->setBounds(0, 0, 10, 10);
    }

    mc.showRecorderWindow(true);
    mc.showRtaWindow();
    mc.showMainMeterWindow();
    // Rows count from 0: the folder is 0, "Soundcheck.wav" 1 and "Show 01.wav" 2.
    EXPECT_EQ(pRecorderModule->getActiveRow(), 2);
    for (int j = 0; j < RtaPage::numBands; ++j)
        EXPECT_EQ(RtaPage::getrtacurve()[j], RtaPage::noData) << j;
    // The first meter ends at x = 14 + 47 = 61 and the second starts at 68, which leaves a gap of
    // 7 pixels between them.
    EXPECT_EQ(meters[0]->getBounds(), juce::Rectangle<int>(14, 20, 47, 200));
    EXPECT_EQ(meters[1]->getBounds(), juce::Rectangle<int>(68, 20, 47, 200));
    for (gMeter* m : meters)
        for (int side = 0; side < 2; ++side)
            EXPECT_FLOAT_EQ(m->getShownValue(side), m->getFloor()) << side;
    EXPECT_TRUE(mc.isRtaActive());
    // The listing lives in the trees, which outlive the test, and the constructor does not clear
    // it, so it is emptied here.
    stat->usbCount->setInt(0);
    stat->tape->file->setString("");

    mc.showBusesWindow();
    // A SafePointer turns null when its component is deleted. Comparing plain addresses would
    // prove less, because a new section may be allocated where the old one was.
    juce::Component::SafePointer<juce::Component> first(pBusesModule.get());
    juce::DocumentWindow* window = mc.busesWindow.get();
    mc.showBusesWindow();
    EXPECT_EQ(mc.busesWindow.get(), window) << "the same window";
    EXPECT_EQ(first, nullptr) << "the old section is destroyed";
    EXPECT_EQ(window->getContentComponent(), pBusesModule.get());

    // An open Buses window does not count as a user or DCA view; the DCA Spill window does.
    EXPECT_FALSE(mc.isUserDcaActive());
    mc.showDcaSpillWindow();
    EXPECT_TRUE(mc.isUserDcaActive());
    // Indices just outside the two user windows, 0 and 1, must open nothing.
    mc.showUserWindow(2);
    mc.showUserWindow(-1);
    EXPECT_EQ(mc.userWindow[0], nullptr);
    EXPECT_EQ(mc.userWindow[1], nullptr);

    // show...(false) closes a window through its close button, and does nothing to a closed one.
    mc.showRecorderWindow(false);
    EXPECT_EQ(mc.recorderWindow, nullptr);
    EXPECT_EQ(flagOf(4), 0);
    // Setup was not opened in this test, so this is the call on a closed window.
    mc.showSetupWindow(false);
    EXPECT_EQ(mc.setupWindow, nullptr);
}

// The threshold is on the length of the stored text: "10 20 99 9" has ten characters and is
// ignored, "10 20 99 99" has eleven and is used. Only the position shows the difference, because
// Setup imposes 600 by 416 over the stored 99 by 99.
TEST_F(WindowsTest, StatesOfTenCharactersCentreTheWindowAndElevenRestoreIt)
{
    struct sCase
    {
        const char* state;
        bool restored;
    };
    for (const sCase& c : {sCase{"10 20 99 9", false}, sCase{"10 20 99 99", true}, sCase{"", false}})
    {
        SCOPED_TRACE(c.state);
        // Written before the opening, which is when the state is read. Each case needs its own
        // write because destroying the previous window stored a state of its own.
        prefs()->window[1]->state->setString(c.state);
        mc.showSetupWindow(true);
        const auto expected = c.restored ? juce::Point<int>(10, 20) : centredOrigin(600, 416);
        EXPECT_EQ(mc.setupWindow->getPosition(), expected);
        EXPECT_EQ(mc.setupWindow->getWidth(), 600);
        EXPECT_EQ(mc.setupWindow->getHeight(), 416);
        EXPECT_EQ(flagOf(1), 1);
        // Destroys the window without the close button's path, which is enough here because the
        // next case sets its state again.
        mc.setupWindow.reset();
    }

    // A section window without a state is centred fitted to its section.
    mc.showDcasWindow();
    EXPECT_EQ(mc.dcasWindow->getPosition(),
              centredOrigin(DcaSection::sectionWidth + 2,
                            DcaSection::sectionHeight + mc.dcasWindow->getTitleBarHeight() + 2));
}

TEST_F(WindowsTest, RestoredWindowsTakeTheFixedSizesOfTheirSlots)
{
    // The size expected after a restore. A width of 0 stands for a window that ignores the stored
    // size and fits its section, in which case the table's size function is asked instead.
    struct sCase
    {
        const char* title;
        bool compact;
        int width, height;
    };
    // Every slot gets the stored 700 by 300; the fixed slots then impose their size.
    const std::vector<sCase> cases = {
        {"Setup", false, 600, 416},    {"In/Out", false, 880, 558},       {"Snapshots", false, 720, 564},
        {"Snapshots", true, 700, 300}, {"USB Recorder", false, 880, 460}, {"USB Recorder", true, 700, 300},
        {"RTA", false, 700, 300},      {"Mon", false, 128, 270},          {"Buses", false, 0, 0},
        {"User 1 ", false, 700, 300},  {"DCA Spill", false, 700, 300},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(juce::String(c.title) + (c.compact ? " compact" : ""));
        // One field drives both compact switches. In compact mode Snapshots and USB Recorder keep
        // the stored 700 by 300; otherwise they take their fixed size.
        prefs()->snapcompact->setInt(c.compact ? 1 : 0);
        prefs()->reccompact->setInt(c.compact ? 1 : 0);
        // Finds the row by its title. The titles must match the table's exactly, the space at the
        // end of "User 1 " included, or the case opens and checks nothing.
        for (const sWindowCase& w : windowCases())
        {
            if (juce::String(w.title) != c.title)
                continue;
            prefs()->window[w.slot]->state->setString("40 50 700 300");
            w.open(mc);
            auto& owner = w.owner(mc);
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(owner->getPosition(), juce::Point<int>(40, 50));
            // For Buses the size is computed from the open window, so it can only be asked for
            // after the opening.
            const auto size = c.width > 0 ? juce::Point<int>(c.width, c.height) : w.size(*owner);
            EXPECT_EQ(owner->getWidth(), size.x);
            EXPECT_EQ(owner->getHeight(), size.y);
            // The owner must be empty before the next case, which may open the same window again
            // with another compact setting.
            owner.reset();
        }
    }
}

TEST_F(WindowsTest, ResizeWindowsFollowsTheCompactModes)
{
    mc.showSceneWindow(true);
    mc.showRecorderWindow(true);
    mc.showMainMeterWindow();
    // A size that is wrong on purpose: the meter window has no compact mode, so resizeWindows()
    // must bring it back to its fixed width whatever the switches say.
    mc.mainMeterWindow->setSize(300, 300);
    prefs()->snapcompact->setInt(1);
    prefs()->reccompact->setInt(1);
    mc.resizeWindows();
    EXPECT_EQ(mc.sceneWindow->getBounds().getWidth(), 380);
    EXPECT_EQ(mc.sceneWindow->getHeight(), 348);
    EXPECT_EQ(mc.recorderWindow->getWidth(), 380);
    EXPECT_EQ(mc.recorderWindow->getHeight(), 348);
    EXPECT_EQ(mc.mainMeterWindow->getWidth(), 128);
    // Only the snapshots switch goes back. The recorder's stays on, so the two windows are in
    // different modes for this second call.
    prefs()->snapcompact->setInt(0);
    mc.resizeWindows();
    EXPECT_EQ(mc.sceneWindow->getWidth(), 720);
    EXPECT_EQ(mc.sceneWindow->getHeight(), 564);
}

// Goes through three starts and ends in a row on the same trees: a start with restoring on, an
// exit that keeps the flags, a start with restoring off, and last a full reset. Each step relies
// on the flags the one before it left.
TEST_F(WindowsTest, WindowRestoringReopensTheWindowsOfTheLastRunButNeverSnapshotsRecorderOrDcaSpill)
{
    for (int slot = 1; slot < Clocalprefs::numWindows; ++slot)
        prefs()->window[slot]->actpage->setInt(1);
    // Slot 0 belongs to the main window. Its flag is set so that the later steps can show that a
    // start without restoring spares it and that the reset does not.
    prefs()->window[0]->actpage->setInt(1);
    prefs()->winrestore->setInt(1);
    mc.showSomeWindows();

    EXPECT_NE(mc.setupWindow, nullptr);
    EXPECT_NE(mc.routingWindow, nullptr);
    EXPECT_NE(mc.busesWindow, nullptr);
    EXPECT_NE(mc.dcasWindow, nullptr);
    EXPECT_NE(mc.userWindow[0], nullptr);
    EXPECT_NE(mc.userWindow[1], nullptr);
    EXPECT_NE(mc.mainMeterWindow, nullptr);
    EXPECT_NE(mc.rtaWindow, nullptr);
    // The effect windows are owned by the fader section's effect page, not by the main component,
    // so they are asked for there.
    for (int slot = 0; slot < ChannelEffect::numSlots; ++slot)
        EXPECT_TRUE(mc.faderSection->effectPage->isEffectWindowOpen(slot)) << slot;
    EXPECT_EQ(mc.sceneWindow, nullptr);
    EXPECT_EQ(mc.recorderWindow, nullptr);
    EXPECT_EQ(mc.dcaSpillWindow, nullptr);
    // Snapshots and USB Recorder are not only left closed; their flags are cleared as well, so
    // they do not count as open afterwards.
    EXPECT_EQ(flagOf(3), 0);
    EXPECT_EQ(flagOf(4), 0);
    EXPECT_EQ(flagOf(15), 1) << "the DCA Spill slot is left as it was";

    // Closing for exit keeps the flags, so the same windows come back at the next start.
    mc.saveWindowsStates(false);
    EXPECT_EQ(mc.setupWindow, nullptr);
    EXPECT_EQ(mc.rtaWindow, nullptr);
    EXPECT_FALSE(mc.faderSection->effectPage->isEffectWindowOpen(0));
    // The slots of windows that were open at the exit. Slots 3 and 4 are not among them because
    // the start above cleared them, nor is 15, whose window was never opened. A state of at least
    // 11 characters means the position can be restored.
    for (int slot : {1, 2, 5, 6, 7, 8, 9, 10, 14})
    {
        EXPECT_EQ(flagOf(slot), 1) << slot;
        EXPECT_GE(stateOf(slot).length(), 11) << slot;
    }

    // Without window restoring nothing opens and every utility slot is cleared; the main window's is not.
    prefs()->winrestore->setInt(0);
    mc.showSomeWindows();
    EXPECT_EQ(mc.setupWindow, nullptr);
    EXPECT_EQ(mc.busesWindow, nullptr);
    EXPECT_FALSE(mc.faderSection->effectPage->isEffectWindowOpen(0));
    // Unlike the start with restoring on, this one also clears slot 15.
    for (int slot = 1; slot < Clocalprefs::numWindows; ++slot)
        EXPECT_EQ(flagOf(slot), 0) << slot;
    EXPECT_EQ(flagOf(0), 1);

    // The reset forgets every slot.
    mc.showBusesWindow();
    // With true the open window is closed and then forgotten. Its destructor stores a state, so
    // the slots have to be emptied after the window is gone for the text to end up empty.
    mc.saveWindowsStates(true);
    EXPECT_EQ(mc.busesWindow, nullptr);
    for (int slot = 0; slot < Clocalprefs::numWindows; ++slot)
    {
        EXPECT_EQ(flagOf(slot), 0) << slot;
        EXPECT_EQ(stateOf(slot), "") << slot;
    }
}

// Walks the analyser window through normal, compact, normal and compact again. The normal size is
// always 780 by 424, while the compact size is whatever the user last left it at.
TEST_F(WindowsTest, RtaCompactCycleRemembersTheCompactSize)
{
    mc.showRtaWindow();
    auto* rta = mc.rtaWindow.get();
    ASSERT_NE(rta, nullptr);
    // The minimum of a window freshly created in normal mode, 680 by 240. Coming back from compact
    // mode sets a different one, 620 by 230, which is checked further down.
    EXPECT_EQ(rta->getConstrainer()->getMinimumWidth(), 680);
    EXPECT_EQ(rta->getConstrainer()->getMinimumHeight(), 240);
    EXPECT_EQ(rta->getConstrainer()->getMaximumWidth(), 10000);

    prefs()->rtacompact->setInt(1);
    mc.resizeRtaWindow();
    // No compact size has been remembered yet, so the first switch changes the limits but leaves
    // the size alone.
    EXPECT_EQ(rta->getWidth(), 780) << "the first time";
    EXPECT_EQ(rta->getHeight(), 424);
    EXPECT_EQ(rta->getConstrainer()->getMinimumWidth(), 300);
    EXPECT_EQ(rta->getConstrainer()->getMinimumHeight(), 100);
    // Stands for the user dragging the compact window. The size lies above the compact minimum of
    // 300 by 100 but below both normal minimums, so it can only belong to compact mode.
    rta->setSize(500, 200);

    prefs()->rtacompact->setInt(0);
    mc.resizeRtaWindow();
    EXPECT_EQ(rta->getWidth(), 780);
    EXPECT_EQ(rta->getHeight(), 424);
    EXPECT_EQ(rta->getConstrainer()->getMinimumWidth(), 620);
    EXPECT_EQ(rta->getConstrainer()->getMinimumHeight(), 230);

    prefs()->rtacompact->setInt(1);
    mc.resizeRtaWindow();
    // The 500 by 200 was taken note of when compact mode was left, and comes back now.
    EXPECT_EQ(rta->getWidth(), 500);
    EXPECT_EQ(rta->getHeight(), 200);

    // Created in compact mode: the compact minimum from the start.
    rta->closeButtonPressed();
    mc.showRtaWindow();
    EXPECT_EQ(mc.rtaWindow->getConstrainer()->getMinimumWidth(), 300);
    EXPECT_EQ(mc.rtaWindow->getConstrainer()->getMinimumHeight(), 100);
}

// The window is anchored at its right edge: when the section grows or shrinks, the left edge
// moves.
TEST_F(WindowsTest, UserWindowKeepsItsRightEdgeWhenItsSectionChangesWidth)
{
    Cuserchannels* set = prefs()->userlayer[0];
    for (int k = 0; k < 3; ++k)
        set->channel[k]->setInt(k);
    set->count->setInt(3);
    set->showmix->setInt(0);
    mc.showUserWindow(0);
    auto* w = mc.userWindow[0].get();
    ASSERT_NE(w, nullptr);
    // Three channels of 47 and a fixed 48 make 189, and the window around them is 191 wide.
    // userwidth keeps the section's width, without the extra 2.
    const int sectionWidth = 47 * 3 + 48;
    EXPECT_EQ(pUserModule[0]->getWidth(), sectionWidth);
    EXPECT_EQ(w->getWidth(), sectionWidth + 2);
    EXPECT_FLOAT_EQ(mc.userwidth[0], static_cast<float>(sectionWidth));
    // With the left edge at 400 and a width of 191 the right edge is at 591. A section of 330
    // would make the window 332 wide and move its left edge to 259.
    w->setTopLeftPosition(400, 100);
    const int rightEdge = w->getRight();

    // Grows, shrinks to a single channel and grows again, so the edge has to hold in both
    // directions and over repeated changes.
    for (int count : {6, 1, 4})
    {
        SCOPED_TRACE(count);
        for (int k = 0; k < count; ++k)
            set->channel[k]->setInt(k);
        set->count->setInt(count);
        // The section is rebuilt from the new count and laid out first, because its width is what
        // the window is then told to fit.
        pUserModule[0]->initUserSection();
        pUserModule[0]->resized();
        const int width = pUserModule[0]->getWidth();
        mc.resizeUserWindow(0, static_cast<float>(width));
        EXPECT_EQ(w->getWidth(), width + 2);
        EXPECT_EQ(w->getRight(), rightEdge);
        EXPECT_EQ(w->getY(), 100);
        EXPECT_FLOAT_EQ(mc.userwidth[0], static_cast<float>(width));
    }

    // Layer 2 is not a user window; the DCA Spill window has its own refit.
    const auto before = w->getBounds();
    mc.resizeUserWindow(2, 1000.0f);
    // User 2 is a valid index but its window is not open, so this call must leave User 1 alone
    // just as the one before it does.
    mc.resizeUserWindow(1, 1000.0f);
    EXPECT_EQ(w->getBounds(), before);
    mc.resizeDcaSpillWindow(500.0f); // no window: nothing
    mc.showDcaSpillWindow();
    mc.dcaSpillWindow->setTopLeftPosition(300, 50);
    const int spillRight = mc.dcaSpillWindow->getRight();
    mc.resizeDcaSpillWindow(static_cast<float>(pDcaSpillModule->getWidth()));
    EXPECT_EQ(mc.dcaSpillWindow->getRight(), spillRight);
}

TEST_F(WindowsTest, EscapeTakesTheCloseButtonsPathAndClosingForExitKeepsTheRecorderSlot)
{
    goOnline();

    // Escape in the RTA window: flag cleared, slot 4 ended, the selection notified, the window gone.
    mc.showRtaWindow();
    // Asks for the analyser's meter slot by hand, so that slot 4 is certain to be active before
    // the window closes and its end can be seen.
    osc_subs->meterrequest(RtaWindow::meterSlotIndex);
    ASSERT_EQ(osc_subs->slotState(4), 1);
    // Empties the queue and forgets the records so far, so that a record of the selection counted
    // below can only come from the closing.
    ASSERT_TRUE(drainQueue());
    clearHandedOut();
    pressEscape(*mc.rtaWindow);
    EXPECT_EQ(mc.rtaWindow, nullptr);
    EXPECT_EQ(flagOf(5), 0);
    EXPECT_EQ(osc_subs->slotState(4), 0);
    ASSERT_TRUE(drainQueue());
    EXPECT_GT(recordsOf(local->chan->selidx), 0) << "the selection is notified";

    // The close button does the same.
    mc.showRtaWindow();
    osc_subs->meterrequest(RtaWindow::meterSlotIndex);
    mc.rtaWindow->closeButtonPressed();
    EXPECT_EQ(mc.rtaWindow, nullptr);
    EXPECT_EQ(osc_subs->slotState(4), 0);

    // Opening the recorder subscribes slot 9; closing for exit leaves it, Escape ends it.
    mc.showRecorderWindow(true);
    EXPECT_EQ(osc_subs->slotState(9), 1);
    // The exit path destroys the window but takes neither the flag nor the subscription back. The
    // reopened window then closes by Escape, which does both.
    mc.saveWindowsStates(false);
    EXPECT_EQ(mc.recorderWindow, nullptr);
    EXPECT_EQ(osc_subs->slotState(9), 1);
    EXPECT_EQ(flagOf(4), 1);
    mc.showRecorderWindow(true);
    pressEscape(*mc.recorderWindow);
    EXPECT_EQ(mc.recorderWindow, nullptr);
    EXPECT_EQ(osc_subs->slotState(9), 0);
    EXPECT_EQ(flagOf(4), 0);

    // The section windows but Buses subscribe slot 8.
    osc_subs->send_unsubscribe(8);
    mc.showBusesWindow();
    EXPECT_EQ(osc_subs->slotState(8), 0);
    mc.showDcasWindow();
    EXPECT_EQ(osc_subs->slotState(8), 1);
}

TEST_F(WindowsTest, EscapeClosesEveryWindowAndOnlySomeWindowsUseEveryKey)
{
    for (const sWindowCase& c : windowCases())
    {
        SCOPED_TRACE(c.title);
        c.open(mc);
        auto& owner = c.owner(mc);
        ASSERT_NE(owner, nullptr);
        // Setup, In/Out and Snapshots report any key as used; the other windows return false,
        // which lets the key travel on to other handlers.
        const bool everyKey = c.slot == 1 || c.slot == 2 || c.slot == 3;
        // Has to come before Escape, which destroys the window.
        EXPECT_EQ(owner->keyPressed(juce::KeyPress('q')), everyKey);
        pressEscape(*owner);
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(flagOf(c.slot), 0);
    }
}

TEST_F(WindowsTest, ThePinTogglesAlwaysOnTopAndIsShownOnReopening)
{
    mc.showBusesWindow();
    auto* w = mc.busesWindow.get();
    ASSERT_NE(w->getMaximiseButton(), nullptr);
    EXPECT_FALSE(w->isAlwaysOnTop());
    EXPECT_FALSE(w->getMaximiseButton()->getToggleState());

    // The maximise button's action is taken over by the pin: it flips the stored switch, the
    // always-on-top state and the button's look together, and a second press takes all three back.
    w->maximiseButtonPressed();
    EXPECT_EQ(prefs()->winontop[4]->getInt(), 1);
    EXPECT_TRUE(w->isAlwaysOnTop());
    EXPECT_TRUE(w->getMaximiseButton()->getToggleState());
    EXPECT_EQ(prefs()->winontop[5]->getInt(), 0) << "only its own pin";

    w->maximiseButtonPressed();
    EXPECT_EQ(prefs()->winontop[4]->getInt(), 0);
    EXPECT_FALSE(w->isAlwaysOnTop());
    EXPECT_FALSE(w->getMaximiseButton()->getToggleState());

    // A window opened with its pin on is on top and shows the pin.
    prefs()->winontop[9]->setInt(1);
    mc.showMainMeterWindow();
    EXPECT_TRUE(mc.mainMeterWindow->isAlwaysOnTop());
    EXPECT_TRUE(mc.mainMeterWindow->getMaximiseButton()->getToggleState());
}

// Pins each window, resizes it by one of the routes the program has, and checks that the pin
// button is still shown as on. A new way of resizing a window belongs in this table.
TEST_F(WindowsTest, ThePinStaysShownAfterEveryResize)
{
    using MC = MainContentComponent;
    using Owner = std::unique_ptr<juce::DocumentWindow>;
    struct Case
    {
        const char* name;
        int pin;
        std::function<Owner*(MC&)> open; // opens the window and returns its owner
        std::function<void(MC&)> resize;
    };
    // The scale change reaches the windows through the message queue, so the queue is drained
    // before the new size can be looked at.
    const auto scaleTo = [this](float f)
    {
        prefs()->guiscale->setFloat(f);
        ASSERT_TRUE(drainQueue());
    };
    const auto compact = [](Cparam* p, MC& m)
    {
        p->setInt(1);
        m.resizeWindows();
    };
    // The constructor does not reset these two switches and the refit cases flip them, so their
    // values are kept here and put back at the end.
    const int showmix[] = {prefs()->userlayer[0]->showmix->getInt(), prefs()->userlayer[2]->showmix->getInt()};
    // The resize functions capture the two helpers above by reference, so the table must not
    // outlive this scope.
    const Case cases[] = {
        {"GUI scale", 4,
         [](MC& m)
         {
             m.showBusesWindow();
             return &m.busesWindow;
         },
         [&](MC&) { scaleTo(1.25f); }},
        {"snapshots compact", 1,
         [](MC& m)
         {
             m.showSceneWindow(true);
             return &m.sceneWindow;
         },
         [&](MC& m) { compact(prefs()->snapcompact, m); }},
        {"recorder compact", 2,
         [](MC& m)
         {
             m.showRecorderWindow(true);
             return &m.recorderWindow;
         },
         [&](MC& m) { compact(prefs()->reccompact, m); }},
        {"user window refit", 6,
         [](MC& m)
         {
             m.showUserWindow(0);
             return &m.userWindow[0];
         },
         [](MC& m)
         {
             // The section hides its mix columns.
             prefs()->userlayer[0]->showmix->flip();
             pUserModule[0]->resized();
             m.resizeUserWindow(0, static_cast<float>(pUserModule[0]->getWidth()));
         }},
        {"DCA spill refit", 8,
         [](MC& m)
         {
             m.showDcaSpillWindow();
             return &m.dcaSpillWindow;
         },
         [](MC& m)
         {
             // User layer 2 is the one the DCA Spill section draws, which is why this case flips
             // that layer's switch and not layer 0's.
             prefs()->userlayer[2]->showmix->flip();
             pDcaSpillModule->resized();
             m.resizeDcaSpillWindow(static_cast<float>(pDcaSpillModule->getWidth()));
         }},
        {"analyser compact cycle", 3,
         [](MC& m)
         {
             m.showRtaWindow();
             return &m.rtaWindow;
         },
         [](MC& m)
         {
             prefs()->rtacompact->setInt(1);
             m.resizeRtaWindow();
             // Gives compact mode a size of its own. The cycle ends in compact mode at 500 by 200,
             // so the bounds differ from those at the opening, as the check after each case
             // requires.
             m.rtaWindow->setSize(500, 200);
             prefs()->rtacompact->setInt(0);
             m.resizeRtaWindow();
             prefs()->rtacompact->setInt(1);
             m.resizeRtaWindow();
         }},
        {"analyser dragged", 3,
         [](MC& m)
         {
             m.showRtaWindow();
             return &m.rtaWindow;
         },
         [](MC& m) { m.rtaWindow->setSize(900, 500); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The pin must be on before the opening so that the window starts pinned; the check before
        // the resize confirms it.
        prefs()->winontop[c.pin]->setInt(1);
        Owner& owner = *c.open(mc);
        ASSERT_NE(owner, nullptr);
        ASSERT_TRUE(owner->getMaximiseButton()->getToggleState());
        const auto before = owner->getBounds();
        c.resize(mc);
        // Guards the case itself: if nothing were resized, the pin would trivially stay as it was.
        EXPECT_NE(owner->getBounds(), before) << "the case resizes its window";
        EXPECT_TRUE(owner->isAlwaysOnTop());
        EXPECT_TRUE(owner->getMaximiseButton()->getToggleState()) << "the pin is drawn on";
        // Two cases share the analyser window, and the pin and compact switches are shared by all,
        // so each case ends with its window gone and the switches off.
        owner.reset();
        prefs()->winontop[c.pin]->setInt(0);
        for (Cparam* p : {prefs()->snapcompact, prefs()->reccompact, prefs()->rtacompact})
            p->setInt(0);
    }
    // The scale is a stored preference that outlives the test, and the constructor does not reset
    // it.
    scaleTo(1.0f);
    prefs()->userlayer[0]->showmix->setInt(showmix[0]);
    prefs()->userlayer[2]->showmix->setInt(showmix[1]);
}

// A change of mixer model closes In/Out, Snapshots and USB Recorder and destroys the In/Out pages,
// which are built again when the window next opens. Setup stays open throughout.
TEST_F(WindowsTest, ModelChangeClosesTheModelWindowsAndRemakesTheInOutPagesAtTheNextOpening)
{
    goOnline();
    mc.showSceneWindow(true);
    mc.showRoutingWindow(true);
    mc.showRecorderWindow(true);
    mc.showSetupWindow(true);
    // Turns null when the module is deleted, which shows that the old pages were really destroyed
    // and not just let go of.
    juce::Component::SafePointer<juce::Component> oldModule(pRoutingModule.get());
    mc.closeSomeWindows();
    EXPECT_EQ(mc.sceneWindow, nullptr);
    EXPECT_EQ(mc.routingWindow, nullptr);
    EXPECT_EQ(mc.recorderWindow, nullptr);
    EXPECT_NE(mc.setupWindow, nullptr);
    for (int slot : {2, 3, 4})
        EXPECT_EQ(flagOf(slot), 0) << slot;
    EXPECT_EQ(oldModule, nullptr);
    EXPECT_EQ(pRoutingModule, nullptr);
    EXPECT_EQ(pRouting[0], nullptr);
    // The recorder window's subscription ends with it here, as with Escape and unlike the closing
    // for exit.
    EXPECT_EQ(osc_subs->slotState(9), 0);
    mc.showRoutingWindow(true);
    ASSERT_NE(pRoutingModule, nullptr);
    EXPECT_EQ(mc.routingWindow->getContentComponent(), pRoutingModule.get());
    // The new module's first tab must hold the new first page, not a pointer left from the pages
    // destroyed above.
    EXPECT_EQ(pRoutingModule->tabs.getTabContentComponent(0), static_cast<juce::Component*>(pRouting[0].get()));
}

TEST_F(WindowsTest, ScreenshotsShowTitleSizePinAndBackground)
{
    using corvel::test::countPixels;
    mc.showSetupWindow(true);
    mc.showBusesWindow();
    mc.showMainMeterWindow();
    prefs()->winontop[4]->setInt(1);
    // The pin was set behind the open window's back, so the window is closed and opened again to
    // pick it up.
    mc.busesWindow->closeButtonPressed();
    mc.showBusesWindow();
    ASSERT_TRUE(drainQueue());
    const auto shoot = [](juce::DocumentWindow& w, const char* png)
    {
        // At scale 1 a pixel of the image has the same coordinates as in the window, so component
        // bounds can be used to cut out areas below.
        const juce::Image image = w.createComponentSnapshot(w.getLocalBounds(), true, 1.0f);
        EXPECT_TRUE(corvel::test::saveArtefactPng(image, png));
        return image;
    };
    const auto pinArea = [](juce::DocumentWindow& w) { return w.getMaximiseButton()->getBounds(); };

    const juce::Image setup = shoot(*mc.setupWindow, "window_setup.png");
    EXPECT_EQ(setup.getBounds(), juce::Rectangle<int>(600, 416));
    // The middle third of the title bar, 200 to 399 of 600 pixels, which leaves out the buttons at
    // its ends.
    const juce::Rectangle<int> title(200, 0, 200, mc.setupWindow->getTitleBarHeight());
    EXPECT_GT(countPixels(setup, title, corvel::test::isBluish), 20) << "the title in its blue";
    EXPECT_EQ(mc.setupWindow->getContentComponent(), pSetupModule.get());

    // The pinned window's pin is drawn pressed: its picture changes when the window is unpinned.
    const juce::Image pinned = shoot(*mc.busesWindow, "window_buses.png");
    const juce::Image pinOn = pinned.getClippedImage(pinArea(*mc.busesWindow));
    EXPECT_GT(countPixels(pinOn, pinOn.getBounds(), corvel::test::isGreenish), 20) << "the pin's green";
    mc.busesWindow->maximiseButtonPressed();
    // Only the pin's area is drawn this time. It has the same size as the piece cut from the first
    // picture, so the two can be compared pixel by pixel.
    const juce::Image pinOff = mc.busesWindow->createComponentSnapshot(pinArea(*mc.busesWindow), true, 1.0f);
    ASSERT_EQ(pinOff.getBounds(), pinOn.getBounds());
    // Counts differing pixels and asks for more than 10, since one or two could differ without the
    // pin looking any different.
    int changed = 0;
    for (int y = 0; y < pinOn.getHeight(); ++y)
        for (int x = 0; x < pinOn.getWidth(); ++x)
            changed += pinOn.getPixelAt(x, y) != pinOff.getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(changed, 10) << "drawn on, then off";
    EXPECT_EQ(mc.busesWindow->getContentComponent(), pBusesModule.get());

    const juce::Image mon = shoot(*mc.mainMeterWindow, "window_mon.png");
    EXPECT_EQ(mon.getBounds(), juce::Rectangle<int>(128, 270));
    // In the page the first meter ends at 61 and the second begins at 68, so x = 64 falls in the
    // gap even when the window's border shifts the page by a few pixels.
    EXPECT_EQ(mon.getPixelAt(64, 150), juce::Colour(0xff111111u)) << "the meter window's background between meters";
    EXPECT_EQ(mc.mainMeterWindow->getContentComponent(), pMainSoloMeter.get());
}
