// The editor panel of the rhythm delay: knobs on indexes 0-11 in six columns of two, and the X-Feed, Mono and Dry
// switches on 12-14.
#include "effects/fx4tapdelay.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_4TapDelay_png"}};

constexpr const char* knob = "_3TapDelay_Rotary_png";
constexpr const char* off = "_3TapDelay_Switch_Off_png";
constexpr const char* on = "_3TapDelay_Switch_On_png";

std::vector<FxWidget> rows()
{
    // Column by column: the index in the top row and the one below it.
    const int top[6] = {0, 2, 5, 6, 8, 10};
    const int bottom[6] = {1, 3, 4, 7, 9, 11};
    std::vector<FxWidget> r;
    for (int k = 0; k < 6; ++k)
    {
        r.push_back(fxKnob(top[k], 152 + 100 * k, 49, knob, 65));
        r.push_back(fxKnob(bottom[k], 152 + 100 * k, 129, knob, 65));
    }
    r.push_back(fxSwitch(12, 49, 78, off, on, FxBind::keepSingle));
    r.push_back(fxSwitch(13, 49, 94, off, on, FxBind::keepSingle));
    r.push_back(fxSwitch(14, 49, 120, off, on, FxBind::keepSingle));
    return r;
}
} // namespace

Cfx4tapdelay::Cfx4tapdelay() : FxPanel(faces, rows()) {}
