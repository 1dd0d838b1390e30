// `Cfxvntroom`, the editor panel of the vintage room: the device face of its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxvntroom : public FxPanel
{
public:
    Cfxvntroom();
};
