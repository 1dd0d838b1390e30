// The editor panel of the Borlan EQ5: knob k on parameter k + 1 of the shown side (side B of the dual algorithm starts
// at 9); the low and high frequency selectors step six frames a position from their first legend, the mid frequency
// selector and the other knobs spread their positions over the strip.
#include "effects/fxeq5borlan.h"

namespace
{
constexpr int dualAlgorithm = 47;
constexpr int sideLength = 9;

const FxFace faces[] = {{FxFace::anyAlgorithm, "BorlanEQ5_Background_png"}};

constexpr const char* roundKnob = "BorlanRoundKnob_png";
constexpr const char* chickenKnob = "BorlanChickenHeadKnob_png";

std::vector<FxWidget> rows()
{
    return {
        fxKnob(1, 91, 26, roundKnob, 64),                  // Gain
        fxSteppedKnob(2, 237, 23, chickenKnob, 51, 6, 13), // LoFreq
        fxKnob(3, 240, 125, roundKnob, 64),                // LoBoost
        fxKnob(4, 353, 23, chickenKnob, 51),               // MidFreq
        fxKnob(5, 356, 125, roundKnob, 64),                // MidCut
        fxSteppedKnob(6, 469, 23, chickenKnob, 51, 6, 13), // HiFreq
        fxKnob(7, 472, 125, roundKnob, 64),                // HiBoost
        fxSplitSwitch(0, 157, 138, "BorlanSwitch_png"),    // On
        fxSwitch(0, 100, 147, "BorlanLampOff_png", "BorlanLampOn_png", FxBind::display),
        fxSplitSwitch(8, 652, 130, "BorlanTransSw_png"), // Transf
    };
}
} // namespace

Cfxeq5borlan::Cfxeq5borlan() : BorlanPanel(faces, rows(), dualAlgorithm, sideLength) {}
