// The editor panel of the paged reverbs: hall, chamber, room, rich plate and ambience.
#include "effects/fxhallrev.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_HallReverb_png"}};
} // namespace

Cfxhallrev::Cfxhallrev() : FxPanel(faces) {}
