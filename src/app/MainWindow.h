// The top of the program: `VantorApplication`, the application object the framework creates and drives, its main
// window `VantorApplication::MainWindow`, which holds the main content component, and the program's single
// application command manager, whose key mappings every window listens to.
//
// Design note. Start-up: the command line is validated first (help or an invalid option ends the program before any
// window exists); the main window then builds the main content component (which creates and starts everything
// else), applies the stored GUI scale, restores its geometry, runs the command line's actions and, one message
// later, registers the commands, loads the key map, reopens the remembered windows and starts discovery. Every quit
// (the close button, the quit command, a quit the system asks for) stores the main window's state, writes the state
// file and writes the key map; both files are replaced whole, never left half-written. The state file is written while
// the message loop still runs, so a failed write is shown to the user before the program ends; every other failed
// write of it is shown too.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MainContentComponent;

// The command manager, or null before the main window has created it and after the close button destroyed it.
// GUI thread.
juce::ApplicationCommandManager* getMainApplicationCommandManager();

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
    // Writes the state file (telling the user when that fails, and waiting for the answer), then asks the framework
    // to end the message loop. GUI thread.
    void systemRequestedQuit() override;
    // After the message loop: writes the state file unless the quit request did, then the key map, and destroys the
    // command manager and the window. GUI thread.
    void shutdown() override;

    class MainWindow : public juce::DocumentWindow, public juce::AsyncUpdater
    {
    public:
        static constexpr const char* initialTitle = "Corvel Edit ";
        // The box of a failed state-file save.
        static constexpr const char* stateFileTitle = "State file";
        static constexpr const char* stateFileButton = "Ok";

        // Builds the window and everything below it; `args` are the program's arguments for the action pass, whose
        // relative file names are taken from `startDirectory`. GUI thread.
        MainWindow(const juce::StringArray& args, const juce::File& startDirectory);
        // Destroys the key-map document, then the main content component (which stops the worker threads). GUI
        // thread.
        ~MainWindow() override;

        // The deferred half of start-up: commands, key map, remembered windows, discovery. GUI thread.
        void handleAsyncUpdate() override;
        // The close button: closes the utility windows, writes the key map, asks to quit and destroys the command
        // manager. GUI thread.
        void closeButtonPressed() override;

        // Closes the utility windows and stores their states and the main window's state in the local preferences.
        // GUI thread.
        void storeWindowStates();
        // Before the program ends, inside the message loop: stores the window states and writes the state file; when
        // the file cannot be written (the old one then stays as it was) tells the user through the link's boxes and
        // waits for the answer. True when the file was written. GUI thread.
        bool saveStateForQuit();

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

        std::unique_ptr<MainContentComponent> mainContentComponent;
        std::unique_ptr<juce::XmlElement> keymapDocument;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
    };

    MainWindow* getMainWindow() const { return mainWindow.get(); }

private:
    std::unique_ptr<MainWindow> mainWindow;
    bool savingForQuit = false;     // the quit request's save (and its box) is under way
    bool stateSavedForQuit = false; // the quit request wrote the state file, or told the user it could not
};
