// `ChannelEq`, the page of the "EQ" tab: the parametric, graphic and true-response equalisers of a strip. Until its
// page is built it stands in with its name and records the calls it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class ChannelEq : public StandInPage
{
public:
    explicit ChannelEq(MainContentComponent*) : StandInPage("ChannelEq") {}

    // Shows strip `strip` (0-35). GUI thread.
    void setParams(int strip) { recordCall("setParams", strip); }
};
