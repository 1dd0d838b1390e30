// The editor panel of the precision limiter.
#include "effects/fxlimiter.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_PrecisionLimiter_png"}};
} // namespace

Cfxlimiter::Cfxlimiter() : FxPanel(faces) {}
