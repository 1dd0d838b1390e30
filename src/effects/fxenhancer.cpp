// The editor panel of the stereo enhancer.
#include "effects/fxenhancer.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Enhancer_png"}};
} // namespace

Cfxenhancer::Cfxenhancer() : FxPanel(faces) {}
