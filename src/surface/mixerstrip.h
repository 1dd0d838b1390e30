// `MixerStrip`, the 47-pixel column that shows one strip's processing at a glance: the input gain with polarity,
// phantom power and stereo link (input channels), the ten send levels with the bus-pair pans and the subgroup "On"
// switches, thumbnails of the gate, compressor and equaliser with their gain-reduction meters, and the pan. The Mixer
// tab shows 21 of them for strips 0-20; every slot of a user layer shows one above its channel strip.
//
// The column is an overview with shortcuts: faders, the gain box and the "On" buttons write their parameters, but a
// plain click on a switch or thumbnail opens the matching channel page and selects the strip; a right click or a
// click with Ctrl held flips the switch itself. The rules that need no window (which widgets a strip has, where the
// gain comes from, how a send row shows, which meter values a strip takes) are plain functions in `mixerstrip`.
//
// Everything here runs on the GUI thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

class MainContentComponent;
class Cparam;
class xFader;
class xTextbox;
class xButton;
class iButton;
class gMeter;
class Cdyngraph;
class CeqCurve;
class GeqGraph;
struct sMSG;

namespace mixerstrip
{
// The widget groups a strip index 0-36 has. Strips 27-30 and 32-36 have none.
struct Widgets
{
    bool gain = false;  // gain box and gain fader (0-16)
    bool input = false; // polarity, phantom, link and the gate (0-15)
    bool sends = false; // ten sends, six "On" buttons, three pair pans (0-20)
    bool comp = false;  // compressor thumbnail, meter and overlay (0-15, 21-26, 31)
    bool eq = false;    // EQ thumbnail and overlay, pan (0-26, 31)
    bool geq = false;   // GEQ thumbnail (21-26, 31)
};
Widgets widgetsOf(int strip);

// Where the gain fader of strip 0-16 takes its value from on model `model` (0-3), given the strip's config/insrc
// `insrc` and preamp/rtnsw `rtnsw`.
struct GainSource
{
    enum Kind
    {
        hidden,      // gain fader and box hidden
        usbTrim,     // preamp/rtntrim, in blue
        headampGain, // the headamp's gain, in orange
    } kind = hidden;
    int headamp = -1;     // the headamp 0-23 the phantom button follows, -1 for none
    bool phantom = false; // the phantom button is bound and enabled
};
GainSource gainSourceOf(int strip, int model, int insrc, bool rtnsw);

// The thumbnail line colours of a switch on and off.
constexpr juce::uint32 onLine = 0xff63a9ff;
constexpr juce::uint32 offLine = 0xff808080;
// The colours of the gain fader's bar.
constexpr juce::uint32 usbTrimColour = 0xff63a9ff;
constexpr juce::uint32 headampColour = 0xfffb8c33;

// How send row k (0-9) of a strip 0-20 shows, given the send's tap (sends 1-6) and whether the bus pair the row
// belongs to is linked.
enum class SendRow
{
    fader,    // the send level fader
    onButton, // the subgroup "On" button (tap "GRP")
    pairPan,  // the pair pan of the linked bus pair (rows 1, 3, 5)
};
SendRow sendRowOf(int k, int tap, bool pairLinked);

// The EQ thumbnail's state mask: bit 0 EQ on, bit 1 low cut on (input channels 0-15 only).
int eqStateMask(int strip, bool eqOn, bool hpOn);

// The values of a slot-6 meter row (39 values) that strip `strip` shows on its gate and compressor meters, -1 for a
// meter the strip does not feed.
struct MeterIndexes
{
    int gate = -1;
    int comp = -1;
};
MeterIndexes slot6IndexesOf(int strip);

// What a plain click on a display-only switch opens: the fader section's tab.
enum class Switch
{
    polarity,
    phantom,
    link,
    gate,
    eq,
    comp,
};
int tabOf(Switch s);
} // namespace mixerstrip

class MixerStrip : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int stripWidth = 47;
    // The column's height on the Mixer tab and in a user layer.
    static constexpr int mixerHeight = 370;
    static constexpr int userHeight = 316;
    static constexpr int numSends = 10;
    static constexpr int numOnButtons = 6;
    static constexpr int numPairPans = 3;

    // Builds the widgets of strip 0-36's range and binds them. `main` (not owned) is kept. GUI thread.
    MixerStrip(MainContentComponent* main, int strip);
    ~MixerStrip() override;

    // Re-binds every widget to the current tree state. GUI thread.
    void setParams();
    // Reloads the EQ thumbnail from the strip's bands and switches and repaints it. GUI thread.
    void calcEqGraph();
    // Handles the change and slot-6 meter records the owner forwards. GUI thread.
    void processMessage(sMSG* msg);

    int getStrip() const { return strip; }
    // Whether the column's strip is the selected strip (local chan/selidx). GUI thread.
    bool isSelected() const;

    // The widgets, for owners and tests; null where the strip has none.
    xTextbox* getGainBox() { return gainBox.get(); }
    xFader* getGainFader() { return gainFader.get(); }
    iButton* getPolarityButton() { return polarity.get(); }
    iButton* getPhantomButton() { return phantom.get(); }
    iButton* getLinkButton() { return link.get(); }
    xFader* getSendFader(int k);
    xButton* getOnButton(int k);
    xFader* getPairPan(int k);
    Cdyngraph* getGateGraph() { return gateGraph.get(); }
    gMeter* getGateMeter() { return gateMeter.get(); }
    xButton* getGateOverlay() { return gateOverlay.get(); }
    Cdyngraph* getCompGraph() { return compGraph.get(); }
    gMeter* getCompMeter() { return compMeter.get(); }
    xButton* getCompOverlay() { return compOverlay.get(); }
    CeqCurve* getEqGraph() { return eqGraph.get(); }
    GeqGraph* getGeqGraph() { return geqGraph.get(); }
    xButton* getEqOverlay() { return eqOverlay.get(); }
    xFader* getPanFader() { return panFader.get(); }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* b) override;

    // The binding rules: gain source with phantom, the display-only switches, the send rows and pair pans, and the
    // pan (everything but the thumbnails).
    void bindControls();
    void bindGain();
    void bindSwitches();
    void bindSends();
    // Shows the GEQ thumbnail (bound to the strip) in place of the EQ thumbnail, or the reverse; the GEQ line colour
    // follows eq/on either way.
    void showGeq(bool geq);
    // Whether a change of `ptr` moves the send display: a bus-pair link, a send tap 1-6, a bus or effect-send colour.
    bool movesSendDisplay(const void* ptr) const;
    void preampChanged(const void* ptr);
    // A gate or compressor record: the overlay and line style when its switch changed, and the curve in any case.
    void dynamicsChanged(Cdyngraph& graph, xButton& overlay, bool switchChanged);
    // Recomputes a gate or compressor thumbnail from the strip's node.
    void showDynamics(Cdyngraph& graph);
    static void placeDynamics(Cdyngraph& graph, gMeter& meter, xButton& overlay, int y);
    void eqChanged(const void* ptr);
    void showMeters(const short* row);
    // Switches the fader section to `tab` and selects the strip.
    void openPage(int tab);
    static bool isOn(const Cparam* p);
    // The gate or compressor thumbnail's line for its switch on or off.
    static void styleThumbnail(Cdyngraph& g, bool on);

    MainContentComponent* const mainContentComponent;
    const int strip;

    std::unique_ptr<xTextbox> gainBox;
    std::unique_ptr<xFader> gainFader;
    std::unique_ptr<iButton> polarity, phantom, link;
    std::array<std::unique_ptr<xFader>, numSends> sendFaders;
    std::array<std::unique_ptr<xButton>, numOnButtons> onButtons;
    // The destination colour each send row was last given, none before the first binding. A component colour is a
    // named property looked up in the framework's string pool, and every bus colour, tap or bus-link change re-binds
    // all sends of every column, so unchanged colours are not set again.
    std::array<std::optional<juce::Colour>, numSends> sendColours;
    std::array<std::unique_ptr<xFader>, numPairPans> pairPans;
    std::unique_ptr<Cdyngraph> gateGraph, compGraph;
    std::unique_ptr<gMeter> gateMeter, compMeter;
    std::unique_ptr<xButton> gateOverlay, compOverlay, eqOverlay;
    std::unique_ptr<CeqCurve> eqGraph;
    std::unique_ptr<GeqGraph> geqGraph;
    std::unique_ptr<xFader> panFader;
    // The modifiers of the last click on a display-only switch.
    juce::ModifierKeys clickMods;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixerStrip)
};
