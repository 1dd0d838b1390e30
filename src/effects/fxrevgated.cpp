// The editor panel of the gated reverb: knob j shows parameter j; Level stands alone in the top row.
#include "effects/fxrevgated.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Gated_png"}};

constexpr const char* knob = "Reverb_Reverse_Rotary_png";
constexpr int frames = 65;
const FxWidget knobs[] = {
    fxKnob(0, 81, 130, knob, frames),  fxKnob(1, 154, 130, knob, frames), fxKnob(2, 228, 130, knob, frames),
    fxKnob(3, 301, 130, knob, frames), fxKnob(4, 375, 130, knob, frames), fxKnob(5, 81, 30, knob, frames),
    fxKnob(6, 449, 130, knob, frames), fxKnob(7, 522, 130, knob, frames), fxKnob(8, 596, 130, knob, frames),
    fxKnob(9, 669, 130, knob, frames),
};
} // namespace

Cfxrevgated::Cfxrevgated() : FxPanel(faces, {std::begin(knobs), std::end(knobs)}) {}
