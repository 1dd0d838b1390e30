// The shared table look of the snapshot and recorder pages.
#include "utility/slotlist.h"

namespace slotlist
{
namespace
{
const juce::Colour accent{0xff63a9ff};
const juce::Colour selectedRow{0xff3e3e3e};
const juce::Colour grid{0xff8a8a8a};
const juce::Colour outline{0xff4b4b4b};
const juce::Colour listBack{0xff212121};
} // namespace

// The columns are added under the fixed ids 1 and 2, which must be unique within a header, so give
// it a table that has no columns yet.
void setUpTable(juce::TableListBox& table, const char* name, const char* titleColumn)
{
    table.setName(name);
    auto& header = table.getHeader();
    // With `visible` alone a column can't be resized, dragged or sorted; its equal minimum and
    // maximum widths pin the size as well.
    const int flags = juce::TableHeaderComponent::visible;
    header.addColumn("No", 1, 30, 30, 30, flags);
    header.addColumn(titleColumn, 2, 300, 300, 300, flags);
    table.setHeaderHeight(0);
    table.setMultipleSelectionEnabled(false);
    // The arrow keys and Return would pick and act on rows: only text boxes take the keyboard focus.
    table.setWantsKeyboardFocus(false);
    table.setOutlineThickness(1);
    table.setColour(juce::ListBox::outlineColourId, outline);
    table.setColour(juce::ListBox::backgroundColourId, listBack);
    table.setColour(juce::ListBox::textColourId, plainText);
}

void paintRowBackground(juce::Graphics& g, int width, int height, bool active, bool selected)
{
    // Active is tested first and returns, so a row that is both active and selected gets the plain
    // accent fill without the lines.
    if (active)
    {
        g.fillAll(accent);
        return;
    }
    if (!selected)
        return;
    g.fillAll(selectedRow);
    g.setColour(accent);
    g.drawLine(0.0f, 1.0f, static_cast<float>(width), 1.0f);
    g.drawLine(0.0f, static_cast<float>(height - 1), static_cast<float>(width), static_cast<float>(height - 1));
}

void paintCellText(juce::Graphics& g, const juce::String& text, juce::Colour colour, juce::Justification where,
                   int width, int height)
{
    g.setColour(colour);
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
    // The text box leaves 2 pixels free on either side: in a 300-pixel cell it runs from x = 2 to
    // x = 298.
    g.drawText(text, 2, 0, width - 4, height, where, true);
    paintCellLines(g, width, height);
}

// Leaves the grid colour set in `g`, so a caller that draws on must set its own colour again.
void paintCellLines(juce::Graphics& g, int width, int height)
{
    g.setColour(grid);
    g.drawLine(static_cast<float>(width), 0.0f, static_cast<float>(width), static_cast<float>(height));
    g.drawLine(0.0f, static_cast<float>(height), static_cast<float>(width), static_cast<float>(height));
}
} // namespace slotlist
