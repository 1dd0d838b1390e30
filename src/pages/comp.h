// `ChannelCompressor`, the page of the "Comp" tab: the dynamics of the input channels, the buses and the main LR
// (strips 0-15, 21-26, 31), with its switch, mode, detector, envelope law, threshold, ratio, knee, make-up gain and
// mix, the envelope times or automatic timing, the key source (not on the main LR) and key filter, four built-in
// presets, the transfer curve, envelope and key-filter response, its gain-reduction meter and the level on the
// threshold fader. Every other strip hides the page. What it shares with the gate page is in dynamics.h.
#pragma once

#include "controls/buttoncontrol.h"
#include "pages/dynamics.h"

class MainContentComponent;
struct sMSG;

namespace comppage
{
// The dynamics parameters the shared widgets show for strip `strip`; an empty section for a strip without dynamics.
// GUI thread.
dynpage::Section sectionOf(int strip);
} // namespace comppage

class ChannelCompressor : public DynamicsPage
{
public:
    explicit ChannelCompressor(MainContentComponent* main);

    // Shows the dynamics of strip `strip` (0-35), or hides the page for a strip without them. With automatic timing
    // on, the envelope times, the envelope law and the envelope curve are hidden. GUI thread.
    void setParams(int strip);
    // Change records of the shown dynamics and its key filter, meter rows of slot 0. GUI thread.
    void processMessage(sMSG* msg);

    // Whether automatic timing was on at the last setParams.
    bool isAutoTiming() const { return autoTiming; }

    // The page's own widgets, for its tests. GUI thread.
    rButton modeSelector, kneeSelector, envelopeSelector, detectorSelector;
    xButton autoButton;

    void resized() override;

private:
    bool autoTiming = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelCompressor)
};
