// The editor panel of the paged reverbs: six faders per page of six parameters, those beyond the algorithm's list
// hidden; the page's label row and the active-type button drawn over the face.
#include "effects/fxhallrev.h"

#include "images/ImageResources.h"

namespace
{
const FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_HallReverb_png"}};

constexpr int faderTop = 60;
constexpr int faderRange = 160;
constexpr int pageLength = 6;

std::vector<FxWidget> faders()
{
    const int xs[pageLength] = {26, 156, 287, 417, 548, 678};
    const FadType skins[pageLength] = {fadHallF1F6, fadHallF2F5, fadHallF3F4, fadHallF3F4, fadHallF2F5, fadHallF1F6};
    std::vector<FxWidget> rows;
    for (int j = 0; j < pageLength; ++j)
        rows.push_back(fxFader(j, xs[j], faderTop, skins[j], faderRange, FxBind::hideSingle));
    return rows;
}

// The label rows and the active-type button of each paged reverb; t is its place among the five type buttons.
struct Dressing
{
    int alg;
    const char* labels;
    const char* typeButton;
    int t;
};
const Dressing dressings[] = {
    {0, "Fx_ContentArea_HallSet_png", "Reverbactivebuttons_hall_png", 0},
    {1, "Fx_ContentArea_ChamberSet_png", "Reverbactivebuttons_chamber_png", 4},
    {2, "Fx_ContentArea_RoomSet_png", "Reverbactivebuttons_room_png", 3},
    {3, "Fx_ContentArea_RPlateSet_png", "Reverbactivebuttons_plate_png", 2},
    {5, "Fx_ContentArea_AmbienceSet_png", "Reverbactivebuttons_ambience_png", 1},
};
constexpr int labelWidth = 735;
constexpr int labelHeight = 13;
} // namespace

Cfxhallrev::Cfxhallrev() : FxPanel(faces, faders()) {}

int Cfxhallrev::sideFirst(int layer, int) const
{
    return layer * pageLength;
}

void Cfxhallrev::paintOver(juce::Graphics& g)
{
    for (const Dressing& d : dressings)
        if (d.alg == getAlgorithm())
        {
            g.drawImage(corvel::getImage(d.labels), 9, 28, labelWidth, labelHeight, 0, labelHeight * getLayer(),
                        labelWidth, labelHeight);
            g.drawImageAt(corvel::getImage(d.typeButton), 8 + 131 * d.t, 175);
        }
}
