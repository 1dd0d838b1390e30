// The editor panel of the Borlan EQ1: knob k on parameter k + 1 of the shown side (side B of the dual algorithm starts
// at 11); the low and high frequency selectors step six frames a position from their first legend, the attenuation
// selector has a frame per position, the other knobs spread their positions over the strip.
#include "effects/fxeq1borlan.h"

namespace
{
constexpr int dualAlgorithm = 45;
constexpr int sideLength = 11;

const FxFace faces[] = {{FxFace::anyAlgorithm, "BorlanEQ1_Background_png"}};

constexpr const char* roundKnob = "BorlanRoundKnob_png";
constexpr const char* chickenKnob = "BorlanChickenHeadKnob_png";

std::vector<FxWidget> rows()
{
    return {
        fxKnob(1, 84, 25, roundKnob, 64),                   // Gain
        fxKnob(2, 182, 25, roundKnob, 64),                  // LoBoost
        fxSteppedKnob(3, 230, 122, chickenKnob, 51, 6, 16), // LoFreq
        fxKnob(4, 282, 25, roundKnob, 64),                  // LoAtten
        fxKnob(5, 355, 124, roundKnob, 64),                 // HiWidth
        fxKnob(6, 428, 25, roundKnob, 64),                  // HiBoost
        fxSteppedKnob(7, 476, 122, chickenKnob, 51, 6, 7),  // HiFreq
        fxKnob(8, 528, 25, roundKnob, 64),                  // HiAtten
        fxKnob(9, 646, 27, "BorlanAttSelKnob_png", 3),      // HiAttenF
        fxSplitSwitch(0, 164, 137, "BorlanSwitch_png"),     // On
        fxSwitch(0, 100, 147, "BorlanLampOff_png", "BorlanLampOn_png", FxBind::display),
        fxSplitSwitch(10, 650, 129, "BorlanTransSw_png"), // Transf
    };
}
} // namespace

Cfxeq1borlan::Cfxeq1borlan() : BorlanPanel(faces, rows(), dualAlgorithm, sideLength) {}
