// The editor panel of the stereo pitch shifter.
#include "effects/fxstpitch.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_StereoPitch_png"}};
} // namespace

Cfxstpitch::Cfxstpitch() : FxPanel(faces) {}
