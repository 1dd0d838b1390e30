// What the sends, main output, gate and compressor pages share of their widgets: the styling of the centred pan bars
// and value faders, and the meter rows the header columns take.
// GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ChannelInputField;
class ChannelOutputField;
class xFader;
struct sMSG;

namespace pagecontrols
{
// A pan fader drawn as a bar lit from its centre: transparent background, fill 0xff63a9ff, text-box outline
// 0xff4b4b4b; a double click (or an Alt click) returns it to `centre`; its value pop-up opens on `popupParent` for
// 2000 ms.
void styleBarFader(xFader& fader, juce::Component& popupParent, int centre);

// A value fader of the pages: vertical, filled in 0xff63a9ff.
void styleValueFader(xFader& fader);

// The row of a meter record; null for every other record.
const short* meterRow(const sMSG& msg);
// Hands the row of a meter record of slot 0 (the selected strip's levels) to both header columns; rows of other
// slots are not theirs.
void feedHeaders(const sMSG& meter, ChannelInputField& in, ChannelOutputField& out);
} // namespace pagecontrols
