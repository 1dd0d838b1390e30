// `Cfximager`, the editor panel of the stereo imager: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfximager : public FxPanel
{
public:
    Cfximager();
};
