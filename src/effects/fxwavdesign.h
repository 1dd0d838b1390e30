// `Cfxwavdesign`, the editor panel of the wave designer: channels A and B side by side, three knobs each, on its device
// face.
#pragma once

#include "effects/fxpanel.h"

class Cfxwavdesign : public FxPanel
{
public:
    Cfxwavdesign();
};
