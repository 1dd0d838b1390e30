// The editor panel of the gated reverb.
#include "effects/fxrevgated.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Gated_png"}};
} // namespace

Cfxrevgated::Cfxrevgated() : FxPanel(faces) {}
