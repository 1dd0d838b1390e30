// The program's real boxes behind the link's seams: `AppLinkDialogs` shows the link's questions and messages as
// modal framework alert boxes, and `SyncProgressWindow` is the cancellable progress window of a synchronisation pass.
#pragma once

#include "link/LinkDialogs.h"
#include "link/OscSync.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AppLinkDialogs : public osc::LinkDialogs
{
public:
    // A modal alert box in the program's look; the first button answers Return, Escape dismisses. Returns the
    // index of the button chosen, or -1 when the box was dismissed or closed by closeModalDialogs. GUI thread.
    int ask(osc::Ticon icon, const juce::String& title, const juce::String& message,
            const juce::StringArray& buttons) override;

    // Ends every modal box the program has open. GUI thread.
    void closeModalDialogs() override;

    // A warning box with one default button, shown without waiting. GUI thread.
    static void showWarningAsync(const juce::String& title, const juce::String& message);
};

class SyncProgressWindow : public CsyncProgress
{
public:
    static constexpr int windowWidth = 350;
    static constexpr int windowHeight = 160;

    SyncProgressWindow();
    ~SyncProgressWindow() override;

    // Shows the modal progress window with its bar and Cancel button. GUI thread.
    void passStarted(OscSync& sync) override;
    // Closes the window on the GUI thread and, when reads went unanswered or sends unconfirmed, tells the user how
    // many; after a cancelled PC-to-mixer pass, that the mixer holds only part of the editor's settings.
    // Synchronisation thread.
    void passEnded(const sSyncResult& result) override;

    // True while the window is shown. GUI thread.
    bool isShowing() const;
    // Gives a shown window its standard size again (after a GUI scale change) and centres it. GUI thread.
    void resizeWindow();
    // The shown window, null while none is. GUI thread.
    juce::Component* shownWindow() const;

    // The text shown after a pass with `unanswered` reads that got no answer.
    static juce::String unansweredMessage(int unanswered);
    // The text shown after a PC-to-mixer pass with `unconfirmed` node sends the mixer never echoed.
    static juce::String unconfirmedMessage(int unconfirmed);
    // The text shown after a cancelled PC-to-mixer pass.
    static juce::String partialMessage();
    // What the box at the end of a pass says; empty: no box.
    static juce::String endMessage(const sSyncResult& result);

private:
    class Window;
    void close();

    std::unique_ptr<Window> window;
    std::shared_ptr<bool> alive; // cleared by the destructor, so a late close finds nothing to do
};
