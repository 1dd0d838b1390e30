// The editor panel of the stereo and dual Quintor multiband compressor.
#include "effects/fxquintor.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Quintor_Background_png"}};
} // namespace

Cfxquintor::Cfxquintor() : FxPanel(faces) {}
