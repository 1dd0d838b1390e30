// The parametric equaliser page's widgets: how they are built, styled and placed, and what the page paints under
// them.
#include "pages/peq.h"

#include "controls/colours.h"
#include "controls/controlimages.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/eqcommon.h"
#include "pages/pagelook.h"

namespace
{
constexpr int columnX(int i)
{
    // Columns are 82 pixels apart: band 0 starts at 220, band 3 at 466 and band 5 at 630.
    return 220 + 82 * i;
}

// Shared by the analyser, the curve and the black background, so the three always cover the same
// area.
const juce::Rectangle<int> displayBounds{90, 10, 700, 180};

// The page's texts: the row labels, and those drawn only for the 4-band strips and the input channels.
const pagelook::PageText rowLabels[] = {
    {"Mode", 180, 220, 50, pagelook::left, pagelook::Weight::label},
    {"Gain", 180, 239, 50, pagelook::left, pagelook::Weight::label},
    {"Freq", 180, 258, 50, pagelook::left, pagelook::Weight::label},
    {"Qual", 180, 277, 50, pagelook::left, pagelook::Weight::label},
};
// These boxes span x 600 to 700, where the sixth band column (from 630) stands on a bus, so they
// are drawn for 4-band strips only.
const pagelook::PageText sliderCaptions[] = {
    {"Gain:", 600, 239, 100, pagelook::right, pagelook::Weight::label},
    {"Frequency:", 600, 258, 100, pagelook::right, pagelook::Weight::label},
    {"Quality:", 600, 277, 100, pagelook::right, pagelook::Weight::label},
};
const pagelook::PageText lowCutLabels[] = {
    {"Low Cut", 92, 277, 50, pagelook::left, pagelook::Weight::label},
    {"Hz", 142, 258, 50, pagelook::left, pagelook::Weight::label},
};

} // namespace

// Both header columns start on strip 0, the page's own initial strip, until `setParams` moves
// them.
ChannelPeq::Widgets::Widgets(MainContentComponent* main)
    : inField(main, 0), outField(main, 0), modeSelector(true, eqmode_txt, 3, 19, juce::Colour(pagelook::text))
{
    // Built with the six-band texts; `initeq` rewords buttons 1 to 3 for a 4-band strip.
    for (int i = 0; i < maxBands; ++i)
        bandButton[static_cast<size_t>(i)] =
            std::make_unique<xButton>(TRANS(button_txt[i]), juce::Colour(eqcol6[static_cast<size_t>(i)]));
    for (auto& s : sliders)
        s = std::make_unique<xFader>(xFaderHorizontal);
}

ChannelPeq::ChannelPeq(MainContentComponent* main) : mainContentComponent(main), ui(std::make_unique<Widgets>(main))
{
    setName("ChannelPeq");
    Widgets& w = *ui;
    addAndMakeVisible(w.inField);
    addAndMakeVisible(w.outField);
    // The analyser is added before the curve, so it lies behind it, and stays hidden until the
    // overlay is on.
    addChildComponent(w.rta);
    addAndMakeVisible(w.curve);
    w.curve.setLineColour(1, juce::Colour(pagelook::active));
    w.curve.setFillColour(1, juce::Colour(pagelook::active).withAlpha(0.3f));
    for (int i = 0; i < maxBands; ++i)
        w.curve.setFreqColour(i, juce::Colour(eqcol6[static_cast<size_t>(i)]));

    w.eqButton.setButtonText("EQ");
    w.resetButton.setButtonText("RESET");
    w.rtaButton.setButtonText("RTA");
    // Only RESET, the band buttons and the power buttons report to this page. The other switches
    // work through the parameters bound to them.
    w.resetButton.addListener(this);
    for (juce::Component* c :
         {static_cast<juce::Component*>(&w.eqButton), static_cast<juce::Component*>(&w.resetButton),
          static_cast<juce::Component*>(&w.rtaButton), static_cast<juce::Component*>(&w.preButton),
          static_cast<juce::Component*>(&w.specButton)})
        addAndMakeVisible(c);
    addChildComponent(w.modeSelector);

    w.lowCutButton.setButtonImages(controlImage("lowCutButtonOff_png"), controlImage("lowCutButtonOn_png"));
    addChildComponent(w.lowCutButton);
    w.lowCutBox.showUnit = false;
    addChildComponent(w.lowCutBox);

    // Fetched once: a juce::Image is a shared handle, so the six buttons can use the same pixels.
    const juce::Image powerOff = controlImage("button_power_OFF_png");
    const juce::Image powerOn = controlImage("button_power_ON_png");
    for (int i = 0; i < maxBands; ++i)
    {
        const size_t k = static_cast<size_t>(i);
        xButton& band = *w.bandButton[k];
        // Being in one radio group keeps at most one band button lit.
        band.setRadioGroupId(2, juce::dontSendNotification);
        band.addListener(this);
        addAndMakeVisible(band);

        iButton& power = w.powerButton[k];
        power.setButtonImages(powerOff, powerOn);
        // The power button acts on the press, not on the release.
        power.setTriggeredOnMouseDown(true);
        // Starts lit, as no gain is parked yet.
        power.setToggleState(true, juce::dontSendNotification);
        power.addListener(this);
        addAndMakeVisible(power);

        xCombobox& type = w.typeBox[k];
        // ComboBox ids must not be 0, so type 0 gets id 1 and type 5 gets id 6.
        for (int t = 0; t < 6; ++t)
            type.addItem(ccseqtypes[t], t + 1);
        type.setColour(juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
        type.setColour(juce::ComboBox::outlineColourId, juce::Colour(pagelook::frame));
        type.setColour(juce::ComboBox::textColourId, juce::Colour(pagelook::text));
        type.setColour(juce::ComboBox::arrowColourId, juce::Colour(pagelook::text));
        addChildComponent(type);

        for (auto* box : {&w.gainBox[k], &w.freqBox[k], &w.qBox[k]})
        {
            // The boxes show bare numbers; on 4-band strips `paint` writes the units beside them.
            box->showUnit = false;
            addChildComponent(box);
        }
    }
    for (auto& s : w.sliders)
    {
        s->setSliderStyle(juce::Slider::LinearBar);
        s->setColour(juce::Slider::backgroundColourId, juce::Colour(pagelook::panel));
        s->setColour(juce::Slider::textBoxTextColourId, juce::Colour(pagelook::text));
        s->setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(pagelook::frame));
        addAndMakeVisible(*s);
    }
    if (local != nullptr)
    {
        // These settings belong to no strip, so they are bound once here and not in `setParams`.
        w.rtaButton.setParam(local->rta->oneq);
        w.preButton.setParam(local->rta->preeq);
        w.specButton.setParam(local->rta->modeeq);
    }
    // Comes last because setting the size calls `resized`, which uses the widgets built above.
    setSize(880, 332);
}

ChannelPeq::~ChannelPeq()
{
    // The body runs before the members are destroyed, so the widgets still exist while the
    // listeners are removed.
    Widgets& w = *ui;
    w.resetButton.removeListener(this);
    for (int i = 0; i < maxBands; ++i)
    {
        w.bandButton[static_cast<size_t>(i)]->removeListener(this);
        w.powerButton[static_cast<size_t>(i)].removeListener(this);
    }
}

void ChannelPeq::resized()
{
    // `setParams` makes the page visible before it calls this, so a strip with an equaliser is not
    // hidden again.
    if (channel() == nullptr)
    {
        setVisible(false);
        return;
    }
    Widgets& w = *ui;
    w.inField.setBounds(headercolumn::eqLeftBounds);
    w.outField.setBounds(headercolumn::eqRightBounds);
    w.rta.setBounds(displayBounds);
    w.rta.setVisible(overlayOn());
    w.curve.setBounds(displayBounds);
    w.curve.setVisible(true);
    // Keeps the curve above the analyser so its drag handles get the mouse; false leaves the
    // keyboard focus where it is.
    w.curve.toFront(false);
    w.eqButton.setBounds(90, 196, 50, 20);
    w.resetButton.setBounds(150, 196, 50, 20);
    w.modeSelector.setBounds(100, 240, 50, 58);
    w.lowCutButton.setBounds(102, 230, 24, 24);
    w.lowCutBox.setBounds(90, 258, 50, 17);
    const bool lowCut = hasLowCut();
    w.lowCutButton.setVisible(lowCut);
    w.lowCutBox.setVisible(lowCut);
    // All six columns are placed whatever the band count; which ones show is decided in
    // `setParams` and `initeq`.
    for (int i = 0; i < maxBands; ++i)
    {
        const size_t k = static_cast<size_t>(i);
        const int x = columnX(i);
        w.bandButton[k]->setBounds(x, 196, 50, 20);
        w.powerButton[k].setBounds(x + 50, 196, 20, 20);
        w.typeBox[k].setBounds(x, 218, 60, 19);
        w.gainBox[k].setBounds(x, 239, 50, 17);
        w.freqBox[k].setBounds(x, 258, 50, 17);
        w.qBox[k].setBounds(x, 277, 50, 17);
    }
    w.rtaButton.setBounds(742, 196, 50, 20);
    w.preButton.setBounds(702, 218, 40, 20);
    w.specButton.setBounds(744, 218, 50, 20);
    // The sliders share the rows of the gain, frequency and Q boxes: 239, 258 and 277.
    for (size_t k = 0; k < w.sliders.size(); ++k)
        w.sliders[k]->setBounds(703, 239 + 19 * static_cast<int>(k), 89, 17);
}

void ChannelPeq::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(pagelook::background));
    g.setColour(juce::Colour(pagelook::panel));
    g.fillRect(81, 2, 720, getHeight() - 4);
    g.setColour(juce::Colour(pagelook::frame));
    // Lies 2 pixels outside the display on each side: 90 - 2 = 88, and 700 + 4 = 704.
    g.drawRect(88, 8, 704, 184, 1);
    g.setColour(juce::Colours::black);
    g.fillRect(displayBounds);
    const bool four = bands == 4;
    if (four)
        for (int j = 0; j < 4; ++j)
        {
            g.setColour(juce::Colour(eqcol6[static_cast<size_t>(j)]));
            // Each band's coloured bar stands 4 pixels left of its column, for example 462 beside
            // 466 for band 3.
            g.drawRect(216 + 82 * j, 196, 2, 98, 1);
        }
    if (hasLowCut())
        for (const auto& t : lowCutLabels)
            pagelook::drawPageText(g, t);
    for (const auto& t : rowLabels)
        pagelook::drawPageText(g, t);
    // The units and slider captions below are laid out for four columns, so other band counts stop
    // here.
    if (!four)
        return;
    for (int j = 0; j < 4; ++j)
    {
        pagelook::drawPageText(g, {"dB", 272 + 82 * j, 239, 50, pagelook::left, pagelook::Weight::label});
        pagelook::drawPageText(g, {"Hz", 272 + 82 * j, 258, 50, pagelook::left, pagelook::Weight::label});
    }
    for (const auto& t : sliderCaptions)
        pagelook::drawPageText(g, t);
}
