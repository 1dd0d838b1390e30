// `ChannelPeq`, the parametric equaliser page under the "PEQ" tab of the EQ tab page: the response display with one
// drag handle per band over the analyser overlay, the type, gain, frequency and Q of each band, band select and band
// power buttons, the EQ switch, RESET, the mode selector of the buses and the main LR, the low cut of the input
// channels and three sliders for the selected band. Also `ParkedGains`, the gains the band power buttons put aside.
//
// Design note. The page's strip and band count are taken together in setParams and change nowhere else, so a record
// that arrives for a strip with fewer bands never reaches a band the strip lacks; columns beyond the band count are
// unbound and hidden. A band switched off by its power button keeps its gain parked for the strip and band for the
// whole run; the parked gain counts only while the band still stands at 0 dB, so a gain set in between (by the user,
// the mixer or a load) always wins. Everything here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/combobox.h"
#include "controls/eq_curve.h"
#include "controls/fadercontrol.h"
#include "controls/rta_curve.h"
#include "controls/textbox.h"
#include "pages/inputfield.h"
#include "pages/outputfield.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class Cchannel;
class MainContentComponent;
struct sMSG;

// The gains set aside by the band power buttons, per strip and band, as parameter positions.
class ParkedGains
{
public:
    static constexpr int numStrips = 32;
    static constexpr int numBands = 6;

    ParkedGains();

    // Keeps `position` for the band; out-of-range strips or bands are ignored.
    void park(int strip, int band, int position);
    void drop(int strip, int band);
    void dropStrip(int strip);
    // The band's gain now stands at `position`: any gain but 0 dB (`zero`) voids the parked one.
    void gainChanged(int strip, int band, int position, int zero);
    // The parked position while it counts (the band at 0 dB), else -1.
    int parked(int strip, int band, int position, int zero) const;

private:
    std::array<std::array<int, numBands>, numStrips> gains;
};

class ChannelPeq : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int maxBands = 6;
    static constexpr const char* resetTitle = "Reset all bands and ";
    static constexpr const char* resetMessage = "lose current settings?";

    // The band button texts, the six of a bus; a 4-band strip shows entries 0, 2, 3 and 5.
    static const char* const button_txt[maxBands];

    // The widgets; tests reach them through widgets().
    struct Widgets
    {
        explicit Widgets(MainContentComponent* main);

        ChannelInputField inField;
        ChannelOutputField outField;
        CrtaCurve rta{nullptr};
        CeqCurve curve{0, nullptr};
        xButton eqButton;
        xButton resetButton;
        rButton modeSelector;
        iButton lowCutButton;
        xTextbox lowCutBox;
        std::array<std::unique_ptr<xButton>, maxBands> bandButton;
        std::array<iButton, maxBands> powerButton;
        std::array<xCombobox, maxBands> typeBox;
        std::array<xTextbox, maxBands> gainBox, freqBox, qBox;
        xButton rtaButton;
        tButton preButton{"Pre", 0};
        tButton specButton{"Spec", 0};
        std::array<std::unique_ptr<xFader>, 3> sliders; // gain, frequency, Q of the selected band
    };

    // Builds the widgets; `main` (may be null) is kept for the header columns and the analyser window's state.
    // GUI thread.
    explicit ChannelPeq(MainContentComponent* main);
    ~ChannelPeq() override;

    // Binds the widgets to strip 0-35 and takes its band count; a strip without an equaliser hides the page.
    // GUI thread.
    void setParams(int strip);
    // Sets up the display, the overlay and the widgets for the bound strip. GUI thread.
    void initeq();
    // Change records and meter records (slots 0 and 4). GUI thread.
    void processMessage(sMSG* msg);
    // Recomputes the display section of band 0-5 from its parameters and repaints. GUI thread.
    void calcEqGraph(int band);
    // The analyser source rule of this page. GUI thread.
    void setrtasource();
    // The band buffer of this page's overlay. GUI thread.
    static short* getrtacurve();

    // Whether the page is its tab page's current tab (set by the EQ tab page; true when standing alone).
    std::function<bool()> isCurrentTab = [] { return true; };
    // Whether the overlay is on screen: the page is on screen and its overlay switch is on. GUI thread.
    bool overlayOnScreen() const;

    int getStrip() const { return strip; }
    int getBandCount() const { return bands; }
    int getSelectedBand() const { return selectedBand; }
    Widgets& widgets() { return *ui; }
    const ParkedGains& parkedGains() const { return parked; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* button) override;
    void bandPower(int band);
    void reset();
    void selectBand(int band);
    void refreshColumn(int band);
    void refreshLowCut();
    void showPowerStates();
    void reactToRta(const void* p);
    bool overlayOn() const;
    bool onScreen() const;
    Cchannel* channel() const;
    bool hasLowCut() const;

    MainContentComponent* const mainContentComponent;
    int strip = 0;
    int bands = 4;
    int selectedBand = 0;
    std::unique_ptr<Widgets> ui;
    ParkedGains parked;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelPeq)
};
