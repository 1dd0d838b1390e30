// `RtaPage`, the analyser page of the RTA window: the mixer's real-time analyser (100 bands from meter slot 4) in a
// large display, with every analyser setting beside it: the source and tap, the mixer analyser's detector, decay
// and peak hold, the display's range, gain, automatic gain and spectrogram mode, solo priority, and the options of
// the equaliser pages' overlays. A compact mode leaves only the display and the compact button.
//
// The page decides which signal the mixer analyses (/-stat/rta): the user's choice in the source box (local
// rta/source: 0 "Selected Ch" follows the selected strip, n analyses mixer source n - 1, -1 "nothing chosen yet"
// counts as 0), replaced by the monitor signal while a solo is on and Solo Priority is set; when the solo ends the
// mixer returns to the user's choice, provided that choice was in effect when the solo took over. The equaliser
// pages apply the same rule to their own copies (last writer wins). While an equaliser overlay is on screen it shows
// its own strip, so the solo neither takes the analyser over nor gives it back, whether this window is open or not.
//
// The main content component builds the page once and keeps it; every opening of the window calls initRta(), which
// subscribes meter slot 4 (the window's close handler ends it). Everything runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/combobox.h"
#include "controls/fadercontrol.h"
#include "controls/faderscale.h"
#include "controls/rta_curve.h"
#include "controls/textbox.h"
#include "model/os_msg.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Cparam;
class MainContentComponent;

// The source box's 34 entries: "Selected Ch", then the 33 mixer sources ("Chan 01" .. "Main LR", "Monitor").
extern const char* const src_txt[34];

namespace rtasource
{
// The mixer's analyser source of the monitor signal.
constexpr int monitor = 32;

// The box entry a local source value stands for: -1 (nothing chosen yet) is "Selected Ch", entry 0. Any thread.
int choice(int localSource);
// The mixer source the page asks for: the monitor while Solo Priority and a solo are on, else mixer source n - 1 of
// entry n, else (entry 0) the selected strip. Any thread.
int wanted(int localSource, bool soloPriority, bool soloOn, int selectedStrip);
// The entry the source box shows: the choice when the mixer analyses what it asks for (solo aside), else the entry
// of the mixer's actual source. Any thread.
int shownEntry(int localSource, int mixerSource, int selectedStrip);
} // namespace rtasource

// A frequency label under the display, by its left edge (a 30 x 18 box, text centred).
struct RtaFrequencyLabel
{
    const char* text;
    int x;
    int y;
};
// The labels drawn on a page of w x h: all 18 in the normal mode; in the compact mode every other one and the unit
// while the display is at most 439 pixels wide. Any thread.
std::vector<RtaFrequencyLabel> rtaFrequencyLabels(int w, int h, bool compact);

class RtaPage : public juce::Component, private juce::Slider::Listener, private juce::ComboBox::Listener
{
public:
    static constexpr int numBands = CrtaCurve::numBands;
    static constexpr short noData = -32768;
    static constexpr int numOptions = 5;

    // One value box, its fader and the fader's scale.
    struct ValueColumn
    {
        ValueColumn();
        xTextbox box;
        xFader fader;
        Cfaderscale scale;
    };

    // Builds and binds every widget; `main` (may be null) resizes the window on a compact change. GUI thread.
    explicit RtaPage(MainContentComponent* main);
    ~RtaPage() override;

    // Prepares the page for an opening of the window: no band data, the display set up from the settings, the
    // widgets refreshed, and meter slot 4 subscribed. GUI thread.
    void initRta();
    // Every record: the analyser settings, the solo and selection changes, and slot 4's bands. GUI thread.
    void processMessage(sMSG* msg);
    // Applies range, gain and automatic gain to the display. GUI thread.
    void setScaling();
    // Makes the source box show what the mixer actually analyses when it differs from the choice. GUI thread.
    void checkrtasource();
    // Refreshes the five overlay option toggles. GUI thread.
    void set_eqoptions();
    // The page's band buffer, handed to the display. GUI thread.
    static short* getrtacurve();

    bool isCompact() const;

    // Whether an equaliser page's analyser overlay is on screen (it then chooses the analysed strip, and the solo
    // take-over leaves the mixer's source alone). Set by the constructor to ask the main content component's EQ
    // tab; never true without one. GUI thread.
    std::function<bool()> eqOverlayOnScreen;

    CrtaCurve& getDisplay() { return display; }
    xCombobox& getSourceBox() { return sourceBox; }
    tButton& getSoloPriorityButton() { return soloPriority; }
    ValueColumn& getDecay() { return decay; }
    ValueColumn& getPeakHold() { return peakHold; }
    ValueColumn& getGain() { return gain; }
    ValueColumn& getOverlay() { return overlay; }
    tButton& getAutoGainButton() { return autoGain; }
    xButton& getSpectrographButton() { return spectrograph; }
    rButton& getRangeSelector() { return rangeSelector; }
    rButton& getTapSelector() { return tapSelector; }
    rButton& getDetectorSelector() { return detectorSelector; }
    tButton& getOption(int k) { return *options[static_cast<size_t>(k)]; }
    iButton& getCompactButton() { return compactButton; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void sliderValueChanged(juce::Slider* slider) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    // The source rule: what the mixer analyses after the choice changed.
    void applySourceRule();
    void soloChanged();
    void selectionChanged();
    void writeMixerSource(int source);
    // Binds the gain fader, box and scale to `gain30` (range on) or `gain` (range off).
    void bindGain();
    // A change of `gain` or `gain30`: the other takes the same position, the gain column and the scaling follow.
    void followGain(const Cparam* changed);
    void showSourceChoice();
    void refreshColumns();
    void placeWidgets();
    std::vector<juce::Component*> controls();

    MainContentComponent* const mainContentComponent;

    CrtaCurve display;
    xCombobox sourceBox;
    tButton soloPriority;
    ValueColumn decay, peakHold, gain, overlay;
    tButton autoGain;
    xButton spectrograph;
    rButton rangeSelector;
    rButton tapSelector;
    rButton detectorSelector;
    std::array<std::unique_ptr<tButton>, numOptions> options;
    iButton compactButton;

    static short bufRta[numBands];
    // Whether the user's choice was in effect when the last solo took over the analyser (the page is built once, so
    // this is the message handler's one flag).
    bool stateWasLocal = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RtaPage)
};
