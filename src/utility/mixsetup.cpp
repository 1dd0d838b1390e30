// The MixerSetup stand-in.
#include "utility/mixsetup.h"

MixerSetup::MixerSetup() : StandInPage("MixerSetup") {}
