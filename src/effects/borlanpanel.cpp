// The Borlan equalisers' shared side legend: side B starts `sideB` parameters on, only the dual algorithm has the
// legend button, and its press shows the other side through the slot's `fxlayer` (the effects page then binds the
// panel to it).
#include "effects/borlanpanel.h"

#include "images/ImageResources.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

namespace
{
constexpr int legendWidth = 64;
constexpr int legendHeight = 32;
constexpr int stereoLegend = 2;
} // namespace

std::vector<FxWidget> BorlanPanel::withLegend(std::vector<FxWidget> rows)
{
    rows.push_back(fxClickArea(0, 0, legendWidth, legendHeight));
    return rows;
}

int BorlanPanel::sideFirst(int layer, int algorithm) const
{
    return algorithm == dual && layer != 0 ? sideB : 0;
}

int BorlanPanel::legendFrame() const
{
    if (getAlgorithm() != dual)
        return stereoLegend;
    return getLayer() != 0 ? 1 : 0;
}

void BorlanPanel::bindExtras()
{
    getWidget(legendRow())->setVisible(getAlgorithm() == dual);
}

void BorlanPanel::clicked(int row)
{
    const int s = getSlot();
    if (row != legendRow() || getAlgorithm() != dual || local == nullptr || s < 0 || s >= Croot::numFxUnits)
        return;
    local->effects[s]->fxlayer->setInt(getLayer() != 0 ? 0 : 1);
}

void BorlanPanel::paintOver(juce::Graphics& g)
{
    const juce::Image legends = corvel::getImage("BorlanLegends_png");
    g.drawImage(legends, 0, 0, legendWidth, legendHeight, legendFrame() * legendWidth, 0, legendWidth, legendHeight);
}
