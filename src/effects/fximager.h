// `Cfximager`, the editor panel of the stereo imager: seven knobs.
#pragma once

#include "effects/fxpanel.h"

class Cfximager : public FxPanel
{
public:
    Cfximager();
};
