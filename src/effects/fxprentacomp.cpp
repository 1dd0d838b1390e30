// The editor panel of the stereo and dual Prenta compressor.
#include "effects/fxprentacomp.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "PrentaCompressor_Background_png"}};
} // namespace

Cfxprentacomp::Cfxprentacomp() : FxPanel(faces) {}
