// Recipes for the moving parts: fader caps and tracks, film-strip knobs and needle meters, switches, lights and
// seven-segment digits.
#include "Recipes.h"
#include "Look.h"

namespace imagegen
{
namespace
{
using R = juce::Rectangle<float>;

// A single image takes its state from the "state" argument. In a strip the frame number decides:
// frame 0 is off and each later frame is on.
bool isOn(const Entry& e, int frame)
{
    if (e.layout == Layout::single)
        return e.arg("state") == "on";
    return frame > 0;
}

void drawCapBody(juce::Graphics& g, R body, juce::Colour colour, bool horizontal, juce::Colour lineColour)
{
    // At most 3 px, and a fifth of the shorter side on small caps, so a 10 px side gives a radius
    // of 2.
    auto corner = juce::jmin(3.0f, juce::jmin(body.getWidth(), body.getHeight()) * 0.2f);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillRoundedRectangle(body.translated(0.0f, 1.0f), corner);
    juce::ColourGradient fill(colour.brighter(0.5f), body.getX(), body.getY(), colour.darker(0.55f),
                              horizontal ? body.getRight() : body.getX(), horizontal ? body.getY() : body.getBottom(),
                              false);
    // The two stops lie close together at 0.48 and 0.52, which turns the smooth shading into a
    // sharp step from light to dark at the middle, where the centre line is drawn later.
    fill.addColour(0.48, colour.brighter(0.1f));
    fill.addColour(0.52, colour.darker(0.25f));
    g.setGradientFill(fill);
    g.fillRoundedRectangle(body, corner);
    g.setColour(juce::Colours::black.withAlpha(0.75f));
    g.drawRoundedRectangle(body.reduced(0.5f), corner, 1.0f);
    // Grip ridges either side of the centre line.
    auto len = horizontal ? body.getWidth() : body.getHeight();
    // One ridge per 8 px of length on each side, held between 2 and 6: a 40 px cap gets 5, a 12 px
    // cap gets 2 instead of 1.
    auto ridges = juce::jlimit(2, 6, (int)(len / 8.0f));
    for (int i = 1; i <= ridges; ++i)
        for (int side = -1; side <= 1; side += 2)
        {
            // The distance from the centre grows with i but stays below 95 % of half the length,
            // so ridges keep clear of both the centre line and the ends. With a length of 40 and 5
            // ridges they run from 6.5 to 16.5 px.
            auto off = (float)side * len * 0.5f * (0.2f + 0.75f * (float)i / (float)(ridges + 1));
            auto light = juce::Colours::white.withAlpha(0.16f), shade = juce::Colours::black.withAlpha(0.35f);
            if (horizontal)
            {
                // Rounded to a whole pixel so that the dark line and the light line beside it fill
                // two neighbouring columns and read as one groove.
                auto x = std::round(body.getCentreX() + off);
                g.setColour(shade);
                g.drawVerticalLine((int)x, body.getY() + 2.0f, body.getBottom() - 2.0f);
                g.setColour(light);
                g.drawVerticalLine((int)x + 1, body.getY() + 2.0f, body.getBottom() - 2.0f);
            }
            else
            {
                auto y = std::round(body.getCentreY() + off);
                g.setColour(shade);
                g.drawHorizontalLine((int)y, body.getX() + 2.0f, body.getRight() - 2.0f);
                g.setColour(light);
                g.drawHorizontalLine((int)y + 1, body.getX() + 2.0f, body.getRight() - 2.0f);
            }
        }
    // Drawn last, so that the coloured line lies over the body shading.
    g.setColour(lineColour);
    if (horizontal)
        g.fillRect(R(body.getCentreX() - 1.0f, body.getY() + 1.0f, 2.0f, body.getHeight() - 2.0f));
    else
        g.fillRect(R(body.getX() + 1.0f, std::round(body.getCentreY()) - 1.0f, body.getWidth() - 2.0f, 2.0f));
}

bool drawCap(const Entry& e, juce::Graphics& g, juce::String& error)
{
    auto s = e.arg("style");
    R all(0, 0, (float)e.width, (float)e.height);
    const juce::Colour grey(0xff5a5e66), white(0xfff2f2f2);
    // Most styles fit the body to the entry's size with a small margin. The hall style instead
    // uses a fixed body 29 px wide starting at x 9: its centre, 9 + 14.5 = 23.5, is the x at which
    // drawTrack puts the hall groove, so the two must change together. The fourth argument is true
    // for "hor" alone, which turns shading, ridges and centre line to suit sideways travel.
    if (s == "main")
        drawCapBody(g, all.reduced(2.0f, 1.0f), juce::Colour(0xff4a4e56), false, white);
    else if (s == "sends")
        drawCapBody(g, all.reduced(2.0f, 1.0f), grey, false, palette::accent);
    else if (s == "hor")
        drawCapBody(g, all.reduced(1.0f, 2.0f), grey, true, palette::accent);
    else if (s == "geq")
        drawCapBody(g, all.reduced(2.0f, 1.0f), juce::Colour(0xff6b7078), false, white);
    else if (s == "hall")
        drawCapBody(g, R(9.0f, 0.0f, 29.0f, 18.0f).reduced(0.0f, 1.0f), juce::Colour(0xff596070), false,
                    palette::accent);
    else if (s == "vintred")
        drawCapBody(g, all.reduced(1.0f, 1.0f), juce::Colour(0xffb8302a), false, white);
    else if (s == "vintgrey")
        drawCapBody(g, all.reduced(1.0f, 1.0f), juce::Colour(0xff8a8e96), false, juce::Colour(0xff111111));
    else if (s == "limiter")
        drawCapBody(g, all.reduced(1.0f, 1.0f), juce::Colour(0xff565a62), false, juce::Colour(0xffffa020));
    else
    {
        error = "unknown cap style " + s;
        return false;
    }
    return true;
}

// A fader slot with its scale: groove centred at x from y0 to y1, ticks on both sides.
void drawSlot(juce::Graphics& g, float x, float y0, float y1, int ticks, float tickLen, float width, bool zeroMark)
{
    g.setColour(juce::Colours::black);
    // The groove runs 2 px past y0 and y1, so the end ticks sit just inside its rounded ends.
    g.fillRoundedRectangle(R(x - width * 0.5f, y0 - 2.0f, width, y1 - y0 + 4.0f), width * 0.5f);
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    g.drawVerticalLine((int)std::round(x + width * 0.5f), y0, y1 + 2.0f);
    for (int i = 0; i <= ticks; ++i)
    {
        // Draws ticks + 1 marks including both ends, so ticks has to be above zero for the
        // division. The geq slot, from 12 to 114 with 6 ticks, has a mark every 17 px.
        auto y = std::round(y0 + (y1 - y0) * (float)i / (float)ticks);
        // The zero mark takes the middle tick, which lies exactly halfway only for an even tick
        // count. On the geq slot that is i = 3 at y 63, 4.8 px long rather than the 1.8 px an odd
        // tick would otherwise have.
        bool major = zeroMark && i == ticks / 2;
        auto len = tickLen * (major ? 1.6f : (i % 2 == 0 ? 1.0f : 0.6f));
        g.setColour(major ? palette::print : palette::grey.withAlpha(0.8f));
        // The marks start 2 px outside the groove. On the left the length is subtracted from x, so
        // longer marks grow outwards on both sides.
        g.fillRect(R(x - width * 0.5f - 2.0f - len, y, len, 1.0f));
        g.fillRect(R(x + width * 0.5f + 2.0f, y, len, 1.0f));
    }
}

// Apart from the plain groove, the slots use fixed pixel positions for x and travel and aren't
// scaled to the entry. A manifest entry of another size would therefore need new numbers here.
bool drawTrack(const Entry& e, juce::Graphics& g, juce::String& error)
{
    auto s = e.arg("style");
    if (s == "groove")
    {
        // One dark column with one faint light column to its right, which makes a 2 px line look
        // engraved.
        g.setColour(juce::Colours::black.withAlpha(0.85f));
        g.fillRect(R(0, 0, 1, (float)e.height));
        g.setColour(juce::Colours::white.withAlpha(0.12f));
        g.fillRect(R(1, 0, 1, (float)e.height));
        return true;
    }
    if (s == "geq")
        drawSlot(g, 9.5f, 12.0f, 114.0f, 6, 3.0f, 3.0f, true);
    else if (s == "hall")
    {
        auto t = e.arg("ticks");
        // Only "long" and "mid" are told apart; a missing or different value gives the shortest
        // ticks.
        float len = t == "long" ? 7.0f : (t == "mid" ? 5.5f : 4.0f);
        drawSlot(g, 23.5f, 9.0f, 105.0f, 10, len, 4.0f, false);
    }
    else if (s == "vintage")
    {
        // The limit of 180 is the one drawFader in Preview.cpp uses to choose between the large
        // and medium track, so both have to agree on which height counts as large.
        float y1 = e.height > 180 ? 166.0f : 140.0f;
        drawSlot(g, 20.5f, 24.0f, y1, 8, 4.0f, 5.0f, false);
    }
    else if (s == "limiter")
        drawSlot(g, 10.0f, 20.0f, 129.0f, 10, 3.0f, 3.0f, false);
    else
    {
        error = "unknown track style " + s;
        return false;
    }
    return true;
}

bool drawKnobStrip(const Entry& e, juce::Graphics& g)
{
    // The style is resolved once and shared by the whole strip. The frames run evenly from 0 to 1,
    // both ends included: five frames show 0, 0.25, 0.5, 0.75 and 1. A single frame shows the
    // middle position, which also avoids dividing by zero.
    auto style = knobStyle(e.arg("style"));
    int n = e.numFrames();
    for (int i = 0; i < n; ++i)
        drawKnob(g, e.frame(i).toFloat(), n > 1 ? (float)i / (float)(n - 1) : 0.5f, style);
    return true;
}

// A needle meter face with its scale; the needle at value01 of its swing.
void drawVu(juce::Graphics& g, R a, float value01, const juce::String& style)
{
    // Three looks: "prenta" is dark with light ink, "halden" is amber, and any other style gets
    // the cream face. The needle colour further down depends on this flag too, so that it stands
    // out from the face.
    bool darkFace = style == "prenta";
    auto faceTop =
        darkFace ? juce::Colour(0xff22252a) : (style == "halden" ? juce::Colour(0xfff0c77a) : juce::Colour(0xffeee3c6));
    auto faceBottom =
        darkFace ? juce::Colour(0xff121316) : (style == "halden" ? juce::Colour(0xffc38d3c) : juce::Colour(0xffcbbf9f));
    auto ink = darkFace ? juce::Colour(0xffe6e6e6) : juce::Colour(0xff1d1a16);
    auto red = juce::Colour(0xffd8342a);
    g.setColour(juce::Colour(0xff0c0c0d));
    g.fillRoundedRectangle(a, 4.0f);
    auto face = a.reduced(3.0f);
    g.setGradientFill(juce::ColourGradient(faceTop, face.getCentreX(), face.getY(), faceBottom, face.getCentreX(),
                                           face.getBottom(), false));
    g.fillRoundedRectangle(face, 2.5f);
    // Scale: an arc around a pivot below the face.
    juce::Point<float> pivot(face.getCentreX(), face.getBottom() + face.getHeight() * 0.35f);
    // With the pivot 0.35 of the face height below the face, this radius puts the top of the arc
    // at 0.6 of the height. On a 60 px face the pivot is 21 px down, the radius 57 and the arc's
    // top 36 px above the lower edge, which leaves room for the numbers over it.
    auto radius = face.getHeight() * 0.95f;
    const float swing = 0.78f; // radians either side
    juce::Path scale;
    // Angles count clockwise from straight up. The ink arc ends at 0.45 of the right half, where
    // the red arc takes over; as a fraction of the full swing that is (1 + 0.45) / 2 = 0.725, the
    // position of the "0" mark below.
    scale.addCentredArc(pivot.x, pivot.y, radius, radius, 0.0f, -swing, swing * 0.45f, true);
    g.setColour(ink);
    g.strokePath(scale, juce::PathStrokeType(1.0f));
    juce::Path redArc;
    redArc.addCentredArc(pivot.x, pivot.y, radius + 1.5f, radius + 1.5f, 0.0f, swing * 0.45f, swing, true);
    g.setColour(red);
    g.strokePath(redArc, juce::PathStrokeType(3.0f));
    const char* labels[] = {"20", "10", "7", "5", "3", "2", "1", "0", "1", "2", "3"};
    // Positions along the full swing, from 0 at the left stop to 1 at the right, paired by index
    // with the labels. Moving the 0.725 of "0" means moving the 0.45 in both arcs as well.
    const float marks[] = {0.0f, 0.2f, 0.3f, 0.4f, 0.52f, 0.6f, 0.66f, 0.725f, 0.8f, 0.89f, 1.0f};
    for (int i = 0; i < 11; ++i)
    {
        auto ang = -swing + 2.0f * swing * marks[i];
        // Indices 8 to 10 are the marks to the right of "0", so their ticks and numbers are red.
        g.setColour(i >= 8 ? red : ink);
        g.drawLine({polar(pivot, radius, ang), polar(pivot, radius + (i % 2 == 0 ? 5.0f : 3.5f), ang)}, 1.0f);
        // A face of 100 px or less prints every second number, leaving 20, 7, 3, 1, 1, 3, so that
        // they don't run into each other. The ticks remain, with those at odd indices shorter.
        if (face.getWidth() > 100.0f || i % 2 == 0)
        {
            auto p = polar(pivot, radius + 11.0f, ang);
            printText(g, labels[i], R(p.x - 9.0f, p.y - 5.0f, 18.0f, 10.0f), i >= 8 ? red : ink, 8.5f, false);
        }
    }
    printText(g, "VU", R(face.getCentreX() - 20.0f, face.getBottom() - face.getHeight() * 0.42f, 40.0f, 14.0f), ink,
              12.0f, true);
    // Needle.
    auto ang = -swing + 2.0f * swing * value01;
    g.saveState();
    // The needle starts at 0.45 of the radius from the pivot, and towards the stops that point
    // falls below the face. On a 60 px face it is 25.7 px from the pivot, which is 4.7 px inside
    // when upright but about 2.8 px outside at full swing. The clip cuts that part off, and
    // restoreState lifts it again before the bezel.
    g.reduceClipRegion(face.toNearestInt());
    g.setColour(juce::Colours::black.withAlpha(0.25f));
    g.drawLine({polar(pivot, radius * 0.45f, ang).translated(1.5f, 1.5f),
                polar(pivot, radius + 6.0f, ang).translated(1.5f, 1.5f)},
               1.4f);
    g.setColour(darkFace ? juce::Colour(0xffff5a3d) : juce::Colour(0xff141414));
    g.drawLine({polar(pivot, radius * 0.45f, ang), polar(pivot, radius + 6.0f, ang)}, 1.3f);
    g.restoreState();
    // Glass sheen and bezel.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.18f), face.getX(), face.getY(),
                                           juce::Colours::white.withAlpha(0.0f), face.getX(), face.getCentreY(),
                                           false));
    // The sheen covers the upper half and comes after the needle, so that the needle appears to
    // lie behind glass.
    g.fillRoundedRectangle(face.withHeight(face.getHeight() * 0.5f), 2.5f);
    g.setColour(juce::Colours::black);
    g.drawRoundedRectangle(face, 2.5f, 1.2f);
}

bool drawSwitch(const Entry& e, juce::Graphics& g, juce::String& error)
{
    auto s = e.arg("style");
    auto colour = colourArg(e.arg("colour"), palette::accent);
    // Every frame is painted in full at its own place in the strip. The style is checked inside
    // the loop, so an unknown one fails on the first frame, before anything is drawn.
    for (int i = 0; i < e.numFrames(); ++i)
    {
        auto a = e.frame(i).toFloat();
        bool on = isOn(e, i);
        if (s == "ledbutton")
        {
            // A square cap with a light in it.
            drawButtonFace(g, a.reduced(0.5f), colour, false);
            // The light takes 60 % of the width and 30 % of the height but no more than 14 x 6 px,
            // so a 30 x 30 button reaches both limits. The cap itself is passed as off, and the
            // light alone shows the state.
            auto led =
                a.withSizeKeepingCentre(juce::jmin(a.getWidth() * 0.6f, 14.0f), juce::jmin(a.getHeight() * 0.3f, 6.0f));
            drawLight(g, led, "pill", colour, on);
        }
        else if (s == "slide" || s == "toggle" || s == "rocker" || s == "mode" || s == "bat")
        {
            // The frame has to be more than 5 % taller than wide to count as vertical; a square
            // one moves sideways.
            bool vertical = a.getHeight() > a.getWidth() * 1.05f;
            auto plate = a.reduced(1.0f);
            g.setColour(juce::Colour(0xff0d0e10));
            g.fillRoundedRectangle(plate, 3.0f);
            g.setColour(palette::line);
            g.drawRoundedRectangle(plate.reduced(0.5f), 3.0f, 1.0f);
            auto slot = vertical ? plate.reduced(plate.getWidth() * 0.25f, plate.getHeight() * 0.1f)
                                 : plate.reduced(plate.getWidth() * 0.1f, plate.getHeight() * 0.25f);
            // Off is the top or left end of the slot. The block below shifts the knob to the
            // opposite end when on.
            auto knob = vertical ? slot.withHeight(slot.getHeight() * 0.55f) : slot.withWidth(slot.getWidth() * 0.55f);
            if (on)
                knob = vertical ? knob.withY(slot.getBottom() - knob.getHeight())
                                : knob.withX(slot.getRight() - knob.getWidth());
            // The lever sits down (or right) when thrown: a toggle is thrown when on, a bat switch when off, as a
            // bat lever up reads on.
            bool thrown = s == "bat" ? !on : on;
            // For these two styles the lever replaces the knob placed above. It fills 60 % of the
            // slot: in a vertical slot of 40 px it is 24 px long and leaves the upper 16 px free
            // when thrown, the lower 16 px when not.
            if (s == "bat" || s == "toggle")
                knob = vertical ? (thrown ? slot.withTrimmedTop(slot.getHeight() * 0.4f)
                                          : slot.withTrimmedBottom(slot.getHeight() * 0.4f))
                                : (thrown ? slot.withTrimmedLeft(slot.getWidth() * 0.4f)
                                          : slot.withTrimmedRight(slot.getWidth() * 0.4f));
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xffd0d3d8), knob.getX(), knob.getY(),
                                                   juce::Colour(0xff5d6168), knob.getRight(), knob.getBottom(), false));
            g.fillRoundedRectangle(knob, 2.5f);
            g.setColour(juce::Colours::black.withAlpha(0.7f));
            g.drawRoundedRectangle(knob, 2.5f, 1.0f);
            // The bat lever gets no coloured stripe, so its position is the only sign of its
            // state.
            if (on && s != "bat")
            {
                g.setColour(colour);
                auto mark = vertical ? R(plate.getX() + 2.0f, plate.getY() + 3.0f, 2.0f, plate.getHeight() - 6.0f)
                                     : R(plate.getX() + 3.0f, plate.getBottom() - 4.0f, plate.getWidth() - 6.0f, 2.0f);
                g.fillRect(mark);
            }
        }
        else if (s == "push" || s == "square" || s == "solo" || s == "stomp")
        {
            // For "push" and "square" this face is the whole drawing. The other two add a light
            // near the top edge, in a fixed colour rather than the entry's.
            drawButtonFace(g, a.reduced(0.5f), colour, on);
            if (s == "stomp" || s == "solo")
            {
                auto led = R(a.getCentreX() - 3.0f, a.getY() + 5.0f, 6.0f, 6.0f);
                drawLight(g, led, "round", s == "stomp" ? juce::Colour(0xffff3b30) : juce::Colour(0xffffb020), on);
                if (s == "stomp")
                {
                    // Trimming 30 % off the top keeps the metal cap below the light. It moves down
                    // by 1 px when on, so it looks pressed.
                    auto cap = a.reduced(a.getWidth() * 0.18f).withTrimmedTop(a.getHeight() * 0.3f);
                    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffc8ccd2), cap.getX(), cap.getY(),
                                                           juce::Colour(0xff50545b), cap.getRight(), cap.getBottom(),
                                                           false));
                    g.fillEllipse(
                        cap.withSizeKeepingCentre(cap.getWidth(), cap.getWidth()).translated(0.0f, on ? 1.0f : 0.0f));
                }
                else
                    printText(g, "SOLO", a.withTrimmedTop(a.getHeight() * 0.45f), on ? colour : palette::grey, 9.0f);
            }
        }
        else if (s == "power" || s == "power1")
        {
            // The power styles use their own green and take no notice of the "colour" argument.
            drawButtonFace(g, a.reduced(1.0f), juce::Colour(0xff3ee86a), on);
            drawGlyph(g, "power", a.reduced(a.getWidth() * 0.25f), on ? juce::Colour(0xff3ee86a) : palette::grey);
        }
        else
        {
            error = "unknown switch style " + s;
            return false;
        }
    }
    return true;
}

bool drawDigit(const Entry& e, juce::Graphics& g, juce::String& error)
{
    auto style = e.arg("style");
    auto ch = e.arg("char");
    auto colour = style == "green" ? juce::Colour(0xff3dff7a) : juce::Colour(0xffff4a30);
    R a(0, 0, (float)e.width, (float)e.height);
    if (ch == "dot" || ch == "dotoff")
    {
        // A point fills its whole image. When off it stays at 12 % strength, like a dark segment
        // that can still be made out.
        g.setColour(ch == "dot" ? colour : colour.withAlpha(0.12f));
        g.fillRect(a);
        return true;
    }
    // Characters that are awkward in an argument have names: "minus" and "none". Any other value
    // must be exactly one character; an empty or longer one, such as "12", becomes 0 and is
    // reported as an error.
    juce::juce_wchar c = ch == "minus" ? '-' : (ch == "none" ? ' ' : (ch.length() == 1 ? ch[0] : 0));
    if (c == 0)
    {
        error = "unknown digit " + ch;
        return false;
    }
    drawSevenSegment(g, a.reduced(0.5f, 0.5f), c, colour);
    return true;
}
} // namespace

// Chooses by recipe name and passes on the result of the drawing function, so a style error from
// drawCap, drawTrack, drawSwitch or drawDigit reaches the caller unchanged.
bool drawControl(const Entry& e, juce::Graphics& g, juce::String& error)
{
    if (e.recipe == "cap")
        return drawCap(e, g, error);
    if (e.recipe == "track")
        return drawTrack(e, g, error);
    if (e.recipe == "knob")
        return drawKnobStrip(e, g);
    if (e.recipe == "vu")
    {
        // Spreads the needle evenly from 0 to 1 over the strip. The jmax guards the division for a
        // single frame, which then rests at 0, unlike a single knob frame, which shows 0.5.
        for (int i = 0; i < e.numFrames(); ++i)
            drawVu(g, e.frame(i).toFloat(), (float)i / (float)juce::jmax(1, e.numFrames() - 1), e.arg("style"));
        return true;
    }
    if (e.recipe == "switch")
        return drawSwitch(e, g, error);
    if (e.recipe == "led")
    {
        auto colour = colourArg(e.arg("colour"), palette::accent);
        for (int i = 0; i < e.numFrames(); ++i)
            drawLight(g, e.frame(i).toFloat(), e.arg("shape", "round"), colour, isOn(e, i));
        return true;
    }
    if (e.recipe == "digit")
        return drawDigit(e, g, error);
    error = "not a control recipe";
    return false;
}
} // namespace imagegen
