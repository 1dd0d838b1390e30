// The main meter stand-in.
#include "pages/meter.h"

#include "app/CallLog.h"

MainSoloMeter::MainSoloMeter()
{
    setName("MainSoloMeter");
    calllog::record("MainSoloMeter", "construct");
    setSize(windowWidth, windowHeight);
}

void MainSoloMeter::initMeters()
{
    calllog::record("MainSoloMeter", "initMeters");
}

void MainSoloMeter::processMessage(sMSG* msg)
{
    calllog::record("MainSoloMeter", "processMessage", msg);
}

void MainSoloMeter::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff2f2f2f));
    g.setColour(juce::Colour(0xff000000));
    g.fillRect(10, 35, 47, 200);
    g.fillRect(71, 35, 47, 200);
}

void MainSoloMeter::resized()
{
    calllog::record("MainSoloMeter", "resized");
}
