// The look that the snapshot table and the recorder's file table share: two fixed columns without a header, the
// active row filled in the accent colour, another selected row dark with accent lines along its top and bottom, and
// grid lines along each cell's right and bottom edges. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace slotlist
{
inline const juce::Colour activeText{0xff111111};
inline const juce::Colour selectedText{0xff63a9ff};
inline const juce::Colour plainText{0xffededed};

// Names the table, adds the columns "No" (id 1, 30 wide) and `titleColumn` (id 2, 300 wide), fixed, hides the
// header and sets single selection, a 1-pixel outline and the list colours.
void setUpTable(juce::TableListBox& table, const char* name, const char* titleColumn);

// The row background: the active row filled in the accent colour; otherwise a selected row filled dark grey with
// accent lines at y = 1 and y = height - 1; any other row is left as it is.
void paintRowBackground(juce::Graphics& g, int width, int height, bool active, bool selected);

// The cell's text in (2, 0, width - 4, height) in Arial 14, shortened with an ellipsis, then the grid lines along the
// right and bottom edges.
void paintCellText(juce::Graphics& g, const juce::String& text, juce::Colour colour, juce::Justification where,
                   int width, int height);
void paintCellLines(juce::Graphics& g, int width, int height);
} // namespace slotlist
