// The minimal Setup and In/Out modules.
#include "app/modules.h"

#include "app/CallLog.h"

SetupModule::SetupModule(MainContentComponent* main) : mainContentComponent(main)
{
    setName("SetupModule");
    calllog::record("SetupModule", "construct");
}

RoutingModule::RoutingModule(MainContentComponent* main) : mainContentComponent(main)
{
    setName("RoutingModule");
    calllog::record("RoutingModule", "construct");
}
