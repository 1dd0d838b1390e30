// The editor panel of the stereo and dual de-esser.
#include "effects/fxdeesser.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "DeEsser_backgnd_png"}};
} // namespace

Cfxdeesser::Cfxdeesser() : FxPanel(faces) {}
