// The editor panel of the stereo, M/S and dual Halden compressor.
#include "effects/fxhaldencomp.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "HaldenComp_Background_png"}};
} // namespace

Cfxhaldencomp::Cfxhaldencomp() : FxPanel(faces) {}
