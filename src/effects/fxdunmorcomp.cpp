// The editor panel of the stereo and dual Dunmor compressor.
#include "effects/fxdunmorcomp.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "DunmorCompressor_Background_png"}};
} // namespace

Cfxdunmorcomp::Cfxdunmorcomp() : FxPanel(faces) {}
