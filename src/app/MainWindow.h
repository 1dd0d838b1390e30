// The top of the program: `VantorApplication`, the application object the framework creates and drives, its main
// window `VantorApplication::MainWindow`, which holds the main content component, and the program's single
// application command manager, whose key mappings every window listens to.
//
// Design note. Start-up: the command line is validated first (help or an invalid option ends the program before any
// window exists); the main window then builds the main content component (which creates and starts everything
// else), applies the stored GUI scale, restores its geometry, runs the command line's actions and, one message
// later, registers the commands, loads the key map, reopens the remembered windows and starts discovery. Every quit
// (the close button, the quit command, SIGTERM, SIGHUP, SIGINT) stores the main window's state, writes the state file
// and writes the key map; both files are replaced whole, never left half-written. The close button and the quit
// command write them while the message loop still runs, so a failed write is shown to the user in a box before the
// program ends; every other failed write of the state file is shown too. A signal only ends the message loop (a box
// open then ends unanswered), and the files are written after it, with a failure told on standard error. The exit
// code is 0 when both files were written, 1 otherwise.
#pragma once

#include "app/shell.h" // the command manager and its key listener

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MainContentComponent;

// The key-map file, ".Corvel-Edit/CorvelEdit.keys" in the user's application-data folder. Any thread.
juce::File keymapFile();

class VantorApplication : public juce::JUCEApplication
{
public:
    VantorApplication();
    ~VantorApplication() override;

    const juce::String getApplicationName() override { return "Corvel-Edit"; }
    const juce::String getApplicationVersion() override { return "1.8.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted(const juce::String&) override {}

    // Validates a non-empty command line (stopping with its exit code when it says so), then creates the main
    // window. GUI thread.
    void initialise(const juce::String& commandLine) override;
    // Writes the state file and the key map (telling the user of each that fails, and waiting for the answer), then
    // asks the framework to end the message loop. GUI thread.
    void systemRequestedQuit() override;
    // After the message loop: writes the state file and the key map unless the quit request did, destroys the command
    // manager and the window, tells standard error of the failed saves no box showed (after a signal, of every failed
    // save) and makes the exit code 1 when a save failed. GUI thread.
    void shutdown() override;

    class MainWindow : public juce::DocumentWindow, public juce::AsyncUpdater
    {
    public:
        static constexpr const char* initialTitle = "Corvel Edit ";
        // The boxes of a failed state-file or key-map save.
        static constexpr const char* stateFileTitle = "State file";
        static constexpr const char* keyMapTitle = "Key map";
        static constexpr const char* saveFailureButton = "Ok";

        // A save of the quit that failed: "state file could not be written: PATH" or "key map could not be written:
        // PATH", and whether it was shown in a box.
        struct sFailedSave
        {
            juce::String text;
            bool shown = false;
        };

        // Builds the window and everything below it; `args` are the program's arguments for the action pass, whose
        // relative file names are taken from `startDirectory`. GUI thread.
        MainWindow(const juce::StringArray& args, const juce::File& startDirectory);
        // Destroys the key-map document, then the main content component (which stops the worker threads). GUI
        // thread.
        ~MainWindow() override;

        // The deferred half of start-up: commands, key map, remembered windows, discovery. GUI thread.
        void handleAsyncUpdate() override;
        // In full screen, fits the window to its display's user area once more, a message later: the framework may
        // set a full-screen window's bounds again, scaled, as it handles the display's answer. GUI thread.
        void resized() override;
        // The close button: closes the utility windows, writes the key map (a failure shown as for the state file),
        // destroys the command manager and asks to quit. GUI thread.
        void closeButtonPressed() override;

        // Closes the utility windows and stores their states and the main window's state in the local preferences.
        // GUI thread.
        void storeWindowStates();
        // Before the program ends: stores the window states and writes the state file; when the file cannot be
        // written (the old one then stays as it was) notes the failure and, while the message loop still runs, tells
        // the user through the link's boxes and waits for the answer. True when the file was written. GUI thread.
        bool saveStateForQuit();
        // The same for the key map: true when it was written or there is no command manager. GUI thread.
        bool saveKeyMapForQuit();
        // The failed saves noted so far, in order. GUI thread.
        const std::vector<sFailedSave>& getFailedSaves() const { return failedSaves; }

        // Writes the key mappings that differ from the defaults into the key-map file, replacing it whole; false
        // when there is no command manager or the file could not be written. GUI thread.
        bool writeKeyMap();

        // The window takes no keyboard focus itself: the focus it is given goes to its home, the fader section
        // (controls/keyfocus.h), whose Escape then hears the keys. A window that took the focus itself would take it
        // back from the text box the user pressed into whenever the window system reports the window focused. GUI
        // thread.
        std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

        MainContentComponent* getMainContent() const { return mainContentComponent.get(); }
        const juce::XmlElement* getKeymapDocument() const { return keymapDocument.get(); }

        // The first-start bounds rule: true when the displays' total user area is narrower than 1154 or lower than
        // 712, so the window opens full screen. Pure.
        static bool needsFullScreen(juce::Rectangle<int> totalUserArea);
        // The initial bounds from the parent area: 10 % in, half the width (at least 900), 60 % of the height (at
        // least 500). Pure.
        static juce::Rectangle<int> initialBounds(int parentWidth, int parentHeight);

    private:
        class Actions;

        void restoreGeometry();
        void noteFailedSave(const char* title, const juce::String& failure);

        std::unique_ptr<MainContentComponent> mainContentComponent;
        std::unique_ptr<juce::XmlElement> keymapDocument;
        std::vector<sFailedSave> failedSaves;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
    };

    MainWindow* getMainWindow() const { return mainWindow.get(); }

private:
    void reportFailedSaves();

    std::unique_ptr<MainWindow> mainWindow;
    bool savingForQuit = false; // the quit request's saves (and their boxes) are under way
    bool savedForQuit = false;  // the quit request wrote the state file and the key map, or noted that it could not
    bool quitBySignal = false;  // SIGTERM, SIGHUP or SIGINT ended the message loop
};
