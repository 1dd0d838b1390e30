// `Cfxhallrev`, the editor panel of the paged reverbs: hall, chamber, room, rich plate and ambience. Six faders show
// the six parameters of the shown page; the face carries the page's label strip and the lit type button.
#pragma once

#include "effects/fxpanel.h"

class Cfxhallrev : public FxPanel
{
public:
    Cfxhallrev();

protected:
    int sideFirst(int layer, int algorithm) const override;
    void paintOver(juce::Graphics& g) override;
};
