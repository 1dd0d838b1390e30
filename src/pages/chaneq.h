// `ChannelEq`, the page of the "EQ" tab: a tabbed component with its tab buttons on the right that shows the
// parametric page `ChannelPeq` under "PEQ" for every strip with an equaliser and, for the buses and the main LR only,
// the graphic page `ChannelGeq` under "GEQ" and "TEQ". For the buses and the main LR the selected tab mirrors the
// strip's `eq/mode`.
//
// Design note. The page selects and rebuilds its tabs itself without writing `eq/mode` and runs the chosen page's
// set-up directly; only a tab change it did not make (a click on a tab) writes `eq/mode`. The framework also announces
// every tab change asynchronously, so reacting to those late messages could write an older mode over a newer one from
// the mixer; the page listens only to the synchronous notification. Where both pages run their set-up or their
// analyser source rule for one call or record, the page on screen runs last, so its choice of the analysed signal is
// the one that stands. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChannelGeq;
class ChannelPeq;
class MainContentComponent;
struct sMSG;

class ChannelEq : public juce::Component
{
public:
    // Builds both pages with `main` (may be null) and the empty tabbed component. GUI thread.
    explicit ChannelEq(MainContentComponent* main);
    ~ChannelEq() override;

    // Shows strip 0-35: rebuilds the tabs for its kind, selects the tab of its `eq/mode` and sets up the pages.
    // GUI thread.
    void setParams(int strip);
    // The records the fader section routes to the EQ tab: equaliser, preamp, insert and status changes, local
    // records and meter records while the tab is shown. GUI thread.
    void processMessage(sMSG* msg);

    // Whether an analyser overlay is on screen: the page on the current tab is shown with its overlay switch on.
    // GUI thread.
    bool overlayOnScreen() const;

    int getStrip() const { return strip; }
    ChannelPeq& getPeq() { return *peq; }
    ChannelGeq& getGeq() { return *geq; }
    juce::TabbedComponent& getTabs();

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    class Tabs;

    // A change of the selected tab, reported synchronously by the tabbed component.
    void tabChanged(int index);
    // Selects tab `index` as the page's own choice.
    void selectTab(int index);
    void addTab(const char* name, juce::Component* content);
    void removeTab(int index);
    // Runs the set-up of both pages for the bound strip, the one on the current tab last.
    void setUpPages();
    void setUpPeq();
    bool hasGraphicPage() const;

    MainContentComponent* const mainContentComponent;
    std::unique_ptr<ChannelPeq> peq;
    std::unique_ptr<ChannelGeq> geq;
    std::unique_ptr<Tabs> tabs;
    int strip = 0;
    bool selecting = false; // the page itself is changing the tabs

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelEq)
};
