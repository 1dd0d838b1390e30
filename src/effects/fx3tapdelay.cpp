// The editor panel of the 3-tap delay.
#include "effects/fx3tapdelay.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_3TapDelay_png"}};
} // namespace

Cfx3tapdelay::Cfx3tapdelay() : FxPanel(faces) {}
