// The editor panel of the reverse reverb: knob j shows parameter j; Level stands alone in the top row.
#include "effects/fxrevrevers.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Reverse_png"}};

constexpr const char* knob = "Reverb_Reverse_Rotary_png";
constexpr int frames = 65;
const FxWidget knobs[] = {
    fxKnob(0, 154, 130, knob, frames), fxKnob(1, 227, 130, knob, frames), fxKnob(2, 301, 130, knob, frames),
    fxKnob(3, 374, 130, knob, frames), fxKnob(4, 448, 130, knob, frames), fxKnob(5, 81, 30, knob, frames),
    fxKnob(6, 522, 130, knob, frames), fxKnob(7, 595, 130, knob, frames), fxKnob(8, 669, 130, knob, frames),
};
} // namespace

Cfxrevrevers::Cfxrevrevers() : FxPanel(faces, {std::begin(knobs), std::end(knobs)}) {}
