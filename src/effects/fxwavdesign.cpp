// The editor panel of the wave designer.
#include "effects/fxwavdesign.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_WaveDesigner_png"}};
} // namespace

Cfxwavdesign::Cfxwavdesign() : FxPanel(faces) {}
