// The editor panel of the tremolo and panner: the modulation (parameters 0-3) on the top row, the envelope (4-8) below
// it; a knob whose parameter has a single position is hidden.
#include "effects/fxpan.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Tremolo_png"}};

std::vector<FxWidget> knobs()
{
    std::vector<FxWidget> rows;
    for (int j = 0; j < 9; ++j)
        rows.push_back(fxKnob(unitParam(j), 167 + 77 * (j < 4 ? j : j - 4), j < 4 ? 43 : 138, "TremoloRotary_png", 65,
                              FxBind::hideSingle));
    return rows;
}
} // namespace

Cfxpan::Cfxpan() : FxPanel(faces, knobs()) {}
