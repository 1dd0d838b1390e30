// `Cfxhallrev`, the editor panel of the paged reverbs: hall, chamber, room, rich plate and ambience: the device face of
// its algorithm.
#pragma once

#include "effects/fxpanel.h"

class Cfxhallrev : public FxPanel
{
public:
    Cfxhallrev();
};
