// The editor panel of the 3-tap delay: knobs on indexes 0-11, three to a group (one above, two below), and the
// X-Feed, Mono and Dry switches on 12-14.
#include "effects/fx3tapdelay.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_3TapDelay_png"}};

constexpr const char* knob = "_3TapDelay_Rotary_png";
constexpr const char* off = "_3TapDelay_Switch_Off_png";
constexpr const char* on = "_3TapDelay_Switch_On_png";

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int g = 0; g < 4; ++g)
    {
        const int left = 131 + 151 * g;
        r.push_back(fxKnob(3 * g, left + 38, 49, knob, 65));
        r.push_back(fxKnob(3 * g + 1, left, 129, knob, 65));
        r.push_back(fxKnob(3 * g + 2, left + 75, 129, knob, 65));
    }
    r.push_back(fxSwitch(12, 242, 50, off, on, FxBind::keepSingle));
    r.push_back(fxSwitch(13, 242, 70, off, on, FxBind::keepSingle));
    r.push_back(fxSwitch(14, 56, 140, off, on, FxBind::keepSingle));
    return r;
}
} // namespace

Cfx3tapdelay::Cfx3tapdelay() : FxPanel(faces, rows()) {}
