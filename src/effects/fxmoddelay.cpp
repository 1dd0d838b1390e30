// The editor panel of the modulation delay. Knob k shows parameter `par_idx`[k]; the readouts above the Time, Speed
// and Decay knobs follow the same parameters. Factor (four values), Serial (two) and Rtype (three) are rows of LED
// buttons on the slot's local switches 0-3, 4 and 5-7; the engine's mirrors keep them in line with the parameters
// and write a parameter only when the user picks another value, so opening the panel sends the mixer nothing.
#include "effects/fxmoddelay.h"

#include "effects/green7seg.h"
#include "images/ImageResources.h"
#include "model/pfactory.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "ModulationDelay_Background_png"}};
const char* const knobStrip = "Reverb_Reverse_Rotary_png";
const char* const ledButton = "ModulationDelay_ButtonLedRed_png";
const char* const modeText = "ModulationDelay_ModeText_png";
constexpr int reverbTypes = 3;

constexpr juce::Point<int> knobPlaces[Cfxmoddelay::knobs] = {{48, 130},  {121, 130}, {195, 130}, {268, 130}, {384, 130},
                                                             {457, 130}, {573, 130}, {646, 130}, {86, 30},   {610, 30}};
struct Readout
{
    int index, x, y, mode;
};
constexpr Readout readoutTable[Cfxmoddelay::readouts] = {{0, 342, 62, 2}, {6, 422, 62, 2}, {9, 496, 62, 1}};

std::unique_ptr<FxView> makeReadout(int mode)
{
    return std::make_unique<Cmoddel7seg>(mode);
}

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int k = 0; k < Cfxmoddelay::knobs; ++k)
        r.push_back(fxKnob(Cfxmoddelay::par_idx[k], knobPlaces[k].x, knobPlaces[k].y, knobStrip, 65));
    for (const Readout& d : readoutTable)
        r.push_back(
            fxView(d.index, d.x, d.y, GreenReadout::readoutWidth, GreenReadout::readoutHeight, makeReadout, d.mode));
    // Factor "1", "1/2", "2/3", "3/2" on the upper row; Serial, then Rtype "AMB", "CLUB", "HALL" on the lower.
    for (int b = 0; b < Cfxmoddelay::ledButtons; ++b)
        r.push_back(fxStackedSwitch(localButton(b), 170 + 32 * (b % 4), b < 4 ? 25 : 57, ledButton));
    return r;
}

std::vector<FxMirror> mirrorTable()
{
    return {fxRadioGroup(1, 0, 4), fxToggleMirror(7, 4), fxRadioGroup(Cfxmoddelay::rtypeIndex, 5, reverbTypes)};
}
} // namespace

Cfxmoddelay::Cfxmoddelay() : FxPanel(faces, rows(), mirrorTable()) {}

void Cfxmoddelay::takeReverbType()
{
    const Cparam* rtype = sideParam(rtypeIndex);
    const int type = rtype != nullptr ? juce::jlimit(0, reverbTypes - 1, rtype->getInt()) : 0;
    if (type != reverbType)
    {
        reverbType = type;
        repaint();
    }
}

void Cfxmoddelay::bindExtras()
{
    takeReverbType();
}

int Cfxmoddelay::parameterChanged(const void* changed)
{
    if (changed == nullptr || changed != sideParam(rtypeIndex))
        return 0;
    takeReverbType();
    return 1;
}

void Cfxmoddelay::paintOver(juce::Graphics& g)
{
    const juce::Image text = corvel::getImage(modeText);
    const int rowHeight = text.getHeight() / reverbTypes;
    g.drawImage(text, textX, textY, text.getWidth(), rowHeight, 0, rowHeight * reverbType, text.getWidth(), rowHeight);
}
