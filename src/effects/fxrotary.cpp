// The editor panel of the rotary speaker.
#include "effects/fxrotary.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_RotarySpeaker_png"}};
} // namespace

Cfxrotary::Cfxrotary() : FxPanel(faces) {}
