// The editor panel of the stereo and dual tube stage.
#include "effects/fxtubestage.h"

namespace
{
const FxFace faces[] = {{37, "Effects_Devices_TubeStage_png"}, {38, "Effects_Devices_DualTubeStageOverdrive_png"}};
} // namespace

Cfxtubestage::Cfxtubestage() : FxPanel(faces) {}
