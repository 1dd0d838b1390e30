// The editor panel of the dual enhancer.
#include "effects/fxdenhancer.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_DualEnhancer_png"}};
} // namespace

Cfxdenhancer::Cfxdenhancer() : FxPanel(faces) {}
