// The editor panel of the tremolo / panner.
#include "effects/fxpan.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Tremolo_png"}};
} // namespace

Cfxpan::Cfxpan() : FxPanel(faces) {}
