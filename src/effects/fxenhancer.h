// `Cfxenhancer`, the editor panel of the stereo enhancer: eight knobs and the solo switch.
#pragma once

#include "effects/fxpanel.h"

class Cfxenhancer : public FxPanel
{
public:
    Cfxenhancer();
};
