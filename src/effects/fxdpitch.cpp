// The editor panel of the dual pitch shifter.
#include "effects/fxdpitch.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_DualPitch_png"}};
} // namespace

Cfxdpitch::Cfxdpitch() : FxPanel(faces) {}
