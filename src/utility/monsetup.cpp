// The MonitorSetup stand-in.
#include "utility/monsetup.h"

MonitorSetup::MonitorSetup() : StandInPage("MonitorSetup") {}
