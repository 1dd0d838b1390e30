// `Cfxmarlow`, the editor panel of the Marlow imager: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxmarlow : public FxPanel
{
public:
    Cfxmarlow();
};
