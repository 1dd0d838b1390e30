// The Setup and In/Out modules: their tab sets, the lit tab image buttons, the tab stepping keys, the tab-change
// handling and the routing preset buttons.
#include "app/modules.h"

#include "app/MainComponent.h"
#include "controls/controlimages.h"
#include "controls/tabimages.h"
#include "model/application.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "utility/connectpage.h"
#include "utility/guisetup.h"
#include "utility/lansetup.h"
#include "utility/mixsetup.h"
#include "utility/monsetup.h"
#include "utility/preset.h"
#include "utility/routing.h"

namespace
{
constexpr juce::uint32 tabColour = 0xff3e3e3e;
constexpr int tabBarDepth = 36;

// Sets the toggle state of the first `used` buttons so that just `index` is on; an index matching
// none, such as -1, puts them all out. Slots still null are skipped. Setting the state without
// notification keeps this from reaching buttonClicked and changing the tab again.
template <size_t N> void lightOne(const std::array<iButton*, N>& buttons, int used, int index)
{
    for (int k = 0; k < used && k < static_cast<int>(N); ++k)
        if (buttons[static_cast<size_t>(k)] != nullptr)
            buttons[static_cast<size_t>(k)]->setToggleState(k == index, juce::dontSendNotification);
}

// Finds a tab by the identity of its image button, looking only at the slots in use, and gives -1
// for a button that is not among them.
template <size_t N> int indexOf(const std::array<iButton*, N>& buttons, int used, const juce::Button* button)
{
    for (int k = 0; k < used && k < static_cast<int>(N); ++k)
        if (buttons[static_cast<size_t>(k)] == button)
            return k;
    return -1;
}

// Shift + Left / Shift + Right: the neighbouring tab becomes current when there is one; either way the key is used.
bool stepTab(juce::TabbedComponent& tabs, const juce::KeyPress& key)
{
    // The modifiers must equal Shift exactly, so Ctrl + Shift + Left is left to other handlers.
    // Mouse buttons are masked out first, so one held down does not spoil the comparison.
    if (key.getModifiers().withoutMouseButtons() != juce::ModifierKeys(juce::ModifierKeys::shiftModifier))
        return false;
    int step = 0;
    if (key.isKeyCode(juce::KeyPress::leftKey))
        step = -1;
    else if (key.isKeyCode(juce::KeyPress::rightKey))
        step = 1;
    else
        return false;
    // With seven tabs, stepping right from 6 gives 7, which fails the range test and leaves the
    // tab as it is. A successful step sends the tab bar's change message, and that message lights
    // the new tab's image button.
    const int target = tabs.getCurrentTabIndex() + step;
    if (target >= 0 && target < tabs.getNumTabs())
        tabs.setCurrentTabIndex(target);
    return true;
}

// Names, images and the constructor's page array are all read with the same index, so a tab must
// be moved in all three together.
const char* const setupTabNames[SetupModuleTabbedComponent::numTabs] = {"Connection", "AP",      "WLAN",     "LAN",
                                                                        "Audio/Midi", "Monitor", "GUI Prefs"};

const sTabImages setupTabImages[SetupModuleTabbedComponent::numTabs] = {
    {"tab_button_Trelvan_off_png", "tab_button_Trelvan_on_png"},
    {"tab_button_AP_off_png", "tab_button_AP_on_png"},
    {"tab_button_WLAN_off_png", "tab_button_WLAN_on_png"},
    {"tab_button_LAN_off_png", "tab_button_LAN_on_png"},
    {"tab_button_MIDI_off_png", "tab_button_MIDI_on_png"},
    {"tab_button_Monitor_off_png", "tab_button_Monitor_on_png"},
    {"tab_button_Prefs_off_png", "tab_button_Prefs_on_png"},
};

// The routing page kinds, their tab names and images.
const char* const routingTabNames[RoutingModuleTabbedComponent::maxTabs] = {"Input",  "USB Returns", "USB Sends",
                                                                            "Quillo", "Aux Out",     "Main Out"};

// Indexed by page kind, not by tab position. Kinds 0 and 1 share the Input images, and kinds 2 to
// 4 the Output images.
const sTabImages routingImagesByKind[RoutingModuleTabbedComponent::maxTabs] = {
    {"tab_button_Input_off_png", "tab_button_Input_on_png"},
    {"tab_button_Input_off_png", "tab_button_Input_on_png"},
    {"tab_button_Output_off_png", "tab_button_Output_on_png"},
    {"tab_button_Output_off_png", "tab_button_Output_on_png"},
    {"tab_button_Output_off_png", "tab_button_Output_on_png"},
    {"tab_button_MainLR_off_png", "tab_button_MainLR_on_png"},
};

// The page kinds of the three-tab layout (model indices 2 and 3).
constexpr int threeTabKinds[3] = {0, 4, 5};
} // namespace

// ---- setup module

SetupModuleTabbedComponent::SetupModuleTabbedComponent() : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop)
{
    setTabBarDepth(tabBarDepth);
    // The LAN setup pages stand in reverse index order here: the AP tab shows pLanSetup[2], WLAN
    // shows [1] and LAN shows [0].
    juce::Component* const pages[numTabs] = {pConnect.get(),     pLanSetup[2].get(), pLanSetup[1].get(),
                                             pLanSetup[0].get(), pMixSetup.get(),    pMonSetup.get(),
                                             pGuiSetup.get()};
    // The final `false` tells the tabbed component not to delete the page when its tab goes; the
    // pages stay owned by their globals.
    for (int k = 0; k < numTabs; ++k)
        addTab(setupTabNames[k], juce::Colour(tabColour), pages[k], false);
    for (int k = 0; k < numTabs; ++k)
        tabButtons[static_cast<size_t>(k)] = addTabImageButton(*this, k, setupTabImages[k], this);
    // No listener is registered on the tab bar yet, so no change message will light the first tab;
    // it is done by hand.
    lightTab(0);
}

SetupModuleTabbedComponent::~SetupModuleTabbedComponent()
{
    // The tabs go while this object, the listener handed to their image buttons, is still whole.
    // The pages are only detached, and the pointers in tabButtons must not be used after this.
    clearTabs();
}

void SetupModuleTabbedComponent::lightTab(int index)
{
    lightOne(tabButtons, numTabs, index);
}

iButton* SetupModuleTabbedComponent::getTabImageButton(int index) const
{
    return index >= 0 && index < numTabs ? tabButtons[static_cast<size_t>(index)] : nullptr;
}

void SetupModuleTabbedComponent::buttonClicked(juce::Button* button)
{
    const int k = indexOf(tabButtons, numTabs, button);
    if (k < 0)
        return;
    // Passing true sends the bar's change message, which brings the module's
    // changeListenerCallback. Clicking the tab that is already current changes nothing and sends
    // no message, so the buttons are lit directly here as well.
    setCurrentTabIndex(k, true);
    lightTab(k);
}

SetupModule::SetupModule(MainContentComponent*)
{
    setName("SetupModule");
    // Opaque promises that paint covers the whole area, so JUCE need not draw what lies behind.
    // The full fill in paint keeps that promise.
    setOpaque(true);
    // Clicking into the module (a tab, say) gives it the focus, so the stepping keys reach it.
    setWantsKeyboardFocus(true);
    addAndMakeVisible(tabs);
    tabs.getTabbedButtonBar().addChangeListener(this);
}

SetupModule::~SetupModule()
{
    // `tabs` is a member and is destroyed only after this body, so its bar still exists here and
    // can no longer call back into a half-destroyed module.
    tabs.getTabbedButtonBar().removeChangeListener(this);
}

void SetupModule::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff212121));
}

void SetupModule::resized()
{
    // Leaves a 2 pixel frame of the module's background. The lower limit matters while the module
    // is tiny: a width of 3 gives 0, not -1.
    tabs.setBounds(2, 2, juce::jmax(0, getWidth() - 4), juce::jmax(0, getHeight() - 4));
}

bool SetupModule::keyPressed(const juce::KeyPress& key)
{
    return stepTab(tabs, key);
}

void SetupModule::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (root != nullptr && local != nullptr)
    {
        // The copy comes first because it overwrites the working preferences; the two calls after
        // it then work on the fresh values.
        Cprefs* workingCopy = local->setup->prefs;
        workingCopy->copy(root->prefs);
        workingCopy->setLocal_lanip();
        workingCopy->setLocal_isip();
    }
    // The page keeps its size, so JUCE would not lay it out by itself; the direct call makes it do
    // so after the copy. This and the lighting also happen when the model is absent.
    if (juce::Component* page = tabs.getCurrentContentComponent())
        page->resized();
    tabs.lightTab(tabs.getCurrentTabIndex());
}

// ---- In/Out module

RoutingModuleTabbedComponent::RoutingModuleTabbedComponent() : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop)
{
    clearTabs();
    setTabBarDepth(tabBarDepth);
    const int model = Xmdl.load(std::memory_order_relaxed);
    // Fixed before the first kindOfTab call, which depends on it. Later changes of Xmdl do not
    // alter this tab set.
    threeTabs = model == 2 || model == 3;
    const int count = threeTabs ? 3 : maxTabs;
    for (int t = 0; t < count; ++t)
    {
        // Names, pages and images are all looked up by kind. In the three-tab layout tab 1 is kind
        // 4, so it shows "Aux Out" and pRouting[4].
        const int kind = kindOfTab(t);
        addTab(routingTabNames[kind], juce::Colour(tabColour), pRouting[static_cast<size_t>(kind)].get(), false);
    }
    for (int t = 0; t < count; ++t)
        tabButtons[static_cast<size_t>(t)] = addTabImageButton(*this, t, routingImagesByKind[kindOfTab(t)], this);
    lightTab(0);
}

RoutingModuleTabbedComponent::~RoutingModuleTabbedComponent()
{
    clearTabs();
}

// Translates a tab position to a page kind: tab 2 is kind 5 with three tabs but kind 2 with six.
// Position 3 gives -1 with three tabs, and so does the -1 of a tab bar with no current tab.
int RoutingModuleTabbedComponent::kindOfTab(int index) const
{
    if (threeTabs)
        return index >= 0 && index < 3 ? threeTabKinds[index] : -1;
    return index >= 0 && index < maxTabs ? index : -1;
}

void RoutingModuleTabbedComponent::lightTab(int index)
{
    lightOne(tabButtons, threeTabs ? 3 : maxTabs, index);
}

iButton* RoutingModuleTabbedComponent::getTabImageButton(int index) const
{
    // kindOfTab serves only as the range check; the buttons themselves are stored by tab position,
    // not by kind.
    return kindOfTab(index) >= 0 ? tabButtons[static_cast<size_t>(index)] : nullptr;
}

void RoutingModuleTabbedComponent::buttonClicked(juce::Button* button)
{
    const int k = indexOf(tabButtons, threeTabs ? 3 : maxTabs, button);
    if (k < 0)
        return;
    // Follows the setup tabs' order: change the tab with a message, then light it at once for the
    // case where the tab was already current.
    setCurrentTabIndex(k, true);
    lightTab(k);
}

RoutingModule::RoutingModule(MainContentComponent*)
{
    setName("RoutingModule");
    saveButton.setName("save");
    loadButton.setName("load");
    setOpaque(true);
    setWantsKeyboardFocus(true);
    addAndMakeVisible(saveButton);
    addAndMakeVisible(loadButton);
    addAndMakeVisible(tabs);
    saveButton.addListener(this);
    loadButton.addListener(this);
    tabs.getTabbedButtonBar().addChangeListener(this);
    // The module's own background and captions show through around the tabs.
    tabs.setColour(juce::TabbedComponent::backgroundColourId, juce::Colour(0x00000000));
}

RoutingModule::~RoutingModule()
{
    tabs.getTabbedButtonBar().removeChangeListener(this);
    saveButton.removeListener(this);
    loadButton.removeListener(this);
}

void RoutingModule::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000));
    g.setColour(juce::Colour(0xffededed));
    g.setFont(juce::Font("Arial", 13.0f, juce::Font::bold));
    // The captions end at width - 74, which leaves 6 pixels before the save button at width - 68.
    const int x = getWidth() - 174;
    g.drawText("I/O patching", x, 4, 100, 16, juce::Justification::centredRight, true);
    g.drawText("Presets", x, 17, 100, 16, juce::Justification::centredRight, true);
}

void RoutingModule::resized()
{
    tabs.setBounds(getLocalBounds());
    saveButton.setButtonImages(corvel::getImage("saveOn_png"), corvel::getImage("saveOff_png"));
    saveButton.setBounds(getWidth() - 68, 2, 30, 30);
    loadButton.setButtonImages(corvel::getImage("loadOn_png"), corvel::getImage("loadOff_png"));
    loadButton.setBounds(getWidth() - 34, 2, 30, 30);
    // The tabs fill the whole module and were added after the buttons, so both buttons must be
    // raised to stay visible and clickable. `false` keeps them from taking the keyboard focus.
    saveButton.toFront(false);
    loadButton.toFront(false);
}

bool RoutingModule::keyPressed(const juce::KeyPress& key)
{
    return stepTab(tabs, key);
}

void RoutingModule::changeListenerCallback(juce::ChangeBroadcaster*)
{
    const int current = tabs.getCurrentTabIndex();
    if (local != nullptr)
    {
        Croutnode* routing = local->routing;
        routing->routtapsel->setInt(0);
        // Scopes are numbered by page kind, not by tab: "Main Out" at tab 2 of the three-tab
        // layout selects scope 5. With no current tab the kind is -1 and every scope is cleared.
        const int kind = tabs.kindOfTab(current);
        for (int k = 0; k < Croutnode::numScopes; ++k)
            routing->recalscope[k]->setInt(k == kind ? 1 : 0);
    }
    tabs.lightTab(current);
}

void RoutingModule::buttonClicked(juce::Button* button)
{
    if (button == &loadButton)
    {
        // The call-out box takes ownership of the preset page and the call returns at once. With
        // no parent given, the box is placed in screen coordinates, hence getScreenBounds. The
        // page receives the tab position, not the kind.
        juce::CallOutBox::launchAsynchronously(std::make_unique<RoutingPresetSelect>(tabs.getCurrentTabIndex()),
                                               loadButton.getScreenBounds(), nullptr);
    }
    else if (button == &saveButton)
    {
        if (preset != nullptr)
            preset->saveRouting("routing");
    }
}
