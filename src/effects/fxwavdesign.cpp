// The editor panel of the wave designer: Attack, Sustain and OutGain of channel A (parameters 0-2) on the left, of
// channel B (3-5) on the right. Both channels are on the one page whatever layer the window shows.
#include "effects/fxwavdesign.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_WaveDesigner_png"}};

constexpr const char* knob = "WaveDesignerRotary_png";
constexpr int frames = 65;
const FxWidget knobs[] = {
    fxKnob(unitParam(0), 140, 37, knob, frames), fxKnob(unitParam(1), 220, 37, knob, frames),
    fxKnob(unitParam(2), 300, 37, knob, frames), fxKnob(unitParam(3), 466, 37, knob, frames),
    fxKnob(unitParam(4), 546, 37, knob, frames), fxKnob(unitParam(5), 626, 37, knob, frames),
};
} // namespace

Cfxwavdesign::Cfxwavdesign() : FxPanel(faces, {std::begin(knobs), std::end(knobs)}) {}
