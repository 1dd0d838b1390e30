// The editor panel of the vintage room: readout i on parameter i in the place the layout table gives it (three
// columns of four), the level meters fed from the slot's meter block, and the front painted from its pieces.
#include "effects/fxvntroom.h"

#include "effects/val7seg.h"
#include "images/ImageResources.h"

namespace
{
// The parameter of each place, column by column, four rows per column.
constexpr int vpos[Cfxvntroom::readouts] = {0, 1, 2, 3, 6, 7, 10, 11, 8, 9, 4, 5};
constexpr int columnX[3] = {181, 463, 605};
constexpr int labelX[3] = {204, 486, 628};
constexpr int rowY[4] = {20, 67, 114, 161};
constexpr int meterX[Cfxvntroom::meters] = {53, 72, 104, 123};
constexpr int meterValue[Cfxvntroom::meters] = {0, 1, 12, 13};
const char* const labels[Cfxvntroom::readouts] = {
    "Fx_ContentArea_RevDelay_png", "Fx_ContentArea_Time_png",     "Fx_ContentArea_RoomSize_png",
    "Fx_ContentArea_Density_png",  "Fx_ContentArea_ErLevel_png",  "Fx_ContentArea_Level_png",
    "Fx_ContentArea_Low_png",      "Fx_ContentArea_High_png",     "Fx_ContentArea_LowCut_png",
    "Fx_ContentArea_HighCut_png",  "Fx_ContentArea_ErDelayL_png", "Fx_ContentArea_ErDelayR_png"};

int placeOf(int param)
{
    for (int q = 0; q < Cfxvntroom::readouts; ++q)
        if (vpos[q] == param)
            return q;
    return 0;
}

std::unique_ptr<FxView> makeReadout(int kind)
{
    return std::make_unique<Cval7seg>(kind);
}

std::vector<FxWidget> rows()
{
    std::vector<FxWidget> r;
    for (int i = 0; i < Cfxvntroom::readouts; ++i)
    {
        const juce::Point<int> at = Cfxvntroom::readoutPlace(i);
        r.push_back(
            fxView(i, at.x, at.y, Cval7seg::readoutWidth, Cval7seg::readoutHeight, makeReadout, i, FxBind::always));
    }
    return r;
}
} // namespace

juce::Point<int> Cfxvntroom::readoutPlace(int i)
{
    const int q = placeOf(i);
    return {columnX[q / 4], rowY[q % 4]};
}

// No face image: the face is drawn.
Cfxvntroom::Cfxvntroom() : FxPanel(FxDrawnFace{0xff23262e, 2}, rows())
{
    for (int m = 0; m < meters; ++m)
    {
        meter[static_cast<size_t>(m)].setBounds(meterX[m], 44, 15, 140);
        addAndMakeVisible(meter[static_cast<size_t>(m)]);
    }
}

void Cfxvntroom::bindExtras()
{
    for (Cvntroommtr& m : meter)
        m.resized();
}

void Cfxvntroom::meterChanged(const int16_t* block)
{
    for (int m = 0; m < meters; ++m)
        meter[static_cast<size_t>(m)].setMeter(block[meterValue[m]]);
}

void Cfxvntroom::paintOver(juce::Graphics& g)
{
    const juce::Image screw = corvel::getImage("Fx_ContentArea_VintRoomScrew_png");
    for (const auto& [x, y] : {std::pair{4, 52}, std::pair{4, 142}, std::pair{730, 52}, std::pair{730, 142}})
        g.drawImageAt(screw, x, y);
    g.drawImageAt(corvel::getImage("Fx_ContentArea_VintRoomMeters_png"), 28, 8);
    const juce::Image frame = corvel::getImage("Fx_ContentArea_VintRoomParaframe_png");
    for (int x : {160, 443, 584})
        g.drawImageAt(frame, x, 8);
    g.drawImageAt(corvel::getImage("Fx_ContentArea_VintRoomKnobL_png"), 314, 14);
    for (int q = 0; q < readouts; ++q)
        g.drawImageAt(corvel::getImage(labels[vpos[q]]), labelX[q / 4], rowY[q % 4] + 27);
}
