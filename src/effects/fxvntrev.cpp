// The editor panel of the vintage reverb.
#include "effects/fxvntrev.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_VintageReverb_png"}};
} // namespace

Cfxvntrev::Cfxvntrev() : FxPanel(faces) {}
