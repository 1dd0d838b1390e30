// The window operations of the main content component: opening the utility windows with their pages or new sections,
// restoring and imposing their sizes, refitting the user windows, the RTA window's compact mode, closing every window
// for exit, reopening the windows of the last run at start, and the model change's rebuild of the In/Out pages.
#include "app/MainComponent.h"

#include "app/MainWindow.h"
#include "app/ShellHistory.h"
#include "app/modules.h"
#include "app/utility_windows.h"
#include "controls/window_placement.h"
#include "effects/fx.h"
#include "link/OscSubscription.h"
#include "model/pfactory_root.h"
#include "pages/meter.h"
#include "surface/fadersection.h"
#include "surface/usersection.h"
#include "utility/connectpage.h"
#include "utility/recordercontrol.h"
#include "utility/routing.h"
#include "utility/rta.h"
#include "utility/snapshotcontrol.h"

namespace
{
// Effect window n keeps its stored state and open flag in slot 10 + n: effect 0 in slot 10, effect
// 1 in slot 11. showSomeWindows reads the flags through this offset.
constexpr int firstFxSlot = 10;
// The meter slot requested by the DCA, user and DCA spill windows alike; the recorder window
// requests its own slot instead.
constexpr int sectionMeterSlot = 8;
// A stored window state shorter than this is treated as missing.
constexpr int minStateLength = 11;
// The RTA window's minimum sizes: compact, normal at creation, normal after leaving compact mode.
constexpr int rtaCompactMinWidth = 300, rtaCompactMinHeight = 100;
constexpr int rtaMinWidth = 680, rtaMinHeight = 240;
constexpr int rtaNormalMinWidth = 620, rtaNormalMinHeight = 230;
constexpr int maxWindowSize = 10000;

// Does no range check, so the caller must pass a slot from 0 to Clocalprefs::numWindows - 1. Slot
// 0 belongs to the main window.
Cwindowstate* slotOf(int slot)
{
    return root->localprefs->window[slot];
}

bool isOpenFlagSet(int slot)
{
    return slotOf(slot)->actpage->getInt() != 0;
}

bool isOn(Cparam* p)
{
    return p->getInt() != 0;
}

// A state of 10 characters counts as missing and one of 11 is used. The empty string that
// saveWindowsStates(true) writes therefore makes the window open centred.
bool hasLongState(int slot)
{
    return juce::String(slotOf(slot)->state->getStringRef()).length() >= minStateLength;
}

// The size of a window that shows `section`: one pixel of border on each side, and the title bar.
juce::Point<int> fittedSize(const juce::DocumentWindow& window, const juce::Component& section)
{
    // With a section of 400 by 300 and a title bar of 26 the window becomes 402 by 328.
    return {section.getWidth() + 2, section.getHeight() + window.getTitleBarHeight() + 2};
}

// A null section leaves the window as it is, which lets resizeWindows pass its module pointers
// unchecked.
void fitToSection(juce::DocumentWindow& window, const juce::Component* section)
{
    if (section == nullptr)
        return;
    const auto size = fittedSize(window, *section);
    window.setSize(size.x, size.y);
}

// Shows `page` in the window without owning it and without resizing the window to it.
void showContent(juce::DocumentWindow& window, juce::Component* page, bool resizable)
{
    // The pages live in this component's own smart pointers, so a window that owned its content
    // would delete them a second time. The false keeps the window at its own size, which the
    // callers set afterwards.
    window.setContentNonOwned(page, false);
    window.setResizable(resizable, resizable);
    window.setUsingNativeTitleBar(false);
}

// The module in the Setup or In/Out window takes the keyboard focus from the window, so that Shift+Left and
// Shift+Right step its tabs from the moment the window opens (the window itself passes those keys to the commands).
void giveFocusToModule(juce::Component* module)
{
    // A component that is not on screen cannot take the focus, so call this after the window has
    // been presented.
    if (module != nullptr && module->isShowing())
        module->grabKeyboardFocus();
}

// The owners hold plain juce::DocumentWindow pointers, which know no pin, hence the cast. A window
// of another type is left alone.
void applyPin(juce::DocumentWindow& window)
{
    if (auto* w = dynamic_cast<UtilityWindow*>(&window))
        w->applyPin();
}

// Takes the same path as a click on the window's close button, unlike saveWindowsStates, which
// destroys the windows directly. With no window open it does nothing.
void closeIfOpen(std::unique_ptr<juce::DocumentWindow>& owner)
{
    if (owner != nullptr)
        owner->closeButtonPressed();
}

void subscribe(int meterSlot)
{
    if (osc_subs != nullptr)
        osc_subs->meterrequest(meterSlot);
}

// Puts `fresh` in `current`'s place; the section it replaces is destroyed after the new one has taken its place.
template <typename Section>
void replaceSection(std::unique_ptr<Section>& current, std::unique_ptr<Section> fresh, juce::DocumentWindow& window)
{
    // The window must point at the new section before the old one dies, or it would hold a
    // dangling pointer for a moment. After the swap `fresh` holds the old section, or null at the
    // first opening, and the reset destroys it.
    window.setContentNonOwned(fresh.get(), false);
    current.swap(fresh);
    fresh.reset();
}

// Steps 4 to 8 of opening a section window: state, open flag, presenting, pin. `keepRestoredSize` for the user
// windows, which keep the size of their stored state.
void finishSectionWindow(juce::DocumentWindow& window, juce::Component& section, int slot, bool keepRestoredSize)
{
    window.setResizable(false, false);
    // Must come before fittedSize: with a native title bar getTitleBarHeight returns 0, and the
    // window would come out too short for its section.
    window.setUsingNativeTitleBar(false);
    const auto size = fittedSize(window, section);
    // Without a usable state the window is centred at the fitted size. With one, a user window
    // takes both position and size from it, while the Buses and DCA windows take only the position
    // and get the fitted size, so a section whose size has changed since the last run still fits.
    if (!hasLongState(slot))
        placement::centrePlaced(window, size.x, size.y);
    else if (keepRestoredSize)
        placement::restorePlaced(window, slotOf(slot)->state->getStringRef());
    else
        placement::restorePlaced(window, slotOf(slot)->state->getStringRef(), placement::Corner::topLeft, size);
    slotOf(slot)->actpage->setInt(1);
}
} // namespace

void MainContentComponent::showSetupWindow(bool show)
{
    // showSomeWindows passes the stored open flag straight in, so false with no window open is a
    // normal call and has no effect.
    if (!show)
    {
        closeIfOpen(setupWindow);
        return;
    }
    if (setupWindow == nullptr)
        setupWindow = std::make_unique<SetupWindow>(*this);
    showContent(*setupWindow, pSetupModule.get(), false);
    restoreWindowState(UtilityWindow::setupSlot, setupWindow.get());
    presentUtilityWindow(*setupWindow);
    giveFocusToModule(pSetupModule.get());
}

void MainContentComponent::showRoutingWindow(bool show)
{
    if (!show)
    {
        closeIfOpen(routingWindow);
        return;
    }
    if (routingWindow == nullptr)
        routingWindow = std::make_unique<RoutingWindow>(*this);
    // The pages for the model in use, made at the window's first opening and again after a model change.
    if (pRoutingModule == nullptr)
    {
        // The index doubles as the page's kind. The pages are made before the RoutingModule, so
        // pRouting is already filled when its constructor runs. The null test above looks at the
        // module alone, so pages and module have to be dropped together, as closeSomeWindows does.
        for (int kind = 0; kind < static_cast<int>(pRouting.size()); ++kind)
            pRouting[static_cast<size_t>(kind)] = std::make_unique<Routing>(kind);
        pRoutingModule = std::make_unique<RoutingModule>(this);
    }
    showContent(*routingWindow, pRoutingModule.get(), false);
    restoreWindowState(UtilityWindow::routingSlot, routingWindow.get());
    presentUtilityWindow(*routingWindow);
    giveFocusToModule(pRoutingModule.get());
}

void MainContentComponent::showSceneWindow(bool show)
{
    if (!show)
    {
        closeIfOpen(sceneWindow);
        return;
    }
    // Calling this while the window is open reuses it, but its content, stored placement and open
    // flag are applied again.
    if (sceneWindow == nullptr)
        sceneWindow = std::make_unique<SceneWindow>(*this);
    showContent(*sceneWindow, pSnapControl.get(), false);
    restoreWindowState(UtilityWindow::sceneSlot, sceneWindow.get());
    presentUtilityWindow(*sceneWindow);
    applyPin(*sceneWindow);
}

void MainContentComponent::showRecorderWindow(bool show)
{
    if (!show)
    {
        closeIfOpen(recorderWindow);
        return;
    }
    if (recorderWindow == nullptr)
        recorderWindow = std::make_unique<RecorderWindow>(*this);
    // Made at the first opening and kept when the window closes, since the window does not own it.
    // The next opening shows the same module.
    if (pRecorderModule == nullptr)
        pRecorderModule = std::make_unique<RecorderControl>(this);
    showContent(*recorderWindow, pRecorderModule.get(), false);
    restoreWindowState(UtilityWindow::recorderSlot, recorderWindow.get());
    presentUtilityWindow(*recorderWindow);
    applyPin(*recorderWindow);
    subscribe(RecorderWindow::meterSlotIndex);
    pRecorderModule->scanListForActiveTitle();
}

void MainContentComponent::showMainMeterWindow()
{
    if (mainMeterWindow == nullptr)
        mainMeterWindow = std::make_unique<MainMeterWindow>(*this);
    showContent(*mainMeterWindow, pMainSoloMeter.get(), false);
    restoreWindowState(UtilityWindow::meterSlot, mainMeterWindow.get());
    presentUtilityWindow(*mainMeterWindow);
    applyPin(*mainMeterWindow);
    if (pMainSoloMeter != nullptr)
    {
        // A component's resized is called by the framework only when its size changes, so the
        // explicit call lays out the meters even if the window comes back at the same size.
        pMainSoloMeter->resized();
        pMainSoloMeter->initMeters();
    }
}

void MainContentComponent::showRtaWindow()
{
    if (rtaWindow == nullptr)
    {
        rtaWindow = std::make_unique<RtaWindow>(*this);
        // The limits have to match the mode before the stored size is restored: a compact size
        // such as 350 by 120 lies below the normal minimum of 680 by 240.
        if (isOn(root->localprefs->rtacompact))
            rtaWindow->setResizeLimits(rtaCompactMinWidth, rtaCompactMinHeight, maxWindowSize, maxWindowSize);
        else
            rtaWindow->setResizeLimits(rtaMinWidth, rtaMinHeight, maxWindowSize, maxWindowSize);
    }
    showContent(*rtaWindow, pRtaModule.get(), true);
    restoreWindowState(UtilityWindow::rtaSlot, rtaWindow.get());
    presentUtilityWindow(*rtaWindow);
    applyPin(*rtaWindow);
    if (pRtaModule != nullptr)
        pRtaModule->initRta();
}

void MainContentComponent::showBusesWindow()
{
    if (busesWindow == nullptr)
        busesWindow = std::make_unique<BusesWindow>(*this);
    // The section is built anew at each opening. It is laid out before finishSectionWindow, which
    // derives the window's size from the section's width and height.
    replaceSection(pBusesModule, std::make_unique<BusSection>(this), *busesWindow);
    pBusesModule->resized();
    finishSectionWindow(*busesWindow, *pBusesModule, UtilityWindow::busesSlot, false);
    presentUtilityWindow(*busesWindow);
    applyPin(*busesWindow);
}

void MainContentComponent::showDcasWindow()
{
    if (dcasWindow == nullptr)
        dcasWindow = std::make_unique<DcasWindow>(*this);
    replaceSection(pDcasModule, std::make_unique<DcaSection>(this), *dcasWindow);
    pDcasModule->resized();
    finishSectionWindow(*dcasWindow, *pDcasModule, UtilityWindow::dcasSlot, false);
    presentUtilityWindow(*dcasWindow);
    applyPin(*dcasWindow);
    subscribe(sectionMeterSlot);
}

void MainContentComponent::showUserWindow(int layer)
{
    // `layer` indexes three arrays, and a negative value would turn into a huge index in the cast
    // below. Layer 2 is the DCA spill, which has its own window, module and method.
    if (layer != 0 && layer != 1)
        return;
    const auto l = static_cast<size_t>(layer);
    if (userWindow[l] == nullptr)
        userWindow[l] = std::make_unique<UserWindow>(*this, layer);
    replaceSection(pUserModule[l], std::make_unique<UserSection>(this, layer), *userWindow[l]);
    pUserModule[l]->initUserSection();
    pUserModule[l]->resized();
    finishSectionWindow(*userWindow[l], *pUserModule[l],
                        layer == 0 ? UtilityWindow::user1Slot : UtilityWindow::user2Slot, true);
    presentUtilityWindow(*userWindow[l]);
    // Remembered for resizeWindows, which hands it back to resizeUserWindow. A stale width there
    // would shift the window sideways instead of keeping its right edge.
    userwidth[l] = static_cast<float>(pUserModule[l]->getWidth());
    applyPin(*userWindow[l]);
    subscribe(sectionMeterSlot);
}

void MainContentComponent::showDcaSpillWindow()
{
    if (dcaSpillWindow == nullptr)
        dcaSpillWindow = std::make_unique<UserWindow>(*this, 2);
    replaceSection(pDcaSpillModule, std::make_unique<UserSection>(this, 2), *dcaSpillWindow);
    pDcaSpillModule->initUserSection();
    pDcaSpillModule->resized();
    finishSectionWindow(*dcaSpillWindow, *pDcaSpillModule, UtilityWindow::dcaSpillSlot, true);
    // Sets no value, only notifies. It runs once the new section exists and is initialised, and
    // before the window is presented.
    root->localprefs->activedca->notify();
    presentUtilityWindow(*dcaSpillWindow);
    applyPin(*dcaSpillWindow);
    subscribe(sectionMeterSlot);
}

// A window counts as open while its owner pointer is set, so closing one has to clear the pointer
// too.
bool MainContentComponent::isRtaActive() const
{
    return rtaWindow != nullptr;
}

bool MainContentComponent::isUserDcaActive() const
{
    // These four are the windows that request sectionMeterSlot. Another window using that slot has
    // to be added here as well.
    return dcasWindow != nullptr || userWindow[0] != nullptr || userWindow[1] != nullptr || dcaSpillWindow != nullptr;
}

namespace
{
// The size a slot's window takes after a restore, when it has one of its own.
std::optional<juce::Point<int>> fixedSizeOf(int slot)
{
    // The RTA window and the compact forms of the scene and recorder windows fall through to
    // nullopt and so have no size imposed on them. The other windows restored this way get their
    // standard size, whatever size was stored.
    Clocalprefs* prefs = root->localprefs;
    if (slot == UtilityWindow::setupSlot)
        return juce::Point<int>(SetupWindow::windowWidth, SetupWindow::windowHeight);
    if (slot == UtilityWindow::routingSlot)
        return juce::Point<int>(RoutingWindow::windowWidth, RoutingWindow::windowHeight);
    if (slot == UtilityWindow::sceneSlot && !isOn(prefs->snapcompact))
        return juce::Point<int>(SceneWindow::windowWidth, SceneWindow::windowHeight);
    if (slot == UtilityWindow::recorderSlot && !isOn(prefs->reccompact))
        return juce::Point<int>(RecorderWindow::windowWidth, RecorderWindow::windowHeight);
    if (slot == UtilityWindow::meterSlot)
        return juce::Point<int>(MainMeterWindow::windowWidth, MainMeterWindow::windowHeight);
    return std::nullopt;
}
} // namespace

void MainContentComponent::restoreWindowState(int slot, juce::DocumentWindow* window)
{
    // An invalid slot or a null window is ignored, and no open flag is touched.
    if (window == nullptr || slot < 0 || slot >= Clocalprefs::numWindows)
        return;
    // With no usable state the window is centred at the size it already has.
    if (!hasLongState(slot))
        placement::centrePlaced(*window, window->getWidth(), window->getHeight());
    else
        placement::restorePlaced(*window, slotOf(slot)->state->getStringRef(), placement::Corner::topLeft,
                                 fixedSizeOf(slot));
    slotOf(slot)->actpage->setInt(1);
}

namespace
{
// Refits a user window to its section after the section took `width`, keeping the window's right edge.
void refitKeepingRightEdge(juce::DocumentWindow& window, const juce::Component& section, float width)
{
    // The old width has to be read before the refit changes it. Example: a window at x 1000, 402
    // wide, ends at 1402. If the section is now 300 wide, the window becomes 302 wide and x is
    // 1402 - 300 - 2 = 1100, so it still ends at 1402. This holds only if `width` equals the
    // section's own width.
    const int oldWidth = window.getWidth();
    fitToSection(window, &section);
    const int x = static_cast<int>(static_cast<float>(window.getScreenX() + oldWidth) - width) - 2;
    window.setTopLeftPosition(x, window.getScreenY());
}
} // namespace

void MainContentComponent::resizeUserWindow(int layer, float width)
{
    if (layer != 0 && layer != 1)
        return;
    const auto l = static_cast<size_t>(layer);
    if (userWindow[l] == nullptr || pUserModule[l] == nullptr)
        return;
    userwidth[l] = width;
    refitKeepingRightEdge(*userWindow[l], *pUserModule[l], width);
}

void MainContentComponent::resizeDcaSpillWindow(float width)
{
    if (dcaSpillWindow == nullptr || pDcaSpillModule == nullptr)
        return;
    refitKeepingRightEdge(*dcaSpillWindow, *pDcaSpillModule, width);
}

void MainContentComponent::resizeWindows()
{
    // Imposes the standard or compact sizes on the open windows. The RTA window is left out
    // because the user may resize it; resizeRtaWindow handles its mode change.
    Clocalprefs* prefs = root->localprefs;
    if (setupWindow != nullptr)
        setupWindow->setSize(SetupWindow::windowWidth, SetupWindow::windowHeight);
    if (routingWindow != nullptr)
        routingWindow->setSize(RoutingWindow::windowWidth, RoutingWindow::windowHeight);
    if (recorderWindow != nullptr)
    {
        if (isOn(prefs->reccompact))
            recorderWindow->setSize(RecorderWindow::compactWidth, RecorderWindow::compactHeight);
        else
            recorderWindow->setSize(RecorderWindow::windowWidth, RecorderWindow::windowHeight);
    }
    if (sceneWindow != nullptr)
    {
        if (isOn(prefs->snapcompact))
            sceneWindow->setSize(SceneWindow::compactWidth, SceneWindow::compactHeight);
        else
            sceneWindow->setSize(SceneWindow::windowWidth, SceneWindow::windowHeight);
    }
    if (busesWindow != nullptr)
        fitToSection(*busesWindow, pBusesModule.get());
    if (dcasWindow != nullptr)
        fitToSection(*dcasWindow, pDcasModule.get());
    // Closed user windows are skipped inside the call. The spill window has no remembered width,
    // so below it is simply refitted, keeping its left edge.
    resizeUserWindow(0, userwidth[0]);
    resizeUserWindow(1, userwidth[1]);
    if (dcaSpillWindow != nullptr)
        fitToSection(*dcaSpillWindow, pDcaSpillModule.get());
    if (mainMeterWindow != nullptr)
        mainMeterWindow->setSize(MainMeterWindow::windowWidth, MainMeterWindow::windowHeight);
}

void MainContentComponent::resizeRtaWindow()
{
    if (rtaWindow == nullptr)
        return;
    // The flag must already hold the new mode when this is called: compact on brings back the last
    // compact size, compact off stores the size the window has now.
    if (isOn(root->localprefs->rtacompact))
    {
        rtaWindow->setResizeLimits(rtaCompactMinWidth, rtaCompactMinHeight, maxWindowSize, maxWindowSize);
        rtaWindow->setSize(rta_compact_width, rta_compact_hight);
    }
    else
    {
        // Read before the limits change, because setResizeLimits applies the new minimum at once:
        // a compact window of 350 by 120 would grow to 620 by 230 and that size would be
        // remembered instead.
        rta_compact_width = rtaWindow->getWidth();
        rta_compact_hight = rtaWindow->getHeight();
        rtaWindow->setResizeLimits(rtaNormalMinWidth, rtaNormalMinHeight, maxWindowSize, maxWindowSize);
        rtaWindow->setSize(RtaWindow::windowWidth, RtaWindow::windowHeight);
    }
}

void MainContentComponent::saveWindowsStates(bool clear)
{
    // Comes first so that the states stored by the windows' destruction hold the proper sizes.
    resizeWindows();
    // Destroying a window stores its state and leaves its open flag set; no meter slot is ended here.
    for (auto* owner : {&setupWindow, &sceneWindow, &routingWindow, &recorderWindow, &rtaWindow, &mainMeterWindow,
                        &busesWindow, &dcasWindow, &userWindow[0], &userWindow[1], &dcaSpillWindow})
        owner->reset();
    if (faderSection != nullptr)
        for (int slot = 0; slot < ChannelEffect::numSlots; ++slot)
            faderSection->effectPage->closeEffectWindow(slot);
    if (userHistory != nullptr)
        userHistory->closeWindowForExit();
    // Clearing must follow the destruction of the windows, which would otherwise write their
    // states back over the emptied slots.
    if (!clear)
        return;
    // Runs over slot 0 too, so the main window's stored geometry is emptied as well.
    for (Cwindowstate* w : root->localprefs->window)
    {
        w->actpage->setInt(0);
        w->state->setString("");
    }
    if (userHistory != nullptr)
        userHistory->forgetWindowState();
}

void MainContentComponent::showSomeWindows()
{
    if (isOn(root->localprefs->winrestore))
    {
        showSetupWindow(isOpenFlagSet(UtilityWindow::setupSlot));
        showRoutingWindow(isOpenFlagSet(UtilityWindow::routingSlot));
        if (isOpenFlagSet(UtilityWindow::busesSlot))
            showBusesWindow();
        if (isOpenFlagSet(UtilityWindow::dcasSlot))
            showDcasWindow();
        if (isOpenFlagSet(UtilityWindow::user1Slot))
            showUserWindow(0);
        if (isOpenFlagSet(UtilityWindow::user2Slot))
            showUserWindow(1);
        if (faderSection != nullptr)
            for (int slot = 0; slot < ChannelEffect::numSlots; ++slot)
                if (isOpenFlagSet(firstFxSlot + slot))
                    faderSection->effectPage->showEffectWindow(slot, true);
        if (isOpenFlagSet(UtilityWindow::meterSlot))
            showMainMeterWindow();
        if (isOpenFlagSet(UtilityWindow::rtaSlot))
            showRtaWindow();
        if (userHistory != nullptr)
            userHistory->reopenWindow();
        // The Snapshots and USB Recorder windows are never reopened at start; the DCA Spill slot is left alone.
        slotOf(UtilityWindow::sceneSlot)->actpage->setInt(0);
        slotOf(UtilityWindow::recorderSlot)->actpage->setInt(0);
    }
    else
    {
        // Starts at 1 to leave the main window's slot alone. Only the open flags are cleared; the
        // stored states stay, so a window opened by hand still returns to its old place.
        for (int slot = 1; slot < Clocalprefs::numWindows; ++slot)
            slotOf(slot)->actpage->setInt(0);
        if (userHistory != nullptr)
            userHistory->reopenWindow();
    }
    // Comes last because discovery blocks this thread, and the remembered windows should be open
    // by then.
    if (pConnect != nullptr)
        pConnect->findDevices();
}

void MainContentComponent::closeSomeWindows()
{
    // The windows go first, since the In/Out window shows pRoutingModule without owning it and
    // must not outlive it. The module then goes before the pages, the reverse of the order in
    // which showRoutingWindow makes them.
    closeIfOpen(sceneWindow);
    closeIfOpen(routingWindow);
    closeIfOpen(recorderWindow);
    // The In/Out pages are laid out for the model: the next opening makes them for the new one.
    pRoutingModule.reset();
    for (auto& page : pRouting)
        page.reset();
    // Ends the meter request that showRecorderWindow made for the same slot.
    if (osc_subs != nullptr)
        osc_subs->send_unsubscribe(RecorderWindow::meterSlotIndex);
}
