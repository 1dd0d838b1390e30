// The editor panel of the stereo imager: knob k on parameter k (Balance, MonoPan, StereoPan, the shelf's gain,
// frequency and Q, OutGain).
#include "effects/fximager.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "StereoImager2_Background_png"}};

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int k = 0; k < 7; ++k)
        r.push_back(fxKnob(k, 103 + 87 * k, 50, "ImagerMarlowKnob_png", 65));
    return r;
}
} // namespace

Cfximager::Cfximager() : FxPanel(faces, rows()) {}
