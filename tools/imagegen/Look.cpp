// The shared drawing primitives of the image generator.
#include "Look.h"

#include <map>

namespace imagegen
{
namespace
{
// Shared by the text drawing below: loadFonts fills both and labelFont reads them. They are null
// until then.
juce::Typeface::Ptr regularFace, boldFace;

// Reads the whole font file into memory and builds a typeface from the bytes; a null result means
// failure.
juce::Typeface::Ptr loadFace(const juce::File& file)
{
    juce::MemoryBlock data;
    // An empty file can be read without error but holds no font, hence the extra size test.
    if (!file.loadFileAsData(data) || data.getSize() == 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
}

// Degrees to radians: 60 becomes about 1.047.
float deg(float d)
{
    return d * juce::MathConstants<float>::pi / 180.0f;
}
} // namespace

// Call this before any text is drawn, because labelFont uses the faces without testing them. Both
// files are tried even if the first one fails, and a failed load overwrites an earlier face with
// null.
bool loadFonts(const juce::File& folder)
{
    regularFace = loadFace(folder.getChildFile("LiberationSans-Regular.ttf"));
    boldFace = loadFace(folder.getChildFile("LiberationSans-Bold.ttf"));
    return regularFace != nullptr && boldFace != nullptr;
}

juce::Font labelFont(float height, bool bold)
{
    return juce::Font(bold ? boldFace : regularFace).withHeight(height);
}

// Accepts exactly six hex digits, without a leading # or an alpha part; anything else returns the
// fallback. "ff8000" gives 0xffff8000, while "#ff8000" has seven characters and is refused.
juce::Colour colourArg(const juce::String& hex, juce::Colour fallback)
{
    if (hex.length() != 6 || !hex.containsOnly("0123456789abcdefABCDEF"))
        return fallback;
    // The input has no alpha, so the top byte is set here; without it the colour would be fully
    // transparent.
    return juce::Colour((juce::uint32)(0xff000000u | (juce::uint32)hex.getHexValue32()));
}

// Draws one line of text, narrowing the letters if it is too wide for the box. A text of 120 in a
// box of 90 is scaled to 0.75. A text of 200 would need 0.45 but stops at 0.55, so it remains
// wider than the box; no ellipsis is requested for that case.
void printText(juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Colour colour,
               float height, bool bold, juce::Justification just, float tracking)
{
    // Tracking is applied before measuring, so the width below includes the added spacing.
    auto font = labelFont(height, bold).withExtraKerningFactor(tracking);
    auto width = font.getStringWidthFloat(text);
    if (width > box.getWidth() && width > 0.0f)
        font = font.withHorizontalScale(juce::jmax(0.55f, box.getWidth() / width));
    g.setFont(font);
    g.setColour(colour);
    g.drawText(text, box, just, false);
}

// Point at a radius and angle from c, in radians clockwise from twelve o'clock: (50, 50) with
// radius 10 and a quarter turn gives (60, 50). The cosine is subtracted because y grows downwards.
// JUCE's centred arcs use the same convention, so pointers and arcs line up in drawKnob.
juce::Point<float> polar(juce::Point<float> c, float radius, float angle)
{
    return {c.x + radius * std::sin(angle), c.y - radius * std::cos(angle)};
}

// Looks up a named style and returns a copy, so a caller can adjust it without touching the table.
// Unknown names get "default".
KnobStyle knobStyle(const juce::String& name)
{
    // Built once, by a function called on the spot, because some entries start as copies of others
    // and need statements rather than a plain list.
    static const std::map<juce::String, KnobStyle> styles = []
    {
        std::map<juce::String, KnobStyle> m;
        KnobStyle s;
        // This entry must exist: the fallback at the end reads it with at(), which throws if the
        // key is missing.
        m["default"] = s;
        // Changes just the arc and cap colours and leaves the rest at the defaults of KnobStyle.
        // Colours carry alpha in the top byte; an arc with alpha 0 would make drawKnob leave out
        // the ring.
        auto modern = [&](juce::uint32 arc, juce::uint32 cap = 0xff3a3e45)
        {
            KnobStyle k;
            k.arc = juce::Colour(arc);
            k.cap = juce::Colour(cap);
            return k;
        };
        m["plate"] = modern(0xff63a9ff);
        m["reverse"] = modern(0xff8fb8ff);
        m["chorus"] = modern(0xffb98cff);
        m["delay"] = modern(0xff3ed3c2);
        m["combo"] = modern(0xff5fe0a0);
        m["pitch"] = modern(0xff7fe36a);
        m["rotary"] = modern(0xffff9a3d);
        m["tremolo"] = modern(0xffd98cff);
        m["mood"] = modern(0xffff6aa8);
        m["suboct"] = modern(0xff4aa8ff);
        m["wave"] = modern(0xffffc83d);
        m["tube"] = modern(0xffff7a3d, 0xff403a36);
        m["enhancer"] = modern(0xffffb020);
        m["exciter"] = modern(0xffffd23d);
        m["imager"] = modern(0xff63e0ff);
        m["quintor"] = modern(0xff63a9ff);
        m["deesser"] = modern(0xff9bd36a);
        m["sabrex"] = modern(0xffffa060, 0xff45403b);
        // Not made with the bakelite helper below, since that one removes the arc and this style
        // keeps it. Its body size therefore comes from the arc's geometry, not from bodyFraction.
        KnobStyle amp;
        amp.shape = KnobStyle::bakelite;
        amp.body = juce::Colour(0xff1a1a1a);
        amp.cap = juce::Colour(0xffb9a272);
        amp.pointer = juce::Colour(0xff111111);
        amp.arc = juce::Colour(0xffff4a3d);
        m["amp"] = amp;
        KnobStyle sel;
        sel.shape = KnobStyle::bar;
        sel.arc = juce::Colours::transparentBlack;
        // The sweep counts from the top to one side, so 60 means a total travel of 120 degrees.
        sel.sweep = 60.0f;
        m["selector"] = sel;
        // With the arc transparent, bodyFraction takes effect in drawKnob and the body fills 90
        // percent of the available radius.
        auto bakelite = [&](juce::uint32 body, juce::uint32 cap, juce::uint32 pointer)
        {
            KnobStyle k;
            k.shape = KnobStyle::bakelite;
            k.body = juce::Colour(body);
            k.cap = juce::Colour(cap);
            k.pointer = juce::Colour(pointer);
            k.arc = juce::Colours::transparentBlack;
            k.bodyFraction = 0.9f;
            return k;
        };
        // The big and small variants are equal here; the size on screen follows from the area
        // passed to drawKnob.
        m["prentaBig"] = bakelite(0xff161718, 0xff2a2c30, 0xffededed);
        m["prentaSmall"] = bakelite(0xff161718, 0xff2a2c30, 0xffededed);
        m["haldenBig"] = bakelite(0xff121212, 0xff1e1e1f, 0xfff2f2f2);
        m["haldenSmall"] = bakelite(0xff121212, 0xff1e1e1f, 0xfff2f2f2);
        m["haldenBias"] = bakelite(0xff121212, 0xff5a5d63, 0xfff2f2f2);
        m["dunmor"] = bakelite(0xff1b1b1c, 0xff8d9097, 0xff101010);
        m["borlanRound"] = bakelite(0xff141414, 0xff232323, 0xfff0e6d2);
        auto timeKnob = bakelite(0xff121212, 0xff1e1e1f, 0xfff2f2f2);
        timeKnob.shape = KnobStyle::bar;
        timeKnob.sweep = 110.0f;
        m["haldenTime"] = timeKnob;
        // The lever shape is painted from the body and pointer colours; the cap colour has no
        // effect on it.
        auto chicken = bakelite(0xff151515, 0xff151515, 0xfff0e6d2);
        chicken.shape = KnobStyle::chicken;
        m["chicken"] = chicken;
        // Copies the finished lever style, so changes to it must come before this line to reach
        // both entries.
        auto att = chicken;
        att.sweep = 60.0f;
        m["attsel"] = att;
        return m;
    }();
    auto it = styles.find(name);
    return it != styles.end() ? it->second : styles.at("default");
}

// Paints from back to front: ring, shadow, body, cap, pointer. The lever shape takes its own
// branch and returns early. The sizes derive from half the shorter side, so the knob stays round
// and centred in any area.
void drawKnob(juce::Graphics& g, juce::Rectangle<float> area, float value01, const KnobStyle& s)
{
    auto c = area.getCentre();
    auto half = juce::jmin(area.getWidth(), area.getHeight()) * 0.5f;
    auto start = deg(-s.sweep), end = deg(s.sweep);
    // Values outside 0 to 1 are held at the end stops. With a sweep of 60, a value of 0.75 gives
    // -60 + 0.75 * 120 = 30 degrees, and 0.5 points straight up.
    auto angle = start + juce::jlimit(0.0f, 1.0f, value01) * (end - start);
    bool hasArc = !s.arc.isTransparent();
    auto arcWidth = juce::jmax(2.0f, half * 0.1f);
    // Puts the outer edge of the ring half a unit inside the area, since a stroke spreads to both
    // sides of its radius.
    auto arcRadius = half - arcWidth * 0.5f - 0.5f;
    // Body radius. For half = 50 with an arc, the ring is 5 wide at radius 47, and the body gets
    // 47 - 2.5 - 3 = 41.5. Without an arc and with a fraction of 0.9 it gets 45.
    auto rb = hasArc ? arcRadius - arcWidth * 0.5f - juce::jmax(1.5f, half * 0.06f) : half * s.bodyFraction;

    if (hasArc)
    {
        juce::Path track, value;
        track.addCentredArc(c.x, c.y, arcRadius, arcRadius, 0.0f, start, end, true);
        g.setColour(s.ring);
        g.strokePath(track,
                     juce::PathStrokeType(arcWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        value.addCentredArc(c.x, c.y, arcRadius, arcRadius, 0.0f, start, angle, true);
        g.setColour(s.arc);
        // Narrower than the track beneath, so the track shows as a rim on both sides.
        g.strokePath(
            value, juce::PathStrokeType(arcWidth * 0.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (s.shape != KnobStyle::chicken)
    {
        // Shadow under the body.
        g.setColour(juce::Colours::black.withAlpha(0.55f));
        // Slightly larger than the body and shifted down, so a dark edge remains visible after the
        // body covers it.
        g.fillEllipse(c.x - rb - 0.5f, c.y - rb + half * 0.06f, 2 * rb + 1.0f, 2 * rb + 1.0f);
    }
    else
    {
        // A pointed lever knob: round hub and a tapered arm, both in the body colour, with a printed pointer line.
        juce::Path arm;
        // The arm is built pointing straight up and rotated as a whole afterwards.
        auto hub = rb * 0.55f;
        arm.addEllipse(c.x - hub, c.y - hub, 2 * hub, 2 * hub);
        arm.startNewSubPath(c.x - hub * 0.95f, c.y);
        arm.lineTo(c.x - rb * 0.22f, c.y - rb * 0.98f);
        // The curve peaks halfway between its ends and the control point, at 1.03 * rb. A
        // bodyFraction near 1 would push the tip out of the area.
        arm.quadraticTo(c.x, c.y - rb * 1.08f, c.x + rb * 0.22f, c.y - rb * 0.98f);
        arm.lineTo(c.x + hub * 0.95f, c.y);
        arm.quadraticTo(c.x, c.y + rb * 0.95f, c.x - hub * 0.95f, c.y);
        arm.closeSubPath();
        arm.applyTransform(juce::AffineTransform::rotation(angle, c.x, c.y));
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        // The shadow is shifted after the rotation, so it falls straight down whatever the knob's
        // angle.
        g.fillPath(arm, juce::AffineTransform::translation(0.0f, half * 0.07f));
        g.setGradientFill(juce::ColourGradient(s.body.brighter(0.35f), c.x - rb, c.y - rb, s.body.darker(0.4f),
                                               c.x + rb, c.y + rb, false));
        g.fillPath(arm);
        g.setColour(juce::Colours::white.withAlpha(0.12f));
        g.strokePath(arm, juce::PathStrokeType(1.0f));
        g.setColour(s.pointer);
        g.drawLine({polar(c, rb * 0.15f, angle), polar(c, rb * 0.9f, angle)}, juce::jmax(1.5f, rb * 0.07f));
        // The rest of the function paints the round body, which the lever does not have.
        return;
    }

    // Body (skirt) with knurling.
    g.setGradientFill(
        juce::ColourGradient(s.body.brighter(0.25f), c.x, c.y - rb, s.body.darker(0.5f), c.x, c.y + rb, false));
    g.fillEllipse(c.x - rb, c.y - rb, 2 * rb, 2 * rb);
    // Small knobs get no ridges; above a radius of 30 the count rises from 32 to 48 as the rim
    // gets longer.
    if (s.knurl && rb > 10.0f)
    {
        int n = rb > 30.0f ? 48 : 32;
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        for (int i = 0; i < n; ++i)
        {
            // Counting from the pointer angle makes the ridges turn with the knob.
            auto a = angle + juce::MathConstants<float>::twoPi * (float)i / (float)n;
            g.drawLine({polar(c, rb * 0.86f, a), polar(c, rb - 0.5f, a)}, 0.8f);
        }
    }
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.drawEllipse(c.x - rb, c.y - rb, 2 * rb, 2 * rb, 1.0f);

    // Cap with a soft top light.
    auto rc = rb * (s.shape == KnobStyle::bakelite ? 0.78f : 0.8f);
    // A radial gradient whose bright centre lies up and to the left, as if lit from there.
    juce::ColourGradient capFill(s.cap.brighter(0.45f), c.x - rc * 0.5f, c.y - rc, s.cap.darker(0.35f), c.x + rc * 0.4f,
                                 c.y + rc, true);
    g.setGradientFill(capFill);
    g.fillEllipse(c.x - rc, c.y - rc, 2 * rc, 2 * rc);
    g.setColour(juce::Colours::white.withAlpha(0.14f));
    g.drawEllipse(c.x - rc + 0.5f, c.y - rc + 0.5f, 2 * rc - 1.0f, 2 * rc - 1.0f, 0.8f);

    // Pointer.
    auto thick = juce::jmax(1.6f, rb * 0.11f);
    if (s.shape == KnobStyle::bar)
    {
        juce::Path bar;
        // Almost as long as the body is wide, so it extends past the cap. The radius equals half
        // the bar's width, which rounds the ends.
        bar.addRoundedRectangle(c.x - thick, c.y - rb * 0.98f, 2 * thick, rb * 1.96f, thick);
        bar.applyTransform(juce::AffineTransform::rotation(angle, c.x, c.y));
        g.setColour(s.cap.darker(0.6f));
        g.fillPath(bar);
        g.setColour(s.pointer);
        // Marks one half of the bar only; without it the two ends would look alike and the setting
        // could not be read.
        g.drawLine({polar(c, rb * 0.2f, angle), polar(c, rb * 0.92f, angle)}, thick * 0.7f);
    }
    else
    {
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        // A dark copy of the pointer, moved down after the points are computed so that it does not
        // turn with the knob.
        g.drawLine(
            {polar(c, rb * 0.3f, angle).translated(0.0f, 0.7f), polar(c, rc * 0.98f, angle).translated(0.0f, 0.7f)},
            thick);
        g.setColour(s.pointer);
        g.drawLine({polar(c, rb * 0.3f, angle), polar(c, rc * 0.98f, angle)}, thick);
    }
}

// Draws an indicator in one of two families: "bar", "rect" and "pill" are rounded rectangles, and
// any other name gives a round light, with a metal bezel for "lamp".
void drawLight(juce::Graphics& g, juce::Rectangle<float> a, const juce::String& shape, juce::Colour colour, bool on)
{
    // The unlit colour keeps the hue but is greyer and much darker, so the light's colour can
    // still be told when it is off.
    auto offColour = colour.withMultipliedSaturation(0.55f).withMultipliedBrightness(0.28f);
    if (shape == "bar" || shape == "rect" || shape == "pill")
    {
        auto corner = shape == "pill" ? a.getHeight() * 0.5f : (shape == "rect" ? 1.5f : 1.0f);
        auto inner = shape == "pill" ? a.reduced(1.5f) : a.reduced(0.5f);
        g.setColour(juce::Colours::black.withAlpha(0.85f));
        g.fillRoundedRectangle(a, corner);
        if (on)
        {
            g.setGradientFill(juce::ColourGradient(colour.brighter(0.6f), inner.getCentreX(), inner.getY(),
                                                   colour.darker(0.1f), inner.getCentreX(), inner.getBottom(), false));
        }
        else
            g.setColour(offColour);
        // The inner radius is one less than the outer but at least 0.5: "rect" goes from 1.5 to
        // 0.5, and "bar" would reach 0 without the floor.
        g.fillRoundedRectangle(inner, juce::jmax(0.5f, corner - 1.0f));
        g.setColour(juce::Colours::white.withAlpha(on ? 0.35f : 0.07f));
        // A reflection on the top quarter, at least one unit high and cut by 12 percent at both
        // ends.
        g.fillRect(inner.withHeight(juce::jmax(1.0f, inner.getHeight() * 0.25f)).reduced(inner.getWidth() * 0.12f, 0));
        return;
    }
    // Round lights and lamps: bezel, lens, highlight, and a halo when lit.
    auto c = a.getCentre();
    auto r = juce::jmin(a.getWidth(), a.getHeight()) * 0.5f;
    bool lamp = shape == "lamp";
    if (lamp)
    {
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffd7d9dd), c.x, c.y - r, juce::Colour(0xff5d6066), c.x,
                                               c.y + r, false));
        g.fillEllipse(a);
        // The bezel was painted over the whole area; from here on r is the lens radius, which
        // leaves 28 percent for the metal.
        r *= 0.72f;
    }
    else
    {
        g.setColour(juce::Colours::black.withAlpha(0.9f));
        g.fillEllipse(a);
        // The dark rim takes 15 percent but at least 0.6: a radius of 10 leaves 8.5, a radius of 3
        // leaves 2.4.
        r -= juce::jmax(0.6f, r * 0.15f);
    }
    auto lens = juce::Rectangle<float>(c.x - r, c.y - r, 2 * r, 2 * r);
    if (on)
    {
        juce::ColourGradient glow(colour.brighter(0.9f), c.x - r * 0.25f, c.y - r * 0.3f, colour.darker(0.15f), c.x + r,
                                  c.y + r, true);
        g.setGradientFill(glow);
    }
    else
        g.setGradientFill(juce::ColourGradient(offColour.brighter(0.3f), c.x - r * 0.3f, c.y - r * 0.3f,
                                               offColour.darker(0.4f), c.x + r, c.y + r, true));
    g.fillEllipse(lens);
    // Tests the reduced radius, so a plain light with a radius of 3 gets no reflection.
    if (r > 2.5f)
    {
        g.setColour(juce::Colours::white.withAlpha(on ? 0.55f : 0.18f));
        g.fillEllipse(c.x - r * 0.55f, c.y - r * 0.65f, r * 0.7f, r * 0.5f);
    }
}

// Paints the empty button face; caption and glyph are not part of it. The tint shows only in the
// lit state.
void drawButtonFace(juce::Graphics& g, juce::Rectangle<float> a, juce::Colour tint, bool on)
{
    // 14 percent of the shorter side within 1.5 to 4: a side of 20 gives 2.8, a side of 40 would
    // give 5.6 and is held at 4.
    auto corner = juce::jlimit(1.5f, 4.0f, juce::jmin(a.getWidth(), a.getHeight()) * 0.14f);
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.fillRoundedRectangle(a, corner);
    auto face = a.reduced(1.0f);
    if (on)
    {
        auto base = juce::Colour(0xff1a1d22).interpolatedWith(tint, 0.16f);
        // Darker at the top and lighter at the bottom, the reverse of the unlit face, which makes
        // the button look pressed in.
        g.setGradientFill(juce::ColourGradient(base.darker(0.2f), face.getCentreX(), face.getY(), base.brighter(0.1f),
                                               face.getCentreX(), face.getBottom(), false));
        g.fillRoundedRectangle(face, corner - 0.5f);
        // A glow laid over the face, fading from the middle to nothing at the corners. It ends in
        // the same tint with alpha 0, so the hue does not shift on the way out.
        g.setGradientFill(juce::ColourGradient(tint.withAlpha(0.22f), face.getCentreX(), face.getCentreY(),
                                               tint.withAlpha(0.0f), face.getX(), face.getY(), true));
        g.fillRoundedRectangle(face, corner - 0.5f);
        g.setColour(tint.withAlpha(0.9f));
        g.drawRoundedRectangle(face.reduced(0.5f), corner - 0.5f, 1.0f);
    }
    else
    {
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3a3d43), face.getCentreX(), face.getY(),
                                               juce::Colour(0xff24262a), face.getCentreX(), face.getBottom(), false));
        g.fillRoundedRectangle(face, corner - 0.5f);
        g.setColour(juce::Colours::white.withAlpha(0.10f));
        // The row must be a whole number, and the line stops short of the rounded corners by their
        // radius.
        g.drawHorizontalLine((int)face.getY(), face.getX() + corner, face.getRight() - corner);
        g.setColour(palette::line);
        g.drawRoundedRectangle(face.reduced(0.5f), corner - 0.5f, 1.0f);
    }
}

// Draws one character as seven segments. Digits and the minus sign light their pattern; any other
// character, a space included, leaves the whole figure dim.
void drawSevenSegment(juce::Graphics& g, juce::Rectangle<float> box, juce::juce_wchar ch, juce::Colour colour)
{
    // Segments a b c d e f g; each is a slanted hexagon.
    static const char* const patterns[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                           "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    juce::String lit;
    if (ch >= '0' && ch <= '9')
        lit = patterns[ch - '0'];
    else if (ch == '-')
        lit = "g";
    auto w = box.getWidth(), h = box.getHeight();
    auto t = juce::jmax(1.6f, w * 0.2f); // segment thickness
    auto slant = w * 0.08f;
    // These are centre lines, so half the thickness is kept from the edges. The left side also
    // gives way by the full slant, because the skew moves the lower half to the left.
    auto x0 = box.getX() + t * 0.5f + slant, x1 = box.getRight() - t * 0.5f - slant * 0.2f;
    auto y0 = box.getY() + t * 0.5f, ym = box.getCentreY(), y1 = box.getBottom() - t * 0.5f;
    // Leans the figure to the right around its middle row: with a width of 20 the slant is 1.6, so
    // a point at the top edge moves 1.6 right and one at the bottom edge 1.6 left.
    auto skew = [&](float x, float y) { return juce::Point<float>(x + slant * (ym - y) / (h * 0.5f), y); };
    // Builds the hexagon between two unskewed end points. The first must be the left or upper one,
    // because the gap is added to it and taken from the second.
    auto segment = [&](juce::Point<float> p, juce::Point<float> q)
    {
        juce::Path s;
        auto horiz = std::abs(p.y - q.y) < 0.01f;
        // The gap keeps neighbours apart at shared corners, and k is half the thickness and also
        // the length of the pointed tip: for t = 4 they are 1.12 and 2.
        auto gap = t * 0.28f, k = t * 0.5f;
        if (horiz)
        {
            s.startNewSubPath(skew(p.x + gap, p.y));
            s.lineTo(skew(p.x + gap + k, p.y - k));
            s.lineTo(skew(q.x - gap - k, q.y - k));
            s.lineTo(skew(q.x - gap, q.y));
            s.lineTo(skew(q.x - gap - k, q.y + k));
            s.lineTo(skew(p.x + gap + k, p.y + k));
        }
        else
        {
            s.startNewSubPath(skew(p.x, p.y + gap));
            s.lineTo(skew(p.x + k, p.y + gap + k));
            s.lineTo(skew(q.x + k, q.y - gap - k));
            s.lineTo(skew(q.x, q.y - gap));
            s.lineTo(skew(q.x - k, q.y - gap - k));
            s.lineTo(skew(p.x - k, p.y + gap + k));
        }
        s.closeSubPath();
        return s;
    };
    // The letters must match those in the patterns above. Neighbouring segments share end points,
    // and the gap in segment() separates them.
    const std::pair<char, std::pair<juce::Point<float>, juce::Point<float>>> segs[] = {
        {'a', {{x0, y0}, {x1, y0}}}, {'b', {{x1, y0}, {x1, ym}}}, {'c', {{x1, ym}, {x1, y1}}},
        {'d', {{x0, y1}, {x1, y1}}}, {'e', {{x0, ym}, {x0, y1}}}, {'f', {{x0, y0}, {x0, ym}}},
        {'g', {{x0, ym}, {x1, ym}}}};
    for (auto& [name, pq] : segs)
    {
        auto path = segment(pq.first, pq.second);
        bool on = lit.containsChar(name);
        // Unlit segments stay faintly visible, like the dark parts of a real display.
        g.setColour(on ? colour : colour.withAlpha(0.09f));
        g.fillPath(path);
        if (on)
        {
            g.setColour(colour.brighter(0.6f).withAlpha(0.5f));
            // A lighter core at 60 percent size. It scales around the segment's own centre;
            // scaling around the origin would move it away.
            g.fillPath(path, juce::AffineTransform::scale(0.6f, 0.6f, path.getBounds().getCentreX(),
                                                          path.getBounds().getCentreY()));
        }
    }
}

// Draws a cross-head screw; the angle in radians turns the cross, which looks the same again after
// a quarter turn.
void drawScrew(juce::Graphics& g, juce::Rectangle<float> a, float angle)
{
    auto c = a.getCentre();
    auto r = juce::jmin(a.getWidth(), a.getHeight()) * 0.5f - 0.5f;
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillEllipse(c.x - r, c.y - r + 0.8f, 2 * r, 2 * r);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffb4b8bf), c.x - r * 0.6f, c.y - r, juce::Colour(0xff3d4046),
                                           c.x + r * 0.6f, c.y + r, false));
    g.fillEllipse(c.x - r, c.y - r, 2 * r, 2 * r);
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.drawEllipse(c.x - r, c.y - r, 2 * r, 2 * r, 0.8f);
    g.drawLine({polar(c, r * 0.7f, angle), polar(c, r * 0.7f, angle + juce::MathConstants<float>::pi)},
               juce::jmax(1.2f, r * 0.22f));
    // The second slot is offset by about half pi to either side, at right angles to the first.
    g.drawLine({polar(c, r * 0.7f, angle + 1.5708f), polar(c, r * 0.7f, angle - 1.5708f)}, juce::jmax(1.2f, r * 0.22f));
}

// Fills a panel background with a vertical gradient lightly mixed with the tint, then adds
// texture, a light top edge and a dark outline above it.
void drawSurface(juce::Graphics& g, juce::Rectangle<float> a, juce::Colour tint, float corner)
{
    auto top = juce::Colour(0xff2c2f34).interpolatedWith(tint, 0.10f);
    auto bottom = juce::Colour(0xff17181b).interpolatedWith(tint, 0.06f);
    // Both gradient points share the same x, so the colour changes with height alone.
    g.setGradientFill(juce::ColourGradient(top, 0.0f, a.getY(), bottom, 0.0f, a.getBottom(), false));
    g.fillRoundedRectangle(a, corner);
    // Fine brushed lines, every other row.
    g.setColour(juce::Colours::white.withAlpha(0.012f));
    // Steps by two rows. The lines ignore the rounded corners, which goes unnoticed only because
    // they are nearly transparent.
    for (float y = a.getY() + 2.0f; y < a.getBottom() - 1.0f; y += 2.0f)
        g.drawHorizontalLine((int)y, a.getX() + 1.0f, a.getRight() - 1.0f);
    g.setColour(juce::Colours::white.withAlpha(0.16f));
    g.drawHorizontalLine((int)a.getY() + 1, a.getX() + corner, a.getRight() - corner);
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    // Moved in by half a unit, so the outline of width 1 lies fully inside the area.
    g.drawRoundedRectangle(a.reduced(0.5f), corner, 1.0f);
}
} // namespace imagegen
