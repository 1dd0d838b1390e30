// The window operations of the main content component in their first form: the window states, their reset and
// restoring at start, the model change's rebuild of the In/Out pages, and the gates of the fan-out. The utility
// windows themselves are not built yet, so the operations that would open one only record the call.
#include "app/MainComponent.h"

#include "app/CallLog.h"
#include "app/modules.h"
#include "effects/fx.h"
#include "link/OscSubscription.h"
#include "model/pfactory_root.h"
#include "surface/fadersection.h"
#include "utility/connectpage.h"
#include "utility/routing.h"

namespace
{
// Slots of /-localprefs/windows.
constexpr int setupSlot = 1;
constexpr int routingSlot = 2;
constexpr int sceneSlot = 3;
constexpr int recorderSlot = 4;
constexpr int rtaSlot = 5;
constexpr int busesSlot = 6;
constexpr int dcasSlot = 7;
constexpr int user1Slot = 8;
constexpr int user2Slot = 9;
constexpr int firstFxSlot = 10;
constexpr int meterSlot = 14;
// A stored window state shorter than this is treated as missing.
constexpr int minStateLength = 11;

Cwindowstate* slotOf(int slot)
{
    return root->localprefs->window[slot];
}

bool isOpenFlagSet(int slot)
{
    return slotOf(slot)->actpage->getInt() != 0;
}

void recordWindowCall(const char* what, int arg = 0)
{
    calllog::record("MainContentComponent", what, nullptr, arg);
}

// Closes a window as its close button does: open flag cleared, then destroyed (its destructor stores its state).
void closeWindow(std::unique_ptr<juce::DocumentWindow>& owner, int slot)
{
    if (owner == nullptr)
        return;
    slotOf(slot)->actpage->setInt(0);
    owner.reset();
}
} // namespace

void MainContentComponent::showSetupWindow(bool show)
{
    recordWindowCall("showSetupWindow", show ? 1 : 0);
    if (!show)
        closeWindow(setupWindow, setupSlot);
}

void MainContentComponent::showRoutingWindow(bool show)
{
    recordWindowCall("showRoutingWindow", show ? 1 : 0);
    if (!show)
        closeWindow(routingWindow, routingSlot);
}

void MainContentComponent::showSceneWindow(bool show)
{
    recordWindowCall("showSceneWindow", show ? 1 : 0);
    if (!show)
        closeWindow(sceneWindow, sceneSlot);
}

void MainContentComponent::showRecorderWindow(bool show)
{
    recordWindowCall("showRecorderWindow", show ? 1 : 0);
    if (!show)
        closeWindow(recorderWindow, recorderSlot);
}

void MainContentComponent::showMainMeterWindow()
{
    recordWindowCall("showMainMeterWindow");
}

void MainContentComponent::showRtaWindow()
{
    recordWindowCall("showRtaWindow");
}

void MainContentComponent::showBusesWindow()
{
    recordWindowCall("showBusesWindow");
}

void MainContentComponent::showDcasWindow()
{
    recordWindowCall("showDcasWindow");
}

void MainContentComponent::showUserWindow(int layer)
{
    recordWindowCall("showUserWindow", layer);
}

void MainContentComponent::showDcaSpillWindow()
{
    recordWindowCall("showDcaSpillWindow");
}

bool MainContentComponent::isRtaActive() const
{
    return rtaWindow != nullptr;
}

bool MainContentComponent::isUserDcaActive() const
{
    return dcasWindow != nullptr || userWindow[0] != nullptr || userWindow[1] != nullptr || dcaSpillWindow != nullptr;
}

void MainContentComponent::restoreWindowState(int slot, juce::DocumentWindow* window)
{
    if (window == nullptr || slot < 0 || slot >= Clocalprefs::numWindows)
        return;
    Clocalprefs* prefs = root->localprefs;
    const juce::String state = slotOf(slot)->state->getStringRef();
    if (state.length() < minStateLength)
        window->centreWithSize(window->getWidth(), window->getHeight());
    else
    {
        window->restoreWindowStateFromString(state);
        if (slot == setupSlot)
            window->setSize(600, 416);
        else if (slot == routingSlot)
            window->setSize(880, 558);
        else if (slot == sceneSlot && prefs->snapcompact->getInt() == 0)
            window->setSize(720, 564);
        else if (slot == recorderSlot && prefs->reccompact->getInt() == 0)
            window->setSize(880, 460);
        else if (slot == meterSlot)
            window->setSize(128, 270);
    }
    slotOf(slot)->actpage->setInt(1);
}

void MainContentComponent::resizeUserWindow(int layer, float width)
{
    recordWindowCall("resizeUserWindow", layer * 100000 + static_cast<int>(width));
}

void MainContentComponent::resizeDcaSpillWindow(float width)
{
    recordWindowCall("resizeDcaSpillWindow", static_cast<int>(width));
}

void MainContentComponent::resizeWindows()
{
    recordWindowCall("resizeWindows");
}

void MainContentComponent::resizeRtaWindow()
{
    recordWindowCall("resizeRtaWindow");
}

void MainContentComponent::saveWindowsStates(bool clear)
{
    recordWindowCall("saveWindowsStates", clear ? 1 : 0);
    resizeWindows();
    for (auto* owner : {&setupWindow, &sceneWindow, &routingWindow, &recorderWindow, &rtaWindow, &mainMeterWindow,
                        &busesWindow, &dcasWindow, &userWindow[0], &userWindow[1], &dcaSpillWindow})
        owner->reset();
    if (faderSection != nullptr)
        for (int slot = 0; slot < ChannelEffect::numSlots; ++slot)
            faderSection->effectPage->closeEffectWindow(slot);
    if (!clear)
        return;
    for (Cwindowstate* w : root->localprefs->window)
    {
        w->actpage->setInt(0);
        w->state->setString("");
    }
}

void MainContentComponent::showSomeWindows()
{
    recordWindowCall("showSomeWindows");
    if (root->localprefs->winrestore->getInt() != 0)
    {
        showSetupWindow(isOpenFlagSet(setupSlot));
        showRoutingWindow(isOpenFlagSet(routingSlot));
        if (isOpenFlagSet(busesSlot))
            showBusesWindow();
        if (isOpenFlagSet(dcasSlot))
            showDcasWindow();
        if (isOpenFlagSet(user1Slot))
            showUserWindow(0);
        if (isOpenFlagSet(user2Slot))
            showUserWindow(1);
        for (int slot = 0; slot < ChannelEffect::numSlots; ++slot)
            if (isOpenFlagSet(firstFxSlot + slot))
                faderSection->effectPage->showEffectWindow(slot, true);
        if (isOpenFlagSet(meterSlot))
            showMainMeterWindow();
        if (isOpenFlagSet(rtaSlot))
            showRtaWindow();
        slotOf(sceneSlot)->actpage->setInt(0);
        slotOf(recorderSlot)->actpage->setInt(0);
    }
    else
        for (int slot = 1; slot < Clocalprefs::numWindows; ++slot)
            slotOf(slot)->actpage->setInt(0);
    if (pConnect != nullptr)
        pConnect->findDevices();
}

void MainContentComponent::closeSomeWindows()
{
    recordWindowCall("closeSomeWindows");
    closeWindow(sceneWindow, sceneSlot);
    closeWindow(routingWindow, routingSlot);
    closeWindow(recorderWindow, recorderSlot);
    pRoutingModule.reset();
    for (auto& page : pRouting)
        page.reset();
    for (int kind = 0; kind < 6; ++kind)
        pRouting[static_cast<size_t>(kind)] = std::make_unique<Routing>(kind);
    pRoutingModule = std::make_unique<RoutingModule>(this);
    if (osc_subs != nullptr)
        osc_subs->send_unsubscribe(9);
}
