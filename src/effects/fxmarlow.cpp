// The editor panel of the Marlow imager.
#include "effects/fxmarlow.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Marlow_Background_png"}};
} // namespace

Cfxmarlow::Cfxmarlow() : FxPanel(faces) {}
