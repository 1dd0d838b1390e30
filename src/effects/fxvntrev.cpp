// The editor panel of the vintage reverb: the faders take their parameters from the page table, each of eight
// ladders lights the LED of its parameter's value on both pages, the Output pair lights exactly one LED, and the
// input LEDs follow the louder of the slot's first level pair.
#include "effects/fxvntrev.h"

#include "controls/buttoncontrol.h"
#include "model/pfactory.h"

#include <vector>

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_VintageReverb_png"}};

// The parameter of fader j by page.
constexpr int faderParams[2][4] = {{1, 8, 9, 2}, {0, 6, 7, 5}};

int faderParam(int j, int layer, int)
{
    return j >= 0 && j < 4 ? faderParams[layer > 0 ? 1 : 0][j] : -1;
}

const char* const redOff = "VintageReverb_RedLED_Off_png";
const char* const redOn = "VintageReverb_RedLED_On_png";
const char* const greenOff = "VintageReverb_GreenLED_Off_png";
const char* const greenOn = "VintageReverb_GreenLED_On_png";

const FxWidget rowTable[] = {
    fxSwitch(noParam, 37, 60, redOff, redOn),
    fxSwitch(noParam, 37, 72, greenOff, greenOn),
    fxSwitch(noParam, 37, 84, greenOff, greenOn),
    fxSwitch(3, 37, 37, redOff, redOn),
    fxSwitch(4, 37, 119, greenOff, greenOn),
    fxSwitch(4, 37, 107, greenOn, greenOff),
    fxFader(computedParam(faderParam, 0), 159, 10, fadVintageLarge, 100, FxBind::always),
    fxFader(computedParam(faderParam, 1), 289, 36, fadVintageMedium, 100, FxBind::always),
    fxFader(computedParam(faderParam, 2), 438, 36, fadVintageMedium, 100, FxBind::always),
    fxFader(computedParam(faderParam, 3), 587, 36, fadVintageMedium, 100, FxBind::always),
};

// The ladders: kind, LED count, bounds.
struct Ladder
{
    int kind, count;
    juce::Rectangle<int> bounds;
};
const Ladder ladderTable[Cfxvntrev::ladders] = {
    {0, 16, {143, 10, 9, 190}}, {1, 13, {204, 28, 9, 154}}, {2, 4, {274, 69, 9, 118}}, {3, 4, {334, 69, 9, 118}},
    {2, 4, {424, 69, 9, 118}},  {3, 4, {484, 69, 9, 118}},  {2, 4, {574, 69, 9, 118}}, {3, 4, {634, 69, 9, 118}},
};

// The threshold each LED of a ladder lights from (LED 0 first).
const std::vector<float> thresholds[Cfxvntrev::ladders] = {
    {4.3f, 3.8f, 3.5f, 3.2f, 2.9f, 2.7f, 2.4f, 2.1f, 1.9f, 1.7f, 1.4f, 1.1f, 0.9f, 0.7f, 0.5f, 0.4f},
    {115, 105, 95, 85, 75, 65, 55, 45, 35, 25, 15, 5, -5},
    {1.75f, 1.25f, 0.75f, 0.5f},
    {350, 125, 30, 10},
    {0.75f, 0.4f, 0.3f, 0.25f},
    {16400, 13800, 11800, 10000},
    {88, 63, 38, 13},
    {8, 0, -8, -16},
};
constexpr int levelLadder = 7;
constexpr float levelDeadZone = 0.2f;

// The parameters with a ladder, and theirs.
constexpr int ladderParams[][2] = {{0, 1}, {1, 0}, {2, 6}, {5, 7}, {6, 3}, {7, 5}, {8, 2}, {9, 4}};
} // namespace

int vintageLadderLed(int ladder, float value)
{
    if (ladder < 0 || ladder >= Cfxvntrev::ladders)
        return -1;
    if (ladder == levelLadder && value > -levelDeadZone && value < levelDeadZone)
        return -1;
    const std::vector<float>& t = thresholds[ladder];
    for (size_t d = 0; d < t.size(); ++d)
        if (value >= t[d])
            return static_cast<int>(d);
    return -1;
}

int vintageLadderOf(int param)
{
    for (const auto& [p, ladder] : ladderParams)
        if (p == param)
            return ladder;
    return -1;
}

Cfxvntrev::Cfxvntrev() : FxPanel(faces, {std::begin(rowTable), std::end(rowTable)})
{
    for (int k = 0; k < ladders; ++k)
    {
        ladderLeds[static_cast<size_t>(k)] = std::make_unique<Cledrnd>(ladderTable[k].kind, ladderTable[k].count);
        ladderLeds[static_cast<size_t>(k)]->setBounds(ladderTable[k].bounds);
        addAndMakeVisible(*ladderLeds[static_cast<size_t>(k)]);
    }
}

void Cfxvntrev::setLedMeter(int param)
{
    const int k = vintageLadderOf(param);
    if (k < 0)
        return;
    if (Cparam* p = effectParam(getSlot(), param))
        ladderLeds[static_cast<size_t>(k)]->setLit(vintageLadderLed(k, p->getFloat()));
}

void Cfxvntrev::bindExtras()
{
    for (int row : {inputHigh, inputMid, inputLow})
        widgetAs<FxButton>(row)->set(0);
    for (const auto& [param, ladder] : ladderParams)
        setLedMeter(param);
}

int Cfxvntrev::parameterChanged(const void* changed)
{
    for (const auto& [param, ladder] : ladderParams)
        if (changed == effectParam(getSlot(), param))
        {
            setLedMeter(param);
            return 1;
        }
    return 0;
}

void Cfxvntrev::meterChanged(const int16_t* block)
{
    const int m = juce::jmax(block[0], block[1]);
    widgetAs<FxButton>(inputHigh)->set(m >= -255 ? 1 : 0);
    widgetAs<FxButton>(inputMid)->set(m >= -1535 ? 1 : 0);
    widgetAs<FxButton>(inputLow)->set(m >= -3071 ? 1 : 0);
}
