// The icon and caption glyphs of buttons and tabs, drawn as paths in a unit box.
#include "Look.h"

#include <functional>
#include <map>

namespace imagegen
{
namespace
{
// Drawing context for one glyph: target, box, colour and stroke width. The methods take positions
// as fractions of the box, with (0, 0) at its top left, (1, 1) at its bottom right and y growing
// downwards, convert them through p() and r(), and end in stroke(), fill() or printText(). It
// holds a reference to the Graphics object, so a Pen must not outlive the call that made it.
struct Pen
{
    // The methods are const, yet they still change the colour, and through text() the font, of
    // this object; nothing restores them afterwards.
    juce::Graphics& g;
    juce::Rectangle<float> box;
    juce::Colour c;
    // Measured in the same units as the box, not as a fraction of it.
    float w; // stroke width

    // Maps a fraction to a position: with a box starting at x = 10 and 40 wide, x = 0.5 gives 10 +
    // 0.5 * 40 = 30. Nothing is clamped, so values outside 0 to 1 land outside the box.
    juce::Point<float> p(float x, float y) const
    {
        return {box.getX() + x * box.getWidth(), box.getY() + y * box.getHeight()};
    }
    // The box origin is added to the corner but not to the size. Width and height scale
    // separately, so equal fractions give a square only in a square box.
    juce::Rectangle<float> r(float x, float y, float rw, float rh) const
    {
        return {p(x, y).x, p(x, y).y, rw * box.getWidth(), rh * box.getHeight()};
    }
    // The rounded caps reach half a stroke width past the end points, so coordinates near 0 or 1
    // can paint outside the box.
    void stroke(const juce::Path& path, float scale = 1.0f) const
    {
        g.setColour(c);
        g.strokePath(path,
                     juce::PathStrokeType(w * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    void fill(const juce::Path& path) const
    {
        g.setColour(c);
        g.fillPath(path);
    }
    void line(float x0, float y0, float x1, float y1, float scale = 1.0f) const
    {
        juce::Path l;
        l.startNewSubPath(p(x0, y0));
        l.lineTo(p(x1, y1));
        stroke(l, scale);
    }
    // Takes a flat list of x, y pairs, which must hold at least one pair and an even count of
    // values. Scale has an effect only on outlines; a filled shape ignores it.
    void poly(std::initializer_list<float> xy, bool closed, bool filled, float scale = 1.0f) const
    {
        juce::Path path;
        auto it = xy.begin();
        path.startNewSubPath(p(it[0], it[1]));
        // Steps by two values and stops only on meeting end() exactly, which is why the count must
        // be even.
        for (it += 2; it != xy.end(); it += 2)
            path.lineTo(p(it[0], it[1]));
        if (closed)
            path.closeSubPath();
        filled ? fill(path) : stroke(path, scale);
    }
    // The corner radius is a fraction of the box width in both directions, and 0 gives sharp
    // corners. There is no scale argument, so outlines have the full stroke width.
    void rect(float x, float y, float rw, float rh, bool filled, float corner = 0.0f) const
    {
        juce::Path path;
        path.addRoundedRectangle(r(x, y, rw, rh), corner * box.getWidth());
        filled ? fill(path) : stroke(path);
    }
    // Turns centre and radius into a bounding rectangle: centre 0.5 with radius 0.27 becomes a
    // corner at 0.23 and a size of 0.54. In a box that is not square the result is an ellipse.
    void circle(float cx, float cy, float rad, bool filled, float scale = 1.0f) const
    {
        juce::Path path;
        path.addEllipse(r(cx - rad, cy - rad, 2 * rad, 2 * rad));
        filled ? fill(path) : stroke(path, scale);
    }
    // Angles are radians, clockwise from twelve o'clock, so a range such as -0.9 to 0.9 is a fan
    // that opens upwards.
    void arc(float cx, float cy, float rad, float a0, float a1, float scale = 1.0f) const
    {
        juce::Path path;
        path.addCentredArc(p(cx, cy).x, p(cx, cy).y, rad * box.getWidth(), rad * box.getHeight(), 0.0f, a0, a1, true);
        stroke(path, scale);
    }
    // The height is a fraction of the box height. The box is widened by a quarter of its width on
    // both sides, so one 40 wide offers 60 before printText squeezes the caption; longer captions
    // can therefore spill sideways out of the glyph's box.
    void text(const juce::String& t, float height, bool bold = true) const
    {
        printText(g, t, box.expanded(box.getWidth() * 0.25f, 0.0f), c, height * box.getHeight(), bold);
    }
};

using Painter = std::function<void(const Pen&)>;

// Here x and y are the middle of the pair and size is a fraction of the box. In a square box the
// link centres lie about 0.48 * size apart while a link is 0.64 * size long, so the two overlap by
// about 0.16 * size.
void chain(const Pen& s, float x, float y, float size)
{
    // Two interlocked rounded links on a diagonal.
    juce::Path a, b;
    auto link = [&](juce::Path& path, float cx, float cy)
    {
        // The radius is half the link's height in a square box, which makes the ends fully round.
        path.addRoundedRectangle(s.r(cx - size * 0.32f, cy - size * 0.16f, size * 0.64f, size * 0.32f),
                                 size * 0.16f * s.box.getWidth());
        // Turns the link by about 45 degrees anticlockwise around its own centre, so the offset
        // given by the caller is kept. The path already holds converted coordinates, so the pivot
        // has to go through p() as well.
        path.applyTransform(juce::AffineTransform::rotation(-0.785f, s.p(cx, cy).x, s.p(cx, cy).y));
    };
    link(a, x - size * 0.17f, y + size * 0.17f);
    link(b, x + size * 0.17f, y - size * 0.17f);
    // Both links are outlines without fill, so the crossing lines stay visible where they overlap.
    s.stroke(a);
    s.stroke(b);
}

// Returns the table from glyph name to drawing function, built on the first call and shared from
// then on. The functions capture nothing and get their whole context from the Pen, so one table
// serves any box and colour. Keys are case-sensitive. A name meant to show nothing needs an entry
// with an empty function, as "blank" has, because drawGlyph prints unknown names as text.
const std::map<juce::String, Painter>& painters()
{
    // A repeated key does not replace the earlier one: the map keeps a single entry per name,
    // without a warning.
    static const std::map<juce::String, Painter> m = {
        {"ad", [](const Pen& s) { s.text("A/D", 0.5f); }},
        {"48v", [](const Pen& s) { s.text("48V", 0.52f); }},
        {"fx", [](const Pen& s) { s.text("FX", 0.56f); }},
        {"lr", [](const Pen& s) { s.text("LR", 0.56f); }},
        {"go", [](const Pen& s) { s.text("GO", 1.0f); }},
        {"A", [](const Pen& s) { s.text("A", 0.62f); }},
        {"B", [](const Pen& s) { s.text("B", 0.62f); }},
        {"M", [](const Pen& s) { s.text("M", 0.62f); }},
        {"S", [](const Pen& s) { s.text("S", 0.62f); }},
        {"sideA", [](const Pen& s) { s.text("CH A", 0.55f); }},
        {"sideB", [](const Pen& s) { s.text("CH B", 0.55f); }},
        {"blank", [](const Pen&) {}},
        {"phase",
         [](const Pen& s)
         {
             s.circle(0.5f, 0.5f, 0.27f, false);
             // The slash ends about 0.38 from the centre, well beyond the circle's radius of 0.27,
             // so it sticks out on both sides.
             s.line(0.24f, 0.78f, 0.76f, 0.22f);
         }},
        {"link", [](const Pen& s) { chain(s, 0.5f, 0.5f, 0.9f); }},
        {"linkl",
         [](const Pen& s)
         {
             // The chain is shrunk and moved up and to the right to free the lower left corner for
             // the letter.
             chain(s, 0.56f, 0.44f, 0.72f);
             // Calls printText directly because Pen::text can only centre its work on the whole
             // box, not on a part of it.
             printText(s.g, "L", s.r(0.02f, 0.5f, 0.42f, 0.48f), s.c, s.box.getHeight() * 0.42f);
         }},
        {"linkr",
         [](const Pen& s)
         {
             // Positions mirror "linkl": the chain's centre is at 1 - 0.56 = 0.44 and the letter's
             // box starts at 1 - 0.02 - 0.42 = 0.56. Change the two together.
             chain(s, 0.44f, 0.44f, 0.72f);
             printText(s.g, "R", s.r(0.56f, 0.5f, 0.42f, 0.48f), s.c, s.box.getHeight() * 0.42f);
         }},
        {"usb",
         [](const Pen& s)
         {
             // The stem ends inside the arrow head and the bottom dot, so the filled shapes cover
             // its round caps.
             s.line(0.5f, 0.12f, 0.5f, 0.8f);
             s.poly({0.4f, 0.24f, 0.5f, 0.08f, 0.6f, 0.24f}, true, true);
             // The side branches leave the stem at different heights and end inside the dot and
             // the square drawn below; moving one of those means moving the branch end too.
             s.poly({0.5f, 0.62f, 0.26f, 0.46f, 0.26f, 0.34f}, false, false);
             s.poly({0.5f, 0.54f, 0.74f, 0.4f, 0.74f, 0.3f}, false, false);
             s.circle(0.26f, 0.3f, 0.06f, true);
             s.rect(0.69f, 0.22f, 0.1f, 0.1f, true);
             s.circle(0.5f, 0.84f, 0.08f, true);
         }},
        {"lowcut",
         [](const Pen& s)
         {
             juce::Path p;
             p.startNewSubPath(s.p(0.14f, 0.82f));
             // The control point is almost level with the end point, so the curve arrives nearly
             // flat and runs into the straight line without a visible kink.
             p.quadraticTo(s.p(0.3f, 0.3f), s.p(0.5f, 0.32f));
             p.lineTo(s.p(0.88f, 0.32f));
             s.stroke(p);
         }},
        {"power",
         [](const Pen& s)
         {
             // Runs clockwise through the bottom. Since 5.58 is about two pi minus 0.7, the gap is
             // centred on the top, about 40 degrees to either side, and the vertical line passes
             // through it.
             s.arc(0.5f, 0.54f, 0.28f, 0.7f, 5.58f);
             s.line(0.5f, 0.16f, 0.5f, 0.5f);
         }},
        {"setup",
         [](const Pen& s)
         {
             juce::Path gear;
             auto c = s.p(0.5f, 0.5f);
             // Both radii come from the width, so the gear stays round even in a box that is not
             // square.
             auto outer = s.box.getWidth() * 0.36f, inner = s.box.getWidth() * 0.27f;
             const float step = juce::MathConstants<float>::twoPi / 8.0f;
             for (int k = 0; k < 8; ++k)
             {
                 // A tooth has four points around its middle angle a: inner, outer, outer, inner.
                 // With a step of 45 degrees the tip spans 8.1 degrees to either side and the foot
                 // 14.4, which leaves a valley of 16.2 degrees before the next tooth.
                 auto a = step * (float)k;
                 auto p0 = polar(c, inner, a - step * 0.32f);
                 // The first point has to open the sub-path; for later teeth this line draws the
                 // valley from the previous tooth.
                 k == 0 ? gear.startNewSubPath(p0) : gear.lineTo(p0);
                 gear.lineTo(polar(c, outer, a - step * 0.18f));
                 gear.lineTo(polar(c, outer, a + step * 0.18f));
                 gear.lineTo(polar(c, inner, a + step * 0.32f));
             }
             // Draws the last valley, from the eighth tooth back to the first.
             gear.closeSubPath();
             s.stroke(gear, 0.8f);
             s.circle(0.5f, 0.5f, 0.11f, false, 0.8f);
         }},
        {"inout",
         [](const Pen& s)
         {
             s.line(0.12f, 0.36f, 0.7f, 0.36f);
             s.poly({0.58f, 0.24f, 0.72f, 0.36f, 0.58f, 0.48f}, false, false);
             // The lower arrow is the upper one turned by half a circle around the centre: x
             // becomes 1 - x and y becomes 1 - y.
             s.line(0.88f, 0.64f, 0.3f, 0.64f);
             s.poly({0.42f, 0.52f, 0.28f, 0.64f, 0.42f, 0.76f}, false, false);
         }},
        {"utility",
         [](const Pen& s)
         {
             s.rect(0.18f, 0.18f, 0.26f, 0.26f, false, 0.04f);
             s.rect(0.56f, 0.18f, 0.26f, 0.26f, false, 0.04f);
             s.rect(0.18f, 0.56f, 0.26f, 0.26f, false, 0.04f);
             // The radius of 0.13 gives the circle the same 0.26 extent as the three squares.
             s.circle(0.69f, 0.69f, 0.13f, false);
         }},
        {"expand",
         [](const Pen& s)
         {
             s.poly({0.16f, 0.38f, 0.16f, 0.16f, 0.38f, 0.16f}, false, false);
             s.poly({0.62f, 0.16f, 0.84f, 0.16f, 0.84f, 0.38f}, false, false);
             s.poly({0.84f, 0.62f, 0.84f, 0.84f, 0.62f, 0.84f}, false, false);
             s.poly({0.38f, 0.84f, 0.16f, 0.84f, 0.16f, 0.62f}, false, false);
             s.rect(0.36f, 0.36f, 0.28f, 0.28f, false, 0.03f);
         }},
        {"compress",
         [](const Pen& s)
         {
             // The brackets have the same free ends as those of "expand", but their elbows sit at
             // 0.38 and 0.62 instead of 0.16 and 0.84, so they point inwards.
             s.poly({0.16f, 0.38f, 0.38f, 0.38f, 0.38f, 0.16f}, false, false);
             s.poly({0.62f, 0.16f, 0.62f, 0.38f, 0.84f, 0.38f}, false, false);
             s.poly({0.84f, 0.62f, 0.62f, 0.62f, 0.62f, 0.84f}, false, false);
             s.poly({0.38f, 0.84f, 0.38f, 0.62f, 0.16f, 0.62f}, false, false);
         }},
        {"save",
         [](const Pen& s)
         {
             s.poly({0.2f, 0.16f, 0.7f, 0.16f, 0.82f, 0.28f, 0.82f, 0.84f, 0.2f, 0.84f}, true, false);
             s.rect(0.33f, 0.16f, 0.32f, 0.2f, false);
             // The lower panel ends at 0.54 + 0.3 = 0.84, on the bottom edge of the outline, as
             // the upper one starts on its top edge.
             s.rect(0.32f, 0.54f, 0.38f, 0.3f, false);
         }},
        {"load",
         [](const Pen& s)
         {
             s.poly({0.14f, 0.8f, 0.14f, 0.26f, 0.38f, 0.26f, 0.46f, 0.34f, 0.8f, 0.34f, 0.8f, 0.44f}, false, false);
             // The slanted front shares the corner (0.14, 0.8) with the back, whose open outline
             // stops just above the front's top edge.
             s.poly({0.14f, 0.8f, 0.28f, 0.48f, 0.9f, 0.48f, 0.76f, 0.8f}, true, false);
         }},
        {"copy",
         [](const Pen& s)
         {
             s.rect(0.18f, 0.14f, 0.42f, 0.52f, false, 0.04f);
             s.rect(0.4f, 0.34f, 0.42f, 0.52f, false, 0.04f);
         }},
        {"paste",
         [](const Pen& s)
         {
             s.rect(0.22f, 0.2f, 0.56f, 0.64f, false, 0.05f);
             s.rect(0.38f, 0.12f, 0.24f, 0.14f, true, 0.03f);
             s.line(0.34f, 0.46f, 0.66f, 0.46f, 0.7f);
             s.line(0.34f, 0.6f, 0.66f, 0.6f, 0.7f);
             s.line(0.34f, 0.74f, 0.56f, 0.74f, 0.7f);
         }},
        {"snapshots",
         [](const Pen& s)
         {
             s.rect(0.14f, 0.3f, 0.72f, 0.5f, false, 0.06f);
             s.rect(0.36f, 0.2f, 0.28f, 0.1f, true, 0.02f);
             s.circle(0.5f, 0.55f, 0.15f, false);
         }},
        {"recorder",
         [](const Pen& s)
         {
             s.circle(0.3f, 0.46f, 0.16f, false);
             s.circle(0.7f, 0.46f, 0.16f, false);
             // Lies at 0.46 + 0.16 = 0.62, so it touches the bottom of both reels.
             s.line(0.3f, 0.62f, 0.7f, 0.62f);
             s.circle(0.3f, 0.46f, 0.04f, true);
             s.circle(0.7f, 0.46f, 0.04f, true);
         }},
        {"select",
         [](const Pen& s)
         {
             for (int i = 0; i < 3; ++i)
             {
                 // Row centres are 0.26, 0.5 and 0.74; the tick and the line are both placed
                 // relative to y.
                 float y = 0.26f + 0.24f * (float)i;
                 s.poly({0.14f, y, 0.2f, y + 0.06f, 0.3f, y - 0.06f}, false, false, 0.8f);
                 s.line(0.42f, y, 0.86f, y);
             }
         }},
        {"move",
         [](const Pen& s)
         {
             s.line(0.14f, 0.5f, 0.86f, 0.5f);
             s.poly({0.28f, 0.36f, 0.14f, 0.5f, 0.28f, 0.64f}, false, false);
             s.poly({0.72f, 0.36f, 0.86f, 0.5f, 0.72f, 0.64f}, false, false);
             s.rect(0.4f, 0.18f, 0.2f, 0.18f, false, 0.02f);
             s.rect(0.4f, 0.64f, 0.2f, 0.18f, false, 0.02f);
         }},
        {"global",
         [](const Pen& s)
         {
             s.circle(0.5f, 0.5f, 0.33f, false);
             s.line(0.17f, 0.5f, 0.83f, 0.5f, 0.7f);
             juce::Path e;
             // Pen::circle takes a single radius, so the narrow ellipse is built here. It is as
             // tall as the circle, from 0.17 to 0.83, and touches it at top and bottom.
             e.addEllipse(s.r(0.36f, 0.17f, 0.28f, 0.66f));
             s.stroke(e, 0.7f);
         }},
        {"prev",
         [](const Pen& s) {
             s.poly({0.68f, 0.22f, 0.3f, 0.5f, 0.68f, 0.78f}, true, true);
         }},
        {"next",
         [](const Pen& s) {
             s.poly({0.32f, 0.22f, 0.7f, 0.5f, 0.32f, 0.78f}, true, true);
         }},
        {"stop", [](const Pen& s) { s.rect(0.27f, 0.27f, 0.46f, 0.46f, true, 0.02f); }},
        {"play",
         [](const Pen& s) {
             // Same left edge as "next", but the tip reaches 0.78 instead of 0.7.
             s.poly({0.32f, 0.22f, 0.78f, 0.5f, 0.32f, 0.78f}, true, true);
         }},
        {"pause",
         [](const Pen& s)
         {
             s.rect(0.28f, 0.24f, 0.15f, 0.52f, true);
             s.rect(0.57f, 0.24f, 0.15f, 0.52f, true);
         }},
        {"rec", [](const Pen& s) { s.circle(0.5f, 0.5f, 0.24f, true); }},
        {"rew",
         [](const Pen& s)
         {
             // The tip of the second triangle touches the base of the first at x = 0.5.
             s.poly({0.5f, 0.26f, 0.16f, 0.5f, 0.5f, 0.74f}, true, true);
             s.poly({0.84f, 0.26f, 0.5f, 0.5f, 0.84f, 0.74f}, true, true);
         }},
        {"ff",
         [](const Pen& s)
         {
             s.poly({0.16f, 0.26f, 0.5f, 0.5f, 0.16f, 0.74f}, true, true);
             s.poly({0.5f, 0.26f, 0.84f, 0.5f, 0.5f, 0.74f}, true, true);
         }},
        {"prevtrack",
         [](const Pen& s)
         {
             s.rect(0.2f, 0.26f, 0.1f, 0.48f, true);
             s.poly({0.76f, 0.26f, 0.32f, 0.5f, 0.76f, 0.74f}, true, true);
         }},
        {"nexttrack",
         [](const Pen& s)
         {
             s.poly({0.24f, 0.26f, 0.68f, 0.5f, 0.24f, 0.74f}, true, true);
             // Mirrors "prevtrack": the bar that started at 0.2 with a width of 0.1 now starts at
             // 1 - 0.2 - 0.1 = 0.7.
             s.rect(0.7f, 0.26f, 0.1f, 0.48f, true);
         }},
        {"folderplay",
         [](const Pen& s)
         {
             s.poly({0.12f, 0.8f, 0.12f, 0.24f, 0.36f, 0.24f, 0.44f, 0.32f, 0.88f, 0.32f, 0.88f, 0.8f}, true, false,
                    0.8f);
             s.poly({0.42f, 0.44f, 0.66f, 0.58f, 0.42f, 0.72f}, true, true);
         }},
        {"folderup",
         [](const Pen& s)
         {
             s.poly({0.12f, 0.86f, 0.12f, 0.2f, 0.36f, 0.2f, 0.44f, 0.3f, 0.88f, 0.3f, 0.88f, 0.86f}, true, false,
                    0.7f);
             s.poly({0.38f, 0.62f, 0.5f, 0.44f, 0.62f, 0.62f}, false, false, 0.7f);
             s.line(0.5f, 0.46f, 0.5f, 0.76f, 0.7f);
         }},
        {"folder",
         [](const Pen& s)
         {
             s.poly({0.12f, 0.78f, 0.12f, 0.24f, 0.38f, 0.24f, 0.46f, 0.32f, 0.88f, 0.32f, 0.88f, 0.78f}, true, false);
             s.line(0.12f, 0.42f, 0.88f, 0.42f, 0.7f);
         }},
        {"note",
         [](const Pen& s)
         {
             juce::Path head;
             head.addEllipse(s.r(0.26f, 0.62f, 0.24f, 0.18f));
             // Tilts the head by about 23 degrees anticlockwise around its own centre, 0.26 + 0.12
             // = 0.38 across and 0.62 + 0.09 = 0.71 down, which lifts the right end towards the
             // stem.
             head.applyTransform(juce::AffineTransform::rotation(-0.4f, s.p(0.38f, 0.71f).x, s.p(0.38f, 0.71f).y));
             s.fill(head);
             s.line(0.48f, 0.68f, 0.48f, 0.18f, 0.8f);
             juce::Path flag;
             flag.startNewSubPath(s.p(0.48f, 0.18f));
             flag.quadraticTo(s.p(0.56f, 0.34f), s.p(0.72f, 0.4f));
             s.stroke(flag, 0.8f);
         }},
        // Tab icons.
        {"mixer",
         [](const Pen& s)
         {
             for (int i = 0; i < 3; ++i)
             {
                 // The remainder yields 0, 2, 1 for i = 0, 1, 2, so the caps sit at 0.36, 0.68 and
                 // 0.52 and look unevenly set.
                 float x = 0.26f + 0.24f * (float)i, y = 0.36f + 0.16f * (float)((i * 2) % 3);
                 s.line(x, 0.16f, x, 0.84f, 0.5f);
                 s.rect(x - 0.08f, y - 0.06f, 0.16f, 0.12f, true, 0.02f);
             }
         }},
        {"details",
         [](const Pen& s)
         {
             s.rect(0.22f, 0.14f, 0.56f, 0.72f, false, 0.05f);
             s.line(0.34f, 0.32f, 0.66f, 0.32f, 0.7f);
             s.circle(0.5f, 0.5f, 0.08f, false, 0.7f);
             s.line(0.34f, 0.7f, 0.66f, 0.7f, 0.7f);
         }},
        {"input",
         [](const Pen& s)
         {
             s.circle(0.5f, 0.5f, 0.32f, false);
             s.circle(0.36f, 0.44f, 0.045f, true);
             s.circle(0.64f, 0.44f, 0.045f, true);
             s.circle(0.5f, 0.64f, 0.045f, true);
         }},
        {"gate",
         [](const Pen& s)
         {
             s.poly({0.16f, 0.84f, 0.46f, 0.84f, 0.46f, 0.5f, 0.84f, 0.16f}, false, false);
             s.line(0.16f, 0.16f, 0.16f, 0.84f, 0.4f);
         }},
        {"peq",
         [](const Pen& s)
         {
             juce::Path p;
             p.startNewSubPath(s.p(0.12f, 0.62f));
             // The two halves mirror each other around x = 0.5. The handles at the peak and at the
             // ends are level, which keeps the top smooth and the feet flat.
             p.cubicTo(s.p(0.34f, 0.62f), s.p(0.38f, 0.2f), s.p(0.5f, 0.2f));
             p.cubicTo(s.p(0.62f, 0.2f), s.p(0.66f, 0.62f), s.p(0.88f, 0.62f));
             s.stroke(p);
             s.line(0.12f, 0.8f, 0.88f, 0.8f, 0.4f);
         }},
        {"comp",
         [](const Pen& s)
         {
             s.poly({0.16f, 0.16f, 0.16f, 0.84f, 0.84f, 0.84f}, false, false, 0.5f);
             juce::Path p;
             p.startNewSubPath(s.p(0.16f, 0.84f));
             // Rises at 45 degrees up to the bend. The next control point continues in that
             // direction, so the curve starts without a corner.
             p.lineTo(s.p(0.48f, 0.52f));
             p.quadraticTo(s.p(0.56f, 0.44f), s.p(0.66f, 0.41f));
             p.lineTo(s.p(0.86f, 0.34f));
             s.stroke(p);
         }},
        {"sends",
         [](const Pen& s)
         {
             s.circle(0.24f, 0.5f, 0.07f, true);
             s.line(0.3f, 0.5f, 0.8f, 0.22f, 0.8f);
             s.line(0.3f, 0.5f, 0.8f, 0.5f, 0.8f);
             s.line(0.3f, 0.5f, 0.8f, 0.78f, 0.8f);
         }},
        {"mainlr",
         [](const Pen& s)
         {
             s.rect(0.24f, 0.16f, 0.18f, 0.68f, false, 0.02f);
             s.rect(0.58f, 0.16f, 0.18f, 0.68f, false, 0.02f);
             // Both filled bars end at 0.81, just inside their frames; only their tops differ.
             s.rect(0.27f, 0.46f, 0.12f, 0.35f, true);
             s.rect(0.61f, 0.36f, 0.12f, 0.45f, true);
         }},
        {"fxtab",
         [](const Pen& s)
         {
             s.poly({0.5f, 0.12f, 0.58f, 0.42f, 0.88f, 0.5f, 0.58f, 0.58f, 0.5f, 0.88f, 0.42f, 0.58f, 0.12f, 0.5f,
                     0.42f, 0.42f},
                    true, false, 0.8f);
         }},
        {"meters",
         [](const Pen& s)
         {
             // Bar heights. As y grows downwards, a bar starts at 0.84 - h, so the bars share a
             // base line at 0.84; the tallest starts at 0.12.
             const float h[] = {0.4f, 0.62f, 0.5f, 0.72f};
             for (int i = 0; i < 4; ++i)
                 s.rect(0.16f + 0.18f * (float)i, 0.84f - h[i], 0.12f, h[i], true, 0.01f);
         }},
        {"connect",
         [](const Pen& s)
         {
             s.rect(0.14f, 0.2f, 0.72f, 0.46f, false, 0.05f);
             s.line(0.5f, 0.66f, 0.5f, 0.8f);
             s.line(0.3f, 0.82f, 0.7f, 0.82f);
             s.circle(0.5f, 0.43f, 0.08f, true);
         }},
        {"ap",
         [](const Pen& s)
         {
             s.line(0.5f, 0.46f, 0.5f, 0.86f);
             s.circle(0.5f, 0.42f, 0.06f, true);
             // Both arcs are centred on the dot and span about 52 degrees to either side of the
             // top.
             s.arc(0.5f, 0.42f, 0.18f, -0.9f, 0.9f, 0.8f);
             s.arc(0.5f, 0.42f, 0.32f, -0.9f, 0.9f, 0.8f);
         }},
        {"wlan",
         [](const Pen& s)
         {
             s.circle(0.5f, 0.76f, 0.06f, true);
             s.arc(0.5f, 0.76f, 0.2f, -0.75f, 0.75f, 0.8f);
             s.arc(0.5f, 0.76f, 0.36f, -0.75f, 0.75f, 0.8f);
             // The widest arc peaks at 0.76 - 0.52 = 0.24 and its ends stay within the box; a
             // larger radius or angle soon leaves it.
             s.arc(0.5f, 0.76f, 0.52f, -0.75f, 0.75f, 0.8f);
         }},
        {"lan",
         [](const Pen& s)
         {
             s.poly({0.16f, 0.3f, 0.84f, 0.3f, 0.84f, 0.72f, 0.64f, 0.72f, 0.64f, 0.84f, 0.36f, 0.84f, 0.36f, 0.72f,
                     0.16f, 0.72f},
                    true, false, 0.8f);
             for (int i = 0; i < 4; ++i)
                 s.line(0.32f + 0.12f * (float)i, 0.3f, 0.32f + 0.12f * (float)i, 0.44f, 0.6f);
         }},
        {"midi",
         [](const Pen& s)
         {
             s.circle(0.5f, 0.5f, 0.34f, false);
             for (int i = 0; i < 5; ++i)
             {
                 // Goes from -90 to 90 degrees in steps of 45, so the five dots form the upper
                 // half of a ring. For i = 2 the angle is about 0 and the dot lies at (0.5, 0.33),
                 // including the downward shift of 0.04.
                 auto a = -1.57f + 3.14159f * (float)i / 4.0f;
                 s.circle(0.5f + 0.21f * std::sin(a), 0.5f - 0.21f * std::cos(a) + 0.04f, 0.04f, true);
             }
         }},
        {"monitor",
         [](const Pen& s)
         {
             // Reaches about 97 degrees to either side, slightly past level, so both ends vanish
             // inside the filled ear pieces.
             s.arc(0.5f, 0.54f, 0.3f, -1.7f, 1.7f);
             s.rect(0.16f, 0.52f, 0.14f, 0.26f, true, 0.03f);
             s.rect(0.7f, 0.52f, 0.14f, 0.26f, true, 0.03f);
         }},
        {"prefs",
         [](const Pen& s)
         {
             for (int i = 0; i < 3; ++i)
             {
                 // Rows lie at 0.28, 0.5 and 0.72, with knobs at 0.3, 0.7 and 0.5 by the same 0,
                 // 2, 1 sequence as in "mixer".
                 float y = 0.28f + 0.22f * (float)i, x = 0.3f + 0.2f * (float)((i * 2) % 3);
                 s.line(0.16f, y, 0.84f, y, 0.5f);
                 s.circle(x, y, 0.07f, true);
             }
         }},
        {"output",
         [](const Pen& s)
         {
             s.poly({0.46f, 0.2f, 0.2f, 0.2f, 0.2f, 0.8f, 0.46f, 0.8f}, false, false);
             s.line(0.38f, 0.5f, 0.86f, 0.5f);
             s.poly({0.72f, 0.36f, 0.86f, 0.5f, 0.72f, 0.64f}, false, false);
         }},
    };
    return m;
}
} // namespace

// Finds the painter for the name and runs it with a Pen for this box. The colour and font set on g
// remain in force after the return.
void drawGlyph(juce::Graphics& g, const juce::String& glyph, juce::Rectangle<float> box, juce::Colour c)
{
    auto& m = painters();
    auto it = m.find(glyph);
    // The stroke is 8.5 percent of the box width: 3.4 for a box 40 wide. The floor of 1.2 takes
    // over below a width of about 14.
    Pen pen{g, box, c, juce::jmax(1.2f, box.getWidth() * 0.085f)};
    // An unknown name is printed in capitals instead, so a misspelt one shows up as text. "a"
    // misses the "A" entry and prints the same letter at half the box height rather than 0.62 of
    // it.
    if (it != m.end())
        it->second(pen);
    else
        pen.text(glyph.toUpperCase(), 0.5f);
}
} // namespace imagegen
