// The floating utility windows beside the main window: Setup, In/Out, Snapshots, USB Recorder, RTA, Buses, DCAs,
// User 1, User 2, DCA Spill and the main meter ("Mon"). Each shows one page or section without owning it, keeps its
// place and size in its window-state slot of /-localprefs/windows, closes on Escape as on its close button, and, where
// it has one, turns its title-bar pin (the maximise button) into an always-on-top switch kept in /-localprefs/winontop.
//
// Design note. A window is held by one owning pointer of the main content component and exists exactly while that
// pointer holds it. Closing first finishes the window's own work (open flag cleared, meter slot unsubscribed, the
// selection notified) and only then empties the owner, which destroys the window; nothing runs in the window after
// that. The destructor stores the window-state text; closing for exit destroys the window without clearing its open
// flag.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MainContentComponent;

// What the utility windows share: their slot, pin, title bar, Escape and close handling. All members run on the GUI
// thread.
class UtilityWindow : public juce::DocumentWindow
{
public:
    // The window-state slots of /-localprefs/windows and the pins of /-localprefs/winontop.
    enum Slot
    {
        setupSlot = 1,
        routingSlot = 2,
        sceneSlot = 3,
        recorderSlot = 4,
        rtaSlot = 5,
        busesSlot = 6,
        dcasSlot = 7,
        user1Slot = 8,
        user2Slot = 9,
        meterSlot = 14,
        dcaSpillSlot = 15
    };
    static constexpr int noPin = -1;
    static constexpr juce::uint32 titleColour = 0xff63a9ff;

    // `owner` is the pointer that holds this window; closing empties it. `pin` is the winontop index, or noPin for a
    // window with only minimise and close buttons.
    UtilityWindow(const juce::String& title, juce::uint32 background, std::unique_ptr<juce::DocumentWindow>& owner,
                  int slot, int pin, bool usesEveryKey);
    // Stores the window-state text in the slot's state; the open flag is left as it is.
    ~UtilityWindow() override;

    // Escape closes the window as its close button does; the Setup, In/Out and Snapshots windows report every key as
    // used, the others only Escape.
    bool keyPressed(const juce::KeyPress& key) override;
    // The window takes no keyboard focus itself: its content is the focus home of everything in it
    // (controls/keyfocus.h), so the Setup and In/Out modules hear their tab keys and the window its Escape, and the
    // window system reporting the window focused never takes the focus from the text box the user pressed into.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    // A new content is made to take the focus, as the home.
    void childrenChanged() override;
    // Clears the slot's open flag, finishes the window's own work (finishClosing), then has the owner destroy the
    // window. Nothing may use the window after this returns.
    void closeButtonPressed() override;
    // Windows with a pin: toggles the pin, sets always-on-top by it and shows it on the pin button.
    void maximiseButtonPressed() override;

    // Sets always-on-top when the pin is on and shows the pin on the pin button (no notification).
    void applyPin();
    // Lays out the title bar; the framework shows full screen on the pin button at every resize, so the pin is
    // shown again.
    void resized() override;

    int getSlot() const { return slot; }
    int getPin() const { return pin; }

    // A window of fixed size larger than the screen (the placement rule decides, window_placement.h): the window
    // takes `bounds`, smaller than its own size, and shows its content at the content's own size in a scroll view.
    // The view takes no keyboard focus and leaves every key, the arrows and Page keys included, to the content and
    // the window, so the keys do what they do in a window shown whole. showWhole puts the content back in the window
    // and the window at its own size. A size set on the window from elsewhere is its own size again: the content is
    // shown whole at it.
    void showInScrollView(juce::Rectangle<int> bounds);
    static constexpr int scrollBarThickness = 8;
    void showWhole();
    // The scroll view while the content is shown in one, else null.
    juce::Viewport* getScrollView() const { return scrollView.get(); }
    // The window's size when its content is shown whole.
    juce::Point<int> getOwnSize() const;

protected:
    // The window's own work on closing, before it is destroyed: the recorder and the RTA end their meter slots.
    virtual void finishClosing() {}

private:
    bool pinIsOn() const;  // windows with a pin only
    void showPin(bool on); // on the pin button, without notification

    void dropScrollView();

    std::unique_ptr<juce::DocumentWindow>& owner;
    const int slot;
    const int pin;
    const bool usesEveryKey;
    std::unique_ptr<juce::Viewport> scrollView;
    juce::Point<int> ownSize;   // while the scroll view is shown
    juce::Point<int> viewSize;  // the window's size the scroll view was laid out at
    bool settingBounds = false; // the scroll view's own change of the window's bounds

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UtilityWindow)
};

// "Setup": the setup module; 600 by 416, fixed.
class SetupWindow : public UtilityWindow
{
public:
    static constexpr int windowWidth = 600;
    static constexpr int windowHeight = 416;
    explicit SetupWindow(MainContentComponent& main);
};

// "In/Out": the routing module; 880 by 558, fixed.
class RoutingWindow : public UtilityWindow
{
public:
    static constexpr int windowWidth = 880;
    static constexpr int windowHeight = 558;
    explicit RoutingWindow(MainContentComponent& main);
};

// "Snapshots": the snapshot control; 380 by 348 in compact mode, else 720 by 564.
class SceneWindow : public UtilityWindow
{
public:
    static constexpr int compactWidth = 380;
    static constexpr int compactHeight = 348;
    static constexpr int windowWidth = 720;
    static constexpr int windowHeight = 564;
    explicit SceneWindow(MainContentComponent& main);
};

// "USB Recorder": the recorder control; 380 by 348 in compact mode, else 880 by 460. Closing ends meter slot 9.
class RecorderWindow : public UtilityWindow
{
public:
    static constexpr int compactWidth = 380;
    static constexpr int compactHeight = 348;
    static constexpr int windowWidth = 880;
    static constexpr int windowHeight = 460;
    static constexpr int meterSlotIndex = 9;
    explicit RecorderWindow(MainContentComponent& main);

protected:
    void finishClosing() override;
};

// "RTA": the analyser page; 780 by 424, resizable with a corner resizer. Closing ends meter slot 4 and notifies the
// selected strip, so the pages that follow it refresh.
class RtaWindow : public UtilityWindow
{
public:
    static constexpr int windowWidth = 780;
    static constexpr int windowHeight = 424;
    static constexpr int meterSlotIndex = 4;
    explicit RtaWindow(MainContentComponent& main);

protected:
    void finishClosing() override;
};

// "Buses": a new bus section each time it opens, the window fitted to it.
class BusesWindow : public UtilityWindow
{
public:
    explicit BusesWindow(MainContentComponent& main);
};

// "DCAs": a new DCA section each time it opens, the window fitted to it.
class DcasWindow : public UtilityWindow
{
public:
    explicit DcasWindow(MainContentComponent& main);
};

// "User 1 ", "User 2" and "DCA Spill": a new user section of layer 0, 1 or 2 each time it opens.
class UserWindow : public UtilityWindow
{
public:
    UserWindow(MainContentComponent& main, int layer);
    const int layer;
};

// "Mon": the main meter; 128 by 270, fixed.
class MainMeterWindow : public UtilityWindow
{
public:
    static constexpr int windowWidth = 128;
    static constexpr int windowHeight = 270;
    explicit MainMeterWindow(MainContentComponent& main);
};
