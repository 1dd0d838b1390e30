// The editor panel of the stereo pitch shifter: knob j shows parameter j; Mix stands alone in the top row.
#include "effects/fxstpitch.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_StereoPitch_png"}};

constexpr const char* knob = "Reverb_Plate_Rotary_png";
constexpr int frames = 65;
const FxWidget knobs[] = {
    fxKnob(unitParam(0), 106, 128, knob, frames), fxKnob(unitParam(1), 167, 128, knob, frames),
    fxKnob(unitParam(2), 228, 128, knob, frames), fxKnob(unitParam(3), 289, 128, knob, frames),
    fxKnob(unitParam(4), 350, 128, knob, frames), fxKnob(unitParam(5), 44, 30, knob, frames),
};
} // namespace

Cfxstpitch::Cfxstpitch() : FxPanel(faces, {std::begin(knobs), std::end(knobs)}) {}
