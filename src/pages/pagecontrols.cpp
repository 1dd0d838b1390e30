// The page widget styling shared by the sends, main output, gate and compressor pages.
#include "pages/pagecontrols.h"

#include "controls/fadercontrol.h"
#include "model/os_msg.h"
#include "pages/inputfield.h"
#include "pages/outputfield.h"
#include "pages/pagelook.h"

namespace pagecontrols
{
void styleBarFader(xFader& fader, juce::Component& popupParent, int centre)
{
    // LinearBar draws the value as a filled bar, so the fill and outline colours set below are the
    // ones that show.
    fader.setSliderStyle(juce::Slider::LinearBar);
    fader.setColour(juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    fader.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(pagelook::active));
    fader.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(pagelook::frame));
    fader.setDoubleClickReturnValue(true, centre);
    // The pop-up appears while the fader is dragged, not on hover. The fader keeps the pointer, so
    // `popupParent` must outlive its use.
    fader.setPopupDisplayEnabled(true, false, &popupParent, 2000);
}

void styleValueFader(xFader& fader)
{
    fader.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(pagelook::active));
}

const short* meterRow(const sMSG& msg)
{
    // The type is tested before the cast, because the pointer of a change record is a parameter
    // and not a row of levels.
    return isMeterRecord(msg) ? static_cast<const short*>(msg.ptr) : nullptr;
}

void feedHeaders(const sMSG& meter, ChannelInputField& in, ChannelOutputField& out)
{
    const short* row = meterRow(meter);
    if (row == nullptr || meter.id != 0)
        return;
    in.setMeter(row);
    out.setMeter(row);
}
} // namespace pagecontrols
