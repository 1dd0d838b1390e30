// The LanSetup stand-in.
#include "utility/lansetup.h"

LanSetup::LanSetup(int m) : StandInPage("LanSetup " + juce::String(m)), mode(m) {}
