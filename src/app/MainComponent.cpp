// The main content component: construction in its fixed order, the fan-out of queue records, the layout and the
// teardown.
#include "app/MainComponent.h"

#include "app/Dialogs.h"
#include "app/KeymapComponent.h"
#include "app/ShellHistory.h"
#include "app/ShellLink.h"
#include "app/modules.h"
#include "controls/keyfocus.h"
#include "controls/lookandfeel.h"
#include "effects/fx.h"
#include "link/MyMessage.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/application.h"
#include "model/history.h"
#include "model/logic.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "pages/meter.h"
#include "surface/fadersection.h"
#include "surface/mainsection.h"
#include "surface/usersection.h"
#include "utility/connectpage.h"
#include "utility/guisetup.h"
#include "utility/lansetup.h"
#include "utility/mixsetup.h"
#include "utility/monsetup.h"
#include "utility/preset.h"
#include "utility/recordercontrol.h"
#include "utility/routing.h"
#include "utility/rta.h"
#include "utility/snapshotcontrol.h"

#include <cstring>

// Builds the whole user interface with its link, queue and worker threads, passes queue records on
// to the pages, and takes everything down again. A record posted by the queue arrives in
// handleMessage(), which absorbs the load markers and gives the rest to dispatchRecord(); that
// walks the receiver list, then the user's history, then the observer. The receivers refer to the
// owning pointers and not to the pages, so a page may be made or destroyed at any time on the GUI
// thread. Construction order matters because later objects take pointers to earlier ones, and the
// destructor stops the threads before it frees what they use.
osc::OscCom* osc_comm = nullptr;
Cpreset* preset = nullptr;

// These owners have static lifetime, but the destructor empties them itself. Otherwise the
// components would be destroyed at program exit, after the framework has shut down its GUI.
std::unique_ptr<ConnectPage> pConnect;
std::array<std::unique_ptr<LanSetup>, 3> pLanSetup;
std::unique_ptr<MixerSetup> pMixSetup;
std::unique_ptr<GuiSetup> pGuiSetup;
std::unique_ptr<MonitorSetup> pMonSetup;
std::unique_ptr<Csnapshotcontrol> pSnapControl;
std::array<std::unique_ptr<Routing>, 6> pRouting;
std::unique_ptr<SetupModule> pSetupModule;
std::unique_ptr<RoutingModule> pRoutingModule;
std::unique_ptr<RecorderControl> pRecorderModule;
std::unique_ptr<RtaPage> pRtaModule;
std::unique_ptr<MainSoloMeter> pMainSoloMeter;
std::unique_ptr<BusSection> pBusesModule;
std::unique_ptr<DcaSection> pDcasModule;
std::array<std::unique_ptr<UserSection>, 2> pUserModule;
std::unique_ptr<UserSection> pDcaSpillModule;

namespace
{
constexpr int contentWidth = 1154;
constexpr int contentHeight = 712;
constexpr int queueRecords = 20480;
constexpr int tooltipDelayMs = 700;
constexpr int subsStopTimeoutMs = 500;

MainContentComponent::RecordObserver recordObserver; // GUI thread

// How the fan-out hands a record to a page or section held by `owner`: nothing while the owner is empty.
template <class Page> std::function<void(sMSG*)> handTo(const std::unique_ptr<Page>& owner)
{
    // The owner is captured by reference and tested on each call, so the function can be made
    // while the owner is still empty. The owner itself must outlive the function, which holds for
    // the globals and for members of the component that keeps the list.
    return [&owner](sMSG* record)
    {
        if (owner != nullptr)
            owner->processMessage(record);
    };
}
} // namespace

MainContentViewport::MainContentViewport(const juce::String& name, MainContentComponent* o)
    : juce::Viewport(name), owner(o)
{
}

void MainContentViewport::visibleAreaChanged(const juce::Rectangle<int>&)
{
    // resized() sets the viewport's bounds again, which could lead back here. It ends there,
    // because setting unchanged bounds triggers no further layout.
    owner->resized();
}

bool MainContentViewport::keyPressed(const juce::KeyPress&)
{
    return false;
}

MainContentComponent::MainContentComponent(juce::DocumentWindow* window) : mainWindow(window)
{
    // Runs before any page exists; the list stores only references to the still empty owners.
    buildRecordReceivers();
    tooltipWindow = std::make_unique<juce::TooltipWindow>(nullptr, tooltipDelayMs);
    setOpaque(true);
    setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);

    auto* look = lookAndFeels.add(new DefaultLookAndFeel());
    setupCustomLookAndFeelColours(*look);
    // The framework does not take ownership of the default look; lookAndFeels does. It is set
    // before the first page is built, so that page constructors already see its colours.
    juce::LookAndFeel::setDefaultLookAndFeel(look);

    linkDialogs = std::make_unique<AppLinkDialogs>();
    pConnect = std::make_unique<ConnectPage>(linkDialogs.get());
    // The link keeps working with the connection page and the dialogs passed to it as plain
    // pointers, so both are made first and destroyed after it.
    osc_comm = new osc::OscCom(pConnect.get());
    osc_comm->setDialogs(linkDialogs.get());
    osc_subs = new OscSub(this);
    shellLink = std::make_unique<CshellLink>(*osc_comm, *osc_subs, *linkDialogs);
    pConnect->setSynchronisation(&shellLink->synchronisation());
    preset = new Cpreset();

    // Must come before any use of `root` or `local`, which the next lines and the page
    // constructors dereference.
    initializePfactory();
    local->setup->prefs->copy(root->prefs);
    local->setup->prefs->setLocal_lanip();
    local->setup->prefs->setLocal_isip();

    faderSection = std::make_unique<FaderSection>(this);
    addAndMakeVisible(*faderSection);
    viewport = std::make_unique<MainContentViewport>(juce::String(), this);
    addAndMakeVisible(*viewport);
    mainSection = std::make_unique<MainSection>(this);
    // The main section becomes a child of the fader section and therefore scrolls with it;
    // resized() moves it back to the visible right edge.
    faderSection->addAndMakeVisible(*mainSection);
    mainSection->setAlwaysOnTop(true);

    // This moves the fader section from this component into the viewport. The false leaves
    // ownership with `faderSection`, so the viewport does not delete it.
    viewport->setViewedComponent(faderSection.get(), false);
    viewport->setWantsKeyboardFocus(false);
    // The size is still 0 by 0 here; the viewport gets its real size through resized() when
    // setSize() runs below.
    viewport->setSize(getWidth(), getHeight());
    viewport->setViewPosition(0, 0);
    // Only the horizontal bar may appear, and the last two arguments also forbid scrolling in a
    // direction whose bar is hidden.
    viewport->setScrollBarsShown(false, true, false, false);
    viewport->setScrollBarThickness(6);
    auto& bar = viewport->getHorizontalScrollBar();
    bar.setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff00b5f6));
    bar.setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0xff111111));
    bar.setColour(juce::ScrollBar::trackColourId, juce::Colour(0xff111111));

    for (int mode = 0; mode < 3; ++mode)
        pLanSetup[static_cast<size_t>(mode)] = std::make_unique<LanSetup>(mode);
    pMixSetup = std::make_unique<MixerSetup>();
    pGuiSetup = std::make_unique<GuiSetup>();
    pMonSetup = std::make_unique<MonitorSetup>();
    pSnapControl = std::make_unique<Csnapshotcontrol>(this);

    ui::qmain = new CmessageQueue(MyMessage::posterFor(*this), queueRecords, static_cast<int>(sizeof(sMSG)));
    ui::qmain->addChangeListener(this);
    // The hooks are set before the thread starts, so it handles no record without them.
    ui::qmain->setHooks(shellLink.get());

    osc_subs->startThread();
    ui::qmain->startThread();

    faderSection->setOpaque(true);
    mainSection->setOpaque(true);
    // Fixes the scrollable width at 1154. resized() never changes the fader section's size, so a
    // narrower window scrolls instead of shrinking it.
    faderSection->setSize(contentWidth, contentHeight);
    mainSection->setSize(MainSection::sectionWidth, MainSection::sectionHeight);
    setSize(contentWidth, contentHeight);

    loadStateWithoutLogic();
    // Read after the load, so that the stored model is used and not the initial one.
    Xmdl.store(root->localprefs->xmodel->getInt());

    pSetupModule = std::make_unique<SetupModule>(this);
    pRtaModule = std::make_unique<RtaPage>(this);
    pMainSoloMeter = std::make_unique<MainSoloMeter>();

    root->localprefs->activedca->notify();
    // Called directly with a null source, so this callback must not rely on its broadcaster.
    faderSection->changeListenerCallback(nullptr);

    keymapComponent = std::make_unique<KeymapComponent>(this);
    addChildComponent(*keymapComponent);
    userHistory = std::make_unique<ShellHistory>(*this);
}

void runWithoutOfflineLogic(const std::function<void()>& load)
{
    auto bracket = [](uint8_t op)
    {
        const sMSG marker = makeMessageRecord(MainContentComponent::loadBracketKind, op, 0, nullptr);
        if (ui::qmain != nullptr)
            ui::qmain->sendMessagePos(&marker, false, false);
    };
    // The markers travel through the same queue as the records, so `load` must queue its records
    // before it returns; anything queued later falls outside the bracket.
    bracket(0);
    load();
    bracket(1);
}

void MainContentComponent::loadStateWithoutLogic()
{
    // The file holds a consistent state: partner copies of the offline logic would overwrite values stored for a
    // linked pair.
    runWithoutOfflineLogic([] { init_app(); });
    // An empty text means there was no failure and shows no box.
    const juce::String failure = state_takeWriteFailure();
    if (failure.isNotEmpty())
        AppLinkDialogs::showWarningAsync("State file", failure);
}

MainContentComponent::~MainContentComponent()
{
    // Windows still open (the main window normally closed them) go first: they show pages destroyed below.
    for (auto* owner : {&setupWindow, &sceneWindow, &routingWindow, &recorderWindow, &rtaWindow, &mainMeterWindow,
                        &busesWindow, &dcasWindow, &userWindow[0], &userWindow[1], &dcaSpillWindow})
        owner->reset();
    // The quit ends a running pass as a loss of the link would: it sends nothing more. The pass thread reads the
    // queue, the subscription object and the link, so it has ended before any of them goes.
    if (shellLink != nullptr)
        shellLink->synchronisation().quit();
    if (osc_subs != nullptr)
        osc_subs->stop(subsStopTimeoutMs);
    if (shellLink != nullptr)
        shellLink->synchronisation().stopPass(-1);
    if (ui::qmain != nullptr)
    {
        // The thread ends while the queue object still exists; the object is deleted only further
        // down.
        ui::qmain->endThread();
        ui::qmain->removeChangeListener(this);
    }
    // Nothing runs an undo any more.
    userHistory.reset();

    delete ui::qmain;
    // Cleared so that code testing the pointer, such as runWithoutOfflineLogic(), finds no queue.
    ui::qmain = nullptr;
    // The subscription object still talks through the link's binding while it ends its subscriptions.
    osc_comm->setHooks(nullptr);
    delete osc_subs;
    osc_subs = nullptr;
    // It was built on references to the link and the dialogs, so it goes before both.
    shellLink.reset();
    delete osc_comm;
    osc_comm = nullptr;
    delete preset;
    preset = nullptr;
    pSetupModule.reset();
    pRoutingModule.reset();
    pRecorderModule.reset();
    pRtaModule.reset();
    pMainSoloMeter.reset();
    pBusesModule.reset();
    pDcasModule.reset();
    pUserModule[0].reset();
    pUserModule[1].reset();
    pDcaSpillModule.reset();
    // The link held a plain pointer to this page, and the page holds one to the dialogs, hence its
    // place between the two.
    pConnect.reset();
    for (auto& page : pLanSetup)
        page.reset();
    pMixSetup.reset();
    pGuiSetup.reset();
    pMonSetup.reset();
    pSnapControl.reset();
    for (auto& page : pRouting)
        page.reset();
    linkDialogs.reset();

    tooltipWindow.reset();
    // Innermost first: the main section sits in the fader section, which sits in the viewport, so
    // each one leaves a parent that still exists.
    mainSection.reset();
    faderSection.reset();
    viewport.reset();
    // The default is withdrawn first, so it never points at a deleted look.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    while (lookAndFeels.size() > 0)
        lookAndFeels.removeLast();
    keymapComponent.reset();
}

void MainContentComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000));
}

void MainContentComponent::resized()
{
    // The viewport can call in while the constructor is still building these three, and while the
    // destructor is removing them.
    if (viewport == nullptr || faderSection == nullptr || mainSection == nullptr)
        return;
    viewport->setBounds(getLocalBounds());
    // The position is in the fader section's coordinates, so the scroll offset is added. With a
    // window 900 wide, scrolled by 100, and a main section 200 wide, `pinned` is 800. In a window
    // 1300 wide it would be 1100, and `end`, 1154 - 200 = 954, keeps the section inside its
    // parent.
    const int pinned = viewport->getViewPositionX() + getWidth() - mainSection->getWidth();
    const int end =
        static_cast<int>(static_cast<float>(faderSection->getWidth()) - static_cast<float>(mainSection->getWidth()));
    mainSection->setTopLeftPosition(juce::jmin(pinned, end), 0);
}

std::unique_ptr<juce::ComponentTraverser> MainContentComponent::createKeyboardFocusTraverser()
{
    // The home traverser needs a reference to the fader section, so the standard one serves while
    // there is none.
    if (faderSection == nullptr)
        return juce::Component::createKeyboardFocusTraverser();
    return std::make_unique<keyfocus::HomeTraverser>(*this, *faderSection);
}

void MainContentComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    repaint();
}

void MainContentComponent::handleMessage(const juce::Message& message)
{
    // Also covers startupLoadDone() below, which dispatchRecord()'s own scope does not reach.
    const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
    const auto* posted = dynamic_cast<const MyMessage*>(&message);
    if (posted == nullptr || posted->block.getSize() < sizeof(sMSG))
        return;
    sMSG record;
    // Copied into a local record because the block is raw bytes without a guaranteed alignment;
    // bytes beyond the first record are ignored.
    std::memcpy(&record, posted->block.getData(), sizeof(sMSG));
    if (record.kind == loadBracketKind)
    {
        // Every closing marker leads here, so any runWithoutOfflineLogic() call that has a queue
        // ends in startupLoadDone(), not just the load at startup.
        if (record.op == 1 && mainSection != nullptr)
            mainSection->startupLoadDone();
        return;
    }
    dispatchRecord(record);
}

void MainContentComponent::setRecordObserver(RecordObserver observer)
{
    recordObserver = std::move(observer);
}

void MainContentComponent::buildRecordReceivers()
{
    // The hand is made from the holder it is listed with, so a place cannot name one page and hand to another.
    const auto add = [this](const juce::String& name, const auto& holder,
                            const std::unique_ptr<juce::DocumentWindow>* window = nullptr) {
        // Stores addresses of owners, not of pages or windows, so the entry stays valid when they
        // are replaced. The order of the add() calls below is the order in which records are
        // handed out.
        receivers.push_back({name, handTo(holder), &holder, window});
    };
    add("FaderSection", faderSection);
    add("MainSection", mainSection);
    add("ConnectPage", pConnect);
    for (size_t mode = 0; mode < pLanSetup.size(); ++mode)
        add("LanSetup " + juce::String(mode), pLanSetup[mode]);
    add("MixerSetup", pMixSetup);
    add("GuiSetup", pGuiSetup);
    add("MonitorSetup", pMonSetup);
    add("Csnapshotcontrol", pSnapControl);
    add("RecorderControl", pRecorderModule);
    add("RtaPage", pRtaModule);
    add("MainSoloMeter", pMainSoloMeter);
    // The pages and sections of windows that come and go get records only while their windows exist.
    for (size_t kind = 0; kind < pRouting.size(); ++kind)
        add("Routing " + juce::String(kind), pRouting[kind], &routingWindow);
    add("BusSection", pBusesModule, &busesWindow);
    add("DcaSection", pDcasModule, &dcasWindow);
    for (size_t layer = 0; layer < pUserModule.size(); ++layer)
        add("UserSection " + juce::String(layer), pUserModule[layer], &userWindow[layer]);
    // Continues the numbering of the two user layers, 0 and 1.
    add("UserSection 2", pDcaSpillModule, &dcaSpillWindow);
}

void MainContentComponent::dispatchRecord(const sMSG& r)
{
    // Needed here too, since this method is public and can be called without handleMessage().
    const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
    // Receivers get a writable pointer, so they share this copy: a change made by one is seen by
    // those after it, by the history and by the observer.
    sMSG record = r;
    // A page may close a window while it handles the record, so each window is asked for as its turn comes.
    for (const sRecordReceiver& receiver : receivers)
        if (receiver.window == nullptr || *receiver.window != nullptr)
            receiver.hand(&record);
    if (userHistory != nullptr)
        userHistory->processMessage(record);
    if (recordObserver)
        recordObserver(record);
}

SyncProgressWindow* MainContentComponent::progressWindow()
{
    return shellLink != nullptr ? &shellLink->progressWindow() : nullptr;
}

void MainContentComponent::applyStoredGuiScale()
{
    // Not guarded against null: call it only once the constructor has made the main section.
    mainSection->applyStartupGuiScale();
}
