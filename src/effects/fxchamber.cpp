// The editor panel of the chorus, flanger and delay combined with a chamber.
#include "effects/fxchamber.h"

namespace
{
const FxFace faces[] = {
    {14, "Devices_ChorusAndChamber_png"}, {15, "Devices_FlangerAndChamber_png"}, {16, "Devices_DelayAndChamber_png"}};
} // namespace

Cfxchamber::Cfxchamber() : FxPanel(faces) {}
