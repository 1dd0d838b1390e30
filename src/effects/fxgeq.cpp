// The editor panel of the graphic equalisers: fader j on parameter first + j, first 0 or 32 by side; the dual
// algorithms' A/B switch flips the slot's shown side; the front is painted from its pieces.
#include "effects/fxgeq.h"

#include "images/ImageResources.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

namespace
{
constexpr int sideLength = 32;
// paintOver starts its fader lines at this height too, so faders and lines move together.
constexpr int faderTop = 40;
constexpr int highest = 60;

bool isDual(int alg)
{
    return alg == 24 || alg == 26;
}
// Independent of isDual: 26 satisfies both and 25 only this one; an algorithm in neither set gets
// the stereo Geq title.
bool isVeltro(int alg)
{
    return alg == 25 || alg == 26;
}

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int j = 0; j < Cfxgeq::bands; ++j)
        r.push_back(fxFader(j, 35 + 21 * j, faderTop, fadGeqPanel, highest, FxBind::always));
    r.push_back(fxFader(Cfxgeq::levelRow, 700, faderTop, fadGeqPanel, highest, FxBind::always));
    r.push_back(fxSwitch(sideSwitch, 33, 9, "Fx_ContentArea_A_png", "Fx_ContentArea_B_png"));
    return r;
}
} // namespace

// No face image: the face is drawn.
Cfxgeq::Cfxgeq() : FxPanel(FxDrawnFace{0xff161718, 3}, rows()) {}

// Multiplies by the layer, so layer must be 0 or 1: on algorithm 24, layer 1 gives 32 and fader 5
// lands on parameter 37. Stereo algorithms stay at 0 whatever the layer.
int Cfxgeq::sideFirst(int layer, int algorithm) const
{
    return isDual(algorithm) ? sideLength * layer : 0;
}

// Writes the panel's layer back to the slot's fxlayer, so the stored side agrees with the one the
// faders are bound to.
void Cfxgeq::bindExtras()
{
    // The slot indexes local->effects below, so it must be 0-3; stereo algorithms leave fxlayer
    // untouched.
    if (!isDual(getAlgorithm()) || getSlot() < 0 || getSlot() > 3)
        return;
    Cparam* shown = local->effects[getSlot()]->fxlayer;
    shown->setInt(getLayer());
    refresh(shown);
}

void Cfxgeq::paintOver(juce::Graphics& g)
{
    const juce::Image screw = corvel::getImage("Fx_ContentArea_GeqScrew_png");
    for (const auto& [x, y] : {std::pair{3, 52}, std::pair{3, 142}, std::pair{733, 52}, std::pair{733, 142}})
        g.drawImageAt(screw, x, y);
    g.drawImageAt(corvel::getImage("Fx_ContentArea_GeqFreqScale_png"), 39, 168);
    g.drawImageAt(corvel::getImage("Fx_ContentArea_GeqMaster_png"), 704, 166);
    const juce::Image line = corvel::getImage("Fx_ContentArea_GeqFaderlines2px_png");
    for (int x : {31, 685, 696, 698, 719, 721})
        g.drawImageAt(line, x, faderTop);
    for (int k = 0; k < 32; ++k)
        g.drawImageAt(line, 33 + 21 * k, faderTop);
    const int alg = getAlgorithm();
    if (isDual(alg))
        g.drawImageAt(
            corvel::getImage(isVeltro(alg) ? "Fx_ContentArea_DualVeltroEq_png" : "Fx_ContentArea_DualGeq_png"), 290, 9);
    else
        g.drawImageAt(
            corvel::getImage(isVeltro(alg) ? "Fx_ContentArea_StereoVeltroEq_png" : "Fx_ContentArea_StereoGeq_png"), 280,
            9);
}
