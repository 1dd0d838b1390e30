// The editor panel of the mood filter: knobs on parameters 0-5 (top row) and 6-11 (bottom row), the poles switch on
// 4-Pole (12) and the side-chain switch on SideChain (13). The LEDs are bound to nothing: the 2-pole LED left of the
// poles switch is lit while 4-Pole is "2POL", the 4-pole LED right of it while it is "4POL", the side-chain LED while
// SideChain is "ON"; the panel lights them on binding and on a record of either switch's parameter.
#include "effects/fxmood.h"

#include "controls/buttoncontrol.h"
#include "model/pfactory.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_Mood_png"}};

constexpr int poles = 12;
constexpr int sideChain = 13;
constexpr int twoPoleLed = 14; // rows of the LEDs
constexpr int fourPoleLed = 15;
constexpr int sideChainLed = 16;

std::vector<FxWidget> widgets()
{
    std::vector<FxWidget> rows;
    for (int j = 0; j < 12; ++j)
        rows.push_back(fxKnob(unitParam(j), 58 + 99 * (j % 6), j < 6 ? 44 : 127, "Mood_Rotary_png", 65));
    rows.push_back(fxSwitch(unitParam(poles), 642, 110, "Mood_Switch_Up_png", "Mood_Switch_Down_png"));
    rows.push_back(fxSwitch(unitParam(sideChain), 642, 164, "Mood_Switch_Up_png", "Mood_Switch_Down_png"));
    for (const auto& [x, y] : {std::pair{630, 114}, {688, 114}, {688, 168}})
        rows.push_back(fxSwitch(noParam, x, y, "Mood_RedLED_Off_png", "Mood_RedLED_On_png"));
    return rows;
}
} // namespace

Cfxmood::Cfxmood() : FxPanel(faces, widgets())
{
    static_assert(twoPoleLed == 14 && fourPoleLed == 15 && sideChainLed == 16, "the LEDs follow knobs and switches");
    for (int row : {twoPoleLed, fourPoleLed, sideChainLed})
        getWidget(row)->setInterceptsMouseClicks(false, false);
}

void Cfxmood::bindExtras()
{
    showLeds();
}

int Cfxmood::parameterChanged(const void* changed)
{
    if (changed == nullptr || (changed != resolve(unitParam(poles)) && changed != resolve(unitParam(sideChain))))
        return 0;
    showLeds();
    return 1;
}

void Cfxmood::showLeds()
{
    const Cparam* p = resolve(unitParam(poles));
    const Cparam* s = resolve(unitParam(sideChain));
    const int fourPole = p != nullptr ? p->getInt() : 0;
    widgetAs<FxButton>(fourPoleLed)->set(fourPole);
    widgetAs<FxButton>(twoPoleLed)->set(1 - fourPole);
    widgetAs<FxButton>(sideChainLed)->set(s != nullptr ? s->getInt() : 0);
}
