// `FaderSection`, the large left part of the main window: the ten channel-page tabs above the 21 channel strips of
// strips 0-20 (input channels, aux return, effect returns). It is the hub through which every queue record reaches the
// channel pages and the strips (the rule is faderroute::routeRecord), follows the tab the user picks (local chntab,
// the shown page's binding and its meter subscriptions) and sets the main window's title from the connection state.
//
// Design note. Most pages are built the first time their tab shows them (or something asks for them): a page that
// only shows what the tree holds costs nothing until it is wanted. A page that does not exist yet is handed no record;
// once built it follows every record, and it is bound (setParams) when its tab is shown, as it always was. Three
// pages are built with the section: the Mixer page, shown at start; the EQ page, which keeps the analyser's source
// on the soloed signal whatever tab is shown; and the effects page, which mirrors the A/B-linked halves of an effect
// and owns the effect windows.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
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
class ChannelStrip;
class Croot;
class MainContentComponent;
class MeterIO;
class iButton;
struct sMSG;

namespace faderroute
{
struct Step;
}

// The content of a tab whose page is built late: a holder without painting of its own that lays the page over its
// whole area. GUI thread.
class PageHolder : public juce::Component
{
public:
    // The page, or null while it has not been built.
    virtual juce::Component* builtPage() const = 0;
};

// A channel page built the first time its tab shows it, or when something asks for it. GUI thread.
template <class Page> class LazyPage : public PageHolder
{
public:
    explicit LazyPage(MainContentComponent* mainComponent) : main(mainComponent) {}

    // The page, or null while it has not been built.
    Page* built() const { return page.get(); }
    juce::Component* builtPage() const override { return page.get(); }
    // The page, built now if it has not been.
    Page& get()
    {
        if (page == nullptr)
        {
            page = std::make_unique<Page>(main);
            page->setBounds(getLocalBounds());
            addAndMakeVisible(*page);
        }
        return *page;
    }
    Page* operator->() { return &get(); }
    Page& operator*() { return get(); }

    // Shown by its tab: the page is built.
    void visibilityChanged() override
    {
        if (isVisible())
            get();
    }
    void resized() override
    {
        if (page != nullptr)
            page->setBounds(getLocalBounds());
    }

private:
    MainContentComponent* const main;
    std::unique_ptr<Page> page;
};

class FaderSection : public juce::Component, public juce::ChangeListener, private juce::Button::Listener
{
public:
    static constexpr int numTabs = 10;
    static constexpr int stripCount = 21;
    // The tab titles, in tab order.
    static const char* const tabNames[numTabs];
    // The title while no mixer is connected.
    static constexpr const char* notConnectedTitle = "Corvel Edit [Device: (Not Connected)]";

    // Builds the ten-tab component with the Mixer, EQ and effects pages and the holders of the others, the tab icons,
    // then the 21 strips. `main` (not owned) is kept. GUI thread.
    explicit FaderSection(MainContentComponent* main);
    ~FaderSection() override;

    // Every queue record, first in the main content component's fan-out: hands it to the pages and strips it
    // concerns and carries out the section's own reactions. GUI thread.
    void processMessage(sMSG* msg);

    // The tab-change handler: writes the current tab into local/chntab, lights its icon, tells its page what to show
    // and renews the meter subscriptions of the shown page. Also called with no broadcaster by the main content
    // component and on connecting. GUI thread.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    // Escape selects the Mixer tab; the key is never consumed, so it travels on. GUI thread.
    bool keyPressed(const juce::KeyPress& key) override;
    // The section is the focus home of its pages, strips and the main section on it: a click on anything but a text
    // box, a tab change or a focused box being hidden leaves the keyboard focus on the section (controls/keyfocus.h).
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    // The bank copy := local busmaster, and the 21 strips follow it (sends on fader). GUI thread.
    void sendsOnFader();

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The window title last built.
    const juce::String& getTitle() const { return title; }
    // The master bank as last seen.
    int getBank() const { return bank; }
    // Where the name editor points: the page area as shown (the current tab's page), on screen. GUI thread.
    juce::Rectangle<int> shownPageArea() const;
    // The name editor's trigger (/-action/editname) := on. Opening the editor is a look, not a change: the value is
    // stored and posted as a display refresh, which reaches this section (it opens the editor) but is never sent.
    static void setNameEditorTrigger(Croot& tree, int on);
    // Strip j (0-20), and the icon of tab j (0-9, owned by its tab bar button); null outside.
    ChannelStrip* getStrip(int j) const;
    iButton* getTabIcon(int tab) const;

    // The ten page tabs; other parts select tabs through it. The effects page (tab 8), reachable on its own.
    std::unique_ptr<juce::TabbedComponent> pageTabs;
    std::unique_ptr<ChannelEffect> effectPage;

    // The pages of tabs 0-7 and 9, in tab order; a lazy page is built when it is first shown or asked for.
    std::unique_ptr<ChannelMixer> mixerPage;
    LazyPage<ChannelDetails> detailsPage;
    LazyPage<ChannelInput> inputPage;
    LazyPage<ChannelGate> gatePage;
    std::unique_ptr<ChannelEq> eqPage;
    LazyPage<ChannelCompressor> compPage;
    LazyPage<ChannelSends> sendsPage;
    LazyPage<ChannelOutput> outputPage;
    LazyPage<MeterIO> meterPage;

private:
    void buttonClicked(juce::Button* b) override;
    void run(const faderroute::Step& step, sMSG* msg);
    void updateTitle();
    // The name editor for the selected strip, pointing at the page area as shown.
    void openNameEditor();
    void showStripLevels(const sMSG& msg);
    void showAutomixLevels(const sMSG& msg);
    // Tells the page of tab `tab` what to show: setParams(selidx) for tabs 1-7, setParams() for the mixer page,
    // initMeters() for the meter page, nothing for the effects page.
    void showPage(int tab);

    MainContentComponent* const mainContentComponent;
    int bank = 10;
    juce::String title;
    std::array<iButton*, numTabs> tabIcons{};
    std::array<std::unique_ptr<ChannelStrip>, stripCount> strips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FaderSection)
};
