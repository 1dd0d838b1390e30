// The editor panel of the Marlow: knobs on StSpread, LMFSpread, Balance, CntrDist and Gain, buttons on On, InMode and
// OutMode; meter element 2 moves the one lit light of the indicator, green to red as the reading falls.
#include "effects/fxmarlow.h"

#include "images/ImageResources.h"

namespace
{
constexpr float meterScale = 0.000488f;
constexpr int lightLeft = 304;
constexpr int lightTop = 23;
constexpr int lightPitch = 14;
constexpr int lightWidth = 12;
constexpr int lightHeight = 16;

const FxFace faces[] = {{FxFace::anyAlgorithm, "Marlow_Background_png"}};

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int k = 0; k < 5; ++k)
        r.push_back(fxKnob(unitParam(3 + k), 186 + 87 * k, 57, "ImagerMarlowKnob_png", 65));
    r.push_back(fxStackedSwitch(unitParam(0), 106, 23, "MarlowButtonGreen_png", FxBind::keepSingle));
    r.push_back(fxStackedSwitch(unitParam(1), 106, 74, "MarlowButtonAmber_png", FxBind::keepSingle));
    r.push_back(fxStackedSwitch(unitParam(2), 633, 74, "MarlowButtonAmber_png", FxBind::keepSingle));
    return r;
}
} // namespace

Cfxmarlow::Cfxmarlow() : FxPanel(faces, rows()) {}

int Cfxmarlow::levelFor(float x)
{
    const double scaled = (1.0 - static_cast<double>(x)) * 11.0;
    // Limited before the conversion so that any reading converts defined.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= levels - 1)
        return levels - 1;
    return static_cast<int>(scaled);
}

juce::Point<int> Cfxmarlow::lightAt(int lit)
{
    return {lightLeft + lightPitch * lit, lightTop};
}

const char* Cfxmarlow::lightImage(int lit)
{
    if (lit <= 3)
        return "RectangularMeterLedGreen_On_png";
    if (lit <= 6)
        return "RectangularMeterLedAmber_On_png";
    return "RectangularMeterLedRed_On_png";
}

void Cfxmarlow::meterChanged(const int16_t* block)
{
    const int now = levelFor(static_cast<float>(block[2]) * meterScale);
    if (now == level)
        return;
    const juce::Point<int> was = lightAt(level);
    level = now;
    ++repaints;
    const juce::Point<int> at = lightAt(level);
    repaint(was.x, was.y, lightWidth, lightHeight);
    repaint(at.x, at.y, lightWidth, lightHeight);
}

void Cfxmarlow::paintOver(juce::Graphics& g)
{
    const juce::Point<int> at = lightAt(level);
    g.drawImageAt(corvel::getImage(lightImage(level)), at.x, at.y);
}
