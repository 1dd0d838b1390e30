// `DynamicsPage`, what the gate page (gate.h) and the compressor page (comp.h) share: the frame with both header
// columns, the on switch, the four built-in presets with their confirmation, the static curve, the gain envelope and
// the key filter with its switch and key source, the threshold fader with its level bar and box, the gain-reduction
// meter, and a row of value faders with their boxes and scales. Each page describes its layout and texts as a
// `dynpage::PageSpec` and binds the shared widgets to its section of the strip through a `dynpage::Section`; the page
// itself adds its mode selectors and whatever else its section has.
//
// A record is tested in three steps, as both sections need it: first the switches and the value faders, then the
// threshold and key source, last what the drawings depend on (the curve's inputs, the envelope times, the key
// filter's type and frequency).
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/combobox.h"
#include "controls/dyngraph.h"
#include "controls/env_curve.h"
#include "controls/fadercontrol.h"
#include "controls/faderscale.h"
#include "controls/gradmetercontrol.h"
#include "controls/meterfadercontrol.h"
#include "controls/textbox.h"
#include "controls/time_curve.h"
#include "pages/inputfield.h"
#include "pages/outputfield.h"
#include "pages/pagelook.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Cparam;
class Cscfilter;
class MainContentComponent;
struct sMSG;

namespace dynpage
{
constexpr int maxOwnFaders = 3;
// The value faders every page has after its own: attack, hold, release, key-filter type and frequency.
constexpr int numSharedFaders = 5;
constexpr int maxFaders = maxOwnFaders + numSharedFaders;
constexpr int numPresets = 4;
constexpr int maxCurveInputs = 5;

// One value fader of a page: the fader at (x, 160, 32, 114), its value box, its scale at (x, 164, scaleWidth, 106).
// An envelope time (`timing`) hides with its box, scale and label while the section times itself.
struct FaderSpec
{
    int x;
    juce::Rectangle<int> box;
    FaderScaleType scale;
    int scaleWidth;
    bool timing;
};

// When a text of the page is drawn.
enum class Shown
{
    always,
    timing,    // while the envelope times are shown
    keySource, // while the strip has a key source
};
struct Label
{
    pagelook::PageText text;
    Shown shown;
};

// What one page is made of.
struct PageSpec
{
    Cdyngraph::GraphType graph;    // also the kind of the envelope and key-filter curves
    const char* switchText;        // the on switch's caption
    const char* const* presets;    // the four preset captions
    const char* presetQuestion;    // the confirmation box's title
    int presetKind;                // the kind handed to loadPresetFile
    const char* const* keySources; // the 23 key-source captions
    MeterFaderType thresholdKind;
    GradMeterType reductionKind;
    juce::Rectangle<int> thresholdBox, thresholdFader, reductionMeter;
    int reductionWord, thresholdWord; // the words of a slot-0 meter row they show
    const FaderSpec* faders;          // the page's own value faders, before the shared ones
    int faderCount;
    const Label* labels; // the page's own texts, besides the shared ones
    int labelCount;
    bool darkCurveBacks; // black behind the envelope and key-filter curves
};

// The parameters of a strip's gate or dynamics that the shared widgets show; `on` is null for a strip without the
// section. `values` are those of the page's own faders; `curveInputs` are the parameters the static curve is drawn
// from.
struct Section
{
    Cparam* on = nullptr;
    Cparam* thr = nullptr;
    Cparam* keysrc = nullptr; // null on the main LR
    Cscfilter* filter = nullptr;
    std::array<Cparam*, maxOwnFaders> values{};
    std::array<Cparam*, maxCurveInputs> curveInputs{};
    std::array<Cparam*, 3> times{}; // attack, hold, release
};

// Whether `p` is one of the non-null parameters of `params`.
template <size_t n> bool isOneOf(const void* p, const std::array<Cparam*, n>& params)
{
    for (const Cparam* q : params)
        if (q != nullptr && q == p)
            return true;
    return false;
}

// The line and fill colour of a curve whose block is on (0xff63a9ff) or off (0xff808080).
juce::Colour curveColour(bool on);
} // namespace dynpage

class DynamicsPage : public juce::Component, private juce::Button::Listener
{
public:
    ~DynamicsPage() override;

    int getStrip() const { return strip; }
    // Whether the shown strip has the page's section (otherwise the page is hidden).
    bool isServing() const { return serving; }
    // The preset whose button is lit, -1 before any was loaded.
    int getLitPreset() const;

    // The shared widgets, for the pages' tests. GUI thread.
    ChannelInputField inField;
    ChannelOutputField outField;
    xButton onButton;
    std::array<xButton, dynpage::numPresets> presetButtons;
    Cdyngraph graph;
    CtimeCurve envelope;
    CenvCurve keyFilter;
    xButton filterButton;
    xCombobox keySource;
    xTextbox thresholdBox;
    mFader thresholdFader;
    gMeter reductionMeter;
    xFader& valueFader(int k) { return *faders[static_cast<size_t>(k)]; }
    xTextbox& valueBox(int k) { return *boxes[static_cast<size_t>(k)]; }
    Cfaderscale& scale(int k) { return *scales[static_cast<size_t>(k)]; }
    // The page's own value faders first, then attack, hold, release, key-filter type and frequency.
    int numValueFaders() const { return spec.faderCount + dynpage::numSharedFaders; }

    void paint(juce::Graphics& g) override;
    void resized() override;

protected:
    // Builds the shared widgets; the page adds its own and then calls resized(). GUI thread.
    DynamicsPage(MainContentComponent* main, const dynpage::PageSpec& spec);

    // Hides the page for strip `s`, which lacks the section. GUI thread.
    void hideFor(int s);
    // Shows strip `s` with the shared widgets bound to `section`; with `timesShown` false the envelope-time faders,
    // their boxes, scales and labels and the envelope curve are hidden. GUI thread.
    void bindSection(int s, const dynpage::Section& section, bool timesShown);
    // The shared reactions to a record: meter rows of slot 0 and the three steps for the shared widgets. GUI thread.
    void refreshShared(const sMSG& msg);

    dynpage::Section bound;

private:
    void buttonClicked(juce::Button* b) override;
    void loadPreset(int index);
    void showCurve();
    void showKeyFilterColours();
    void showKeyFilterResponse();
    const dynpage::FaderSpec& faderSpec(int k) const;

    const dynpage::PageSpec& spec;
    int strip = 0;
    bool serving = false;
    bool timesShown = true;
    std::array<std::unique_ptr<xFader>, dynpage::maxFaders> faders;
    std::array<std::unique_ptr<xTextbox>, dynpage::maxFaders> boxes;
    std::array<std::unique_ptr<Cfaderscale>, dynpage::maxFaders> scales;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DynamicsPage)
};
