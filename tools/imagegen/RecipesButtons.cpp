// Recipes for push buttons with a glyph or caption, and for the glyph-only icons of tabs and lists.
#include "Recipes.h"
#include "Look.h"

namespace imagegen
{
namespace
{
using R = juce::Rectangle<float>;

// A box more than 1.4 times as wide as high keeps its wide shape; others get a centred square of
// 64 % of the shorter side. For 60 x 30 the result is 48 x 19.2, for 40 x 30 it is 19.2 x 19.2.
R glyphBox(R a)
{
    auto side = juce::jmin(a.getWidth(), a.getHeight());
    bool wide = a.getWidth() > a.getHeight() * 1.4f;
    if (wide)
        return a.reduced(a.getHeight() * 0.2f, a.getHeight() * 0.18f);
    return a.withSizeKeepingCentre(side * 0.64f, side * 0.64f);
}
} // namespace

bool drawButtonLike(const Entry& e, juce::Graphics& g, juce::String& error)
{
    R a(0, 0, (float)e.width, (float)e.height);
    auto glyph = e.arg("glyph");
    bool on = e.arg("state") == "on";
    if (e.recipe == "button")
    {
        auto tint = colourArg(e.arg("tint"), palette::accent);
        drawButtonFace(g, a, tint, on);
        auto box = glyphBox(a.reduced(1.0f));
        // Glyphs whose name starts with "side" replace the box with one that runs to 3 px from the
        // left and right edges.
        if (glyph.startsWith("side"))
            box = a.reduced(3.0f, a.getHeight() * 0.18f);
        if (on)
        {
            // A faint bloom around a lit glyph.
            drawGlyph(g, glyph, box.translated(0.0f, 0.0f), tint.withAlpha(0.35f));
            drawGlyph(g, glyph, box, tint.brighter(0.25f));
        }
        else
            drawGlyph(g, glyph, box.translated(0.0f, 0.5f), juce::Colour(0xffa3a7ae));
        return true;
    }
    if (e.recipe == "icon")
    {
        auto box = a.withSizeKeepingCentre(a.getWidth() * 0.62f, a.getHeight() * 0.62f);
        juce::Colour c = palette::grey;
        // Folder and note are tested before the state, so they keep their colour and get no glow
        // even when on.
        if (glyph == "folder")
            c = juce::Colour(0xffe2b45a);
        else if (glyph == "note")
            c = palette::accent;
        else if (on)
        {
            // A radial glow that fades to nothing at 45 % of the width from the centre, 18 px on a
            // 40 px icon.
            g.setGradientFill(juce::ColourGradient(palette::accent.withAlpha(0.22f), a.getCentreX(), a.getCentreY(),
                                                   palette::accent.withAlpha(0.0f),
                                                   a.getCentreX() + a.getWidth() * 0.45f, a.getCentreY(), true));
            g.fillEllipse(a.reduced(2.0f));
            c = palette::accent;
        }
        drawGlyph(g, glyph, box, c);
        return true;
    }
    error = "not a button recipe";
    return false;
}
} // namespace imagegen
