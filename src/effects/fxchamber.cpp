// The editor panel of the chorus, flanger and delay combined with a chamber: knob j shows parameter j; the top row
// holds Balance, LoCut and Mix.
#include "effects/fxchamber.h"

namespace
{
const FxFace faces[] = {
    {14, "Devices_ChorusAndChamber_png"}, {15, "Devices_FlangerAndChamber_png"}, {16, "Devices_DelayAndChamber_png"}};

constexpr const char* knob = "Reverb_Plate_Rotary_png";
constexpr int frames = 65;
const FxWidget knobs[] = {
    fxKnob(0, 44, 128, knob, frames),  fxKnob(1, 112, 128, knob, frames), fxKnob(2, 180, 128, knob, frames),
    fxKnob(3, 248, 128, knob, frames), fxKnob(4, 316, 128, knob, frames), fxKnob(5, 44, 28, knob, frames),
    fxKnob(6, 452, 128, knob, frames), fxKnob(7, 520, 128, knob, frames), fxKnob(8, 588, 128, knob, frames),
    fxKnob(9, 656, 128, knob, frames), fxKnob(10, 380, 28, knob, frames), fxKnob(11, 451, 28, knob, frames),
};
} // namespace

Cfxchamber::Cfxchamber() : FxPanel(faces, {std::begin(knobs), std::end(knobs)}) {}
