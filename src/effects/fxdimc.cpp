// The editor panel of the dimensional chorus.
#include "effects/fxdimc.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "DimC_Background_png"}};
} // namespace

Cfxdimc::Cfxdimc() : FxPanel(faces) {}
