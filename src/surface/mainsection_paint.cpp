// The main section's face: background and logo, the master's selection frame, the group and button labels, the
// effect rack drawn by algorithm, and the colour marks and link indicators of the bus pairs and effect sends.
#include "surface/mainsection.h"

#include "controls/colours.h"
#include "controls/controlimages.h"
#include "link/OscCom.h"
#include "model/application.h"
#include "model/dfactory.h"
#include "model/pfactory_console.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "surface/mainrules.h"

namespace
{
constexpr juce::uint32 textColour = 0xffededed;
constexpr int rackRowHeight = 67;
constexpr int rackRowWidth = 240;

// The colour index is masked with 7, so a value past the eight entries wraps round instead of
// reading outside them: 9 gives entry 1. A strip without a config or a colour parameter takes
// entry 0. root is not tested here; paint returns before the colour marks when it is null.
juce::Colour stripColour(int strip)
{
    const Cchannel* ch = root->ch[strip];
    const int c = ch->config != nullptr && ch->config->color != nullptr ? ch->config->color->getInt() : 0;
    return juce::Colour(namecolours[c & 7]);
}
} // namespace

void MainSection::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.fillAll(juce::Colour(0xff2f2f2f));
    // Half size, centred and then moved 4 pixels right: in a section 164 wide, a logo of 200
    // starts at 82 - 50 + 4 = 36 and ends at 136.
    if (logo.isValid())
        g.drawImage(logo, w / 2 - logo.getWidth() / 4 + 4, 2, logo.getWidth() / 2, logo.getHeight() / 2, 0, 0,
                    logo.getWidth(), logo.getHeight());
    // Background and logo need no model, so they show even before root and local exist. The three
    // paint helpers below dereference root without a test of their own and rely on this return.
    if (root == nullptr || local == nullptr)
        return;

    const int masterStrip = mainsection::bankStrip(bank);
    const bool selected = local->chan->selidx->getInt() == masterStrip;
    if (!selected)
    {
        // For the banks up to mainBank the fill in the last branch covers this one completely
        // (same corner, 94 high against 91), so this darker tone stays visible only for the banks
        // after mainBank.
        g.setColour(juce::Colour(0xff111111));
        g.fillRect(w - 47, 250, 47, 91);
    }
    g.setColour(juce::Colour(0xff8a8a8a));
    g.fillRect(0, 0, 2, h);
    if (selected)
    {
        g.setColour(juce::Colour(0xff3e3e3e));
        g.fillRect(w - 46, 251, 45, 93);
        // The outline has to follow the fill: the fill's last row, 343, is also the bottom row of
        // the frame (250 + 94 - 1).
        g.setColour(juce::Colour(0xff63a9ff));
        g.drawRect(w - 47, 250, 47, 94);
    }
    else if (bank <= mainsection::mainBank)
    {
        g.setColour(juce::Colour(0xff212121));
        g.fillRect(w - 47, 250, 47, 94);
    }
    paintLabels(g);
    paintRack(g);
    paintColourMarks(g);
}

void MainSection::paintLabels(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::bold));
    g.setColour(juce::Colour(textColour));
    g.drawText("DCA GROUPS", 4, 314, 112, 18, juce::Justification::centred);
    g.drawText("MUTE GROUPS", 4, h - 19, 112, 18, juce::Justification::centred);
    g.drawText("Select", 43, 358, 100, 18, juce::Justification::centredLeft);
    g.fillRect(8, 365, 30, 2);
    g.fillRect(w - 81, 365, 30, 2);

    g.setColour(juce::Colours::black);
    g.fillRect(9, 250, 102, 62);
    g.setColour(juce::Colour(0xff4b4b4b));
    g.drawRect(8, 249, 104, 64);
    g.setColour(juce::Colour(textColour));
    g.drawText("AUTO MIX", 4, 252, 112, 18, juce::Justification::centred);

    g.setFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    g.drawText("Active", 4, 274, 112, 18, juce::Justification::centred);
    g.drawText("Last Gate", 4, 294, 112, 18, juce::Justification::centred);
    const char* const windowTexts[] = {"Setup", "In/Out", "Utility", "Resize"};
    const char* const presetTexts[] = {"Save", "Load", "Copy", "Paste"};
    for (int i = 0; i < 4; ++i)
    {
        g.drawText(windowTexts[i], 5 + 40 * i, 70, 36, 16, juce::Justification::centred);
        g.drawText(presetTexts[i], 5 + 40 * i, 122, 36, 16, juce::Justification::centred);
    }
    // Read once, so that both captions below follow the same link state within one paint.
    const bool online = osc_comm != nullptr && osc_comm->online.load();
    if (online)
        g.drawText("Snapshot", 118, 174, 46, 16, juce::Justification::centred);
    if (online && (Xmdl.load() == 2 || Xmdl.load() == 3))
        g.drawText("Recorder", 118, 226, 46, 16, juce::Justification::centred);
}

void MainSection::paintRack(juce::Graphics& g)
{
    // Only the rows shown are decoded; each button keeps its row while it shows it.
    for (int k = 0; k < numRackButtons; ++k)
    {
        // A slot without a unit asks for row -1; the validity test further down then decides
        // whether anything is drawn.
        const Cfxunit* unit = root->fx[k];
        const int row = unit != nullptr ? fxdsp.getAlgNum(unit->type->getInt()) : -1;
        // A type outside the catalogue leaves its rack slot empty.
        juce::Image& shown = rackRows[static_cast<size_t>(k)];
        shown = corvel::getImageRow("FxRack240x67_png", row);
        // The 240 by 67 source row shrinks to 64 by 18, close to its own proportions (67 * 64 /
        // 240 is about 17.9). Slots are 30 pixels apart, so slot 3 sits at y = 634.
        if (shown.isValid())
            g.drawImage(shown, 49, 544 + 30 * k, 64, 18, 0, 0, rackRowWidth, rackRowHeight);
    }
}

void MainSection::paintColourMarks(juce::Graphics& g)
{
    const int w = getWidth();
    for (int k = 0; k < 3; ++k)
    {
        // Each row holds one bus pair: k = 0 marks strip 21 on the left and 22 on the right, k = 2
        // marks 25 and 26. The link picture is 24 high and starts 2 above the 20-high marks, which
        // centres it on them.
        const int y = 453 + 30 * k;
        g.setColour(stripColour(21 + 2 * k));
        g.fillRect(4, y, 3, 20);
        g.setColour(stripColour(22 + 2 * k));
        g.fillRect(w - 52, y, 3, 20);
        if (root->config->buslink[k]->getInt() != 0 && linkImage.isValid())
            g.drawImage(linkImage, 48, y - 2, 24, 24, 0, 0, linkImage.getWidth(), linkImage.getHeight());
    }
    for (int k = 0; k < 4; ++k)
    {
        // The effect sends, strips 27 to 30, have one mark each, on the left only, and share the
        // 30-pixel step of the rack pictures beside them.
        g.setColour(stripColour(27 + k));
        g.fillRect(4, 543 + 30 * k, 3, 20);
    }
}
