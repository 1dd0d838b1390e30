// The editor panel of the dual pitch shifter: voice 1 (parameters 0-4) on the top row, voice 2 (6-10) below it, Mix (5)
// on the right and HiCut (11) on the left.
#include "effects/fxdpitch.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_DualPitch_png"}};

std::vector<FxWidget> knobs()
{
    constexpr const char* knob = "Effects_DualPitch_Rotary_png";
    constexpr int frames = 65;
    std::vector<FxWidget> rows;
    for (int voice = 0; voice < 2; ++voice)
        for (int k = 0; k < 5; ++k)
            rows.push_back(fxKnob(unitParam(6 * voice + k), 157 + 99 * k, voice == 0 ? 24 : 120, knob, frames));
    rows.push_back(fxKnob(unitParam(5), 650, 81, knob, frames));
    rows.push_back(fxKnob(unitParam(11), 57, 81, knob, frames));
    return rows;
}
} // namespace

Cfxdpitch::Cfxdpitch() : FxPanel(faces, knobs()) {}
