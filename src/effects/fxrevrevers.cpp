// The editor panel of the reverse reverb.
#include "effects/fxrevrevers.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Reverse_png"}};
} // namespace

Cfxrevrevers::Cfxrevrevers() : FxPanel(faces) {}
