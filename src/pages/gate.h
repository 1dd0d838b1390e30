// `ChannelGate`, the page of the "Gate" tab: the noise gate of input channels 1-16 (strips 0-15), with its switch,
// mode, threshold, range and envelope times, the key source and key filter, four built-in presets, the gate's curve,
// envelope and key-filter response, its gain-reduction meter and the level on the threshold fader. Every other strip
// hides the page. What it shares with the compressor page is in dynamics.h.
#pragma once

#include "controls/buttoncontrol.h"
#include "pages/dynamics.h"

class MainContentComponent;
struct sMSG;

namespace gatepage
{
// The gate parameters the shared widgets show for strip `strip`; an empty section for a strip without a gate. GUI
// thread.
dynpage::Section sectionOf(int strip);
} // namespace gatepage

class ChannelGate : public DynamicsPage
{
public:
    explicit ChannelGate(MainContentComponent* main);

    // Shows the gate of strip `strip` (0-35), or hides the page for a strip without one. GUI thread.
    void setParams(int strip);
    // Change records of the shown gate and its key filter, meter rows of slot 0. GUI thread.
    void processMessage(sMSG* msg);

    // The mode selector, for the page's tests. GUI thread.
    rButton modeSelector;

    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelGate)
};
