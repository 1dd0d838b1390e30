// What the sends, main output, gate and compressor pages share of their widgets: the styling of the value boxes
// above the faders, the centred pan bars and the key-source combo boxes, and the meter rows the header columns take.
// GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ChannelInputField;
class ChannelOutputField;
class xFader;
struct sMSG;

namespace pagecontrols
{
// A value box over a fader: outline 0xff111111, transparent background, centred text.
void styleValueBox(juce::TextEditor& box);

// A pan fader drawn as a bar lit from its centre: transparent background, fill 0xff63a9ff, text-box outline
// 0xff4b4b4b; a double click (or an Alt click) returns it to `centre`; its value pop-up opens on `popupParent` for
// 2000 ms.
void styleBarFader(xFader& fader, juce::Component& popupParent, int centre);

// A value fader of the pages: vertical, filled in 0xff63a9ff.
void styleValueFader(xFader& fader);

// A combo box on a page panel (transparent, outline 0xff4b4b4b, text and arrow 0xffededed) holding `count` items with
// ids 1..count.
void styleCombo(juce::ComboBox& box, const char* const* items, int count);

// The row of a meter record; null for every other record.
const short* meterRow(const sMSG& msg);
// Hands the row of a meter record of slot 0 (the selected strip's levels) to both header columns; rows of other
// slots are not theirs.
void feedHeaders(const sMSG& meter, ChannelInputField& in, ChannelOutputField& out);
} // namespace pagecontrols
