// The editor panel of the stereo imager.
#include "effects/fximager.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "StereoImager2_Background_png"}};
} // namespace

Cfximager::Cfximager() : FxPanel(faces) {}
