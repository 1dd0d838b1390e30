// The shell's utility window classes: their titles, backgrounds, sizes, slots and pins, and their own closing work.
#include "app/utility_windows.h"

#include "app/MainComponent.h"
#include "app/shell.h"
#include "link/OscSubscription.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

namespace
{
constexpr juce::uint32 pageBackground = 0xff3e3e3e;
constexpr juce::uint32 meterBackground = 0xff2f2f2f;

// Returns the owning pointer itself by reference, since a unique_ptr cannot be copied and the base
// class is handed the owner rather than the window. Layers 0 and 1 double as the index into
// `userWindow`.
std::unique_ptr<juce::DocumentWindow>& userOwner(MainContentComponent& main, int layer)
{
    if (layer == 0 || layer == 1)
        return main.userWindow[static_cast<size_t>(layer)];
    return main.dcaSpillWindow;
}

int userSlot(int layer)
{
    return layer == 0 ? UtilityWindow::user1Slot : layer == 1 ? UtilityWindow::user2Slot : UtilityWindow::dcaSpillSlot;
}

const char* userTitle(int layer)
{
    return layer == 0 ? "User 1 " : layer == 1 ? "User 2" : "DCA Spill";
}
} // namespace

SetupWindow::SetupWindow(MainContentComponent& main)
    : UtilityWindow("Setup", pageBackground, main.setupWindow, setupSlot, noPin, true)
{
    setSize(windowWidth, windowHeight);
}

RoutingWindow::RoutingWindow(MainContentComponent& main)
    : UtilityWindow("In/Out", pageBackground, main.routingWindow, routingSlot, noPin, true)
{
    setSize(windowWidth, windowHeight);
}

SceneWindow::SceneWindow(MainContentComponent& main)
    : UtilityWindow("Snapshots", pageBackground, main.sceneWindow, sceneSlot, 1, true)
{
    // Any non-zero value counts as compact. The preference is read during construction, so `root`
    // and its `localprefs` must exist before this window is made.
    if (root->localprefs->snapcompact->getInt() != 0)
        setSize(compactWidth, compactHeight);
    else
        setSize(windowWidth, windowHeight);
}

RecorderWindow::RecorderWindow(MainContentComponent& main)
    : UtilityWindow("USB Recorder", pageBackground, main.recorderWindow, recorderSlot, 2, false)
{
    if (root->localprefs->reccompact->getInt() != 0)
        setSize(compactWidth, compactHeight);
    else
        setSize(windowWidth, windowHeight);
}

void RecorderWindow::finishClosing()
{
    if (osc_subs != nullptr)
        osc_subs->send_unsubscribe(meterSlotIndex);
}

RtaWindow::RtaWindow(MainContentComponent& main)
    : UtilityWindow("RTA", pageBackground, main.rtaWindow, rtaSlot, 3, false)
{
    setSize(windowWidth, windowHeight);
}

void RtaWindow::finishClosing()
{
    if (osc_subs != nullptr)
        osc_subs->send_unsubscribe(meterSlotIndex);
    // Stands outside the null check above, so the selected strip is notified even when there is no
    // subscription object.
    local->chan->selidx->notify();
}

BusesWindow::BusesWindow(MainContentComponent& main)
    : UtilityWindow("Buses", pageBackground, main.busesWindow, busesSlot, 4, false)
{
}

DcasWindow::DcasWindow(MainContentComponent& main)
    : UtilityWindow("DCAs", pageBackground, main.dcasWindow, dcasSlot, 5, false)
{
}

// The base class is constructed before `layer`, so its arguments are worked out from `l` and not
// from the member. The pins follow the layers: 0 gives 6, 1 gives 7 and 2 gives 8.
UserWindow::UserWindow(MainContentComponent& main, int l)
    : UtilityWindow(userTitle(l), pageBackground, userOwner(main, l), userSlot(l), 6 + juce::jlimit(0, 2, l), false),
      layer(juce::jlimit(0, 2, l))
{
}

MainMeterWindow::MainMeterWindow(MainContentComponent& main)
    : UtilityWindow("Mon", meterBackground, main.mainMeterWindow, meterSlot, 9, false)
{
    setSize(windowWidth, windowHeight);
}

void presentUtilityWindow(juce::DocumentWindow& window)
{
    // A component must be showing before it can take the keyboard focus, so this comes first.
    window.setVisible(true);
    window.grabKeyboardFocus();
    window.toFront(true);
    // Adding a listener that is already there has no effect, so presenting an open window again
    // does not make a command key act twice.
    if (auto* keys = getCommandKeyListener())
        window.addKeyListener(keys);
}
