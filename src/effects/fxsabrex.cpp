// The editor panel of the Sabrex: half A's knobs on parameters 1-3 and its power button on 0, half B's on 5-7 and 4;
// both halves are always shown, whatever side the slot shows.
#include "effects/fxsabrex.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Sabrex_Background_png"}};

constexpr int knobX[6] = {141, 224, 307, 437, 520, 603};
constexpr int knobIndex[6] = {1, 2, 3, 5, 6, 7};

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int k = 0; k < 6; ++k)
        r.push_back(fxKnob(unitParam(knobIndex[k]), knobX[k], 44, "Sabrex_Knob_png", 64));
    r.push_back(fxSwitch(unitParam(0), 100, 32, "Sabrex_PowerOff_png", "Sabrex_PowerOn_png"));
    r.push_back(fxSwitch(unitParam(4), 396, 32, "Sabrex_PowerOff_png", "Sabrex_PowerOn_png"));
    return r;
}
} // namespace

Cfxsabrex::Cfxsabrex() : FxPanel(faces, rows()) {}
