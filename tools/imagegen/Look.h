// The drawing kit shared by every recipe: the palette, the two label fonts loaded from their files, and the
// primitives (knobs, lights, button faces, glyphs, seven-segment digits, screws, printed text) that give all images
// one look: a dark console surface with a light-blue accent.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace imagegen
{
namespace palette
{
const juce::Colour accent{0xff63a9ff}, text{0xffededed}, dark{0xff111111}, darker{0xff0b0b0c}, panel{0xff212121},
    tab{0xff2d2d2d}, page{0xff3e3e3e}, grey{0xff8a8a8a}, line{0xff4b4b4b}, print{0xffc9ccd1};
}

// Loads Liberation Sans regular and bold from the font folder; false when either is missing.
bool loadFonts(const juce::File& folder);
juce::Font labelFont(float height, bool bold = false);

juce::Colour colourArg(const juce::String& hex, juce::Colour fallback);

// Text fitted into a box, one line, shrunk horizontally when too wide.
void printText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Colour colour,
               float height, bool bold = true, juce::Justification just = juce::Justification::centred,
               float tracking = 0.0f);

// Knob looks, chosen by name in the manifest.
struct KnobStyle
{
    enum Shape
    {
        round,
        chicken,
        bar,
        bakelite
    };
    Shape shape = round;
    juce::Colour body{0xff2b2e33}, cap{0xff3a3e45}, pointer{0xffededed}, arc{0xff63a9ff}, ring{0xff0d0e10};
    float bodyFraction = 0.74f; // body radius as a share of the frame's half size
    bool knurl = true;
    float sweep = 135.0f; // degrees either side of top
};
KnobStyle knobStyle(const juce::String& name);
void drawKnob(juce::Graphics& g, juce::Rectangle<float> area, float value01, const KnobStyle& style);

// A light: round, bar (flat segment), pill, rect or lamp (a jewel lamp); lit or dark.
void drawLight(juce::Graphics& g, juce::Rectangle<float> area, const juce::String& shape, juce::Colour colour, bool on);

// The face of a push button, lit in the tint colour when on.
void drawButtonFace(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour tint, bool on);

// A glyph by name (icons and short captions), drawn into box in colour c.
void drawGlyph(juce::Graphics& g, const juce::String& glyph, juce::Rectangle<float> box, juce::Colour c);

// One seven-segment character ('0'-'9', '-', ' '), lit segments in colour, dark segments faint.
void drawSevenSegment(juce::Graphics& g, juce::Rectangle<float> box, juce::juce_wchar ch, juce::Colour colour);

void drawScrew(juce::Graphics& g, juce::Rectangle<float> area, float angle);

// A panel surface: a tinted vertical gradient with a bevelled edge.
void drawSurface(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour tint, float corner);

// The point at an angle (radians, 0 = up, clockwise) and radius around centre c.
juce::Point<float> polar(juce::Point<float> c, float radius, float angle);
} // namespace imagegen
