// `BorlanPanel`, what the two Borlan passive equaliser panels share: the A/B legend in the top-left corner, drawn for
// the shown side (or as the stereo legend), and the transparent button over it that flips the slot's shown side of
// the dual algorithms. Each panel hands in its face, its knob and switch rows, the dual algorithm and where its side B
// starts.
#pragma once

#include "effects/fxpanel.h"

class BorlanPanel : public FxPanel
{
protected:
    template <size_t N>
    BorlanPanel(const FxFace (&faces)[N], std::vector<FxWidget> rows, int dualAlgorithm, int sideLength)
        : FxPanel(faces, withLegend(std::move(rows))), dual(dualAlgorithm), sideB(sideLength)
    {
    }

public:
    // The legend button is the last row.
    int legendRow() const { return getWidgetCount() - 1; }
    // The frame of the legend strip drawn: 0 side A, 1 side B, 2 the stereo algorithm.
    int legendFrame() const;

protected:
    int sideFirst(int layer, int algorithm) const override;
    void bindExtras() override;
    void clicked(int row) override;
    void paintOver(juce::Graphics& g) override;

private:
    static std::vector<FxWidget> withLegend(std::vector<FxWidget> rows);

    int dual;
    int sideB;
};
