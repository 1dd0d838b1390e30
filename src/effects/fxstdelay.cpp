// The editor panel of the stereo delay: knobs on every index but Mode (2), which shows as one of three pictures; a
// press on the picture steps the mode ST, X, M and round again.
#include "effects/fxstdelay.h"

#include "images/ImageResources.h"
#include "model/pfactory.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_StereoDelay_png"}};

constexpr int modeIndex = 2;
constexpr int pictureX = 254;
constexpr int pictureY = 57;
const char* const pictures[] = {"StereoDelayStereoFeedMode_png", "StereoDelayCrossFeedMode_png",
                                "StereoDelayMonoFeedMode_png"};

constexpr const char* knob = "StereoDelayRotary_png";
const FxWidget rowTable[] = {
    fxKnob(0, 111, 55, knob, 65),   fxKnob(1, 185, 55, knob, 65),   fxKnob(3, 453, 55, knob, 65),
    fxKnob(4, 547, 55, knob, 65),   fxKnob(5, 641, 55, knob, 65),   fxKnob(6, 111, 123, knob, 65),
    fxKnob(7, 185, 123, knob, 65),  fxKnob(8, 435, 123, knob, 65),  fxKnob(9, 509, 123, knob, 65),
    fxKnob(10, 583, 123, knob, 65), fxKnob(11, 657, 123, knob, 65), fxClickArea(pictureX, pictureY, 150, 110),
};
} // namespace

Cfxstdelay::Cfxstdelay() : FxPanel(faces, {std::begin(rowTable), std::end(rowTable)}) {}

void Cfxstdelay::bindExtras()
{
    if (Cparam* p = sideParam(modeIndex))
        mode = p->getInt();
}

int Cfxstdelay::parameterChanged(const void* changed)
{
    Cparam* p = sideParam(modeIndex);
    if (p == nullptr || changed != p)
        return 0;
    mode = p->getInt();
    repaint();
    return 1;
}

void Cfxstdelay::clicked(int row)
{
    Cparam* p = sideParam(modeIndex);
    if (row != modeRow || p == nullptr)
        return;
    p->setInt(mode >= 2 ? 0 : mode + 1);
    mode = p->getInt();
    repaint();
}

void Cfxstdelay::paintOver(juce::Graphics& g)
{
    if (mode >= 0 && mode <= 2)
        g.drawImageAt(corvel::getImage(pictures[mode]), pictureX, pictureY);
}
