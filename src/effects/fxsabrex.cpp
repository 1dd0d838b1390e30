// The editor panel of the Sabrex enhancer.
#include "effects/fxsabrex.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Sabrex_Background_png"}};
} // namespace

Cfxsabrex::Cfxsabrex() : FxPanel(faces) {}
