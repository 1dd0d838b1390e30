// The editor panel of the plate reverb: knob j shows parameter j; Level stands alone in the top row.
#include "effects/fxrevplate.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Plate_png"}};

constexpr const char* knob = "Reverb_Plate_Rotary_png";
constexpr int frames = 65;
const FxWidget knobs[] = {
    fxKnob(0, 46, 128, knob, frames),  fxKnob(1, 107, 128, knob, frames),  fxKnob(2, 168, 128, knob, frames),
    fxKnob(3, 229, 128, knob, frames), fxKnob(4, 290, 128, knob, frames),  fxKnob(5, 46, 30, knob, frames),
    fxKnob(6, 351, 128, knob, frames), fxKnob(7, 412, 128, knob, frames),  fxKnob(8, 473, 128, knob, frames),
    fxKnob(9, 534, 128, knob, frames), fxKnob(10, 595, 128, knob, frames), fxKnob(11, 656, 128, knob, frames),
};
} // namespace

Cfxrevplate::Cfxrevplate() : FxPanel(faces, {std::begin(knobs), std::end(knobs)}) {}
