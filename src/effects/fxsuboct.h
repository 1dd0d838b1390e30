// `Cfxsuboct`, the editor panel of the suboctaver: channel A on the upper row and B on the lower, each with its on
// button, range switch and three knobs, and the channel labels painted over the device face.
#pragma once

#include "effects/fxpanel.h"

class Cfxsuboct : public FxPanel
{
public:
    Cfxsuboct();

protected:
    // The A and B labels over the face. GUI thread.
    void paintOver(juce::Graphics& g) override;
};
