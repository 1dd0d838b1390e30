// The editor panel of the suboctaver: per channel (A: parameters 0-4, B: 5-9) the on button, Dry, the three-position
// range switch and the two octave knobs. Both channels are on the one page whatever layer the window shows; buttons
// and range switches are bound without a position test.
#include "effects/fxsuboct.h"

#include "images/ImageResources.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "SubOctaver_Background_png"}};

std::vector<FxWidget> widgets()
{
    constexpr const char* knob = "SubOctaver_knob_png";
    constexpr int frames = 64;
    std::vector<FxWidget> rows;
    for (int channel = 0; channel < 2; ++channel)
    {
        const int first = 5 * channel;
        const int dy = 86 * channel;
        rows.push_back(fxStackedSwitch(unitParam(first), 166, 52 + dy, "SubOctaver_BtnBlue_png"));
        rows.push_back(fxKnob(unitParam(first + 1), 343, 43 + dy, "SubOctaver_RangeSwitch_png", 3, FxBind::always));
        rows.push_back(fxKnob(unitParam(first + 2), 254, 44 + dy, knob, frames));
        rows.push_back(fxKnob(unitParam(first + 3), 394, 44 + dy, knob, frames));
        rows.push_back(fxKnob(unitParam(first + 4), 464, 44 + dy, knob, frames));
    }
    return rows;
}
} // namespace

Cfxsuboct::Cfxsuboct() : FxPanel(faces, widgets()) {}

void Cfxsuboct::paintOver(juce::Graphics& g)
{
    g.drawImageAt(corvel::getImage("SubOctaver_ALabel_png"), 200, 50);
    g.drawImageAt(corvel::getImage("SubOctaver_BLabel_png"), 200, 136);
}
