// Recipes for printed artwork: labels and titles, scales, and the single pieces (logo, cassette, reels, screws,
// routing diagrams, band selectors).
#include "Recipes.h"
#include "Look.h"

namespace imagegen
{
namespace
{
using R = juce::Rectangle<float>;
// The same two colours that drawDigit uses in RecipesControls.cpp. Change them there as well, or
// printed units and mode names no longer match the digits beside them.
const juce::Colour red7seg{0xffff4a30}, green7seg{0xff3dff7a};

// Gives one string per row of faders, with the names separated by "|" for drawLabel to split. An
// unknown set yields an empty list, so nothing is printed and drawLabel still reports success.
juce::StringArray faderSetRows(const juce::String& set)
{
    // The first row is the same for every set, so an edit here changes them all.
    const juce::String first = "PRE DELAY|DECAY|SIZE|DAMPING|DIFFUSION|LEVEL";
    if (set == "hall")
        return {first, "LO CUT|HI CUT|BASS MULT|SPREAD|SHAPE|MOD SPEED"};
    if (set == "ambience")
        return {first, "LO CUT|HI CUT|MODULATE|TAIL GAIN"};
    if (set == "chamber")
        return {first, "LO CUT|HI CUT|BASS MULT|SPREAD|SHAPE|SPIN", "REFL L|REFL R|REFL LVL L|REFL LVL R"};
    if (set == "room")
        return {first, "LO CUT|HI CUT|BASS MULT|SPREAD|SHAPE|SPIN", "ECHO L|ECHO R|ECHO FB L|ECHO FB R"};
    if (set == "rplate")
        return {first, "LO CUT|HI CUT|BASS MULT|SPREAD|ATTACK|SPIN", "ECHO L|ECHO R|ECHO FB L|ECHO FB R"};
    return {};
}

bool drawLabel(const Entry& e, juce::Graphics& g, juce::String& error)
{
    auto s = e.arg("style");
    auto text = e.arg("text");
    R a(0, 0, (float)e.width, (float)e.height);
    if (s == "unit")
        printText(g, text, a.withTrimmedLeft(3.0f), red7seg, 11.0f, true, juce::Justification::centredLeft);
    else if (s == "faderset")
    {
        auto rows = faderSetRows(e.arg("set"));
        const float centres[] = {40.5f, 170.5f, 301.5f, 431.5f, 562.5f, 692.5f};
        // Stops at the shorter of the two, since a row without a frame has no place to go. A set
        // with fewer rows than frames leaves the remaining frames empty.
        for (int r = 0; r < rows.size() && r < e.count; ++r)
        {
            auto names = juce::StringArray::fromTokens(rows[r], "|", "");
            auto row = e.frame(r).toFloat();
            // Names fill the columns from the left, so a row of four, as in "ambience", leaves the
            // last two empty. The centres lie about 130 px apart and the boxes are 124 px wide, so
            // neighbours don't overlap.
            for (int i = 0; i < names.size() && i < 6; ++i)
                printText(g, names[i], R(centres[i] - 62.0f, row.getY(), 124.0f, row.getHeight()), palette::print,
                          10.0f, true, juce::Justification::centred, 0.06f);
        }
    }
    else if (s == "typebutton")
    {
        drawButtonFace(g, a, palette::accent, true);
        printText(g, text, a, palette::accent.brighter(0.3f), 11.0f, true, juce::Justification::centred, 0.08f);
    }
    else if (s == "vroom")
        printText(g, text, a, juce::Colour(0xffb9bcc2), 9.5f, true, juce::Justification::centred, 0.08f);
    else if (s == "vertical")
    {
        // Turns the page a quarter to the left and then moves it down by the image height, which
        // brings it back into view; the text reads from bottom to top. Width and height are
        // swapped in the rectangle, so a 16 x 80 image is printed into 80 x 16. The transform
        // stays in force on g, so later drawing in this branch would be turned too.
        g.addTransform(
            juce::AffineTransform::rotation(-juce::MathConstants<float>::halfPi).translated(0.0f, a.getHeight()));
        printText(g, text, R(0, 0, a.getHeight(), a.getWidth()), palette::print, 9.0f, true,
                  juce::Justification::centred, 0.08f);
    }
    else if (s == "title")
        printText(g, text, a, palette::text, 15.0f, true, juce::Justification::centredLeft, 0.12f);
    else if (s == "modetext")
    {
        // The names are fixed and the loop doesn't look at the entry's frame count, so the entry
        // has to provide three frames.
        const char* names[] = {"AMBIENCE", "CLUB", "HALL"};
        for (int r = 0; r < 3; ++r)
            printText(g, names[r], e.frame(r).toFloat(), green7seg, 12.0f, true, juce::Justification::centredLeft,
                      0.1f);
    }
    else if (s == "channel")
    {
        auto disc = a.withSizeKeepingCentre(30.0f, 30.0f);
        g.setColour(juce::Colour(0xff0d0e10));
        g.fillEllipse(disc);
        g.setColour(palette::line);
        g.drawEllipse(disc, 1.2f);
        printText(g, text, disc, palette::text, 18.0f, true);
    }
    else if (s == "legend" || s == "legends")
    {
        // "legends" is a strip of three fixed names, while "legend" is one image with the entry's
        // own text. Both share the loop, and frame 0 serves as the whole image for the latter.
        auto names = s == "legends" ? juce::StringArray{"A", "B", "STEREO"} : juce::StringArray{text};
        for (int i = 0; i < names.size(); ++i)
        {
            auto f = (s == "legends" ? e.frame(i) : e.frame(0)).toFloat().reduced(3.0f);
            g.setColour(palette::grey.withAlpha(0.7f));
            g.drawRoundedRectangle(f, 3.0f, 1.0f);
            // Names of more than two letters are set smaller to fit the frame: "STEREO" at 10, "A"
            // at 15.
            printText(g, names[i], f, palette::print, names[i].length() > 2 ? 10.0f : 15.0f, true,
                      juce::Justification::centred, 0.1f);
        }
    }
    else if (s == "meter")
        printText(g, text, a, palette::print, 10.0f, true, juce::Justification::centred, 0.08f);
    else if (s == "sdsdss" || s == "dualstereo" || s == "ablrms")
    {
        juce::StringArray names = s == "sdsdss"       ? juce::StringArray{"STEREO DE-ESSER", "DUAL DE-ESSER"}
                                  : s == "dualstereo" ? juce::StringArray{"DUAL MONO", "STEREO"}
                                                      : juce::StringArray{"A", "B", "L", "R", "M", "S"};
        // Bounded by both the names and the frames, so an entry with fewer frames shows only the
        // first names.
        for (int i = 0; i < names.size() && i < e.count; ++i)
        {
            auto f = e.frame(i).toFloat();
            printText(g, names[i], f, s == "ablrms" ? palette::accent : palette::print, s == "ablrms" ? 8.5f : 10.0f,
                      true, juce::Justification::centred, 0.08f);
        }
    }
    else if (s == "tiny")
        printText(g, text, a, palette::print, 8.5f, true, juce::Justification::centred, 0.05f);
    else
    {
        error = "unknown label style " + s;
        return false;
    }
    return true;
}

bool drawScale(const Entry& e, juce::Graphics& g, juce::String& error)
{
    auto s = e.arg("style");
    if (s == "geqfreq")
    {
        const char* bands[] = {"20",   "25",  "31.5", "40",  "50",  "63",  "80",   "100",  "125", "160", "200",
                               "250",  "315", "400",  "500", "630", "800", "1k",   "1k25", "1k6", "2k",  "2k5",
                               "3k15", "4k",  "5k",   "6k3", "8k",  "10k", "12k5", "16k",  "20k"};
        // Centres band k at 5.5 + 21k, the same 21 px pitch as the faders in drawGeqPanel. With
        // the scale placed at x 39 there, the first number is centred at 44.5, which is also the
        // middle of the first slot: 35 + 9.5.
        for (int k = 0; k < 31; ++k)
            printText(g, bands[k], R(5.5f + 21.0f * (float)k - 10.5f, 0.0f, 21.0f, (float)e.height), palette::print,
                      8.5f, false);
        return true;
    }
    if (s == "db48" || s == "db10")
    {
        // Light j of a band meter sits at y 3 + 6j (the scale starts 3 px above the meters).
        for (int j = 0; j <= 20; ++j)
        {
            // Adds 2 px to the top of the light, so the 21 ticks run from y 5 for light 0 to y 125
            // for light 20.
            auto y = 3.0f + 6.0f * (float)j + 2.0f;
            g.setColour(palette::grey.withAlpha(0.6f));
            g.fillRect(R(0.0f, y, 2.0f, 1.0f));
        }
        // The text box is 9 px high and starts 2 px above light j, which puts its middle at 5.5 +
        // 6j, level with the middle of that light's tick.
        auto label = [&](int j, const juce::String& t)
        { printText(g, t, R(1.0f, 3.0f + 6.0f * (float)j - 2.0f, 17.0f, 9.0f), palette::print, 7.5f, false); };
        if (s == "db48")
        {
            // Pairs of light number and text. The scale isn't even: down to light 6 each light
            // stands for 2 dB (light 3 is 6, light 6 is 12), and from there on for 3 dB (light 8
            // is 18, light 20 is 54).
            const std::pair<int, const char*> marks[] = {{0, "0"},   {3, "6"},   {6, "12"},  {8, "18"},  {10, "24"},
                                                         {12, "30"}, {14, "36"}, {16, "42"}, {18, "48"}, {20, "54"}};
            for (auto& [j, t] : marks)
                label(j, t);
        }
        else
        {
            // An even scale of 1 dB per light, with zero at light 10 in the middle.
            const std::pair<int, const char*> marks[] = {{0, "+10"}, {5, "+5"}, {10, "0"}, {15, "-5"}, {20, "-10"}};
            for (auto& [j, t] : marks)
                label(j, t);
        }
        return true;
    }
    error = "unknown scale style " + s;
    return false;
}

void drawLogo(juce::Graphics& g, R a)
{
    // A gold ring mark with a stylised wave, then the series name.
    auto gold = juce::Colour(0xffd9b25f), goldDark = juce::Colour(0xff8c6a2c);
    auto mark = R(6.0f, 6.0f, a.getHeight() - 12.0f, a.getHeight() - 12.0f);
    g.setGradientFill(juce::ColourGradient(gold.brighter(0.3f), mark.getX(), mark.getY(), goldDark, mark.getRight(),
                                           mark.getBottom(), false));
    // The line is 5 px thick and centred on its path, so shrinking the ellipse by half of that
    // keeps the outer edge of the ring within the mark.
    g.drawEllipse(mark.reduced(2.5f), 5.0f);
    juce::Path wave;
    auto c = mark.getCentre();
    wave.startNewSubPath(c.x - mark.getWidth() * 0.28f, c.y);
    // The first control point lies above the centre and the second below, which bends the line
    // into one S-shaped wave. It is stroked with the ring's gradient, which is still set.
    wave.cubicTo(c.x - mark.getWidth() * 0.1f, c.y - mark.getHeight() * 0.3f, c.x + mark.getWidth() * 0.1f,
                 c.y + mark.getHeight() * 0.3f, c.x + mark.getWidth() * 0.28f, c.y);
    g.strokePath(wave, juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The text starts 8 px to the right of the ring. As the ring's size follows the image height,
    // a taller logo moves the text further right.
    auto textArea = a.withTrimmedLeft(mark.getRight() + 8.0f);
    g.setGradientFill(juce::ColourGradient(gold.brighter(0.35f), 0.0f, textArea.getY() + 10.0f, goldDark, 0.0f,
                                           textArea.getBottom() - 10.0f, false));
    g.setFont(labelFont(34.0f, true).withExtraKerningFactor(0.12f));
    g.drawText("CORVEL", textArea.withTrimmedBottom(18.0f).translated(0.0f, 6.0f), juce::Justification::centredLeft);
    printText(g, "DIGITAL MIXING SERIES", textArea.withTrimmedTop(40.0f).withTrimmedBottom(4.0f), gold, 11.0f, true,
              juce::Justification::centredLeft, 0.18f);
}

// Paints from the outside in, each part over the one before: dark disc, light hub at 0.62 of the
// radius, six teeth, centre hole. With r = 28 the teeth reach from 17.4 px in to 9.5 px, just
// short of the hole at 8.4 px.
void drawReel(juce::Graphics& g, juce::Point<float> c, float r, float angle)
{
    g.setColour(juce::Colour(0xff0b0b0c));
    g.fillEllipse(c.x - r, c.y - r, 2 * r, 2 * r);
    g.setColour(juce::Colour(0xffd9dbe0));
    g.fillEllipse(c.x - r * 0.62f, c.y - r * 0.62f, r * 1.24f, r * 1.24f);
    for (int i = 0; i < 6; ++i)
    {
        auto a = angle + juce::MathConstants<float>::twoPi * (float)i / 6.0f;
        juce::Path tooth;
        // The tooth is built around the origin, pointing up. It must be rotated before it is moved
        // to the centre, otherwise it would swing around the corner of the image instead of the
        // hub.
        tooth.addRectangle(-r * 0.08f, -r * 0.62f, r * 0.16f, r * 0.28f);
        tooth.applyTransform(juce::AffineTransform::rotation(a).translated(c.x, c.y));
        g.setColour(juce::Colour(0xff0b0b0c));
        g.fillPath(tooth);
    }
    g.setColour(juce::Colour(0xff0b0b0c));
    g.fillEllipse(c.x - r * 0.3f, c.y - r * 0.3f, r * 0.6f, r * 0.6f);
}

void drawCassette(juce::Graphics& g, R a)
{
    auto body = a.reduced(2.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3a3d44), 0.0f, body.getY(), juce::Colour(0xff1d1f23), 0.0f,
                                           body.getBottom(), false));
    g.fillRoundedRectangle(body, 8.0f);
    g.setColour(juce::Colours::black);
    g.drawRoundedRectangle(body, 8.0f, 1.5f);
    // Label area with the title line and the window.
    auto label = R(body.getX() + 14.0f, body.getY() + 12.0f, body.getWidth() - 28.0f, 126.0f);
    g.setColour(juce::Colour(0xffd8d4c8));
    g.fillRoundedRectangle(label, 4.0f);
    g.setColour(palette::accent.withAlpha(0.85f));
    g.fillRect(label.withHeight(8.0f).withY(label.getY() + 4.0f).reduced(6.0f, 0.0f));
    g.setColour(juce::Colour(0xff8a857a));
    g.drawHorizontalLine((int)(label.getY() + 42.0f), label.getX() + 20.0f, label.getRight() - 20.0f);
    // Window showing the reels: at (66, 68) of the cassette, 204 x 64.
    auto window = R(64.0f, 66.0f, 208.0f, 68.0f);
    // The window is 2 px larger on each side than the 204 x 64 area for the reels, so a thin dark
    // rim shows around them.
    g.setColour(juce::Colour(0xff15161a));
    g.fillRoundedRectangle(window, 30.0f);
    g.setColour(juce::Colour(0xff8a857a));
    g.drawRoundedRectangle(window, 30.0f, 1.5f);
    printText(g, "A", R(label.getX() + 6.0f, label.getY() + 14.0f, 20.0f, 20.0f), juce::Colour(0xff3a3d44), 16.0f);
    printText(g, "C-90  USB", R(label.getRight() - 80.0f, label.getBottom() - 20.0f, 74.0f, 16.0f),
              juce::Colour(0xff5a564c), 10.0f, true, juce::Justification::centredRight);
    // Lower shell with the tape guides.
    auto lower = juce::Path();
    // The path is left open. Filling closes it by itself, while the stroke draws three sides and
    // adds no line along the bottom edge of the body.
    lower.startNewSubPath(body.getX() + 50.0f, body.getBottom());
    lower.lineTo(body.getX() + 66.0f, body.getBottom() - 40.0f);
    lower.lineTo(body.getRight() - 66.0f, body.getBottom() - 40.0f);
    lower.lineTo(body.getRight() - 50.0f, body.getBottom());
    g.setColour(juce::Colour(0xff2a2c31));
    g.fillPath(lower);
    g.setColour(juce::Colours::black);
    g.strokePath(lower, juce::PathStrokeType(1.0f));
    for (float x : {body.getX() + 96.0f, body.getCentreX(), body.getRight() - 96.0f})
    {
        g.setColour(juce::Colour(0xff0b0b0c));
        g.fillEllipse(x - 6.0f, body.getBottom() - 26.0f, 12.0f, 12.0f);
    }
    // Both screws are 12 px wide and stand 10 px from their side of the body: on the right, 22 -
    // 12 = 10.
    for (float x : {body.getX() + 10.0f, body.getRight() - 22.0f})
        drawScrew(g, R(x, body.getBottom() - 22.0f, 12.0f, 12.0f), 0.5f);
}

// The diagram uses fixed coordinates with the left channel at y 27 and the right at y 77; only the
// frame and the caption follow the image size. The parts common to the three modes are drawn
// first, then the feedback lines for the mode.
void drawFeedMode(juce::Graphics& g, R a, int mode)
{
    g.setColour(juce::Colour(0xff0d0e10));
    g.fillRoundedRectangle(a.reduced(1.0f), 5.0f);
    g.setColour(palette::line);
    g.drawRoundedRectangle(a.reduced(1.5f), 5.0f, 1.0f);
    auto ink = palette::accent;
    auto box = [&](float x, float y, const char* t)
    {
        // Boxes are 34 x 18, so one at (58, 18) has its middle at y 27 and ends at x 92. The
        // arrows below rely on these numbers to meet its edges.
        R b(x, y, 34.0f, 18.0f);
        g.setColour(ink.withAlpha(0.15f));
        g.fillRoundedRectangle(b, 3.0f);
        g.setColour(ink);
        g.drawRoundedRectangle(b, 3.0f, 1.2f);
        printText(g, t, b, palette::text, 10.0f);
    };
    auto arrow = [&](juce::Point<float> p, juce::Point<float> q)
    {
        juce::Path path;
        path.addArrow({p, q}, 1.4f, 6.0f, 5.0f);
        g.setColour(ink);
        g.fillPath(path);
    };
    printText(g, "L", R(8, 20, 14, 14), palette::text, 11.0f);
    printText(g, "R", R(8, 70, 14, 14), palette::text, 11.0f);
    box(58, 18, "DLY");
    box(58, 68, "DLY");
    arrow({22, 27}, {58, 27});
    arrow({22, 77}, {58, 77});
    arrow({92, 27}, {136, 27});
    arrow({92, 77}, {136, 77});
    // Feedback paths back into the delays.
    g.setColour(ink);
    if (mode == 0)
    {
        // Each delay feeds itself: from the output line at x 110 down, back to the left below the
        // box, and up to the input line at x 44. The arrow head stops 4 px short of that line.
        g.drawLine(110, 27, 110, 48, 1.2f);
        g.drawLine(110, 48, 44, 48, 1.2f);
        arrow({44, 48}, {44, 31});
        g.drawLine(110, 77, 110, 98, 1.2f);
        g.drawLine(110, 98, 44, 98, 1.2f);
        arrow({44, 98}, {44, 81});
    }
    else if (mode == 1)
    {
        // Each output crosses to the other channel's input. The two paths use different columns,
        // 110 and 44 against 116 and 50, so their upright parts stay apart.
        g.drawLine(110, 27, 110, 44, 1.2f);
        g.drawLine(110, 44, 44, 62, 1.2f);
        arrow({44, 62}, {44, 73});
        g.drawLine(116, 77, 116, 60, 1.2f);
        g.drawLine(116, 60, 50, 40, 1.2f);
        arrow({50, 40}, {50, 31});
    }
    else
    {
        // Both outputs meet in the dot centred at (110, 52), and one line from there returns to
        // both inputs.
        g.drawLine(110, 27, 110, 77, 1.2f);
        g.fillEllipse(106, 48, 8, 8);
        g.drawLine(110, 52, 40, 52, 1.2f);
        arrow({40, 52}, {40, 31});
        arrow({40, 52}, {40, 73});
    }
    const char* names[] = {"STEREO", "CROSS", "MONO"};
    // The limit keeps the index within the table. A mode above 2 gets the last caption, in line
    // with the drawing branch it takes.
    printText(g, names[juce::jlimit(0, 2, mode)], R(0, a.getBottom() - 16.0f, a.getWidth(), 14.0f), palette::print,
              9.5f, true, juce::Justification::centred, 0.12f);
}
} // namespace

// Labels and scales go to their own functions. What remains is "misc", where "kind" selects the
// piece, and any other recipe is refused with a message.
bool drawTextLike(const Entry& e, juce::Graphics& g, juce::String& error)
{
    if (e.recipe == "label")
        return drawLabel(e, g, error);
    if (e.recipe == "scale")
        return drawScale(e, g, error);
    if (e.recipe != "misc")
    {
        error = "not a text recipe";
        return false;
    }
    auto kind = e.arg("kind");
    R a(0, 0, (float)e.width, (float)e.height);
    // Read for every kind, but only "eqnum", "bandsel" and "triangle" make use of it.
    auto colour = colourArg(e.arg("colour"), palette::accent);
    if (kind == "logo")
        drawLogo(g, a);
    else if (kind == "linkind")
    {
        g.setColour(palette::accent.withAlpha(0.18f));
        g.fillEllipse(a.reduced(2.0f));
        drawGlyph(g, "link", a.reduced(8.0f), palette::accent);
    }
    else if (kind == "eqnum")
    {
        auto disc = a.reduced(1.5f);
        g.setColour(juce::Colours::black.withAlpha(0.6f));
        g.fillEllipse(disc.translated(0.0f, 1.0f));
        g.setGradientFill(juce::ColourGradient(colour.brighter(0.35f), disc.getX(), disc.getY(), colour.darker(0.25f),
                                               disc.getRight(), disc.getBottom(), false));
        g.fillEllipse(disc);
        g.setColour(juce::Colours::white.withAlpha(0.85f));
        g.drawEllipse(disc.reduced(1.0f), 2.0f);
        // Dark ink on bright discs and white on the rest, so the number stays readable for any
        // band colour.
        auto ink = colour.getPerceivedBrightness() > 0.6f ? juce::Colour(0xff111111) : juce::Colours::white;
        printText(g, e.arg("label"), disc, ink, e.arg("label").length() > 1 ? 15.0f : 20.0f, true);
    }
    else if (kind == "cassette")
        drawCassette(g, a);
    else if (kind == "reels")
    {
        // With six teeth the reel looks the same after a sixth of a turn, 1.047 radians. Three
        // phases make 3 x 0.35 = 1.05, so phases 0, 1 and 2 form a loop that runs on without a
        // visible jump. A missing phase counts as 0.
        auto angle = 0.35f * (float)e.arg("phase").getIntValue();
        drawReel(g, {32.0f, 32.0f}, 28.0f, angle);
        drawReel(g, {172.0f, 32.0f}, 28.0f, angle);
        g.setColour(juce::Colour(0xff3b2a1c));
        // The strip of tape runs from x 60 to 144, exactly the gap between the reels: 32 + 28 and
        // 172 - 28.
        g.fillRect(R(60.0f, 50.0f, 84.0f, 6.0f));
    }
    else if (kind == "translabels")
    {
        const char* glyphs[] = {"stop", "play", "pause", "rew", "ff", "rec"};
        const char* names[] = {"STOP", "PLAY", "PAUSE", "REW", "FF", "REC"};
        for (int k = 0; k < 6; ++k)
        {
            // The captions stand 53 px apart, with the last one moved 8 px to the left: 19.5, 72.5
            // and so on up to 231.5, then 276.5 instead of 284.5.
            auto cx = 19.5f + 53.0f * (float)k - (k == 5 ? 8.0f : 0.0f);
            drawGlyph(g, glyphs[k], R(cx - 22.0f, 2.0f, 12.0f, 12.0f),
                      k == 5 ? juce::Colour(0xffff3b30) : palette::print);
            printText(g, names[k], R(cx - 9.0f, 0.0f, 34.0f, 16.0f), palette::print, 9.5f, true,
                      juce::Justification::centredLeft, 0.08f);
        }
    }
    else if (kind == "screw")
        drawScrew(g, a.reduced(1.0f), 0.6f);
    else if (kind == "vroommeters")
    {
        auto plate = a.reduced(1.0f);
        g.setColour(juce::Colour(0xff15171c));
        g.fillRoundedRectangle(plate, 4.0f);
        g.setColour(juce::Colour(0xff4a4f5a));
        g.drawRoundedRectangle(plate, 4.0f, 1.0f);
        // Left edges of the four light columns, which drawVintageRoomPanel in Preview.cpp repeats
        // with its plate offset added. The wells are drawn 1 px further out, so each 15 px light
        // has a dark edge on both sides.
        const float xs[] = {25.0f, 44.0f, 76.0f, 95.0f};
        const char* names[] = {"L", "R", "L", "R"};
        for (int i = 0; i < 4; ++i)
        {
            g.setColour(juce::Colours::black);
            g.fillRect(R(xs[i] - 1.0f, 35.0f, 17.0f, 142.0f));
            printText(g, names[i], R(xs[i] - 2.0f, 22.0f, 19.0f, 12.0f), palette::print, 9.5f);
        }
        printText(g, "INPUT", R(22.0f, 8.0f, 40.0f, 12.0f), palette::print, 8.5f, true, juce::Justification::centred,
                  0.1f);
        printText(g, "OUTPUT", R(72.0f, 8.0f, 42.0f, 12.0f), palette::print, 8.5f, true, juce::Justification::centred,
                  0.1f);
        const std::pair<int, const char*> marks[] = {{0, "0"},   {4, "6"},   {6, "10"}, {10, "18"},
                                                     {13, "30"}, {17, "48"}, {19, "60"}};
        // The number j in each mark counts lights from the top, 7 px apart. The box is centred at
        // 37.5 + 7j, which is the middle of light j when the lights start at y 36 of the plate.
        for (auto& [j, t] : marks)
            printText(g, t, R(59.0f, 36.0f + 7.0f * (float)j - 3.0f, 17.0f, 9.0f), palette::grey, 7.5f, false);
        printText(g, "dB", R(59.0f, 178.0f, 17.0f, 10.0f), palette::grey, 7.5f, false);
    }
    else if (kind == "paraframe")
    {
        auto plate = a.reduced(1.0f);
        g.setColour(juce::Colour(0xff1a1c22));
        g.fillRoundedRectangle(plate, 4.0f);
        g.setColour(juce::Colour(0xff4a4f5a));
        g.drawRoundedRectangle(plate, 4.0f, 1.0f);
        for (int row = 0; row < 4; ++row)
        {
            // The windows repeat every 47 px, the same step as the digit rows 20, 67, 114 and 161
            // in drawVintageRoomPanel. With the frame placed at y 8 there, the first window starts
            // at 18 and its digits 2 px lower.
            R window(19.0f, 10.0f + 47.0f * (float)row, 124.0f - 2.0f, 26.0f);
            g.setColour(juce::Colour(0xff060607));
            g.fillRoundedRectangle(window, 2.0f);
            g.setColour(juce::Colours::white.withAlpha(0.08f));
            g.drawHorizontalLine((int)window.getBottom(), window.getX(), window.getRight());
        }
    }
    else if (kind == "vroomknob")
    {
        auto knob = knobStyle("haldenBig");
        // A still picture: the knob is drawn once at 0.62 of its travel, and nothing in the entry
        // changes it.
        drawKnob(g, R(8.0f, 8.0f, 100.0f, 100.0f), 0.62f, knob);
        printText(g, "VINTAGE", R(0.0f, 122.0f, a.getWidth(), 18.0f), palette::text, 15.0f, true,
                  juce::Justification::centred, 0.2f);
        printText(g, "ROOM", R(0.0f, 140.0f, a.getWidth(), 16.0f), palette::accent, 13.0f, true,
                  juce::Justification::centred, 0.45f);
        printText(g, "EARLY REFLECTION PROCESSOR", R(0.0f, 160.0f, a.getWidth(), 12.0f), palette::grey, 7.5f, true,
                  juce::Justification::centred, 0.05f);
    }
    else if (kind == "feedmode")
        drawFeedMode(g, a, e.arg("mode").getIntValue());
    else if (kind == "bandsel")
    {
        auto state = e.arg("state");
        auto cell = a.reduced(1.0f);
        g.setColour(juce::Colour(0xff0b0c0e));
        g.fillRoundedRectangle(cell, 2.0f);
        // A filled cell means on, and an outline with a dot in the middle means locked. Any other
        // state, including a missing one, gives a paler outline without a dot.
        if (state == "on")
        {
            g.setColour(colour);
            g.fillRoundedRectangle(cell.reduced(1.5f), 1.5f);
        }
        else if (state == "locked")
        {
            g.setColour(colour);
            g.drawRoundedRectangle(cell.reduced(1.5f), 1.5f, 1.2f);
            g.fillEllipse(cell.withSizeKeepingCentre(4.0f, 4.0f));
        }
        else
        {
            g.setColour(colour.withAlpha(0.7f));
            g.drawRoundedRectangle(cell.reduced(1.5f), 1.5f, 1.0f);
        }
    }
    else if (kind == "triangle")
    {
        juce::Path t;
        // Points to the right. The half-pixel inset keeps the corners inside the image.
        t.addTriangle(0.5f, 0.5f, a.getWidth() - 0.5f, a.getHeight() * 0.5f, 0.5f, a.getHeight() - 0.5f);
        g.setColour(colour);
        g.fillPath(t);
    }
    else
    {
        error = "unknown misc kind " + kind;
        return false;
    }
    return true;
}
} // namespace imagegen
