// The shell's services to the floors below it (app/shell.h), on the main content component.
#include "app/shell.h"

#include "app/Dialogs.h"
#include "app/MainComponent.h"
#include "app/utility_popups.h"
#include "surface/fadersection.h"

namespace shell
{
// Lets code below the application layer reach the main content component through free functions
// that take it as a pointer. Most of them just forward to the method of the same name. Given a
// null component, the accessors return null, the queries return false and the window operations do
// nothing. The factories at the end pass the pointer on to the popup they build without testing
// it.
juce::Component* contentOf(MainContentComponent* mc)
{
    return mc;
}

juce::DocumentWindow* mainWindowOf(MainContentComponent* mc)
{
    return mc != nullptr ? mc->mainWindow : nullptr;
}

// Also null while the component exists but has not yet made its fader section, or has already
// destroyed it. The caller does not own the result.
FaderSection* faderSectionOf(MainContentComponent* mc)
{
    return mc != nullptr ? mc->faderSection.get() : nullptr;
}

// Goes through faderSectionOf(), so a missing component and a missing fader section both give
// null.
juce::TabbedComponent* channelTabsOf(MainContentComponent* mc)
{
    FaderSection* faders = faderSectionOf(mc);
    return faders != nullptr ? faders->pageTabs.get() : nullptr;
}

void showSetupWindow(MainContentComponent* mc, bool show)
{
    if (mc != nullptr)
        mc->showSetupWindow(show);
}

void showRoutingWindow(MainContentComponent* mc, bool show)
{
    if (mc != nullptr)
        mc->showRoutingWindow(show);
}

void showSceneWindow(MainContentComponent* mc, bool show)
{
    if (mc != nullptr)
        mc->showSceneWindow(show);
}

void showRecorderWindow(MainContentComponent* mc, bool show)
{
    if (mc != nullptr)
        mc->showRecorderWindow(show);
}

bool isRtaActive(MainContentComponent* mc)
{
    return mc != nullptr && mc->isRtaActive();
}

bool isUserDcaActive(MainContentComponent* mc)
{
    return mc != nullptr && mc->isUserDcaActive();
}

void resizeWindows(MainContentComponent* mc)
{
    if (mc != nullptr)
        mc->resizeWindows();
}

void resizeRtaWindow(MainContentComponent* mc)
{
    if (mc != nullptr)
        mc->resizeRtaWindow();
}

// `layer` is passed on unchecked; the component keeps two user windows, 0 and 1.
void resizeUserWindow(MainContentComponent* mc, int layer, float width)
{
    if (mc != nullptr)
        mc->resizeUserWindow(layer, width);
}

void resizeDcaSpillWindow(MainContentComponent* mc, float width)
{
    if (mc != nullptr)
        mc->resizeDcaSpillWindow(width);
}

void saveWindowsStates(MainContentComponent* mc, bool clear)
{
    if (mc != nullptr)
        mc->saveWindowsStates(clear);
}

void closeSomeWindows(MainContentComponent* mc)
{
    if (mc != nullptr)
        mc->closeSomeWindows();
}

void resizeProgressWindow(MainContentComponent* mc)
{
    // Covers two cases with one test: no component, and a component whose link does not exist yet,
    // for which progressWindow() returns null.
    if (SyncProgressWindow* progress = mc != nullptr ? mc->progressWindow() : nullptr)
        progress->resizeWindow();
}

// Returned as a plain component, so the caller owns the popup without needing to know its class.
std::unique_ptr<juce::Component> makeUtilitySelect(MainContentComponent* mc)
{
    return std::make_unique<Cutilityselect>(mc);
}

std::unique_ptr<juce::Component> makeGuiScaleSelect(MainContentComponent* mc)
{
    return std::make_unique<GuiScaleSelect>(mc);
}

std::unique_ptr<juce::Component> makeUserChannelSelect(MainContentComponent* mc, int layer)
{
    return std::make_unique<Cuserchnselect>(mc, layer);
}

std::unique_ptr<juce::Component> makeUserDcaSelect(MainContentComponent* mc)
{
    return std::make_unique<UserDcaSelect>(mc);
}

void showWarningAsync(const juce::String& title, const juce::String& message)
{
    // Needs no component, so it can be called whether or not one exists.
    AppLinkDialogs::showWarningAsync(title, message);
}
} // namespace shell
