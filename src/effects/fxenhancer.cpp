// The editor panel of the stereo enhancer: knob k on parameter k (OutGain, Spread, the bass, mid and high bands), the
// solo switch on parameter 8.
#include "effects/fxenhancer.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Enhancer_png"}};

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int k = 0; k < 8; ++k)
        r.push_back(fxKnob(k, 151 + 68 * k, 47, "EnhancerRotary_png", 65));
    r.push_back(fxSwitch(8, 99, 55, "Enhancer_Switch_Off_png", "Enhancer_Switch_On_png"));
    return r;
}
} // namespace

Cfxenhancer::Cfxenhancer() : FxPanel(faces, rows()) {}
