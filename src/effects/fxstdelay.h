// `Cfxstdelay`, the editor panel of the stereo delay: eleven knobs and the picture of the feedback mode, which a click
// steps on.
#pragma once

#include "effects/fxpanel.h"

class Cfxstdelay : public FxPanel
{
public:
    // The row of the click area over the mode picture.
    static constexpr int modeRow = 11;

    Cfxstdelay();

    // The mode shown (a copy of the Mode parameter). GUI thread.
    int getMode() const { return mode; }

protected:
    void bindExtras() override;
    int parameterChanged(const void* changed) override;
    void clicked(int row) override;
    void paintOver(juce::Graphics& g) override;

private:
    int mode = 0;
};
