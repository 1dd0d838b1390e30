// The editor panel of the stereo and dual graphic and VeltroEQ equalisers.
#include "effects/fxgeq.h"

// No face image: the face is drawn.
Cfxgeq::Cfxgeq() : FxPanel(FxDrawnFace{0xff161718, 3}) {}
