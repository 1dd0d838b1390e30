// The widgets, binding, presets and record steps the gate and compressor pages share.
#include "pages/dynamics.h"

#include "link/LinkDialogs.h"
#include "link/OscCom.h"
#include "model/logic.h"
#include "model/os_msg.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/pagecontrols.h"
#include "pages/pagelook.h"

namespace dynpage
{
juce::Colour curveColour(bool on)
{
    return juce::Colour(on ? pagelook::active : 0xff808080u);
}
} // namespace dynpage

namespace
{
// Must equal the length of each page's keySources table, which arrives as a pointer without a
// count.
constexpr int numKeySources = 23;
// The "Snapshot/Preset Load" confirmation switch.
constexpr int presetConfirmation = 2;

// Attack, hold, release, key-filter type and frequency.
const dynpage::FaderSpec sharedFaders[dynpage::numSharedFaders] = {
    {450, {440, 144, 52, 17}, fsLines, 32, true},  {500, {492, 144, 59, 17}, fsLines, 32, true},
    {550, {550, 144, 62, 17}, fsLines, 32, true},  {650, {648, 144, 42, 17}, fsLines, 32, false},
    {700, {695, 144, 62, 17}, fsLines, 32, false},
};

using dynpage::Shown;
using pagelook::centred;
using pagelook::left;
using pagelook::Weight;
// These texts are painted by paint(), not held as components. The captions at y 274 start where
// the value faders end, at 160 + 114, so moving the faders means moving them too.
const dynpage::Label sharedLabels[] = {
    {{"Gain", 256, 10, 116, left, Weight::title}, Shown::always},
    {{"Gain Envelope", 460, 10, 116, left, Weight::title}, Shown::always},
    {{"Side Chain Filter", 640, 10, 136, left, Weight::title}, Shown::always},
    {{"Presets", 110, 92, 95, left, Weight::label}, Shown::always},
    {{"Attack", 440, 274, 50, centred, Weight::label}, Shown::timing},
    {{"Hold", 490, 274, 50, centred, Weight::label}, Shown::timing},
    {{"Release", 540, 274, 50, centred, Weight::label}, Shown::timing},
    {{"KeySrc", 640, 118, 95, centred, Weight::label}, Shown::keySource},
    {{"Type", 640, 274, 50, centred, Weight::label}, Shown::always},
    {{"Frequency", 680, 274, 80, centred, Weight::label}, Shown::always},
};
} // namespace

// The widgets are declared before the spec member and so are built before that reference is bound;
// their initialisers therefore read the parameter pageSpec. The body can use spec, and only the
// reference is kept, not a copy.
DynamicsPage::DynamicsPage(MainContentComponent* main, const dynpage::PageSpec& pageSpec)
    : inField(main, 0), outField(main, 0), graph(pageSpec.graph, 110, 76), envelope(pageSpec.graph),
      keyFilter(pageSpec.graph), thresholdFader(pageSpec.thresholdKind), reductionMeter(pageSpec.reductionKind),
      spec(pageSpec)
{
    onButton.setButtonText(spec.switchText);
    addAndMakeVisible(onButton);
    for (int i = 0; i < dynpage::numPresets; ++i)
    {
        xButton& b = presetButtons[static_cast<size_t>(i)];
        b.setButtonText(spec.presets[i]);
        // Buttons of one parent that share a radio group id switch each other off, so at most one
        // preset stays lit.
        b.setRadioGroupId(2);
        b.addListener(this);
        addAndMakeVisible(b);
    }
    addAndMakeVisible(graph);
    addAndMakeVisible(envelope);
    addAndMakeVisible(keyFilter);
    filterButton.setButtonText("Filter");
    addAndMakeVisible(filterButton);
    pagelook::styleCombo(keySource, spec.keySources, numKeySources);
    addAndMakeVisible(keySource);
    pagelook::styleValueBox(thresholdBox);
    addAndMakeVisible(thresholdBox);
    addAndMakeVisible(thresholdFader);
    reductionMeter.setBackgroundDark(true);
    addAndMakeVisible(reductionMeter);
    // The scales first, so the faders lie on top of them and take the mouse.
    for (int k = 0; k < numValueFaders(); ++k)
    {
        scales[static_cast<size_t>(k)] = std::make_unique<Cfaderscale>(faderSpec(k).scale);
        addAndMakeVisible(scale(k));
    }
    // The arrays have room for maxFaders entries, but only the first numValueFaders() are filled.
    // For the compressor that is 3 + 5 = 8; with fewer own faders the last slots stay null, so
    // loops over them must stop at numValueFaders().
    for (int k = 0; k < numValueFaders(); ++k)
    {
        faders[static_cast<size_t>(k)] = std::make_unique<xFader>(xFaderVertical);
        pagecontrols::styleValueFader(valueFader(k));
        addAndMakeVisible(valueFader(k));
        boxes[static_cast<size_t>(k)] = std::make_unique<xTextbox>();
        pagelook::styleValueBox(valueBox(k));
        addAndMakeVisible(valueBox(k));
    }
    addAndMakeVisible(inField);
    addAndMakeVisible(outField);
    // The curves compute from their size, so every widget has its place before the first binding.
    DynamicsPage::resized();
}

DynamicsPage::~DynamicsPage()
{
    for (xButton& b : presetButtons)
        b.removeListener(this);
}

const dynpage::FaderSpec& DynamicsPage::faderSpec(int k) const
{
    // The page's own faders come first. With faderCount 3, k = 1 is the page's second fader and k
    // = 5 is sharedFaders[2], the release time.
    return k < spec.faderCount ? spec.faders[k] : sharedFaders[k - spec.faderCount];
}

int DynamicsPage::getLitPreset() const
{
    for (int i = 0; i < dynpage::numPresets; ++i)
        if (presetButtons[static_cast<size_t>(i)].getToggleState())
            return i;
    return -1;
}

// Clearing bound drops the parameter pointers of the previous strip, and serving = false keeps
// refreshShared and loadPreset from working on the empty section. The strip number is still
// stored, so getStrip() reports the hidden strip.
void DynamicsPage::hideFor(int s)
{
    strip = s;
    serving = false;
    bound = {};
    setVisible(false);
    repaint();
}

// The section must have non-null on and filter, as both are dereferenced without a test; a strip
// without them goes to hideFor instead. The members are stored first because the drawing helpers
// called further down read strip and bound.
void DynamicsPage::bindSection(int s, const dynpage::Section& section, bool showTimes)
{
    strip = s;
    serving = true;
    bound = section;
    timesShown = showTimes;
    setVisible(true);
    inField.setParams(s);
    outField.setParams(s);
    reductionMeter.initMeter();
    thresholdFader.initMeter();
    thresholdFader.setParam(section.thr);
    thresholdBox.setParam(section.thr);
    // Same order as sharedFaders, so that one index serves both. On the compressor k = 3 gives
    // shared[0], the attack, and k = 7 gives shared[4], the filter frequency.
    const std::array<Cparam*, dynpage::numSharedFaders> shared = {section.times[0], section.times[1], section.times[2],
                                                                  section.filter->type, section.filter->f};
    for (int k = 0; k < numValueFaders(); ++k)
    {
        Cparam* p = k < spec.faderCount ? section.values[static_cast<size_t>(k)]
                                        : shared[static_cast<size_t>(k - spec.faderCount)];
        // A fader is hidden when the section has no parameter for it, or when it is an envelope
        // time and the times are not shown. It is then also handed a null parameter, so its
        // previous binding does not linger.
        const bool shown = p != nullptr && (showTimes || !faderSpec(k).timing);
        valueFader(k).setParam(shown ? p : nullptr);
        valueBox(k).setParam(shown ? p : nullptr);
        valueFader(k).setVisible(shown);
        valueBox(k).setVisible(shown);
        scale(k).setVisible(shown);
    }
    keySource.setParam(section.keysrc);
    keySource.setVisible(section.keysrc != nullptr);
    onButton.setParam(section.on);
    filterButton.setParam(section.filter->on);
    showCurve();
    // The envelope curve is given the strip number rather than parameters, and it has to be set
    // before the repaint below.
    envelope.channel = s;
    envelope.setVisible(showTimes);
    envelope.repaint();
    showKeyFilterColours();
    showKeyFilterResponse();
    repaint();
}

// The graph gets its data by strip number, while the line colour comes from the bound on switch,
// so strip and bound must describe the same strip.
void DynamicsPage::showCurve()
{
    if (spec.graph == Cdyngraph::gate)
        graph.setGateDiag(strip);
    else
        graph.setDynDiag(strip);
    graph.setLineColour(dynpage::curveColour(bound.on->getInt() != 0));
    graph.repaint();
}

void DynamicsPage::showKeyFilterColours()
{
    const juce::Colour c = dynpage::curveColour(bound.filter->on->getInt() != 0);
    keyFilter.setLineColour(c);
    // The fill is the line colour at half opacity, so it also turns grey when the filter is off.
    keyFilter.setFillColour(c.withAlpha(0.5f));
    keyFilter.repaint();
}

void DynamicsPage::showKeyFilterResponse()
{
    keyFilter.setCoeffs(bound.filter->type->getInt(), bound.filter->f->getFloat());
}

// Takes meter rows first, then parameter records, which are matched by the address of the
// parameter. The three steps below are separate if chains because one parameter can matter in
// several: a ratio record resets its fader and box in the first step and redraws the curve in the
// last, and an attack record resets its fader and then repaints the envelope.
void DynamicsPage::refreshShared(const sMSG& msg)
{
    // Handled before the serving test, so the meters and header columns are fed even while the
    // page is hidden. Rows with another id than 0 are dropped.
    if (const short* row = pagecontrols::meterRow(msg))
    {
        if (msg.id != 0)
            return;
        reductionMeter.setMeter(0, row[spec.reductionWord]);
        thresholdFader.setMeter(0, row[spec.thresholdWord]);
        pagecontrols::feedHeaders(msg, inField, outField);
        return;
    }
    // Past this point bound.on and bound.filter are dereferenced, which is only valid while
    // serving.
    if (msg.kind != 'N' || msg.ptr == nullptr || !serving)
        return;
    const void* p = msg.ptr;
    if (p == bound.on)
    {
        onButton.setValue();
        graph.setLineColour(dynpage::curveColour(bound.on->getInt() != 0));
        graph.repaint();
    }
    else if (p == bound.filter->on)
    {
        filterButton.setValue();
        showKeyFilterColours();
    }
    else
        for (int k = 0; k < numValueFaders(); ++k)
            if (p == valueFader(k).param)
            {
                valueFader(k).resetValue();
                valueBox(k).resetValue();
            }

    // The threshold has its own fader and box outside the valueFader row, so the loop above cannot
    // reach it. It is tested apart from the last step because a threshold change must also redraw
    // the curve.
    if (p == bound.thr)
    {
        thresholdFader.resetValue();
        thresholdBox.resetValue();
    }
    else if (p == bound.keysrc)
        keySource.setValue();

    // bound.times stays filled even when the time faders are hidden, so a change of those
    // parameters still reaches the envelope here.
    if (dynpage::isOneOf(p, bound.curveInputs))
        showCurve();
    else if (dynpage::isOneOf(p, bound.times))
        envelope.repaint();
    else if (p == bound.filter->type || p == bound.filter->f)
        showKeyFilterResponse();
}

void DynamicsPage::buttonClicked(juce::Button* b)
{
    for (int i = 0; i < dynpage::numPresets; ++i)
        if (b == &presetButtons[static_cast<size_t>(i)])
            loadPreset(i);
}

// Does nothing on a hidden page. With the confirmation switch at 0 the preset loads at once;
// otherwise the load waits for the user's answer.
void DynamicsPage::loadPreset(int index)
{
    if (!serving)
        return;
    // Records keep arriving while the question is open: the load goes to the strip the user clicked on.
    const int target = strip;
    const int kind = spec.presetKind;
    if (root->localprefs->confirm[presetConfirmation]->getInt() != 0)
    {
        osc::LinkDialogs* dialogs = osc_comm != nullptr ? osc_comm->getDialogs() : nullptr;
        const juce::String caption = presetButtons[static_cast<size_t>(index)].getButtonText();
        const juce::String title = spec.presetQuestion;
        // The page can be deleted while the question is open; the SafePointer then becomes null,
        // which a plain this would not show.
        juce::Component::SafePointer<DynamicsPage> page(this);
        const int answer =
            dialogs != nullptr ? dialogs->ask(osc::Ticon::question, title, caption, {"Ok", "Cancel"}) : -1;
        // Only answer 0 goes on to load. Without a dialogs object the answer is -1, so nothing is
        // loaded while confirmation is required. The page test must come before any further use of
        // members.
        if (answer != 0 || page == nullptr)
            return;
    }
    loadPresetFile(kind, target, index);
    // Lights the button without sending a click; a notification would reach buttonClicked and
    // start the load again.
    presetButtons[static_cast<size_t>(index)].setToggleState(true, juce::dontSendNotification);
}

void DynamicsPage::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(pagelook::background));
    if (!serving)
        return;
    g.setColour(juce::Colour(pagelook::panel));
    g.fillRect(82, 3, 712, getHeight() - 6);
    g.setColour(juce::Colour(pagelook::frame));
    // Each frame lies two pixels outside its curve: 213, 30, 114 by 80 surrounds the graph placed
    // at 215, 32, 110 by 76 in resized().
    for (const juce::Rectangle<int>& r :
         {juce::Rectangle<int>(213, 30, 114, 80), juce::Rectangle<int>(430, 30, 160, 80),
          juce::Rectangle<int>(620, 30, 160, 80)})
        g.drawRect(r, 1);
    if (spec.darkCurveBacks)
    {
        // The two rectangles repeat the bounds of envelope and keyFilter from resized(), so they
        // have to change together.
        g.setColour(juce::Colours::black);
        g.fillRect(432, 32, 156, 76);
        g.fillRect(622, 32, 156, 76);
    }
    // Conditional texts follow the same state as their widgets: timesShown for the envelope times,
    // a non-null bound.keysrc for the key source.
    const auto draw = [&](const dynpage::Label& l)
    {
        if (l.shown == Shown::always || (l.shown == Shown::timing && timesShown) ||
            (l.shown == Shown::keySource && bound.keysrc != nullptr))
            pagelook::drawPageText(g, l.text);
    };
    for (const dynpage::Label& l : sharedLabels)
        draw(l);
    for (int i = 0; i < spec.labelCount; ++i)
        draw(spec.labels[i]);
}

// Positions are fixed and do not depend on the component's size. The value faders must already
// exist, so the constructor calls this only after creating them.
void DynamicsPage::resized()
{
    onButton.setBounds(100, 30, 78, 26);
    // The preset buttons stand 30 pixels apart, from y 110 for the first to y 200 for the fourth.
    for (int i = 0; i < dynpage::numPresets; ++i)
        presetButtons[static_cast<size_t>(i)].setBounds(100, 110 + 30 * i, 68, 24);
    graph.setBounds(215, 32, 110, 76);
    envelope.setBounds(432, 32, 156, 76);
    keyFilter.setBounds(622, 32, 156, 76);
    filterButton.setBounds(620, 114, 43, 24);
    keySource.setBounds(712, 114, 68, 24);
    thresholdBox.setBounds(spec.thresholdBox);
    thresholdFader.setBounds(spec.thresholdFader);
    reductionMeter.setBounds(spec.reductionMeter);
    for (int k = 0; k < numValueFaders(); ++k)
    {
        const dynpage::FaderSpec& f = faderSpec(k);
        valueFader(k).setBounds(f.x, 160, 32, 114);
        valueBox(k).setBounds(f.box);
        // The scale is inset by four pixels at both ends of its fader: it runs from 164 to 270,
        // the fader from 160 to 274.
        scale(k).setBounds(f.x, 164, f.scaleWidth, 106);
    }
    inField.setBounds(headercolumn::leftBounds);
    outField.setBounds(headercolumn::rightBounds);
}
