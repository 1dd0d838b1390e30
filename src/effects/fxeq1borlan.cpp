// The editor panel of the stereo and dual Borlan EQ1 program equaliser.
#include "effects/fxeq1borlan.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "BorlanEQ1_Background_png"}};
} // namespace

Cfxeq1borlan::Cfxeq1borlan() : FxPanel(faces) {}
