// `UtilityWindow`, what the floating windows beside the main window share (the utility windows of the shell,
// app/utility_windows.h, and the effect windows): each shows one page or section without owning it, keeps its place
// and size in its window-state slot of /-localprefs/windows, closes on Escape as on its close button, and, where it
// has one, turns its title-bar pin (the maximise button) into an always-on-top switch kept in /-localprefs/winontop.
//
// Design note. A window is held by one owning pointer (of the main content component, or of the effects page) and
// exists exactly while that pointer holds it. Closing first finishes the window's own work (open flag cleared, meter
// slot unsubscribed, the selection notified) and only then empties the owner, which destroys the window; nothing runs
// in the window after that. The destructor stores the window-state text; closing for exit destroys the window without
// clearing its open flag.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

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
