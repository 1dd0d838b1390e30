// The shell's side of the user's history (model/history.h): `ShellHistory` owns the history and installs it, holds
// the user's scope of the GUI thread for as long as the shell handles events, tells the gestures apart and ends them,
// runs Undo, Redo and the History window, and tells the user what an undo left as it was: in the window's status line
// while it is open, else in a bubble over the main window that goes by itself (never a modal box).
//
// Design note. The framework counts presses and wheel ticks before it hands them to any component, so those counts
// are the gesture key: a write under a new count starts a new step. A step ends at the end of the turn of the
// message loop that opened it, unless a mouse button is held; then the release ends it, again at the end of its turn
// (a double-click's second handler runs after the release's listeners). A key command is a gesture of its own; a
// held key's repeats (no key released in between) join the step before them. All members run on the GUI thread.
#pragma once

#include "app/HistoryWindow.h"
#include "model/history.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

struct sMSG;

class ShellHistory : public ChistoryShell, private juce::MouseListener, private juce::AsyncUpdater
{
public:
    // The bubble shows over `bubbleParent` (the main content component). Installs the history.
    explicit ShellHistory(juce::Component& bubbleParent);
    // Closes the window and removes the history.
    ~ShellHistory() override;

    Chistory& history() { return model; }

    // Undo the last change, Redo the last undone change (ignored while a gesture or a loader's block runs).
    void undo();
    void redo();
    // "Toggle HISTORY window": closes it through its close button, or opens it.
    void toggleWindow();
    void showWindow();
    // Whether a key command is a repeat of the one before: the same command from a key press with no key released
    // since. Notes the command.
    bool commandRepeats(int command, const juce::ApplicationCommandTarget::InvocationInfo& info);
    // A key was released (the command keys hear it).
    void keysReleased();

    // Exit: the window closes keeping its open flag; start: it opens again when it was open and windows are
    // restored; the GUI preferences' window reset forgets its place.
    void closeWindowForExit();
    void reopenWindow();
    void forgetWindowState();

    // A record handed out: 'U' reads the rows again and shows a new outcome; 'N' redraws the rows shown.
    void processMessage(const sMSG& record);

    juce::DocumentWindow* getWindow() const { return window.get(); }
    HistoryPanel& getPanel() { return panel; }
    // The bubble while it shows an outcome, else null.
    juce::Component* getBubble() const;
    // The text of the bubble shown last.
    const juce::String& getBubbleText() const { return bubbleText; }

    // The history's questions.
    uint64_t gestureKey(Tgesture& kind) override;
    void gestureStepOpened() override;
    bool gestureRunning() override;

    // The instance the command keys tell about releases; null when there is none.
    static ShellHistory* current();

    static constexpr int bubbleMs = 4000;

private:
    void mouseUp(const juce::MouseEvent& e) override;
    void handleAsyncUpdate() override;
    void showOutcome();

    Chistory model;
    std::unique_ptr<ChistoryScope> userScope;
    juce::Component& bubbleParent;
    HistoryPanel panel;
    std::unique_ptr<juce::DocumentWindow> window;
    std::unique_ptr<juce::BubbleComponent> bubble;
    juce::String bubbleText;
    int lastClicks = 0;
    int lastWheels = 0;
    Tgesture lastKind = Tgesture::other;
    int lastCommand = 0;
    bool releasedSinceCommand = true;
    uint64_t shownOutcome = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ShellHistory)
};

// Forwards a key release to the current ShellHistory, if any. GUI thread.
void noteCommandKeysReleased();

// After a key map was restored: the default keys of Undo, Redo and "Toggle HISTORY window" that a user mapping gives
// another command too are taken off these three (the user's mapping wins). GUI thread.
void releaseTakenHistoryKeys(juce::KeyPressMappingSet& mappings);
