// `ChannelMixer`, the page of the "Mixer" tab: 21 mixer columns with their processing thumbnails, sends and meters.
// Until its page is built it stands in with its name and records the calls it receives.
#pragma once

#include "app/StandInPage.h"

class MainContentComponent;

class ChannelMixer : public StandInPage
{
public:
    explicit ChannelMixer(MainContentComponent*) : StandInPage("ChannelMixer") {}

    // Rebinds the 21 columns. GUI thread.
    void setParams() { recordCall("setParams"); }
};
