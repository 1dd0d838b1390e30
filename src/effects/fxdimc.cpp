// The editor panel of the dimensional chorus: switches on On (0), Mode (1), Dry (2) and the mode switches Sw1-Sw4
// (3-6), each one image whose left half is off and right half on. Off and the four mode switches act as one selector:
// Off is lit while no mode switch is on, and a click on a dark Off turns every mode switch off (each written to the
// mixer as a click on it would). Off itself is only what the panel shows: no parameter, nothing sent or stored.
#include "effects/fxdimc.h"

#include "controls/buttoncontrol.h"
#include "model/pfactory.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "DimC_Background_png"}};

constexpr int firstMode = 3; // Sw1-Sw4: parameters and rows 3-6
constexpr int modes = 4;
constexpr int offRow = 7;

std::vector<FxWidget> widgets()
{
    std::vector<FxWidget> rows{fxSplitSwitch(unitParam(0), 638, 48, "DimC_Power_png"),
                               fxSplitSwitch(unitParam(1), 97, 28, "DimC_Stereo_png"),
                               fxSplitSwitch(unitParam(2), 97, 83, "DimC_Stereo_png")};
    for (int k = 0; k < modes; ++k)
        rows.push_back(fxSplitSwitch(unitParam(firstMode + k), 193 + 32 * k, 28, "DimC_Switch_png"));
    rows.push_back(fxSplitSwitch(noParam, 161, 28, "DimC_Off_png"));
    return rows;
}
} // namespace

Cfxdimc::Cfxdimc() : FxPanel(faces, widgets()) {}

bool Cfxdimc::anyModeOn() const
{
    for (int k = 0; k < modes; ++k)
        if (const Cparam* p = resolve(unitParam(firstMode + k)); p != nullptr && p->getInt() > 0)
            return true;
    return false;
}

void Cfxdimc::setoffswitch()
{
    for (int k = 0; k < modes; ++k)
        widgetAs<FxButton>(firstMode + k)->resetValue();
    widgetAs<FxButton>(offRow)->set(anyModeOn() ? 0 : 1);
}

void Cfxdimc::bindExtras()
{
    setoffswitch();
}

int Cfxdimc::parameterChanged(const void* changed)
{
    for (int k = 0; k < modes; ++k)
        if (changed != nullptr && changed == resolve(unitParam(firstMode + k)))
        {
            setoffswitch();
            return 1;
        }
    return 0;
}

void Cfxdimc::clicked(int row)
{
    if (row != offRow || !anyModeOn())
        return;
    for (int k = 0; k < modes; ++k)
        if (Cparam* p = resolve(unitParam(firstMode + k)); p != nullptr && p->getInt() != 0)
            p->setInt(0);
    setoffswitch();
}
