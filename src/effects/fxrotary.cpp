// The editor panel of the rotary speaker: knobs on parameters 0-5; the slow and fast switches both show Fast (7), the
// slow one pressed while it is "SLOW" and the fast one while it is "FAST", so a click on either flips Fast and a
// record of it moves both; the stop switch shows Stop (6).
#include "effects/fxrotary.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_RotarySpeaker_png"}};

constexpr int fast = 7;
constexpr int stop = 6;
constexpr const char* up = "RotarySpeakerSwitch_Up_png";
constexpr const char* down = "RotarySpeakerSwitch_Down_png";

std::vector<FxWidget> widgets()
{
    std::vector<FxWidget> rows;
    for (int k = 0; k < 6; ++k)
        rows.push_back(fxKnob(unitParam(k), 154 + 76 * k, 74, "RotarySpeaker_Rotary_png", 65));
    rows.push_back(fxSwitch(unitParam(fast), 176, 165, down, up));
    rows.push_back(fxSwitch(unitParam(fast), 252, 165, up, down));
    rows.push_back(fxSwitch(unitParam(stop), 365, 165, up, down));
    return rows;
}
} // namespace

Cfxrotary::Cfxrotary() : FxPanel(faces, widgets()) {}
