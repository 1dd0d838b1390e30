// The editor panel of the mood filter.
#include "effects/fxmood.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Mood_png"}};
} // namespace

Cfxmood::Cfxmood() : FxPanel(faces) {}
