// The RecorderControl stand-in.
#include "utility/recordercontrol.h"

RecorderControl::RecorderControl(MainContentComponent* main)
    : StandInPage("RecorderControl"), mainContentComponent(main)
{
}

void RecorderControl::scanListForActiveTitle()
{
    recordCall("scanListForActiveTitle");
}
