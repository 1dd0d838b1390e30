// `Cfxrotary`, the editor panel of the rotary speaker: six knobs and the slow, fast and stop switches on its device
// face.
#pragma once

#include "effects/fxpanel.h"

class Cfxrotary : public FxPanel
{
public:
    Cfxrotary();
};
