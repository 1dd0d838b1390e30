// The shared page texts.
#include "pages/pagelook.h"

namespace pagelook
{
void drawPageText(juce::Graphics& g, const PageText& t)
{
    g.setColour(juce::Colour(text));
    g.setFont(juce::Font("Arial", 14.0f, t.weight == Weight::title ? juce::Font::bold : juce::Font::plain));
    g.drawText(juce::String::fromUTF8(t.text), t.x, t.y, t.w, textHeight, t.justification, true);
}
} // namespace pagelook
