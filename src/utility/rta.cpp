// RtaPage: the source rules, the frequency labels, the widgets and their bindings, the record reactions, the band
// copy of slot 4, both layouts and the painting.
#include "utility/rta.h"

#include "app/shell.h"
#include "controls/colours.h"
#include "controls/controlimages.h"
#include "link/OscSubscription.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "pages/chaneq.h"
#include "surface/fadersection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Settles which signal the mixer's analyser listens to from the source choice, the solo state and
// the selected strip, and shows the bands that come back. Parameter changes return as 'N' records
// to processMessage, which finds the parameter by pointer and updates widgets, display and mixer
// source. Bands take a shorter path: a slot 4 record is copied into the static bufRta, which the
// display gets through getrtacurve. initRta has to run at each opening, since it requests that
// slot. The private reactions use root and local without a test and rely on their callers having
// checked both.
const char* const src_txt[34] = {"Selected Ch", "Chan 01", "Chan 02", "Chan 03", "Chan 04", "Chan 05", "Chan 06",
                                 "Chan 07",     "Chan 08", "Chan 09", "Chan 10", "Chan 11", "Chan 12", "Chan 13",
                                 "Chan 14",     "Chan 15", "Chan 16", "Aux",     "FX 1",    "FX 2",    "FX 3",
                                 "FX 4",        "Bus 01",  "Bus 02",  "Bus 03",  "Bus 04",  "Bus 05",  "Bus 06",
                                 "Send 1",      "Send 2",  "Send 3",  "Send 4",  "Main LR", "Monitor"};

// One buffer for the whole class, because the display's callback is a static function without an
// object to ask.
short RtaPage::bufRta[RtaPage::numBands];

namespace
{
const char* const scale1_txt[6] = {"16s", "8s", "4s", "2s", "1s", "0.5s"};
const char* const scale2_txt[8] = {"8s", "7s", "6s", "5s", "4s", "3s", "2s", "1s"};
const char* const scale3_txt[6] = {"60", "50", "40", "30", "20", "10"};
const char* const scale30_txt[6] = {"30", "25", "20", "15", "10", "5"};
const char* const scale4_txt[6] = {"80%", "70%", "60%", "50%", "40%", "30%"};
const char* const range_txt[2] = {"30 dB", "60 dB"};
const char* const position_txt[2] = {"Pre", "Post"};
const char* const rmspeak_txt[2] = {"Peak", "RMS"};
// The index ties a text to optionParams and to the rectangles in placeWidgets, so all three must
// keep one order. Entries 0 and 1 stand in the "Channel PEQ:" row, 2 to 4 in the "Channel GEQ:"
// row.
const char* const ccsopt[RtaPage::numOptions] = {"Spectrograph", "Pre Eq", "Spectrograph", "Post Geq",
                                                 "Use RTA Source"};

// Must equal the length of src_txt: it bounds the loop that fills the source box and the clamps in
// choice and shownEntry.
constexpr int numSourceEntries = 34;
constexpr int scaleBoxWidth = 20;
constexpr int wideCompactButton = 439; // pages wider than this get the 36-pixel compact button
constexpr int thinLabelsWidth = 439;   // a compact display at most this wide shows every other label
constexpr juce::uint32 frameColour = 0xff3e3e3e;

// Runs parallel to frequencies: entry k is drawn at the place of frequencies[k]. The last one is
// the unit and has no tick of its own; 18000 only puts it to the right of "10k".
const char* const frequencyTexts[18] = {"20", "40", "60", "80", "100", "200", "400", "600", "800",
                                        "1k", "2k", "3k", "4k", "5k",  "6k",  "8k",  "10k", "Hz  "};
constexpr int frequencies[18] = {20,   40,   60,   80,   100,  200,  400,  600,   800,
                                 1000, 2000, 3000, 4000, 5000, 6000, 8000, 10000, 18000};

// A null parameter counts as off.
bool isOn(const Cparam* p)
{
    return p != nullptr && p->getInt() != 0;
}

juce::Font arial(float size, bool bold)
{
    return juce::Font("Arial", size, bold ? juce::Font::bold : juce::Font::plain);
}

// The option toggles' parameters, in the order of their texts.
std::array<Cparam*, RtaPage::numOptions> optionParams()
{
    // Needs a non-null local; the constructor calls it only after that test.
    Crtasetup* r = local->rta;
    return {r->modeeq, r->preeq, r->modegeq, r->geqpost, r->srceq};
}
} // namespace

// ---- source rules

int rtasource::choice(int localSource)
{
    // Clamping also keeps values above the last entry usable as an index into src_txt: -1 gives 0,
    // 40 gives 33.
    return juce::jlimit(0, numSourceEntries - 1, localSource);
}

int rtasource::wanted(int localSource, bool soloPriority, bool soloOn, int selectedStrip)
{
    // The solo outranks the user's choice. Callers that want the bare choice pass false for both
    // flags, as soloChanged does.
    if (soloPriority && soloOn)
        return monitor;
    // Box entries are one ahead of mixer sources because entry 0 is "Selected Ch": entry 17
    // ("Aux") gives source 16, entry 33 ("Monitor") gives 32.
    const int c = choice(localSource);
    return c > 0 ? c - 1 : selectedStrip;
}

int rtasource::shownEntry(int localSource, int mixerSource, int selectedStrip)
{
    const int c = choice(localSource);
    // Entry 0 has no fixed source, so it is compared with the selected strip. With choice 5 and
    // mixer source 4 the box keeps 5; with mixer source 32 it shows 33, "Monitor". With choice 0,
    // strip 3 and mixer source 7 it shows 8, "Chan 08".
    const bool differs = c != 0 ? c != mixerSource + 1 : mixerSource != selectedStrip;
    return differs ? juce::jlimit(0, numSourceEntries - 1, mixerSource + 1) : c;
}

std::vector<RtaFrequencyLabel> rtaFrequencyLabels(int w, int h, bool compact)
{
    // Width and y repeat the display's bounds from resized and placeWidgets: y is its bottom edge,
    // 6 + (h - 26) = h - 20 when compact and 6 + (h - 78) = h - 72 otherwise. Change them together
    // or the labels drift from the curve.
    const int width = compact ? w - 12 : w - 130;
    const int y = compact ? h - 20 : h - 72;
    const bool thin = compact && width <= thinLabelsWidth;
    const double lnLowest = 2.9957323;       // ln 20
    const double perDecadeSpan = 0.14476483; // 1 / ln 1000
    std::vector<RtaFrequencyLabel> labels;
    for (int k = 0; k < 18; ++k)
    {
        // Drops the odd entries but keeps 17, the unit, which leaves ten labels: 20, 60, 100, 400,
        // 800, 2k, 4k, 6k, 10k and Hz.
        if (thin && k % 2 == 1 && k != 17)
            continue;
        // Logarithmic axis of three decades from 20 Hz to 20 kHz. At width 1000, 200 Hz lies a
        // third along: 333 - 9 = 324. The 9 is half the 30-pixel label box less the display's left
        // margin of 6, so the text is centred on its frequency. The first label would start at -9;
        // -4 moves it in from the page's edge.
        const int x =
            k == 0
                ? -4
                : static_cast<int>((std::log(static_cast<double>(frequencies[k])) - lnLowest) * perDecadeSpan * width) -
                      9;
        labels.push_back({frequencyTexts[k], x, y});
    }
    return labels;
}

// ---- RtaPage

RtaPage::ValueColumn::ValueColumn() : fader(xFaderVertical), scale(fsUser)
{
    box.setColour(juce::TextEditor::outlineColourId, juce::Colour(palette::darkBack));
    box.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    fader.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(palette::accent));
}

RtaPage::RtaPage(MainContentComponent* main)
    : mainContentComponent(main), display(this), soloPriority("Solo Priority", 0), autoGain("Auto Gain", 0),
      spectrograph("Spectrograph", juce::Colour(palette::accent)),
      rangeSelector(true, range_txt, 2, 20, juce::Colour(palette::text)),
      tapSelector(true, position_txt, 2, 20, juce::Colour(palette::text)),
      detectorSelector(true, rmspeak_txt, 2, 20, juce::Colour(palette::text))
{
    setName("RtaPage");
    setOpaque(true);
    // Marks every band as empty until the first slot 4 record arrives.
    std::fill(std::begin(bufRta), std::end(bufRta), noData);

    display.setName("display");
    display.setOwnBackground(true);
    sourceBox.setName("source");
    for (int k = 0; k < numSourceEntries; ++k)
        sourceBox.addItem(src_txt[k], k + 1);
    // The counts passed to setUser must match the lengths of the text arrays.
    decay.scale.setUser(6, scale1_txt, scaleBoxWidth);
    peakHold.scale.setUser(8, scale2_txt, scaleBoxWidth);
    overlay.scale.setUser(6, scale4_txt, scaleBoxWidth);
    for (int k = 0; k < numOptions; ++k)
    {
        // The toggles must exist before the loop over controls() below, which hands out their raw
        // pointers.
        options[static_cast<size_t>(k)] = std::make_unique<tButton>(ccsopt[k], 0);
        // The index keeps the component names distinct, as two options share the text
        // "Spectrograph": they become "Spectrograph 0" and "Spectrograph 2".
        options[static_cast<size_t>(k)]->setName(juce::String(ccsopt[k]) + " " + juce::String(k));
    }
    compactButton.setName("compact");
    compactButton.setButtonImages(corvel::getImage("expandOn_png"), corvel::getImage("compressOn_png"));

    addAndMakeVisible(display);
    for (juce::Component* c : controls())
        addAndMakeVisible(c);
    addAndMakeVisible(compactButton);

    if (root != nullptr && local != nullptr)
    {
        Crtasetup* r = local->rta;
        // The page itself listens to this box and writes the parameter in comboBoxChanged, because
        // the box may show the mixer's source instead of the parameter's value.
        sourceBox.setParamWithoutListener(r->source);
        sourceBox.addListener(this);
        showSourceChoice();
        soloPriority.setParam(r->soloprio);
        decay.fader.setParam(root->prefs->rta->decay);
        decay.box.setParam(root->prefs->rta->decay);
        peakHold.fader.setParam(root->prefs->rta->peakhold);
        peakHold.box.setParam(root->prefs->rta->peakhold);
        overlay.fader.setParam(r->visibility);
        overlay.box.setParam(r->visibility);
        autoGain.setParam(r->autogain);
        spectrograph.setParam(r->mode);
        rangeSelector.setParam(r->range);
        tapSelector.setParam(r->pos);
        detectorSelector.setParam(root->prefs->rta->det);
        const auto params = optionParams();
        for (int k = 0; k < numOptions; ++k)
            options[static_cast<size_t>(k)]->setParam(params[static_cast<size_t>(k)]);
        compactButton.setParam(root->localprefs->rtacompact);
        bindGain();
    }
    display.setCallback(&RtaPage::getrtacurve);
    // The EQ page is looked up at each call, not stored, so the answer follows whatever exists at
    // that moment; a missing section or page means no overlay.
    eqOverlayOnScreen = [main]
    {
        FaderSection* faders = shell::faderSectionOf(main);
        return faders != nullptr && faders->eqPage != nullptr && faders->eqPage->overlayOnScreen();
    };
}

RtaPage::~RtaPage()
{
    sourceBox.removeListener(this);
    gain.fader.removeListener(this);
}

// Lists what the compact mode hides. The display and the compact button are left out on purpose,
// as they stay visible in both modes; a new widget belongs in this list to be added to the page
// and hidden with the rest.
std::vector<juce::Component*> RtaPage::controls()
{
    std::vector<juce::Component*> all = {&sourceBox,     &soloPriority, &autoGain,        &spectrograph,
                                         &rangeSelector, &tapSelector,  &detectorSelector};
    for (ValueColumn* column : {&decay, &peakHold, &gain, &overlay})
    {
        all.push_back(&column->box);
        all.push_back(&column->fader);
        all.push_back(&column->scale);
    }
    for (auto& option : options)
        all.push_back(option.get());
    return all;
}

short* RtaPage::getrtacurve()
{
    return bufRta;
}

bool RtaPage::isCompact() const
{
    return root != nullptr && isOn(root->localprefs->rtacompact);
}

void RtaPage::initRta()
{
    // Clears the bands of the previous opening, so that they are not taken for current ones.
    std::fill(std::begin(bufRta), std::end(bufRta), noData);
    display.setCallback(&RtaPage::getrtacurve);
    if (local != nullptr)
        display.setSpecMode(isOn(local->rta->mode));
    display.setOverlay(0.7f);
    setScaling();
    display.clearSpecImage();
    compactButton.setValue();
    // The compact mode hides these widgets, so their refresh is skipped.
    if (!isCompact() && local != nullptr)
    {
        checkrtasource();
        spectrograph.setValue();
        tapSelector.setValue();
        autoGain.setValue();
        refreshColumns();
        set_eqoptions();
    }
    if (osc_subs != nullptr)
        osc_subs->meterrequest(4);
}

void RtaPage::setScaling()
{
    if (local == nullptr)
        return;
    const Crtasetup* r = local->rta;
    const bool wide = isOn(r->range);
    // In spite of its name, gain30 goes with the 60 dB range and gain with the 30 dB one. getFloat
    // supplies the gain value, getInt elsewhere the fader position; the cast drops any fraction.
    const int offset = static_cast<int>((wide ? r->gain30 : r->gain)->getFloat());
    display.setScaling(wide ? 60 : 30, isOn(r->autogain), offset, true);
}

void RtaPage::checkrtasource()
{
    if (root == nullptr || local == nullptr)
        return;
    const int entry = rtasource::shownEntry(local->rta->source->getInt(), root->stat->rta->source->getInt(),
                                            local->chan->selidx->getInt());
    // No notification here: it would reach comboBoxChanged and store the mixer's source as if the
    // user had chosen it.
    sourceBox.setSelectedItemIndex(entry, juce::dontSendNotification);
}

void RtaPage::set_eqoptions()
{
    for (auto& option : options)
        option->setValue();
}

// Shows the stored choice even if the mixer analyses something else, unlike checkrtasource.
void RtaPage::showSourceChoice()
{
    if (local != nullptr)
        sourceBox.setSelectedItemIndex(rtasource::choice(local->rta->source->getInt()), juce::dontSendNotification);
}

void RtaPage::refreshColumns()
{
    for (ValueColumn* column : {&decay, &peakHold, &gain, &overlay})
    {
        column->fader.resetValue();
        column->box.resetValue();
    }
}

// Called again on each change of range, since fader, box and scale must then move to the other
// parameter together. Needs a non-null local.
void RtaPage::bindGain()
{
    const Crtasetup* r = local->rta;
    const bool wide = isOn(r->range);
    Cparam* p = wide ? r->gain30 : r->gain;
    gain.fader.setParam(p);
    // Removing first keeps the page registered once, however often the range changes.
    gain.fader.removeListener(this);
    gain.fader.addListener(this);
    gain.fader.repaint();
    gain.box.setParam(p);
    gain.box.repaint();
    gain.scale.setUser(6, wide ? scale30_txt : scale3_txt, scaleBoxWidth);
    gain.scale.repaint();
    // Binding shows the widgets; the compact mode keeps them hidden.
    for (juce::Component* c : {static_cast<juce::Component*>(&gain.fader), static_cast<juce::Component*>(&gain.box)})
        c->setVisible(!isCompact());
}

void RtaPage::followGain(const Cparam* changed)
{
    // Both gains have the same 11 positions: the one not written follows, so a change of range keeps the position.
    const Crtasetup* r = local->rta;
    // The comparison also ends the exchange of records: if gain moves to 4, gain30 is set to 4,
    // and the record of that change finds both equal and writes nothing.
    Cparam* other = changed == r->gain ? r->gain30 : r->gain;
    if (other->getInt() != changed->getInt())
        other->setInt(changed->getInt());
    gain.fader.resetValue();
    gain.box.resetValue();
    setScaling();
}

void RtaPage::writeMixerSource(int source)
{
    root->stat->rta->source->setInt(source);
}

// Runs after a new choice. With Solo Priority and a solo on, the monitor stays the mixer's source
// and the choice is only kept in the parameter, for soloChanged to use when the solo ends.
void RtaPage::applySourceRule()
{
    const Crtasetup* r = local->rta;
    writeMixerSource(rtasource::wanted(r->source->getInt(), isOn(r->soloprio), isOn(root->stat->solo),
                                       local->chan->selidx->getInt()));
    root->stat->rta->pos->setInt(r->pos->getInt());
    showSourceChoice();
    // The spectrogram's history belongs to the former source, so it is dropped.
    display.clearSpecImage();
    display.repaint();
}

void RtaPage::soloChanged()
{
    // The overlay on screen keeps its strip: the solo neither takes the analyser over nor gives it back. No later
    // restore may follow from a skipped take-over, nor from an earlier one the overlay has since replaced.
    if (eqOverlayOnScreen && eqOverlayOnScreen())
    {
        stateWasLocal = false;
        return;
    }
    const Crtasetup* r = local->rta;
    const int mixerSource = root->stat->rta->source->getInt();
    // Both solo flags are false to get the user's own source, which is compared with the mixer's
    // now and written back later.
    const int own = rtasource::wanted(r->source->getInt(), false, false, local->chan->selidx->getInt());
    if (isOn(r->soloprio) && isOn(root->stat->solo))
    {
        // A further solo record while the monitor is already analysed must not touch the flag.
        // Otherwise, with own source 4, comparing 32 with 4 would clear it and the end of the solo
        // would restore nothing.
        if (mixerSource == rtasource::monitor)
            return;
        // "Selected Ch" counts as the user's own choice too: its source is the selected strip.
        stateWasLocal = mixerSource == own;
        // Example with choice 5: own is 4. If the mixer was on 4, the flag is set, 32 is written
        // here, and the solo's end writes 4. If it was on 10, the flag is false and the solo's end
        // writes nothing.
        writeMixerSource(rtasource::monitor);
    }
    else if (stateWasLocal)
        writeMixerSource(own);
}

// The strip matters only for entry 0. Under a solo with priority the monitor stays, and
// soloChanged reads the then selected strip when the solo ends.
void RtaPage::selectionChanged()
{
    const Crtasetup* r = local->rta;
    if (isOn(r->soloprio) && isOn(root->stat->solo))
        return;
    if (rtasource::choice(r->source->getInt()) != 0)
        return;
    writeMixerSource(local->chan->selidx->getInt());
}

void RtaPage::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &sourceBox || local == nullptr)
        return;
    const int entry = sourceBox.getSelectedItemIndex();
    // The box reports -1 when nothing is selected, which must not be stored as a choice.
    if (entry < 0)
        return;
    Cparam* source = local->rta->source;
    // Choosing the entry the parameter already holds (the box showed the mixer's differing source) changes no
    // parameter and so brings no record: apply the choice at once.
    if (source->getInt() == entry)
        applySourceRule();
    else
        source->setInt(entry);
}

void RtaPage::sliderValueChanged(juce::Slider* slider)
{
    if (slider != &gain.fader || local == nullptr)
        return;
    const int position = static_cast<int>(gain.fader.getValue());
    // Writing both gains keeps their positions equal, so followGain has nothing left to copy when
    // the records arrive.
    local->rta->gain->setInt(position);
    local->rta->gain30->setInt(position);
    setScaling();
}

void RtaPage::processMessage(sMSG* msg)
{
    if (msg == nullptr || root == nullptr || local == nullptr)
        return;
    // Comes first because ptr means different things: band data in a meter record, a parameter in
    // an 'N' record.
    if (isMeterRecord(*msg))
    {
        // Other meter slots reach the page too and are ignored. A slot 4 record has to carry at
        // least numBands shorts, as the copy below takes the full buffer size.
        if (msg->id != 4 || msg->ptr == nullptr)
            return;
        // The row may lie anywhere: copy bytes.
        std::memcpy(bufRta, msg->ptr, sizeof bufRta);
        display.newData = true;
        display.repaint();
        return;
    }
    if (msg->kind != 'N')
        return;
    const Cparam* p = static_cast<const Cparam*>(msg->ptr);
    Crtasetup* r = local->rta;
    if (p == r->autogain)
    {
        setScaling();
        autoGain.setValue();
    }
    else if (p == r->range)
    {
        // Binding precedes scaling, so that the column and the display change to the same gain
        // parameter.
        bindGain();
        setScaling();
    }
    else if (p == r->gain || p == r->gain30)
        followGain(p);
    else if (p == r->mode)
    {
        display.setSpecMode(isOn(r->mode));
        spectrograph.setValue();
        display.clearSpecImage();
        display.repaint();
    }
    else if (p == r->preeq || p == r->modeeq || p == r->srceq || p == r->modegeq || p == r->geqpost)
        set_eqoptions();
    else if (p == r->soloprio)
    {
        set_eqoptions();
        soloPriority.setValue();
    }
    else if (p == r->pos)
    {
        root->stat->rta->pos->setInt(r->pos->getInt());
        tapSelector.setValue();
    }
    else if (p == r->source)
        applySourceRule();
    else if (p == root->stat->solo)
        soloChanged();
    else if (p == local->chan->selidx)
        selectionChanged();
    else if (p == root->stat->rta->source)
    {
        // The mixer's source can change without applySourceRule, for instance through a solo or a
        // selection, so the spectrogram is cleared here as well.
        display.clearSpecImage();
        display.repaint();
    }
    else if (p == root->localprefs->rtacompact)
    {
        compactButton.setValue();
        shell::resizeRtaWindow(mainContentComponent);
        // JUCE calls resized by itself only when the size really changes; the explicit call
        // switches the layout even if the window kept its size.
        resized();
        repaint();
    }
    else if (p == root->prefs->rta->det)
        detectorSelector.setValue();
    else
    {
        // Serves decay, peak hold and EQ overlay; records of the two gains were taken by the
        // followGain branch above.
        for (ValueColumn* column : {&decay, &peakHold, &gain, &overlay})
            if (p == column->fader.param)
            {
                column->fader.resetValue();
                column->box.resetValue();
            }
    }
}

void RtaPage::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const bool compact = isCompact();
    // Visibility is set on every layout, since binding a parameter may have shown a widget.
    for (juce::Component* c : controls())
        c->setVisible(!compact);
    if (compact)
        display.setBounds(6, 6, w - 12, h - 26);
    else
        placeWidgets();
    const int size = w > wideCompactButton ? 36 : 18;
    compactButton.setBounds(6, 6, size, size);
    // The button shares the display's top left corner at (6, 6) and would be covered without this.
    compactButton.toFront(false);
    setScaling();
}

void RtaPage::placeWidgets()
{
    const int w = getWidth();
    const int h = getHeight();
    display.setBounds(6, 6, w - 130, h - 78);
    sourceBox.setBounds(w - 110, 20, 100, 22);
    soloPriority.setBounds(w - 111, 44, 100, 22);
    // A column at y = 64 has its box at 64 to 81, the fader at 80 to 194, overlapping by one
    // pixel, and the scale at 84 to 190, four pixels short of the fader at both ends. The captions
    // in paint use fixed positions, so move them along with the columns.
    const auto place = [](ValueColumn& column, int x, int y)
    {
        column.box.setBounds(x, y, 52, 17);
        column.fader.setBounds(x, y + 16, 32, 114);
        column.scale.setBounds(x, y + 20, 52, 106);
    };
    place(decay, w - 110, 64);
    place(peakHold, w - 55, 64);
    place(gain, w - 110, 204);
    place(overlay, w - 55, 204);
    autoGain.setBounds(w - 111, 340, 100, 22);
    spectrograph.setBounds(w - 110, 364, 100, 22);
    rangeSelector.setBounds(w - 274, h - 47, 50, 47);
    tapSelector.setBounds(w - 220, h - 47, 50, 47);
    detectorSelector.setBounds(w - 170, h - 47, 50, 47);
    const juce::Rectangle<int> optionBounds[numOptions] = {{95, h - 50, 100, 20},
                                                           {200, h - 50, 100, 20},
                                                           {95, h - 28, 100, 20},
                                                           {200, h - 28, 100, 20},
                                                           {285, h - 28, 120, 20}};
    for (int k = 0; k < numOptions; ++k)
        options[static_cast<size_t>(k)]->setBounds(optionBounds[k]);
}

void RtaPage::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const bool compact = isCompact();
    g.fillAll(juce::Colour(palette::darkBack));
    g.setColour(juce::Colour(frameColour));
    g.drawRect(getLocalBounds(), 2);
    g.setColour(juce::Colours::black);
    // Leaves a black border two pixels wide around the display, which is a child and paints over
    // the rest.
    g.fillRect(display.getBounds().expanded(2));

    g.setColour(juce::Colour(palette::text));
    g.setFont(arial(12.0f, false));
    for (const RtaFrequencyLabel& label : rtaFrequencyLabels(w, h, compact))
        g.drawText(label.text, label.x, label.y, 30, 18, juce::Justification::centred, false);
    if (compact)
        return;

    g.setFont(arial(14.0f, true));
    g.drawText("RTA Source", w - 110, 2, 100, 20, juce::Justification::centredLeft, true);
    // The y values of these captions and of "Range:" follow the widget rows in placeWidgets.
    g.drawText("Channel PEQ:", 6, h - 50, 85, 20, juce::Justification::centredLeft, true);
    g.drawText("Channel GEQ:", 6, h - 28, 85, 20, juce::Justification::centredLeft, true);
    g.drawText("Range:", w - 324, h - 48, 50, 20, juce::Justification::centred, true);
    g.setFont(arial(12.0f, false));
    g.drawText("Decay", w - 120, 186, 50, 18, juce::Justification::centred, true);
    g.drawText("Peak Hold", w - 65, 186, 50, 18, juce::Justification::centred, true);
    g.drawText("RTA Gain", w - 120, 326, 50, 18, juce::Justification::centred, true);
    g.drawText("EQ Overlay", w - 65, 326, 55, 18, juce::Justification::centred, true);
}
