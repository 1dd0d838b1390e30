// The application object, the main window and the command manager.
#include "app/MainWindow.h"

#include "app/CommandKeys.h"
#include "app/CommandLine.h"
#include "app/Dialogs.h"
#include "app/DisplayFlush.h"
#include "app/HeapSetup.h"
#include "app/MainComponent.h"
#include "app/QuitSignals.h"
#include "app/ShellHistory.h"
#include "controls/keyfocus.h"
#include "controls/lookandfeel.h"
#include "controls/window_placement.h"
#include "link/OscCom.h"
#include "model/logic.h"
#include "model/pfactory_root.h"
#include "surface/fadersection.h"
#include "utility/guisetup.h"
#include "utility/preset.h"

#include <cstdio>
#include <future>

namespace
{
std::unique_ptr<juce::ApplicationCommandManager> applicationCommandManager;
// What the windows listen to for the command keys: the manager's key mappings with the layout's Shift level taken off.
// Made and destroyed with the manager.
std::unique_ptr<CommandKeys> commandKeys;
// The framework's list of the system's fonts, built by the first typeface the program asks for (it reads every font
// folder), and the look and feel's two typefaces: loaded on another thread while the window system is set up, and
// waited for before the look and feel is built.
std::future<void> fontListReady;

constexpr int contentWidth = 1154;
constexpr int contentHeight = 712;
// A stored window state shorter than this is treated as missing.
constexpr int minStateLength = 11;
constexpr int keymapLineWrap = 60;

juce::ApplicationCommandManager& commandManager()
{
    if (applicationCommandManager == nullptr)
    {
        applicationCommandManager = std::make_unique<juce::ApplicationCommandManager>();
        commandKeys = std::make_unique<CommandKeys>(*applicationCommandManager->getKeyMappings());
    }
    return *applicationCommandManager;
}

void destroyCommandManager()
{
    commandKeys.reset();
    applicationCommandManager.reset();
}

Cparam* mainWindowState()
{
    return root->localprefs->window[0]->state;
}

// True once the message loop has been told to stop: a box would end at once, unread.
bool quitUnderWay()
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    return messages != nullptr && messages->hasStopMessageBeenSent();
}

// Shows a failed save in a box through the link's boxes and waits for the answer; false when no box can be shown (no
// link boxes, or the message loop is ending). GUI thread.
bool showSaveFailure(const char* title, const juce::String& failure)
{
    osc::LinkDialogs* dialogs = osc_comm != nullptr ? osc_comm->getDialogs() : nullptr;
    if (failure.isEmpty() || dialogs == nullptr || quitUnderWay())
        return false;
    dialogs->ask(osc::Ticon::warning, title, failure, {VantorApplication::MainWindow::saveFailureButton});
    return true;
}

// Shows the failures of state-file saves not taken yet (the offline "Initialize" writes the file too). GUI thread.
void warnOfStateFileFailures()
{
    const juce::String failure = state_takeWriteFailure();
    showSaveFailure(VantorApplication::MainWindow::stateFileTitle, failure);
}
} // namespace

juce::ApplicationCommandManager* getMainApplicationCommandManager()
{
    return applicationCommandManager.get();
}

juce::KeyListener* getCommandKeyListener()
{
    return commandKeys.get();
}

juce::File keymapFile()
{
    return state_getFile().getSiblingFile("CorvelEdit.keys");
}

// What the command line's action pass asks of the window, the link and the scene loader.
class VantorApplication::MainWindow::Actions : public cmdline::CcommandLineActions
{
public:
    explicit Actions(MainWindow& w) : window(w) {}

    bool loadScene(const juce::File& file) override
    {
        return preset != nullptr && preset->getFileio().loadScene2settings(file.getFullPathName().toRawUTF8());
    }
    void showWarning(const juce::String& title, const juce::String& message) override
    {
        juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::WarningIcon, title, message);
    }
    void findDevice(const juce::String& ip) override
    {
        if (osc_comm != nullptr)
            osc_comm->findDevice(ip.toRawUTF8());
    }
    void minimise() override { window.setMinimised(true); }
    void defaultSize() override
    {
        window.setFullScreen(false);
        placement::centrePlaced(window, contentWidth, contentHeight, placement::Corner::topRight);
    }
    void fullScreen() override { placement::enterFullScreen(window); }

private:
    MainWindow& window;
};

VantorApplication::VantorApplication() = default;

VantorApplication::~VantorApplication()
{
    mainWindow.reset();
}

void VantorApplication::initialise(const juce::String& commandLine)
{
    corvel::prepareHeap();
    // SIGTERM, SIGHUP and SIGINT end the message loop from the message thread; the quit then saves in shutdown, as
    // every quit does, and tells standard error when a save failed, since no box can be answered any more.
    corvel::installQuitSignals(
        [this]
        {
            quitBySignal = true;
            quit();
        });
    // Taken before the preset object makes the home folder the working directory.
    const juce::File startDirectory = juce::File::getCurrentWorkingDirectory();
    const juce::StringArray args = getCommandLineParameterArray();
    if (commandLine.isNotEmpty() && performCommandLine(args) == 0)
    {
        quit();
        return;
    }
    // The framework's desktop first: building it starts a child process (the window system's theme query), and a
    // process forks faster while it is small and has no other threads busy writing fresh memory, which the fork
    // would turn into copy-on-write faults.
    juce::Desktop::getInstance();
    fontListReady = std::async(std::launch::async,
                               []
                               {
                                   juce::Font::findAllTypefaceNames();
                                   DefaultLookAndFeel::loadTypefacesAhead();
                               });
    auto window = std::make_unique<MainWindow>(args, startDirectory);
    std::swap(mainWindow, window);
}

void VantorApplication::systemRequestedQuit()
{
    // Saved here, while the message loop still runs, so a failure can be shown before the program ends. A second
    // request while that box is open waits for it.
    if (savingForQuit)
        return;
    if (mainWindow != nullptr)
    {
        savingForQuit = true;
        mainWindow->saveStateForQuit();
        mainWindow->saveKeyMapForQuit();
        savedForQuit = true;
        savingForQuit = false;
    }
    quit();
}

void VantorApplication::shutdown()
{
    // Signals from here on only write to the pipe: the quit is under way, and the thread that posts it must end before
    // the message manager does.
    corvel::endQuitSignals();
    if (mainWindow == nullptr)
        return;
    // A quit that did not pass through systemRequestedQuit (a signal) saves here; nothing can be shown any more.
    if (!savedForQuit)
    {
        mainWindow->saveStateForQuit();
        mainWindow->saveKeyMapForQuit();
    }
    if (applicationCommandManager != nullptr)
        mainWindow->removeKeyListener(commandKeys.get());
    GuiSetup::closeKeymapEditor(); // it listens to the manager's key mappings
    destroyCommandManager();
    reportFailedSaves();
    mainWindow.reset();
}

void VantorApplication::reportFailedSaves()
{
    const auto& failed = mainWindow->getFailedSaves();
    for (const MainWindow::sFailedSave& f : failed)
        if (quitBySignal || !f.shown)
            std::fprintf(stderr, "%s: %s\n", getApplicationName().toRawUTF8(), f.text.toRawUTF8());
    std::fflush(stderr);
    if (!failed.empty())
        setApplicationReturnValue(1);
}

juce::Rectangle<int> VantorApplication::MainWindow::initialBounds(int parentWidth, int parentHeight)
{
    const float w = static_cast<float>(parentWidth);
    const float h = static_cast<float>(parentHeight);
    return {static_cast<int>(0.1f * w), static_cast<int>(0.1f * h), juce::jmax(900, static_cast<int>(0.5f * w)),
            juce::jmax(500, static_cast<int>(0.6f * h))};
}

bool VantorApplication::MainWindow::needsFullScreen(juce::Rectangle<int> totalUserArea)
{
    return totalUserArea.getWidth() < contentWidth || totalUserArea.getHeight() < contentHeight;
}

VantorApplication::MainWindow::MainWindow(const juce::StringArray& args, const juce::File& startDirectory)
    : juce::DocumentWindow(initialTitle, juce::Colour(0xff111111), juce::DocumentWindow::allButtons, false)
{
    // Made off the desktop and put there once its style is set: every style change of a window on the desktop makes
    // its native window again.
    setResizable(true, false);
    setResizeLimits(400, 400, 10000, 10000);
    setColour(juce::DocumentWindow::textColourId, juce::Colour(0xff63a9ff));
    setBounds(initialBounds(getParentWidth(), getParentHeight()));
    setOpaque(true);
    setUsingNativeTitleBar(true);
    addToDesktop(getDesktopWindowStyleFlags());

    // The parameter trees need no fonts: they are built while the font list is still being read (the main component
    // finds them built).
    initializePfactory();
    if (fontListReady.valid())
        fontListReady.get();
    mainContentComponent = std::make_unique<MainContentComponent>(this);
    setContentNonOwned(mainContentComponent.get(), true);
    // The start-up save reports its own failure; later saves outside the quit are reported one message later.
    state_setWriteFailureHandler([] { juce::MessageManager::callAsync([] { warnOfStateFileFailures(); }); });

    // The stored GUI scale decides the size the geometry is restored at.
    mainContentComponent->applyStoredGuiScale();
    restoreGeometry();

    setVisible(true);
    // Brought to the front with the focus, which goes on to the fader section.
    setWantsKeyboardFocus(false);
    toFront(true);

    Actions actions(*this);
    cmdline::applyCommandLine(args, actions, startDirectory);

    root->localprefs->busnames->notify();
    commandManager();
    addKeyListener(commandKeys.get());
    triggerAsyncUpdate();
}

std::unique_ptr<juce::ComponentTraverser> VantorApplication::MainWindow::createKeyboardFocusTraverser()
{
    if (mainContentComponent == nullptr || mainContentComponent->faderSection == nullptr)
        return juce::DocumentWindow::createKeyboardFocusTraverser();
    return std::make_unique<keyfocus::HomeTraverser>(*this, *mainContentComponent->faderSection);
}

void VantorApplication::MainWindow::restoreGeometry()
{
    // The main section sits at the window's right edge: a window wider than the display keeps that edge on it.
    constexpr auto corner = placement::Corner::topRight;
    const juce::String state = mainWindowState()->getStringRef();
    if (state.length() >= minStateLength)
        placement::restorePlaced(*this, state, corner);
    else if (needsFullScreen(juce::Desktop::getInstance().getDisplays().getTotalBounds(true)))
        placement::fullScreenOnMainDisplay(*this, corner);
    else
        placement::centrePlaced(*this, getWidth(), getHeight(), corner);
}

VantorApplication::MainWindow::~MainWindow()
{
    state_setWriteFailureHandler({});
    cancelPendingUpdate();
    if (applicationCommandManager != nullptr)
        removeKeyListener(commandKeys.get());
    keymapDocument.reset();
    clearContentComponent();
    mainContentComponent.reset();
}

void VantorApplication::MainWindow::handleAsyncUpdate()
{
    juce::ApplicationCommandManager& manager = commandManager();
    manager.registerAllCommandsForTarget(mainContentComponent.get());
    if (auto* app = juce::JUCEApplication::getInstance())
        manager.registerAllCommandsForTarget(app);
    manager.getKeyMappings()->resetToDefaultMappings();
    manager.setFirstCommandTarget(mainContentComponent.get());

    const juce::File file = keymapFile();
    if (file.existsAsFile())
        if (auto document = juce::parseXML(file))
        {
            keymapDocument = std::move(document);
            manager.getKeyMappings()->restoreFromXml(*keymapDocument);
            releaseTakenHistoryKeys(*manager.getKeyMappings());
        }

    // The main window is drawn, and the frame handed to the window system, before the remembered windows open and
    // discovery blocks this thread for its bursts: a drawn frame otherwise waits in the display connection's buffer.
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
    corvel::flushDisplay();
    mainContentComponent->showSomeWindows();
}

void VantorApplication::MainWindow::storeWindowStates()
{
    mainContentComponent->saveWindowsStates(false);
    mainWindowState()->setString(getWindowStateAsString().toRawUTF8());
}

bool VantorApplication::MainWindow::saveStateForQuit()
{
    storeWindowStates();
    if (state_saveall())
        return true;
    noteFailedSave(stateFileTitle, state_takeWriteFailure());
    return false;
}

bool VantorApplication::MainWindow::saveKeyMapForQuit()
{
    if (applicationCommandManager == nullptr || writeKeyMap())
        return true;
    noteFailedSave(keyMapTitle, "key map could not be written: " + keymapFile().getFullPathName());
    return false;
}

void VantorApplication::MainWindow::noteFailedSave(const char* title, const juce::String& failure)
{
    const bool shown = showSaveFailure(title, failure);
    failedSaves.push_back({failure, shown});
}

bool VantorApplication::MainWindow::writeKeyMap()
{
    if (applicationCommandManager == nullptr)
        return false;
    keymapDocument = applicationCommandManager->getKeyMappings()->createXml(true);
    if (keymapDocument == nullptr)
        return false;
    juce::XmlElement::TextFormat format; // UTF-8 with the XML header, no document-type line
    format.lineWrapLength = keymapLineWrap;
    // Replaced whole, as the state file is: the framework's own file writer takes a short write (a full disk, a file
    // size limit) for success and renames the cut text over the old file.
    const juce::String text = keymapDocument->toString(format);
    return replaceWhole(keymapFile(), text.toRawUTF8(), static_cast<int>(text.getNumBytesAsUTF8()));
}

void VantorApplication::MainWindow::resized()
{
    juce::DocumentWindow::resized();
    if (!isFullScreen())
        return;
    juce::Component::SafePointer<MainWindow> self(this);
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr)
                placement::fitFullScreen(*self);
        });
}

void VantorApplication::MainWindow::closeButtonPressed()
{
    mainContentComponent->saveWindowsStates(false);
    saveKeyMapForQuit();
    // The manager goes before the quit request, which then has no key map left to write.
    if (applicationCommandManager != nullptr)
        removeKeyListener(commandKeys.get());
    GuiSetup::closeKeymapEditor(); // it listens to the manager's key mappings
    destroyCommandManager();
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}
