// The GuiSetup stand-in.
#include "utility/guisetup.h"

GuiSetup::GuiSetup() : StandInPage("GuiSetup") {}
