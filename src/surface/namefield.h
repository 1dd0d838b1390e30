// The strip's name field `NameField` and the default strip names. A name field paints a strip's name in the strip's
// colour, selects the strip on a click and opens the name and colour editor after a long press; the channel strips and
// the page headers show one each. The default names stand wherever a strip's name is empty. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Cchconfig;

// The default names by strip index 0-31: "01".."16", "Aux", "FX 1".."FX 4", "Bus 1".."Bus 6", "FX 1".."FX 4", "LR".
extern const char* const channelname_txt[32];
// The default names by strip index - 21 (the master bank 0-14): "Bus 1".."Bus 6", "FX 1".."FX 4", "LR",
// "DCA 1".."DCA 4".
extern const char* const busmasterText[15];

// The default name of strip 0-35: `busmasterText` above 20, else `channelname_txt`; "" outside 0-35.
const char* defaultStripName(int strip);
// The config node of strip 0-31, or of DCA strip - 31 for 32-35; null outside 0-35. GUI thread.
Cchconfig* stripConfig(int strip);

class NameField : public juce::Component, private juce::Timer
{
public:
    // How long a press must be held to open the editor, and how far it may move.
    static constexpr int longPressMs = 750;
    static constexpr int dragTolerance = 5;

    // `strip` 0-35; the second argument has no effect. With `openAtOnce` every click opens the editor at once. The
    // owner fills the field by setParams, or setName and setColourId. GUI thread.
    NameField(int strip, bool, bool openAtOnce);
    ~NameField() override;

    // Shows the name and colour of strip 0-35 (the default name when the name is empty); other indexes are ignored.
    // GUI thread.
    void setParams(int strip);
    using juce::Component::setName;
    void setName(const char* text);
    void setColourId(int id);
    int getColourId() const { return colourId; }
    int getStrip() const { return strip; }
    const juce::String& getText() const { return text; }
    // The fill colour of the current colour id, as painted.
    juce::Colour getColour() const;

    // Opens the name and colour editor for the strip's config node in a call-out box at the field. GUI thread.
    void openEditor();

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // The long-press timer, reachable so tests can expire it. GUI thread.
    void timerCallback() override;
    bool isLongPressPending() const { return isTimerRunning(); }

private:
    int strip;
    int colourId = 0;
    juce::String text;
    const bool openAtOnce;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NameField)
};
