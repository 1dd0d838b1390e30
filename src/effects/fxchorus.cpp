// The editor panel of the stereo chorus, flanger and phaser.
#include "effects/fxchorus.h"

namespace
{
const FxFace faces[] = {
    {10, "Effects_Devices_Chorus_png"}, {11, "Effects_Devices_Flanger_png"}, {27, "Effects_Devices_Phaser_png"}};
} // namespace

Cfxchorus::Cfxchorus() : FxPanel(faces) {}
