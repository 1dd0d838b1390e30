// The small pop-ups that the main section and the user sections show in a call-out box (which owns and deletes
// them): the window menu `Cutilityselect`, the GUI size menu `GuiScaleSelect`, the strip selector `Cuserchnselect`
// of the User 1, User 2 and DCA Spill windows, and the DCA chooser `UserDcaSelect`; with the strip labels
// `userchn_txt` and the four named GUI scale factors `scaling`.
//
// A pop-up reads its state when it is built and sized and does not follow changes made elsewhere while it is open.
// Its clicks write parameters; the pages react when those records come back through the queue, after the click
// handler has finished. The window menu, the size menu and the DCA chooser close their call-out box after every
// handled click; the strip selector stays open. Everything here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MainContentComponent;
class Cuserchannels;

// The strip labels by strip index: "Chan 01".."Chan 16", "Aux", "FX 1 Return".."FX 4 Return", "Bus 01".."Bus 06",
// "FX 1 Send".."FX 4 Send", "Main LR", "DCA 1".."DCA 4", "Blank" (36, the empty user slot).
constexpr int numUserChannelLabels = 37;
extern const char* const userchn_txt[numUserChannelLabels];

// The GUI scale factors of "Standard", "Medium", "High" and "Ultra": a 47-pixel strip becomes 47, 63.5, 80, 94 wide.
constexpr int numScalings = 4;
extern const float scaling[numScalings];

// The window menu of the Utility button: "Meter", "RTA", "Buses", "DCAs", "User 1", "User 2", "DCA Spill".
class Cutilityselect : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int numButtons = 7;
    static constexpr int popupWidth = 72;
    static constexpr int popupHeight = 224;

    explicit Cutilityselect(MainContentComponent* mc);
    ~Cutilityselect() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    xButton* getButton(int index) const;

private:
    void buttonClicked(juce::Button* button) override;

    MainContentComponent* const mainContentComponent;
    std::array<std::unique_ptr<xButton>, numButtons> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cutilityselect)
};

// The GUI size menu of the Resize button: the four named factors, and the factor that fits the current width or
// height of the main content component.
class GuiScaleSelect : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int numButtons = 6;
    static constexpr int popupWidth = 72;
    static constexpr int popupHeight = 204;

    explicit GuiScaleSelect(MainContentComponent* mc);
    ~GuiScaleSelect() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    xButton* getButton(int index) const;

    // The factor that fits `pixels` of the main content component (already multiplied by the desktop scale) to a
    // base size of `base` pixels: pixels / base when pixels exceeds half the base, else 0.5.
    static float fitScale(float pixels, float base);

private:
    void buttonClicked(juce::Button* button) override;

    MainContentComponent* const mainContentComponent;
    std::array<std::unique_ptr<xButton>, numButtons> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GuiScaleSelect)
};

// The strip selector: for layers 0 and 1 it edits the ordered strip list of User 1 or User 2 (37 buttons, strips
// 0-35 and "Blank"); for layer 2 it edits which of strips 0-26 belong to the active DCA (27 buttons).
class Cuserchnselect : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int blankIndex = 36;
    static constexpr int numSpillButtons = 27;
    static constexpr int popupWidth = 362;
    static constexpr int popupHeight = 212;
    static constexpr int spillHeight = 142;

    // `layer` 0, 1 or 2 (other values are limited to that range).
    Cuserchnselect(MainContentComponent* mc, int layer);
    ~Cuserchnselect() override;

    void paint(juce::Graphics& g) override;
    // Places the buttons and switches on those whose strip occurs in the layer's list.
    void resized() override;

    // The button of strip index `index` (0-36; 0-26 on layer 2), or null.
    xButton* getButton(int index) const;
    int getLayer() const { return layer; }

private:
    void buttonClicked(juce::Button* button) override;
    void appendStrip(xButton& button, int strip);
    void appendBlank();
    void removeStrip(int strip);
    void setSpillMembership(xButton& button, int strip);

    Cuserchannels* list() const;

    MainContentComponent* const mainContentComponent;
    const int layer;
    std::array<std::unique_ptr<xButton>, numUserChannelLabels> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cuserchnselect)
};

// The DCA chooser of the DCA Spill window: "DCA 1" to "DCA 4" in their DCA colours; a click makes that DCA active.
class UserDcaSelect : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int numButtons = 4;
    static constexpr int popupWidth = 182;
    static constexpr int popupHeight = 38;

    explicit UserDcaSelect(MainContentComponent* mc);
    ~UserDcaSelect() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    xButton* getButton(int index) const;

private:
    void buttonClicked(juce::Button* button) override;

    MainContentComponent* const mainContentComponent;
    std::array<std::unique_ptr<xButton>, numButtons> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UserDcaSelect)
};
