// The Csnapshotcontrol stand-in.
#include "utility/snapshotcontrol.h"

Csnapshotcontrol::Csnapshotcontrol(MainContentComponent* main)
    : StandInPage("Csnapshotcontrol"), mainContentComponent(main)
{
}
