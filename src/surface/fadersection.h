// `FaderSection`, the lower half of the main window: the ten channel-page tabs above the channel strips. This is the
// shell's stand-in until the real section exists: it has the ten named tabs in their order, the effects page, its
// size, the tab-change handler and the window title, and it records every call it receives.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChannelCompressor;
class ChannelDetails;
class ChannelEffect;
class ChannelEq;
class ChannelGate;
class ChannelInput;
class ChannelMixer;
class ChannelOutput;
class ChannelSends;
class MainContentComponent;
class MeterIO;
struct sMSG;

class FaderSection : public juce::Component, public juce::ChangeListener
{
public:
    static constexpr int numTabs = 10;
    // The tab titles, in tab order.
    static const char* const tabNames[numTabs];
    // The title while no mixer is connected.
    static constexpr const char* notConnectedTitle = "Corvel Edit [Device: (Not Connected)]";

    // Builds the ten channel pages under the ten-tab component. `main` (not owned) is kept. GUI thread.
    explicit FaderSection(MainContentComponent* main);
    ~FaderSection() override;

    // Every queue record, first in the main content component's fan-out. Sets the main window's title on a change
    // of the connection status. GUI thread.
    void processMessage(sMSG* msg);

    // The tab-change handler: writes the current tab into local/chntab and renews the meter subscriptions of the
    // shown page. Also called once with no broadcaster at the end of the main content component's construction.
    // GUI thread.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The window title last built.
    const juce::String& getTitle() const { return title; }

    // The ten page tabs; other parts select tabs through it. The effects page (tab 8), reachable on its own.
    std::unique_ptr<juce::TabbedComponent> pageTabs;
    std::unique_ptr<ChannelEffect> effectPage;

    // The pages of tabs 0-7 and 9, in tab order.
    std::unique_ptr<ChannelMixer> mixerPage;
    std::unique_ptr<ChannelDetails> detailsPage;
    std::unique_ptr<ChannelInput> inputPage;
    std::unique_ptr<ChannelGate> gatePage;
    std::unique_ptr<ChannelEq> eqPage;
    std::unique_ptr<ChannelCompressor> compPage;
    std::unique_ptr<ChannelSends> sendsPage;
    std::unique_ptr<ChannelOutput> outputPage;
    std::unique_ptr<MeterIO> meterPage;

private:
    void updateTitle();
    // Tells the page of tab `tab` what to show: setParams(selidx) for tabs 1-7, setParams() for the mixer page,
    // initMeters() for the meter page, nothing for the effects page.
    void showPage(int tab);

    MainContentComponent* const mainContentComponent;
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FaderSection)
};
