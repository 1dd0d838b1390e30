// The effect editor's side panels: layout, captions, the page button's texts, the A/B-Link switch and the preset
// buttons.
#include "effects/fxinfobox.h"

#include "controls/buttoncontrol.h"
#include "controls/gradmetercontrol.h"
#include "effects/effectcontent.h"
#include "images/ImageResources.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "utility/preset.h"

namespace
{
constexpr juce::uint32 textColour = 0xffededed;
constexpr juce::uint32 accent = 0xff63a9ff;
constexpr juce::uint32 buttonColour = 0xff111111;

// The page button's text for layer `layer` of maxLayer + 1 pages, null when the table has none.
const char* pageText(int maxLayer, int layer)
{
    // The row is maxLayer - 1 and the column is the layer, so two pages use row 0 and four pages
    // row 2; for example maxLayer 2 at layer 1 gives "2/3". The null entries pad the shorter rows.
    static const char* const texts[3][4] = {
        {"1/2", "2/2", nullptr, nullptr},
        {"1/3", "2/3", "3/3", nullptr},
        {"1/4", "2/4", "3/4", "4/4"},
    };
    // The test must come before the indexing: a single page has maxLayer 0, which would give row
    // -1.
    if (maxLayer < 1 || maxLayer > 3 || layer < 0 || layer > maxLayer)
        return nullptr;
    return texts[maxLayer - 1][layer];
}

std::unique_ptr<iButton> imageButton(const char* off, const char* on)
{
    auto b = std::make_unique<iButton>();
    b->setButtonImages(corvel::getImage(off), corvel::getImage(on));
    return b;
}

std::unique_ptr<xButton> sideButton(const char* text, juce::Colour on)
{
    auto b = std::make_unique<xButton>(text, on);
    b->setColour(juce::TextButton::buttonColourId, juce::Colour(buttonColour));
    b->setColour(juce::TextButton::textColourOffId, juce::Colour(textColour));
    return b;
}

Cfxunit* unitOf(int slot)
{
    // A slot outside the unit table gives null instead of reading past it, so callers test the
    // result before using it.
    return slot >= 0 && slot < Croot::numFxUnits ? root->fx[slot] : nullptr;
}

// Whether both halves of an algorithm of `count` parameters hold values (none a placeholder).
bool halvesKnown(const Cfxunit& unit, int count)
{
    // Limited to the slots a unit has, then rounded down to an even count, so 13 parameters check
    // 0 to 11 and the unpaired last one cannot hold the link off. A count of 0 checks nothing and
    // returns true.
    const int linked = juce::jlimit(0, static_cast<int>(Cfxunit::numSlots), count) / 2 * 2;
    for (int k = 0; k < linked; ++k)
        if (!unit.par[k]->isValid())
            return false;
    return true;
}
} // namespace

// The kind decides which children are created. Those of the other kind stay null for the panel's
// whole life, so the other methods test the kind or the pointer before they use a child.
Cfxinfobox::Cfxinfobox(int s, int k) : slot(s), kind(k)
{
    setName(kind == leftKind ? "fx info left" : "fx info right");
    if (kind == leftKind)
    {
        meter = std::make_unique<gMeter>(gmLevel);
        meter->setStereoMeter(true);
        meter->setBackgroundDark(true);
        addAndMakeVisible(*meter);
        tap = sideButton("Tap", juce::Colour(accent).withAlpha(0.4f));
        tap->addListener(this);
        addAndMakeVisible(*tap);
        return;
    }
    save = imageButton("saveOff_png", "saveOn_png");
    load = imageButton("loadOff_png", "loadOn_png");
    link = imageButton("linkOff_png", "linkOn_png");
    page = sideButton("Page", juce::Colour(accent));
    for (juce::Button* b : {static_cast<juce::Button*>(save.get()), static_cast<juce::Button*>(load.get()),
                            static_cast<juce::Button*>(link.get()), static_cast<juce::Button*>(page.get())})
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
}

Cfxinfobox::~Cfxinfobox()
{
    // One of the two sets is null here, hence the test in the loop.
    for (juce::Button* b : {static_cast<juce::Button*>(tap.get()), static_cast<juce::Button*>(save.get()),
                            static_cast<juce::Button*>(load.get()), static_cast<juce::Button*>(link.get()),
                            static_cast<juce::Button*>(page.get())})
        if (b != nullptr)
            b->removeListener(this);
}

void Cfxinfobox::setParams(int maxLayer, int layer, int alg)
{
    if (kind != rightKind)
        return;
    const bool dual = fxdsp.isDual(alg) != 0;
    link->setVisible(dual);
    if (dual)
    {
        Cfxunit* unit = unitOf(slot);
        // Set without notification, because a notified change would reach buttonClicked and run
        // clickLink, changing the unit's link when only the display should follow it.
        link->setToggleState(unit != nullptr && unit->getAbLink(), juce::dontSendNotification);
    }
    // A dual algorithm with more than one layer names its sides by letter. With maxLayer 0 it
    // falls through to the page text, finds none, and the button is hidden.
    if (dual && maxLayer != 0)
    {
        page->setButtonText(layer == 0 ? "A" : "B");
        page->setVisible(true);
    }
    else if (const char* text = pageText(maxLayer, layer))
    {
        page->setButtonText(text);
        page->setVisible(true);
    }
    else
        page->setVisible(maxLayer > 0);
    // Kept with the count for clickLink, which needs to know which half is on show and how many
    // parameters to pair.
    shownPage = layer > 0;
    paramCount = fxdsp.numParams(alg);
    repaint();
}

int Cfxinfobox::processMessage(sMSG* msg)
{
    if (kind != leftKind)
        return 0;
    // A message that yields no block for this slot leaves the meter as it is.
    if (const int16_t* block = effectMeterBlock(msg, slot))
    {
        meter->setMeter(0, block[effectMeterLeftPair]);
        meter->setMeter(1, block[effectMeterLeftPair + 1]);
    }
    return 0;
}

void Cfxinfobox::buttonClicked(juce::Button* b)
{
    // Comparing with the other kind's null pointers is harmless, since the clicked button is never
    // null.
    if (b == tap.get())
    {
        // Calling an empty std::function throws, so a Tap without a handler is ignored.
        if (onTap)
            onTap();
    }
    else if (b == page.get())
        local->effects[slot]->fxlayer->adjust(1);
    else if (b == save.get())
    {
        if (preset != nullptr)
            preset->saveEffect(slot, nullptr);
    }
    else if (b == load.get())
    {
        if (preset != nullptr)
            preset->loadEffect(slot);
    }
    else if (b == link.get())
        clickLink();
}

void Cfxinfobox::clickLink()
{
    Cfxunit* unit = unitOf(slot);
    if (unit == nullptr)
        return;
    if (unit->getAbLink())
    {
        // Unlinking copies nothing; both halves keep their present values.
        unit->setAbLink(false);
        link->setToggleState(false, juce::dontSendNotification);
        return;
    }
    // The half shown now is copied onto the other half before the mirror starts. While a slot still holds a
    // placeholder (after a type change, until the mixer's values arrive) the link stays off: the mirror would copy
    // the values arriving later onto the other half whichever half is shown.
    if (preset != nullptr)
        preset->linkEffect(slot, paramCount, shownPage);
    const bool on = halvesKnown(*unit, paramCount);
    unit->setAbLink(on);
    // The switch shows the outcome, not the click, so a refused link reads as off.
    link->setToggleState(on, juce::dontSendNotification);
}

void Cfxinfobox::paint(juce::Graphics& g)
{
    if (kind != rightKind)
        return;
    g.setColour(juce::Colour(textColour));
    g.setFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    const int w = getWidth();
    g.drawText("Save", 0, 44, w, 10, juce::Justification::centred);
    g.drawText("Load", 0, 94, w, 10, juce::Justification::centred);
    // The caption follows the switch's visibility; setParams repaints after changing it so that
    // the text appears and goes with it.
    if (link->isVisible())
        g.drawText("A/B-Link", 0, 144, w, 10, juce::Justification::centred);
}

void Cfxinfobox::resized()
{
    if (kind == leftKind)
    {
        meter->setBounds(2, 4, 47, 170);
        tap->setBounds(2, 184, 43, 24);
        return;
    }
    // The three image buttons stand 50 apart, and each caption in paint starts 2 below its button:
    // 6 + 36 + 2 = 44 for Save. Moving a button means moving its caption there too.
    save->setBounds(4, 6, 36, 36);
    load->setBounds(4, 56, 36, 36);
    link->setBounds(4, 106, 36, 36);
    page->setBounds(2, 184, 39, 24);
}
