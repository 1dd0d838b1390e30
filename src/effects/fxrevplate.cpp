// The editor panel of the plate reverb.
#include "effects/fxrevplate.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Plate_png"}};
} // namespace

Cfxrevplate::Cfxrevplate() : FxPanel(faces) {}
