// The editor panel of the delay + chorus and delay + flanger: knob i on parameter i in a row at 57.273-pixel pitch,
// and readout i above it; a readout's mode says how its parameter reads (a pattern's fraction, kHz, two decimals,
// whole or signed numbers).
#include "effects/fxdualfx.h"

#include "effects/green7seg.h"

namespace
{
const FxFace faces[] = {{17, "Effects_Devices_DelayAndChorus_png"}, {18, "Effects_Devices_DelayAndFlanger_png"}};
const char* const knobStrip = "DelayAndChorus_Rotary_png";
constexpr int knobX[Cfxdualfx::knobs] = {37, 94, 151, 208, 266, 323, 380, 437, 495, 552, 609, 667};
constexpr int knobY = 120;
constexpr int readoutX[Cfxdualfx::readouts] = {35, 92, 149, 206, 264, 321, 378, 435, 493, 550, 607};
constexpr int readoutY = 70;
// Time, Pattern, FeedHC, Feedback, X-Feed, Balance, Speed, Depth, Delay, Phase, Wave or Feed.
constexpr int modes[Cfxdualfx::readouts] = {2, 0, 1, 3, 3, 4, 2, 3, 2, 3, 4};

std::unique_ptr<FxView> makeReadout(int mode)
{
    return std::make_unique<Cgreen7seg>(mode);
}

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int i = 0; i < Cfxdualfx::knobs; ++i)
        r.push_back(fxKnob(i, knobX[i], knobY, knobStrip, 65));
    for (int i = 0; i < Cfxdualfx::readouts; ++i)
        r.push_back(fxView(i, readoutX[i], readoutY, GreenReadout::readoutWidth, GreenReadout::readoutHeight,
                           makeReadout, modes[i]));
    return r;
}
} // namespace

Cfxdualfx::Cfxdualfx() : FxPanel(faces, rows()) {}

int Cfxdualfx::readoutMode(int i)
{
    return i >= 0 && i < readouts ? modes[i] : -1;
}
