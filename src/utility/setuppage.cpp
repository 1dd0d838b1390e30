// The setup pages' panel and labels.
#include "utility/setuppage.h"

#include "controls/colours.h"

namespace setuppage
{
// Gives the setup pages one look: call paintPanel first, then drawLabel for the rows, because
// drawLabel sets neither colour nor font and draws with what paintPanel left in the graphics
// context.
void paintPanel(juce::Graphics& g, const juce::Component& page, const char* title, int x, int width)
{
    g.setColour(juce::Colour(palette::darkBack));
    g.fillRect(page.getLocalBounds().reduced(5));
    g.setColour(juce::Colour(palette::text));
    g.setFont(juce::Font("Arial", 16.0f, juce::Font::bold));
    g.drawText(title, x, 15, width, 30, juce::Justification::centredLeft);
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
}

void drawLabel(juce::Graphics& g, const char* text, int x, int y)
{
    g.drawText(text, x, y, 160, 30, juce::Justification::centredLeft);
}
} // namespace setuppage
