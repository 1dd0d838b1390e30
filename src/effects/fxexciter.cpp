// The editor panel of the stereo and dual exciter.
#include "effects/fxexciter.h"

namespace
{
const FxFace faces[] = {{33, "Effects_Devices_Exciter_png"}, {34, "Effects_Devices_DualExciter_png"}};
} // namespace

Cfxexciter::Cfxexciter() : FxPanel(faces) {}
