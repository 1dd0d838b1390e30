// The editor panel of the precision limiter: fader i on parameter i (InGain, OutGain, Squeeze, Knee, Attack,
// Release), the switches on STLink and AutoGain, and meter elements 2 and 3 on the two bars.
#include "effects/fxlimiter.h"

namespace
{
constexpr float meterScale = 0.000488f;
constexpr int faderTop = 27;
constexpr int faderX[6] = {181, 262, 417, 493, 569, 645};
constexpr int barX[Cfxlimiter::meters] = {336, 363};

const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_PrecisionLimiter_png"}};

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int i = 0; i < 6; ++i)
        r.push_back(fxFader(i, faderX[i], faderTop, fadLimiter, 160, FxBind::always));
    r.push_back(fxStackedSwitch(6, 97, 58, "PrecisionLimiter_Switch_png"));
    r.push_back(fxStackedSwitch(7, 97, 136, "PrecisionLimiter_Switch_png"));
    return r;
}
} // namespace

Cfxlimiter::Cfxlimiter() : FxPanel(faces, rows())
{
    for (int j = 0; j < meters; ++j)
    {
        auto& bar = bars[static_cast<size_t>(j)];
        bar = std::make_unique<Climitmtr>(j);
        bar->setBounds(barX[j], 34, 11, 101);
        bar->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*bar);
    }
}

void Cfxlimiter::meterChanged(const int16_t* block)
{
    for (int j = 0; j < meters; ++j)
        bars[static_cast<size_t>(j)]->setGR(static_cast<float>(block[2 + j]) * meterScale);
}
