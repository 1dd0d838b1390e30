// `MainContentComponent`, the content of the main window and the hub of the program: it creates, in a fixed order,
// the look and feel, the link objects, the preset object, both parameter trees, the fader section inside a
// horizontally scrolling viewport with the main section pinned at the right edge of the visible area, every setup,
// routing, snapshot, recorder and analyser page, the modules, the message queue and the worker threads, and loads the
// state file. On the GUI thread it hands every queue record to every page and section in a fixed order. Its
// destructor stops the threads and destroys everything it created.
//
// Design note. The pages and sections are built with a pointer to this component and reach the main window, the
// fader section and the window operations through it; the single link, subscription, preset and queue objects are
// reached through their globals (link/OscCom.h, link/OscSubscription.h, utility/preset.h, model/os_msg.h), and the
// pages through the globals below. The records that loading the state file (or setting the console
// defaults) produces are bracketed in the queue by two marker records; between them the queue thread hands records
// to the pages but not to the offline mixer logic, so values stored for a linked pair are not overwritten by partner
// copies. The markers themselves reach no page.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "model/os_msg.h"

class ConnectPage;
class AppLinkDialogs;
class CshellLink;
class SyncProgressWindow;
class FaderSection;
class GuiSetup;
class KeymapComponent;
class LanSetup;
class MainContentComponent;
class MainSection;
class MainSoloMeter;
class MixerSetup;
class MonitorSetup;
class RecorderControl;
class Routing;
class RoutingModule;
class RtaPage;
class SetupModule;
class ShellHistory;
class BusSection;
class DcaSection;
class UserSection;
class Csnapshotcontrol;

// The viewport that shows the fader section; a change of its visible area lays the main content component out again,
// which keeps the main section at the right edge of what is visible.
class MainContentViewport : public juce::Viewport
{
public:
    MainContentViewport(const juce::String& name, MainContentComponent* owner);
    void visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;
    // The arrow keys travel on to the commands (channel selection, fader steps) instead of scrolling.
    bool keyPressed(const juce::KeyPress& key) override;

private:
    MainContentComponent* const owner;
};

class MainContentComponent : public juce::Component,
                             public juce::ChangeListener,
                             public juce::MessageListener,
                             public juce::ApplicationCommandTarget
{
public:
    // The record kind of the markers around the state-file load: op 0 opens the bracket, op 1 closes it.
    static constexpr char loadBracketKind = 'L';

    // Builds and starts everything (see the file comment). `window` (not owned) is the main window. GUI thread.
    explicit MainContentComponent(juce::DocumentWindow* window);
    // Stops the subscription and queue threads, then destroys every page, the link objects and the queue. The
    // utility windows must be closed before (the main window closes them). GUI thread.
    ~MainContentComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // The fader section is the keyboard focus home of the whole window (controls/keyfocus.h). GUI thread.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    // Repaints; the queue's change broadcaster is the only one registered.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // The command target (the commands and their key map).
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform(const InvocationInfo& info) override;

    // A posted record: the queue thread's records and the subscription object's meter records arrive here as a
    // MyMessage whose block begins with one 16-byte record. A block shorter than a record is ignored. GUI thread.
    void handleMessage(const juce::Message& message) override;
    // Hands one record to every page and section in the fixed order of recordReceivers(), with the gating of the
    // utility windows, then to the user's history, then tells the record observer. What the pages write meanwhile is
    // never a step of the user. GUI thread.
    void dispatchRecord(const sMSG& record);

    // One place in the fan-out: the page or section, how it is handed a record (nothing while it does not exist),
    // the holder the hand reads it from, and the owner of the window it waits for: null for every record, else only
    // while the owner holds a window.
    struct sRecordReceiver
    {
        juce::String name; // "FaderSection", "LanSetup 1", "Routing 4", "UserSection 2", ...
        std::function<void(sMSG* record)> hand;
        const void* holder; // the std::unique_ptr that holds the page or section
        const std::unique_ptr<juce::DocumentWindow>* window;
    };
    // The fan-out in its order, built with the component. GUI thread.
    const std::vector<sRecordReceiver>& recordReceivers() const { return receivers; }

    // What is told of every record handed out: the record as the pages and sections leave it, once the last of them
    // has been handed it. The load markers reach no page and are not told. One observer for the program (a test's);
    // empty: none. GUI thread.
    using RecordObserver = std::function<void(const sMSG& record)>;
    static void setRecordObserver(RecordObserver observer);

    // The main window's part of the GUI scale: applies the stored factor (/-localprefs/guiscale) at once, before the
    // main window restores its geometry. GUI thread.
    void applyStoredGuiScale();

    // Window operations: opening, closing, sizing and restoring the utility windows and their states. GUI thread.
    void showSetupWindow(bool show);
    void showRoutingWindow(bool show);
    void showSceneWindow(bool show);
    void showRecorderWindow(bool show);
    void showMainMeterWindow();
    void showRtaWindow();
    void showBusesWindow();
    void showDcasWindow();
    void showUserWindow(int layer);
    void showDcaSpillWindow();
    bool isRtaActive() const;
    bool isUserDcaActive() const;
    void restoreWindowState(int slot, juce::DocumentWindow* window);
    void resizeUserWindow(int layer, float width);
    void resizeDcaSpillWindow(float width);
    void resizeWindows();
    void resizeRtaWindow();
    void saveWindowsStates(bool clear);
    void showSomeWindows();
    void closeSomeWindows();
    // The progress window of the link's synchronisation pass; null before the link exists. GUI thread.
    SyncProgressWindow* progressWindow();

    // The main window; not owned. The fader section sets its title, the main section its full-screen state.
    juce::DocumentWindow* const mainWindow;

    std::unique_ptr<KeymapComponent> keymapComponent;
    // The user's history with its commands and window; made last, once the state is loaded.
    std::unique_ptr<ShellHistory> userHistory;
    juce::OwnedArray<juce::LookAndFeel> lookAndFeels;
    std::unique_ptr<MainContentViewport> viewport;
    std::unique_ptr<FaderSection> faderSection;
    std::unique_ptr<MainSection> mainSection;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    // The window owners: a utility window exists exactly while its owner holds it; emptying the owner destroys it.
    // Each holds the window class of its kind (app/utility_windows.h); closeButtonPressed() closes it as its close
    // button does.
    std::unique_ptr<juce::DocumentWindow> setupWindow, routingWindow, sceneWindow, recorderWindow, rtaWindow,
        mainMeterWindow, busesWindow, dcasWindow, dcaSpillWindow;
    std::array<std::unique_ptr<juce::DocumentWindow>, 2> userWindow;
    // The last section widths of the User 1 and User 2 windows, and the RTA window's size in compact mode.
    std::array<float, 2> userwidth{{0.0f, 0.0f}};
    int rta_compact_width = 780;
    int rta_compact_hight = 424;

private:
    void loadStateWithoutLogic();
    void buildRecordReceivers();

    std::vector<sRecordReceiver> receivers;

    std::unique_ptr<AppLinkDialogs> linkDialogs; // the boxes of the link and the connection page
    std::unique_ptr<CshellLink> shellLink;       // the link's collaborators: hooks, synchronisation, progress

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainContentComponent)
};

// Runs `load` (loading the state file, or setting the console defaults) between the two markers, so that the records
// it produces reach the pages but not the offline mixer logic. Without a queue it just runs `load`. GUI thread.
void runWithoutOfflineLogic(const std::function<void()>& load);

// The pages, each owned here; created by the main content component and destroyed by it. The sections of the Buses,
// DCAs, User and DCA Spill windows are made when those windows open; the In/Out pages and module and the USB
// recorder page when their windows first open (they only show the model, and take nothing from records while they
// do not exist), and they stay until the main content component goes (the In/Out ones until a model change).
extern std::unique_ptr<ConnectPage> pConnect;
extern std::array<std::unique_ptr<LanSetup>, 3> pLanSetup;
extern std::unique_ptr<MixerSetup> pMixSetup;
extern std::unique_ptr<GuiSetup> pGuiSetup;
extern std::unique_ptr<MonitorSetup> pMonSetup;
extern std::unique_ptr<Csnapshotcontrol> pSnapControl;
extern std::array<std::unique_ptr<Routing>, 6> pRouting;
extern std::unique_ptr<SetupModule> pSetupModule;
extern std::unique_ptr<RoutingModule> pRoutingModule;
extern std::unique_ptr<RecorderControl> pRecorderModule;
extern std::unique_ptr<RtaPage> pRtaModule;
extern std::unique_ptr<MainSoloMeter> pMainSoloMeter;
extern std::unique_ptr<BusSection> pBusesModule;
extern std::unique_ptr<DcaSection> pDcasModule;
extern std::array<std::unique_ptr<UserSection>, 2> pUserModule;
extern std::unique_ptr<UserSection> pDcaSpillModule;
