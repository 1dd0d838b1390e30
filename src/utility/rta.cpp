// The RtaPage stand-in.
#include "utility/rta.h"

RtaPage::RtaPage(MainContentComponent* main) : StandInPage("RtaPage"), mainContentComponent(main) {}

void RtaPage::initRta()
{
    recordCall("initRta");
}
