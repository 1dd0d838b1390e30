// The editor panel of the delay + chorus and delay + flanger.
#include "effects/fxdualfx.h"

namespace
{
const FxFace faces[] = {{17, "Effects_Devices_DelayAndChorus_png"}, {18, "Effects_Devices_DelayAndFlanger_png"}};
} // namespace

Cfxdualfx::Cfxdualfx() : FxPanel(faces) {}
