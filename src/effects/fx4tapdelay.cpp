// The editor panel of the rhythm delay.
#include "effects/fx4tapdelay.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_4TapDelay_png"}};
} // namespace

Cfx4tapdelay::Cfx4tapdelay() : FxPanel(faces) {}
