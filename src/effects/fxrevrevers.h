// `Cfxrevrevers`, the editor panel of the reverse reverb: nine knobs, one per parameter.
#pragma once

#include "effects/fxpanel.h"

class Cfxrevrevers : public FxPanel
{
public:
    Cfxrevrevers();
};
