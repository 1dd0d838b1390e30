// The Setup and In/Out modules: the contents of the Setup and In/Out windows. Each holds a tabbed component whose
// tabs show pages that the main content component owns (the modules never own them), puts a 36 by 36 image button on
// every tab that lights up for the current tab, and steps through its tabs with Shift + Left and Shift + Right
// (without wrapping). The setup module shows the connection page and the six preference pages and refreshes the
// working copy of the mixer preferences whenever its tab changes; the In/Out module shows the routing pages (six tabs,
// or three for model indices 2 and 3, chosen once when it is built), makes the shown page the only routing-load scope
// on every tab change, and carries the routing preset save and load buttons.
//
// Everything here is created, used and destroyed on the GUI thread. A tab change is handled from the tab bar's
// asynchronous change message, after the click or key that changed the tab.
#pragma once

#include "controls/buttoncontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MainContentComponent;

class SetupModuleTabbedComponent : public juce::TabbedComponent, private juce::Button::Listener
{
public:
    static constexpr int numTabs = 7;

    // The seven tabs ("Connection", "AP", "WLAN", "LAN", "Audio/Midi", "Monitor", "GUI Prefs") on the pages the main
    // content component created, each with its image button; "Connection" is current and lit.
    SetupModuleTabbedComponent();
    ~SetupModuleTabbedComponent() override;

    // Lights the image button of tab `index` and puts out the others, without notification.
    void lightTab(int index);
    // The image button on tab `index` (0-6), or null.
    iButton* getTabImageButton(int index) const;

private:
    void buttonClicked(juce::Button* button) override;

    std::array<iButton*, numTabs> tabButtons{}; // owned by the tab bar buttons

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SetupModuleTabbedComponent)
};

class SetupModule : public juce::Component, public juce::ChangeListener
{
public:
    // The main content component is not used: the pages are reached through their globals.
    explicit SetupModule(MainContentComponent* main);
    ~SetupModule() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // Shift + Left and Shift + Right step to the neighbouring tab and are consumed even at the ends; every other key
    // returns false and goes on to the window's key listeners.
    bool keyPressed(const juce::KeyPress& key) override;
    // The tab bar's change message: copies /-prefs into local/setup/-prefs, writes its dotted address texts, lays
    // the current page out again from the fresh copy and lights the current tab's image button.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    SetupModuleTabbedComponent tabs;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SetupModule)
};

class RoutingModuleTabbedComponent : public juce::TabbedComponent, private juce::Button::Listener
{
public:
    static constexpr int maxTabs = 6;

    // The tabs for the model index `Xmdl` read now: "Input", "USB Returns", "USB Sends", "Quillo", "Aux Out",
    // "Main Out" for indices 0 and 1, "Input", "Aux Out", "Main Out" otherwise; "Input" is current and lit.
    RoutingModuleTabbedComponent();
    ~RoutingModuleTabbedComponent() override;

    // The routing page kind (0-5) shown by tab `index`, or -1 for an index outside the tab set.
    int kindOfTab(int index) const;
    void lightTab(int index);
    iButton* getTabImageButton(int index) const;

private:
    void buttonClicked(juce::Button* button) override;

    bool threeTabs = false;
    std::array<iButton*, maxTabs> tabButtons{}; // owned by the tab bar buttons; the first three in the 3-tab layout

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RoutingModuleTabbedComponent)
};

class RoutingModule : public juce::Component, public juce::Button::Listener, public juce::ChangeListener
{
public:
    // The main content component is not used: the pages are reached through their globals.
    explicit RoutingModule(MainContentComponent* main);
    ~RoutingModule() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // As the setup module's: Shift + Left and Shift + Right step without wrapping and are consumed.
    bool keyPressed(const juce::KeyPress& key) override;
    // The tab bar's change message: the tap selection back to 0, the shown page kind the only recall scope, the
    // current tab's image button lit.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    // Save: the routing file dialog of the preset object. Load: the routing-preset call-out at the load button.
    void buttonClicked(juce::Button* button) override;

    iButton saveButton;
    iButton loadButton;
    RoutingModuleTabbedComponent tabs;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RoutingModule)
};
