// The editor panel of the dual enhancer: the stereo enhancer's face without its Spread knob (that place stays empty),
// knob k on side parameter k (OutGain, then the bass, mid and high bands), the solo switch on side parameter 7, and
// the side button on the slot's shown side.
#include "effects/fxdenhancer.h"

#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_DualEnhancer_png"}};

std::vector<FxWidget> rows()
{
    constexpr const char* knob = "EnhancerRotary_png";
    std::vector<FxWidget> r;
    r.push_back(fxKnob(0, 151, 47, knob, 65));
    for (int k = 1; k < 7; ++k)
        r.push_back(fxKnob(k, 287 + 68 * (k - 1), 47, knob, 65));
    r.push_back(fxSwitch(7, 99, 55, "Enhancer_Switch_Off_png", "Enhancer_Switch_On_png"));
    r.push_back(fxSwitch(sideSwitch, 48, 48, "Enhancer_Label_A_png", "Enhancer_Label_B_png"));
    return r;
}
} // namespace

Cfxdenhancer::Cfxdenhancer() : FxPanel(faces, rows()) {}

int Cfxdenhancer::sideFirst(int layer, int) const
{
    return layer > 0 ? sideLength : 0;
}

int Cfxdenhancer::parameterChanged(const void* changed)
{
    const int s = getSlot();
    if (s < 0 || s > 3 || local == nullptr || changed != local->effects[s]->fxlayer)
        return 0;
    setParams(s, local->effects[s]->fxlayer->getInt(), getAlgorithm());
    return 1;
}
