// The editor panel of the stereo and dual guitar amp.
#include "effects/fxrackamp.h"

namespace
{
const FxFace faces[] = {{35, "Effects_Devices_GuitarAmp_png"}, {36, "Effects_Devices_DualGuitarAmp_png"}};
} // namespace

Cfxrackamp::Cfxrackamp() : FxPanel(faces) {}
