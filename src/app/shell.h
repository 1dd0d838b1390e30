// The shell's services to the floors below it: the one header of app/ that the surface, the pages, the effects and
// the utility pages include. A page or section built with a pointer to the main content component (the shell's hub,
// app/MainComponent.h) reaches the main window, the fader section, the utility windows and the pop-ups of the shell
// through the functions here, which take that pointer; a null pointer makes each do nothing and return null or false.
//
// Design note. The header declares no class of the shell and includes no header of the project, so a change to the
// shell's classes rebuilds none of the floors below, and the floors depend on this list and not on the shell. It holds
// what those callers use, and no more: where they reach a part of the main window, an accessor hands the part out
// (callers include its own header, such as surface/fadersection.h). Implemented in app/MainComponent_shell.cpp. Every
// function runs on the GUI thread.
#pragma once

#include <memory>

class FaderSection;
class MainContentComponent;

namespace juce
{
class ApplicationCommandManager;
class Component;
class DocumentWindow;
class KeyListener;
class String;
class TabbedComponent;
} // namespace juce

namespace shell
{
// The parts of the main window: the main content component itself (its size and layout after a change of the GUI
// scale), the main window (its title, full screen and place on the screen), the fader section, and the fader
// section's channel-page tabs.
juce::Component* contentOf(MainContentComponent* mc);
juce::DocumentWindow* mainWindowOf(MainContentComponent* mc);
FaderSection* faderSectionOf(MainContentComponent* mc);
juce::TabbedComponent* channelTabsOf(MainContentComponent* mc);

// The utility windows (the main content component's operations of the same names).
void showSetupWindow(MainContentComponent* mc, bool show);
void showRoutingWindow(MainContentComponent* mc, bool show);
void showSceneWindow(MainContentComponent* mc, bool show);
void showRecorderWindow(MainContentComponent* mc, bool show);
bool isRtaActive(MainContentComponent* mc);
bool isUserDcaActive(MainContentComponent* mc);
void resizeWindows(MainContentComponent* mc);
void resizeRtaWindow(MainContentComponent* mc);
void resizeUserWindow(MainContentComponent* mc, int layer, float width);
void resizeDcaSpillWindow(MainContentComponent* mc, float width);
void saveWindowsStates(MainContentComponent* mc, bool clear);
void closeSomeWindows(MainContentComponent* mc);
// Gives the link's progress window, while it is shown, its standard size again and centres it.
void resizeProgressWindow(MainContentComponent* mc);

// The pop-ups of the main section and the user sections, for a call-out box to own (app/utility_popups.h): the
// window menu, the GUI size menu, the strip selector of layer 0, 1 or 2, and the DCA chooser.
std::unique_ptr<juce::Component> makeUtilitySelect(MainContentComponent* mc);
std::unique_ptr<juce::Component> makeGuiScaleSelect(MainContentComponent* mc);
std::unique_ptr<juce::Component> makeUserChannelSelect(MainContentComponent* mc, int layer);
std::unique_ptr<juce::Component> makeUserDcaSelect(MainContentComponent* mc);

// A warning box with one default button, shown without waiting.
void showWarningAsync(const juce::String& title, const juce::String& message);
} // namespace shell

// The command manager, or null before the main window has created it and after the close button destroyed it.
juce::ApplicationCommandManager* getMainApplicationCommandManager();

// What every window adds as its key listener for the command keys: the command manager's key mappings, also taking a
// Shift key by the character its key carries (Shift+0 arrives as ")" on a US keyboard). Null whenever the manager is.
juce::KeyListener* getCommandKeyListener();
