// `Cfxprentacomp`, the editor panel of the stereo and dual Prenta compressor: four knobs of the shown side, the ratio
// buttons "4", "8", "12", "20" with ALL, the IN/OUT pair, the needle VU fed from the effect meter record, and the dual
// algorithm's side button.
//
// The ratio and OUT buttons show the slot's local `fxbtn` 0-5, which the panel keeps in line with `Ratio` and `On`
// whenever it binds and whenever either changes. Only a user's click on them writes `Ratio` or `On` (and only a value
// that differs): records of the local elements merely refresh the buttons, so the mixer changing the ratio, a panel
// opening before the mixer's values have arrived, or a side switch never sends the mixer a ratio or an On of its own.
#pragma once

#include "effects/fxhaldencomp.h"

class Cfxprentacomp : public FxVuPanel
{
public:
    // One side's parameter count: side B of the dual compressor starts there.
    static constexpr int sideLength = 6;
    // Side indexes of the switch and the ratio.
    static constexpr int onIndex = 0;
    static constexpr int ratioIndex = 5;
    // `Ratio`'s value "ALL", and "20", which switching ALL off selects.
    static constexpr int ratioAll = 4;
    static constexpr int ratioTwenty = 3;
    // The local elements of the ALL and OUT buttons (the ratio buttons are elements 0-3).
    static constexpr int allButton = 4;
    static constexpr int outButton = 5;

    Cfxprentacomp();

protected:
    int sideFirst(int layer, int algorithm) const override;
    // The local elements from `Ratio` and `On`.
    void bindExtras() override;
    int parameterChanged(const void* changed) override;
    void paintOver(juce::Graphics& g) override;

private:
    // A user's click on ratio button `button` (0-3), on ALL and on OUT.
    void ratioClicked(int button);
    void allClicked();
    void outClicked();
    // Lights ratio buttons and ALL from `Ratio`, OUT from `On`: local elements only.
    void showRatio();
    void showOut();
    // Writes local element `element` and shows it at once.
    void setElement(int element, bool on);
    bool elementOn(int element) const;
};
