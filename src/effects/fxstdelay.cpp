// The editor panel of the stereo delay.
#include "effects/fxstdelay.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_StereoDelay_png"}};
} // namespace

Cfxstdelay::Cfxstdelay() : FxPanel(faces) {}
