// `Cfxquintor`, the editor panel of the stereo and dual Quintor multiband compressor: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxquintor : public FxPanel
{
public:
    Cfxquintor();
};
