// The editor panel of the vintage room.
#include "effects/fxvntroom.h"

// No face image: the face is drawn.
Cfxvntroom::Cfxvntroom() : FxPanel(FxDrawnFace{0xff23262e, 2}) {}
