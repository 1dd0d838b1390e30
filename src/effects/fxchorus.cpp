// The editor panel of the stereo chorus, flanger and phaser: two rows of six knobs, knob j on parameter j; a knob
// whose parameter the algorithm lacks is hidden.
#include "effects/fxchorus.h"

namespace
{
const FxFace faces[] = {
    {10, "Effects_Devices_Chorus_png"}, {11, "Effects_Devices_Flanger_png"}, {27, "Effects_Devices_Phaser_png"}};

std::vector<FxWidget> knobs()
{
    std::vector<FxWidget> rows;
    for (int j = 0; j < 12; ++j)
        rows.push_back(fxKnob(j, 167 + 77 * (j % 6), j < 6 ? 43 : 137, "ChorusRotary_png", 65, FxBind::hideSingle));
    return rows;
}
} // namespace

Cfxchorus::Cfxchorus() : FxPanel(faces, knobs()) {}
