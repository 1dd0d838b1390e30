// The editor panel of the stereo and dual Borlan EQ5 mid-range equaliser.
#include "effects/fxeq5borlan.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "BorlanEQ5_Background_png"}};
} // namespace

Cfxeq5borlan::Cfxeq5borlan() : FxPanel(faces) {}
