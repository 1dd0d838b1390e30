// The mixer-strip column: its widgets, their looks and the binding rules that re-derive them from the tree.
#include "surface/mixerstrip.h"

#include "controls/buttoncontrol.h"
#include "controls/dyngraph.h"
#include "controls/eq_curve.h"
#include "controls/fadercontrol.h"
#include "controls/gradmetercontrol.h"
#include "controls/textbox.h"
#include "controls/colours.h"
#include "controls/controlimages.h"
#include "model/application.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/eqthumb.h"
#include "pages/geq.h"
#include "pages/pagelook.h"

namespace
{
// Builds one strip's column of widgets, places them at fixed pixel positions and binds them to
// parameters of the `root` tree. The constructor creates just the groups that `widgetsOf` grants,
// so a null widget pointer means the strip lacks that group, and the code tests for it.
// Construction ends with binding, which leaves the gate, compressor and EQ curves unfilled;
// `setParams` binds again and fills them too. Binding can be repeated: it reads sources, links,
// taps and colours afresh and shows or hides widgets to match. Between calls the column remembers
// the last send colours and the modifiers of the last switch click.
constexpr juce::uint32 panBar = 0xff63a9ff;
constexpr juce::uint32 panOutline = 0xff4b4b4b;
constexpr juce::uint32 offText = 0xffededed;
constexpr juce::uint32 selectedFill = 0xff3e3e3e;
constexpr juce::uint32 plainFill = 0xff212121;
constexpr juce::uint32 selectedFrame = 0xff63a9ff;

// A kit button that keeps the modifiers of the click that fired it, for the column's click handler (the framework's
// button listener gets none).
template <class Base> class ModifierButton : public Base
{
public:
    // The strip passes its own `clickMods` here, so all six display-only switches share one store
    // that holds the latest click.
    explicit ModifierButton(juce::ModifierKeys& store) : clickMods(store) {}

    using Base::clicked;
    // JUCE calls this before it notifies button listeners, so `buttonClicked` finds the modifiers
    // of the click it is handling. The using-declaration above keeps the overload without
    // arguments visible, which this override would otherwise hide.
    void clicked(const juce::ModifierKeys& mods) override
    {
        clickMods = mods;
        Base::clicked(mods);
    }

private:
    juce::ModifierKeys& clickMods;
};

// The bar colour goes into the rotary fill id although the style is a linear bar. `bindGain` and
// `bindSends` recolour through the same id, so the three must stay in step. With `popup` set, the
// value bubble shows on drag and on hover, where it times out after 2000 ms.
void styleBar(xFader& f, juce::uint32 bar, bool popup)
{
    f.setSliderStyle(juce::Slider::LinearBar);
    f.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(bar));
    if (popup)
        f.setPopupDisplayEnabled(true, true, nullptr, 2000);
}

void stylePan(xFader& f)
{
    styleBar(f, panBar, true);
    f.setColour(juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    f.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(panOutline));
}

// Binds a pan fader, returning to the centre position on a double or Alt click; hides it for a null parameter.
void bindPan(xFader& f, Cparam* p)
{
    f.setParam(p);
    if (p == nullptr)
    {
        f.setVisible(false);
        return;
    }
    // The centre is the middle step by integer division: a parameter with 101 steps returns to 50.
    f.setDoubleClickReturnValue(true, p->getNumSteps() / 2);
}

// Clears the text and the fill, so that the thumbnail beneath stays visible while the button above
// it takes the mouse.
void styleOverlay(xButton& b)
{
    b.setButtonText("");
    b.setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000));
    b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0x00000000));
    b.setColour(juce::TextButton::textColourOffId, juce::Colour(0x00000000));
    b.setColour(juce::TextButton::textColourOnId, juce::Colour(mixerstrip::onLine));
}

// The colour of send k's destination (buses 1-6, then effect sends 1-4).
juce::Colour destinationColour(int k)
{
    // Destinations sit at channels 21-30, so k must stay within 0-9. A missing colour parameter
    // counts as 0, and the mask keeps the index within eight entries: a stored 10 gives entry 2.
    const Cparam* c = root->ch[21 + k]->config->color;
    return juce::Colour(namecolours[(c != nullptr ? c->getInt() : 0) & 7]);
}

// A strip accepted here must have both the EQ and the GEQ graph, because the constructor then
// calls `showGeq`, which switches between the two.
bool hasGeq(int strip)
{
    return (strip >= 21 && strip <= 26) || strip == 31;
}
} // namespace

// Creation order is also stacking order, as JUCE draws later children on top. The overlays are
// therefore added last, above the graphs and meters. Widgets whose visibility depends on the tree
// are added with `addChildComponent`, so they stay hidden until binding decides.
MixerStrip::MixerStrip(MainContentComponent* main, int stripIndex) : mainContentComponent(main), strip(stripIndex)
{
    setName("Mixer-Channelstrip");
    // The strip paints every pixel of its bounds (its frame the page's black), so a meter's repaint inside it paints
    // neither the page nor the strips around it.
    setOpaque(true);
    const mixerstrip::Widgets w = mixerstrip::widgetsOf(strip);
    if (w.gain)
    {
        gainBox = std::make_unique<xTextbox>();
        gainBox->showUnit = false;
        addAndMakeVisible(*gainBox);
        gainFader = std::make_unique<xFader>(xFaderVertical);
        // No popup here, since the gain box above the fader shows the same parameter.
        styleBar(*gainFader, mixerstrip::headampColour, false);
        addAndMakeVisible(*gainFader);
    }
    if (w.input)
    {
        polarity = std::make_unique<ModifierButton<iButton>>(clickMods);
        polarity->setButtonImages(controlImage("phaseButton_unselected_png"), controlImage("phaseButton_selected_png"));
        phantom = std::make_unique<ModifierButton<iButton>>(clickMods);
        phantom->setButtonImages(controlImage("_48vButton_unselected_png"), controlImage("_48vButton_selected_png"));
        link = std::make_unique<ModifierButton<iButton>>(clickMods);
        // Even strips are the left half of a link pair and get the L image: of strips 4 and 5,
        // strip 4 is left and strip 5 right.
        link->setButtonImages(controlImage("linkButton_unselected_png"),
                              (strip & 1) == 0 ? controlImage("linkButtonL_selected_png")
                                               : controlImage("linkButtonR_selected_png"));
        for (iButton* b : {polarity.get(), phantom.get(), link.get()})
        {
            b->addListener(this);
            addAndMakeVisible(*b);
        }
    }
    if (w.sends)
    {
        for (auto& f : sendFaders)
        {
            f = std::make_unique<xFader>(xFaderHorizontal);
            styleBar(*f, mixerstrip::onLine, true);
            addAndMakeVisible(*f);
        }
        for (auto& b : onButtons)
        {
            b = std::make_unique<xButton>("On", juce::Colour(mixerstrip::onLine));
            b->setColour(juce::TextButton::textColourOffId, juce::Colour(offText));
            addChildComponent(*b);
        }
        for (auto& f : pairPans)
        {
            f = std::make_unique<xFader>(xFaderVertical);
            stylePan(*f);
            addChildComponent(*f);
        }
    }
    if (w.input)
    {
        gateGraph = std::make_unique<Cdyngraph>(Cdyngraph::gate, 43, 32);
        gateMeter = std::make_unique<gMeter>(gmThinMixer);
        gateOverlay = std::make_unique<ModifierButton<xButton>>(clickMods);
    }
    if (w.comp)
    {
        compGraph = std::make_unique<Cdyngraph>(Cdyngraph::compressor, 43, 32);
        compMeter = std::make_unique<gMeter>(gmThin);
        compOverlay = std::make_unique<ModifierButton<xButton>>(clickMods);
    }
    if (w.eq)
    {
        eqGraph = std::make_unique<CeqCurve>(0, this);
        for (int curve = 0; curve < 2; ++curve)
        {
            eqGraph->setLineColour(curve, juce::Colour(mixerstrip::onLine));
            eqGraph->setFillColour(curve, juce::Colour(mixerstrip::onLine));
        }
        eqGraph->setDrawStyle(CeqCurve::fillOnly);
        eqGraph->setFreqlines(0);
        eqGraph->setActiveSlots(hasGeq(strip) ? 6 : 4);
        eqGraph->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*eqGraph);
        eqOverlay = std::make_unique<ModifierButton<xButton>>(clickMods);
        panFader = std::make_unique<xFader>(xFaderVertical);
        stylePan(*panFader);
        addAndMakeVisible(*panFader);
    }
    if (w.geq)
    {
        geqGraph = std::make_unique<GeqGraph>();
        geqGraph->setInterceptsMouseClicks(false, false);
        addChildComponent(*geqGraph);
    }
    for (Cdyngraph* g : {gateGraph.get(), compGraph.get()})
        if (g != nullptr)
        {
            // The graphs let the mouse through, so a click on a thumbnail belongs to its overlay.
            g->setInterceptsMouseClicks(false, false);
            addAndMakeVisible(*g);
        }
    for (gMeter* m : {gateMeter.get(), compMeter.get()})
        if (m != nullptr)
            addAndMakeVisible(*m);
    for (xButton* b : {gateOverlay.get(), compOverlay.get(), eqOverlay.get()})
        if (b != nullptr)
        {
            styleOverlay(*b);
            b->addListener(this);
            addAndMakeVisible(*b);
        }
    // The layout uses constants, not the component's size, so widgets can be placed before the
    // owner sets any bounds.
    resized();
    // A strip without the EQ group has nothing to bind. `setParams` makes the same test before it
    // reads the tree.
    if (root == nullptr || !w.eq)
        return;
    bindControls();
    // `bindControls` leaves the thumbnails alone, so the choice between EQ and GEQ is made here
    // from the current mode.
    if (hasGeq(strip))
        showGeq(root->ch[strip]->eq->mode->getInt() != 0);
}

MixerStrip::~MixerStrip()
{
    // These are the six buttons the constructor registered with. The "On" buttons are absent
    // because the strip does not listen to them. The casts give the list one common pointer type.
    for (juce::Button* b : {static_cast<juce::Button*>(polarity.get()), static_cast<juce::Button*>(phantom.get()),
                            static_cast<juce::Button*>(link.get()), static_cast<juce::Button*>(gateOverlay.get()),
                            static_cast<juce::Button*>(compOverlay.get()), static_cast<juce::Button*>(eqOverlay.get())})
        if (b != nullptr)
            b->removeListener(this);
}

// Needed after construction to fill the curves, and again when bindings may move: `processMessage`
// calls it for an input source, bus link, send tap or destination colour change.
void MixerStrip::setParams()
{
    if (root == nullptr || !mixerstrip::widgetsOf(strip).eq)
        return;
    bindControls();
    const Cchannel& ch = *root->ch[strip];
    for (Cdyngraph* g : {gateGraph.get(), compGraph.get()})
        if (g != nullptr)
        {
            // Both thumbnails share this loop, so the pointer comparison decides whether the
            // gate's or the compressor's switch sets the line style.
            styleThumbnail(*g, isOn(g == gateGraph.get() ? ch.gate->on : ch.dyn->on));
            showDynamics(*g);
        }
    // While a bus is in GEQ mode its EQ curve is hidden and not reloaded here; `eqChanged` loads
    // it when the mode goes back.
    if (strip >= 21 && strip <= 26 && ch.eq->mode->getInt() != 0)
        showGeq(true);
    else
    {
        if (strip >= 21 && strip <= 26)
            showGeq(false);
        calcEqGraph();
    }
}

void MixerStrip::calcEqGraph()
{
    if (eqGraph != nullptr)
        loadEqThumbnail(*eqGraph, strip);
}

void MixerStrip::bindControls()
{
    bindGain();
    bindSwitches();
    bindSends();
    if (panFader != nullptr)
        bindPan(*panFader, root->ch[strip]->mix->pan);
}

void MixerStrip::bindGain()
{
    if (gainFader == nullptr)
        return;
    const Cchannel& ch = *root->ch[strip];
    const Cparam* insrc = ch.config->insrc;
    // A missing input source parameter is passed as -1, which keeps it distinct from source 0.
    const mixerstrip::GainSource source =
        mixerstrip::gainSourceOf(strip, Xmdl.load(), insrc != nullptr ? insrc->getInt() : -1, isOn(ch.preamp->rtnsw));
    // For a hidden source `p` stays null and both fader and box disappear. The two must share one
    // parameter, because `processMessage` tests the fader's and then refreshes both.
    Cparam* p = nullptr;
    if (source.kind == mixerstrip::GainSource::usbTrim)
        p = ch.preamp->rtntrim;
    else if (source.kind == mixerstrip::GainSource::headampGain)
        p = root->headamp[source.headamp]->gain;
    gainFader->setColour(juce::Slider::rotarySliderFillColourId,
                         juce::Colour(source.kind == mixerstrip::GainSource::usbTrim ? mixerstrip::usbTrimColour
                                                                                     : mixerstrip::headampColour));
    pagelook::bindOrHide(*gainFader, p);
    pagelook::bindOrHide(*gainBox, p);
    if (phantom != nullptr)
    {
        // Without a headamp to follow, the button is disabled and its light put out; otherwise it
        // could keep showing the state of the headamp it followed before.
        Cparam* ph = source.phantom ? root->headamp[source.headamp]->phantom : nullptr;
        phantom->setParamWithoutListener(ph);
        phantom->setEnabled(ph != nullptr);
        if (ph == nullptr)
            phantom->setToggleState(false, juce::dontSendNotification);
    }
}

void MixerStrip::bindSwitches()
{
    const Cchannel& ch = *root->ch[strip];
    if (polarity != nullptr)
    {
        // Neighbouring channels share one link parameter: strips 6 and 7 both use `chlink[3]`.
        // Testing `polarity` covers `link` too, as the constructor creates them together.
        polarity->setParamWithoutListener(ch.preamp->invert);
        link->setParamWithoutListener(root->config->chlink[strip / 2]);
    }
    if (gateOverlay != nullptr)
        gateOverlay->setParamWithoutListener(ch.gate->on);
    if (compOverlay != nullptr)
        compOverlay->setParamWithoutListener(ch.dyn->on);
    if (eqOverlay != nullptr)
        eqOverlay->setParamWithoutListener(ch.eq->on);
}

// A row binds its level fader, its "On" button or neither, and the unbound ones are hidden. With
// buses 1 and 2 linked, row 1 becomes a pair pan: its fader and button get null, and `pairPans[0]`
// takes their place.
void MixerStrip::bindSends()
{
    if (sendFaders[0] == nullptr)
        return;
    const Cchannel& ch = *root->ch[strip];
    for (int k = 0; k < numSends; ++k)
    {
        Cchsend& send = *ch.mix->send[k];
        // Rows 4 and 5 both read `buslink[2]`. Effect send rows 6-9 count as unlinked and do not
        // index the array.
        const bool linked = k < numOnButtons && isOn(root->config->buslink[k / 2]);
        const mixerstrip::SendRow row = mixerstrip::sendRowOf(k, send.tap->getInt(), linked);
        const juce::Colour colour = destinationColour(k);
        xFader& fader = *sendFaders[static_cast<size_t>(k)];
        std::optional<juce::Colour>& shown = sendColours[static_cast<size_t>(k)];
        // An empty optional differs from any colour, so the first binding sets the colours in
        // every row.
        const bool recolour = shown != colour;
        shown = colour;
        if (recolour)
            fader.setColour(juce::Slider::rotarySliderFillColourId, colour);
        pagelook::bindOrHide(fader, row == mixerstrip::SendRow::fader ? send.level : nullptr);
        if (k < numOnButtons)
        {
            xButton& on = *onButtons[static_cast<size_t>(k)];
            if (recolour)
            {
                on.setColour(juce::TextButton::buttonOnColourId, colour);
                on.setColour(juce::TextButton::textColourOnId, colour);
            }
            pagelook::bindOrHide(on, row == mixerstrip::SendRow::onButton ? send.grpon : nullptr);
        }
    }
    // A linked pair takes its pan from the first send of the pair, so pair 1 uses `send[2]`. An
    // unlinked pair passes null, which hides the pan.
    for (int j = 0; j < numPairPans; ++j)
        bindPan(*pairPans[static_cast<size_t>(j)], isOn(root->config->buslink[j]) ? ch.mix->send[2 * j]->pan : nullptr);
}

// The GEQ graph is bound before it becomes visible, and the two visibilities are set opposite, so
// one of the graphs shows at a time. The line colour is refreshed on each call, which lets
// `eqChanged` call this just to recolour.
void MixerStrip::showGeq(bool geq)
{
    if (geqGraph == nullptr)
        return;
    const Cchannel& ch = *root->ch[strip];
    geqGraph->setLineColor(juce::Colour(isOn(ch.eq->on) ? mixerstrip::onLine : mixerstrip::offLine));
    if (geq)
        geqGraph->setParams(strip);
    geqGraph->setVisible(geq);
    eqGraph->setVisible(!geq);
    geqGraph->repaint();
}

// An index out of range gives null, like a strip without sends, so callers need one test for both.
xFader* MixerStrip::getSendFader(int k)
{
    return k >= 0 && k < numSends ? sendFaders[static_cast<size_t>(k)].get() : nullptr;
}

xButton* MixerStrip::getOnButton(int k)
{
    return k >= 0 && k < numOnButtons ? onButtons[static_cast<size_t>(k)].get() : nullptr;
}

xFader* MixerStrip::getPairPan(int k)
{
    return k >= 0 && k < numPairPans ? pairPans[static_cast<size_t>(k)].get() : nullptr;
}

bool MixerStrip::isSelected() const
{
    return local != nullptr && local->chan->selidx->getInt() == strip;
}

void MixerStrip::paint(juce::Graphics& g)
{
    const bool selected = isSelected();
    // The fill must cover the whole area because the component is declared opaque. The inset
    // rectangle then leaves a black frame one pixel wide.
    g.fillAll(juce::Colours::black);
    g.setColour(juce::Colour(selected ? selectedFill : plainFill));
    g.fillRect(getLocalBounds().reduced(1));
    if (selected)
    {
        g.setColour(juce::Colour(selectedFrame));
        // The rectangle is one pixel taller than the strip, so its bottom edge is clipped and the
        // selection frame stays open below.
        g.drawRect(0, 0, getWidth(), getHeight() + 1, 1);
    }
}

// The lowest widget, the pan, ends at 286 + 19 = 305, which fits the user layer's height of 316.
void MixerStrip::resized()
{
    if (gainBox != nullptr)
    {
        gainBox->setBounds(2, 1, 43, 19);
        gainFader->setBounds(2, 19, 43, 17);
    }
    if (polarity != nullptr)
    {
        // Odd strips mirror the row, so the link buttons of a pair face each other across the
        // shared border: x 31 on the even strip, x 2 on the odd one.
        const bool odd = (strip & 1) == 1;
        polarity->setBounds(odd ? 31 : 2, 41, 14, 14);
        phantom->setBounds(16, 41, 15, 14);
        link->setBounds(odd ? 2 : 31, 41, 14, 14);
    }
    // Rows are 11 pixels apart, with 4 extra before the effect sends: row 5 starts at 115 and row
    // 6 at 130.
    for (int k = 0; k < numSends; ++k)
        if (sendFaders[static_cast<size_t>(k)] != nullptr)
            sendFaders[static_cast<size_t>(k)]->setBounds(2, (k < 6 ? 60 : 64) + 11 * k, 43, 12);
    for (int k = 0; k < numOnButtons; ++k)
        if (onButtons[static_cast<size_t>(k)] != nullptr)
            onButtons[static_cast<size_t>(k)]->setBounds(2, 60 + 11 * k, 43, 11);
    // Pair pan j lies over row 2j + 1: 71, 93 and 115 are the tops of rows 1, 3 and 5.
    for (int j = 0; j < numPairPans; ++j)
        if (pairPans[static_cast<size_t>(j)] != nullptr)
            pairPans[static_cast<size_t>(j)]->setBounds(2, 71 + 22 * j, 43, 11);
    if (gateGraph != nullptr)
        placeDynamics(*gateGraph, *gateMeter, *gateOverlay, 178);
    if (compGraph != nullptr)
        placeDynamics(*compGraph, *compMeter, *compOverlay, 250);
    if (eqGraph != nullptr)
    {
        eqGraph->setBounds(2, 214, 43, 32);
        eqOverlay->setBounds(2, 214, 43, 32);
        panFader->setBounds(2, 286, 43, 19);
    }
    if (geqGraph != nullptr)
        geqGraph->setBounds(2, 214, 43, 32);
}

// Null and values other than 1 count as off, so callers can pass a parameter without testing it
// first.
bool MixerStrip::isOn(const Cparam* p)
{
    return p != nullptr && p->getInt() == 1;
}

void MixerStrip::styleThumbnail(Cdyngraph& g, bool on)
{
    g.strokeThickness = on ? 2.2f : 1.0f;
    g.setLineColour(juce::Colour(on ? mixerstrip::onLine : mixerstrip::offLine));
}

// Graph and meter sit side by side, 39 + 4 = 43 pixels, and the overlay spans both, so a click on
// the meter counts too.
void MixerStrip::placeDynamics(Cdyngraph& graph, gMeter& meter, xButton& overlay, int y)
{
    graph.setBounds(2, y, 39, 32);
    meter.setBounds(41, y, 4, 32);
    overlay.setBounds(2, y, 43, 32);
}

void MixerStrip::showDynamics(Cdyngraph& graph)
{
    if (graph.getGraphType() == Cdyngraph::gate)
        graph.setGateDiag(strip);
    else
        graph.setDynDiag(strip);
}
