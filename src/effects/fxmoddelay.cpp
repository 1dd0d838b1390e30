// The editor panel of the modulation delay.
#include "effects/fxmoddelay.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "ModulationDelay_Background_png"}};
} // namespace

Cfxmoddelay::Cfxmoddelay() : FxPanel(faces) {}
