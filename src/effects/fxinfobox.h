// `Cfxinfobox`, the two narrow side panels of an effect editor window. The left one shows the slot's level pair and a
// second Tap button; the right one saves and loads effect presets, links the two halves of a dual algorithm (A/B-Link)
// and steps through the editor's pages or sides. The effects page builds both for each slot and keeps them for its
// whole life; the windows only show them.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class gMeter;
class iButton;
class xButton;
struct sMSG;

class Cfxinfobox : public juce::Component, private juce::Button::Listener
{
public:
    enum Kind
    {
        leftKind = 0,
        rightKind = 1
    };
    static constexpr int leftWidth = 50;
    static constexpr int rightWidth = 44;
    static constexpr int panelHeight = 240;

    Cfxinfobox(int slot, int kind);
    ~Cfxinfobox() override;

    // Right panel: shows the page button and the A/B-Link switch for `alg` shown at `layer` of maxLayer + 1 layers.
    // The link switch shows the unit's link flag whenever it is visible. GUI thread.
    void setParams(int maxLayer, int layer, int alg);
    // Left panel: the slot's level pair of the effect meter record. Returns 0. GUI thread.
    int processMessage(sMSG* msg);

    // Called by the left panel's Tap button. GUI thread.
    std::function<void()> onTap;

    int getSlot() const { return slot; }
    int getKind() const { return kind; }
    // The left panel's parts; null on the right panel.
    xButton* getTapButton() const { return tap.get(); }
    gMeter* getMeter() const { return meter.get(); }
    // The right panel's parts; null on the left panel.
    xButton* getPageButton() const { return page.get(); }
    iButton* getLinkSwitch() const { return link.get(); }
    iButton* getSaveButton() const { return save.get(); }
    iButton* getLoadButton() const { return load.get(); }
    bool isPageShown() const { return shownPage; }
    int getParamCount() const { return paramCount; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* b) override;
    // Unlinks a linked unit; otherwise copies the shown half onto the other and links, unless a slot of either half
    // still holds a placeholder, which leaves the link off.
    void clickLink();

    const int slot;
    const int kind;
    int paramCount = 0;
    bool shownPage = false;
    std::unique_ptr<gMeter> meter;
    std::unique_ptr<xButton> tap;
    std::unique_ptr<iButton> save;
    std::unique_ptr<iButton> load;
    std::unique_ptr<iButton> link;
    std::unique_ptr<xButton> page;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cfxinfobox)
};
