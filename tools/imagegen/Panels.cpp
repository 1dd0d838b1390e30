// Recipes for the effect faceplates (a background per panel, printed to fit the controls placed over it) and the
// rack sprite of effect thumbnails.
#include "Recipes.h"
#include "Look.h"
#include "PanelData.h"

#include <optional>

namespace imagegen
{
namespace
{
using R = juce::Rectangle<float>;

// Keeps text from landing on controls or other text. drawDevice claims every control except group
// boxes first, then headings, knob step numbers, ladder numbers, captions, title and badge as it
// paints them. What is claimed earlier wins, so moving one of those steps changes which text finds
// room.
struct Layouter
{
    R bounds;
    // Rectangles in panel coordinates that are already in use. Entries are only added, so a claim
    // lasts for the whole panel.
    std::vector<R> taken;

    bool free(R r, const R* self) const
    {
        // Text has to stay 2 px inside the panel, though lying exactly on that margin is allowed.
        // The upper badge depends on this: its y of 8, grown by 6, starts exactly at 2.
        if (!bounds.reduced(2.0f).contains(r))
            return false;
        // Rectangles that merely touch do not intersect. A caption 1 px below a switch therefore
        // passes, although the switch was claimed with a 1 px border. The own rectangle is
        // recognised by value, not by address.
        for (auto& t : taken)
            if ((self == nullptr || t != *self) && t.intersects(r))
                return false;
        return true;
    }
    // Places a caption of size w x h next to a control, trying below, above, right and left in the order given.
    std::optional<R> place(R ctl, float w, float h, const juce::String& order)
    {
        // The first free side wins. Any letter other than b, a or r is treated as left, and
        // sideways gaps are 3 px against 1 px above and below.
        for (auto side : order)
        {
            R r;
            if (side == 'b')
                r = {ctl.getCentreX() - w * 0.5f, ctl.getBottom() + 1.0f, w, h};
            else if (side == 'a')
                r = {ctl.getCentreX() - w * 0.5f, ctl.getY() - h - 1.0f, w, h};
            else if (side == 'r')
                r = {ctl.getRight() + 3.0f, ctl.getCentreY() - h * 0.5f, w, h};
            else
                r = {ctl.getX() - w - 3.0f, ctl.getCentreY() - h * 0.5f, w, h};
            if (free(r, &ctl))
            {
                // The spot is claimed at once, so the next caption sees it. If no side is free,
                // nothing is claimed and the caller gets an empty result.
                taken.push_back(r);
                return r;
            }
        }
        return std::nullopt;
    }
};

const float captionHeight = 9.0f;

// Measures with the same height, flag and kerning that caption() prints with, plus 4 px to spare.
// Change one without the other and the reserved width no longer fits the printed text.
float captionWidth(const juce::String& text)
{
    return labelFont(captionHeight, true).withExtraKerningFactor(0.06f).getStringWidthFloat(text) + 4.0f;
}

void caption(juce::Graphics& g, const juce::String& text, R r)
{
    printText(g, text, r, palette::print, captionHeight, true, juce::Justification::centred, 0.06f);
}
// Prints the marks around a knob, centred on its bounds with half the shorter side as radius. Step
// numbers are added to the layouter's claimed list without asking whether they are free, so
// captions placed later have to avoid them.
void drawKnobScale(juce::Graphics& g, const Ctl& c, std::vector<R>& taken)
{
    auto style = knobStyle(c.style);
    auto centre = R(c.x, c.y, c.w, c.h).getCentre();
    auto half = juce::jmin(c.w, c.h) * 0.5f;
    // The style gives degrees from the middle to one end, so marks run from -sweep to +sweep. A
    // value of 135 would span 270 degrees.
    auto sweep = style.sweep * juce::MathConstants<float>::pi / 180.0f;
    // A soft well under the knob.
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.45f), centre.x, centre.y,
                                           juce::Colours::black.withAlpha(0.0f), centre.x + half + 3.0f, centre.y,
                                           true));
    g.fillEllipse(centre.x - half - 3.0f, centre.y - half - 3.0f, 2 * half + 6.0f, 2 * half + 6.0f);
    if (c.steps.isNotEmpty())
    {
        for (auto& step : juce::StringArray::fromTokens(c.steps, "|", ""))
        {
            // The number before the colon is a frame index that sets the angle. With 7 frames,
            // "3:x" gives -sweep + 2 * sweep * 3 / 6 = 0, the middle. The lower limit of 1 on the
            // divisor avoids dividing by zero when frames is 0 or 1. A token without a colon
            // prints no text.
            auto frame = step.upToFirstOccurrenceOf(":", false, false).getFloatValue();
            auto text = step.fromFirstOccurrenceOf(":", false, false);
            auto a = -sweep + 2.0f * sweep * frame / (float)juce::jmax(1, c.frames - 1);
            g.setColour(palette::print);
            g.drawLine({polar(centre, half + 1.0f, a), polar(centre, half + 4.0f, a)}, 1.2f);
            auto p = polar(centre, half + 10.0f, a);
            R box(p.x - 12.0f, p.y - 5.0f, 24.0f, 10.0f);
            printText(g, text, box, palette::print, 8.5f, true);
            // Claims just the inner 14 x 8 px of the 24 x 10 box, because step texts are usually
            // narrower than the box and the full size would push captions away needlessly.
            taken.push_back(box.reduced(5.0f, 1.0f));
        }
        // A stepped knob has its own marks, so the even scale below must not be printed over them.
        return;
    }
    // Knobs less than 40 px across get the well but no scale.
    if (half < 20.0f)
        return;
    for (int i = 0; i <= 10; ++i)
    {
        // Eleven marks divide the sweep into ten equal parts. Marks 0, 5 and 10 are brighter and 4
        // px long, the others 2.5 px.
        auto a = -sweep + 2.0f * sweep * (float)i / 10.0f;
        g.setColour(i == 0 || i == 10 || i == 5 ? palette::print : palette::grey.withAlpha(0.7f));
        g.drawLine({polar(centre, half + 1.0f, a), polar(centre, half + (i % 5 == 0 ? 4.0f : 2.5f), a)}, 1.0f);
    }
}

// The light line along the bottom edge makes the dark shape look recessed. It stops short by the
// corner radius at both ends so that it does not stick out past the rounding.
void drawWell(juce::Graphics& g, R r, float corner)
{
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.fillRoundedRectangle(r, corner);
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    g.drawHorizontalLine((int)r.getBottom(), r.getX() + corner, r.getRight() - corner);
}

// Knobs of one size standing in a row sit on a shared, slightly sunken strip (unless a group box frames them).
void drawRowInsets(juce::Graphics& g, const Device& d)
{
    // These point into d.ctls, which stays unchanged while the function runs.
    std::vector<const Ctl*> knobs;
    for (auto& c : d.ctls)
    {
        if (c.kind != 'k')
            continue;
        // A knob counts as framed only if a group box contains it completely; a partial overlap is
        // not enough.
        bool boxed = false;
        for (auto& b : d.ctls)
            boxed = boxed || (b.kind == 'b' && R(b.x, b.y, b.w, b.h).contains(R(c.x, c.y, c.w, c.h)));
        if (!boxed)
            knobs.push_back(&c);
    }
    // The search below compares neighbours in this list, so knobs must be ordered by row and then
    // from left to right. Rows are matched by exactly equal y.
    std::sort(knobs.begin(), knobs.end(),
              [](const Ctl* a, const Ctl* b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
    size_t i = 0;
    while (i < knobs.size())
    {
        // Extends the run while y and width match and the gap stays under 1.4 knob widths. For 40
        // px knobs at x 10, 60 and 200 the gaps are 10 and 100 against a limit of 56, so the first
        // two share a strip and the third starts a new run.
        size_t j = i + 1;
        while (j < knobs.size() && knobs[j]->y == knobs[i]->y && knobs[j]->w == knobs[i]->w &&
               knobs[j]->x - (knobs[j - 1]->x + knobs[j - 1]->w) < knobs[i]->w * 1.4f)
            ++j;
        if (j - i >= 2)
        {
            R strip = R(knobs[i]->x, knobs[i]->y, knobs[i]->w, knobs[i]->h);
            for (size_t k = i; k < j; ++k)
                strip = strip.getUnion(R(knobs[k]->x, knobs[k]->y, knobs[k]->w, knobs[k]->h));
            // The negative trim lengthens the strip by 12 px, leaving 4 px above the knobs and 16
            // px below, where captions usually go. Knobs from y 40 to 80 give a strip from 36 to
            // 96.
            strip = strip.expanded(6.0f, 4.0f).withTrimmedBottom(-12.0f);
            // The lower edge is held at y 205 whatever the panel height. Knobs ending at 195 would
            // need 211 and are cut to 205.
            strip = strip.withBottom(juce::jmin(strip.getBottom(), 205.0f));
            // One fader, switch, light or other such control in the way cancels the whole strip.
            // Knobs, group boxes and free text do not count as obstacles.
            bool clear = true;
            for (auto& c : d.ctls)
                if (c.kind != 'k' && c.kind != 'b' && c.kind != 't' && strip.intersects(R(c.x, c.y, c.w, c.h)))
                    clear = false;
            if (clear && strip.getY() > 1.0f)
            {
                g.setColour(juce::Colours::black.withAlpha(0.2f));
                g.fillRoundedRectangle(strip, 6.0f);
                g.setColour(juce::Colours::white.withAlpha(0.06f));
                g.drawHorizontalLine((int)strip.getBottom(), strip.getX() + 6.0f, strip.getRight() - 6.0f);
                g.setColour(juce::Colours::black.withAlpha(0.35f));
                g.drawHorizontalLine((int)strip.getY(), strip.getX() + 6.0f, strip.getRight() - 6.0f);
            }
        }
        // Continues behind the run even if no strip was drawn. Since j is at least i + 1, the loop
        // always advances.
        i = j;
    }
}

// Paints from back to front: surface, group boxes, knob strips, the fittings of each control, then
// captions, title, badge and screws. Each text placed by search takes the room left by the steps
// before it.
void drawDevice(juce::Graphics& g, const Device& d, R all)
{
    drawSurface(g, all, d.tint, 3.0f);
    Layouter lay{all, {}};
    // All controls are claimed before any text is placed, so the first control's caption also
    // avoids the last control. Group boxes are left out because claiming their whole area would
    // block every caption inside them.
    for (auto& c : d.ctls)
        if (c.kind != 'b')
            lay.taken.push_back(R(c.x, c.y, c.w, c.h).expanded(c.kind == 'k' ? 2.0f : 1.0f));

    // Group boxes, their headings cut into the top edge.
    for (auto& c : d.ctls)
        if (c.kind == 'b')
        {
            R box(c.x, c.y, c.w, c.h);
            auto w = captionWidth(c.label) + 8.0f;
            R head(box.getCentreX() - w * 0.5f, box.getY() - 5.0f, w, 10.0f);
            // The outline is drawn with the heading's rectangle clipped away, which leaves the
            // gap. The clip has to be restored before the heading is printed, or the heading would
            // be clipped too.
            g.saveState();
            g.excludeClipRegion(head.toNearestInt());
            g.setColour(juce::Colours::white.withAlpha(0.10f));
            g.drawRoundedRectangle(box, 4.0f, 1.0f);
            g.restoreState();
            caption(g, c.label, head);
            // Claims a 6 px band along the top edge, for example y 47 to 53 for a box at 50. The
            // inside stays free for captions.
            lay.taken.push_back(box.withHeight(6.0f).translated(0.0f, -3.0f));
            lay.taken.push_back(head);
        }

    // Must come before the loop below, so that the strips lie under the knob wells and scales.
    drawRowInsets(g, d);

    for (auto& c : d.ctls)
    {
        R r(c.x, c.y, c.w, c.h);
        switch (c.kind)
        {
            case 'k':
                drawKnobScale(g, c, lay.taken);
                break;
            case 'f':
                // A quarter of the width goes on each side, so a 24 px wide fader gets a 12 px
                // slot.
                drawWell(g, r.reduced(r.getWidth() * 0.25f, 0.0f), 3.0f);
                break;
            case 's':
            case 'p':
                drawWell(g, r.expanded(2.0f), 4.0f);
                break;
            case 'r':
            case 'v':
                g.setColour(juce::Colour(0xff050506));
                g.fillRoundedRectangle(r.expanded(3.0f), 3.0f);
                g.setColour(juce::Colours::white.withAlpha(0.12f));
                g.drawRoundedRectangle(r.expanded(3.5f), 3.5f, 1.0f);
                break;
            case 'l':
                if (c.style == "socket")
                {
                    // The colour follows from the x position, in steps of 14 px from 304: 304 to
                    // 346 are green, 360 to 388 amber, and from 402 on red. Moving such a light
                    // can change its colour.
                    auto i = (int)((c.x - 304.0f) / 14.0f);
                    auto colour = juce::Colour(i < 4 ? 0xff3ee86a : (i < 7 ? 0xffffb020 : 0xffff3b30));
                    drawLight(g, r, "rect", colour, false);
                }
                else
                    drawWell(g, r.expanded(1.5f), r.getHeight() > r.getWidth() * 2.0f ? 2.0f : r.getHeight() * 0.5f);
                break;
            case 'm':
                g.setColour(juce::Colour(0xff050506));
                if (c.style.startsWith("arc"))
                {
                    // Offsets of seven 10 px dots along a curve. Styles that start with "arc" but
                    // are longer mirror it: the first dot sits at c.x + 40 instead of c.x - 1.
                    const float xs[] = {0, 2, 6, 12, 21, 30, 41}, ys[] = {0, 10, 20, 28, 34, 38, 40};
                    for (int j = 0; j < 7; ++j)
                    {
                        auto x = c.style == "arc" ? xs[j] : 41.0f - xs[j];
                        g.fillEllipse(c.x + x - 1.0f, c.y + ys[j] - 1.0f, 10.0f, 10.0f);
                    }
                }
                else
                    g.fillRoundedRectangle(r.expanded(1.0f), 1.5f);
                if (c.style.startsWith("ladder"))
                {
                    // For a ladder the label holds the numbers from top to bottom, separated by
                    // "|". That is why the caption loop further down skips meters.
                    auto values = juce::StringArray::fromTokens(c.label, "|", "");
                    auto pitch = c.style == "ladder29" ? 29.0f : 11.7f;
                    // Numbers go on the side away from the fader the ladder belongs to.
                    bool left = false;
                    // A fader whose left edge lies less than 20 px to the right sends the numbers
                    // left. With the ladder at 100 and the fader at 112, the box runs from 72 to
                    // 98, right-aligned towards the ladder.
                    for (auto& f : d.ctls)
                        left = left || (f.kind == 'f' && f.x > c.x && f.x - c.x < 20.0f);
                    for (int j = 0; j < values.size(); ++j)
                    {
                        // Rounding down after multiplying keeps whole pixel offsets without adding
                        // up errors: a pitch of 11.7 gives 0, 11, 23, 35.
                        R box(left ? c.x - 28.0f : c.x + c.w + 2.0f, c.y + std::floor(pitch * (float)j) - 1.0f, 26.0f,
                              11.0f);
                        printText(g, values[j], box, palette::grey, 8.0f, false,
                                  left ? juce::Justification::centredRight : juce::Justification::centredLeft);
                        lay.taken.push_back(box);
                    }
                }
                break;
            case 'g':
            {
                // A speaker grille: a dark cloth with a fine weave behind a frame.
                g.setColour(juce::Colour(0xff0e0d0c));
                g.fillRoundedRectangle(r, 6.0f);
                g.setColour(juce::Colour(0xff2a2622).withAlpha(0.8f));
                for (float y = r.getY() + 2.0f; y < r.getBottom() - 1.0f; y += 3.0f)
                    g.drawHorizontalLine((int)y, r.getX() + 3.0f, r.getRight() - 3.0f);
                for (float x = r.getX() + 2.0f; x < r.getRight() - 1.0f; x += 3.0f)
                    g.drawVerticalLine((int)x, r.getY() + 3.0f, r.getBottom() - 3.0f);
                g.setColour(juce::Colour(0xff6b5a44));
                g.drawRoundedRectangle(r.reduced(1.0f), 6.0f, 2.0f);
                printText(g, "CORVEL", r.withSizeKeepingCentre(120.0f, 22.0f), juce::Colour(0xffc9b48a), 17.0f, true,
                          juce::Justification::centred, 0.3f);
                break;
            }
            case 't':
                // Text in any other style is not printed here, but its bounds remain claimed.
                if (c.style == "caption" || c.style == "small" || c.style == "tiny")
                    printText(g, c.label, r, palette::print, c.style == "tiny" ? 8.0f : 9.0f, true,
                              juce::Justification::centred, 0.06f);
                break;
            default:
                break;
        }
    }

    // Captions next to their controls.
    for (auto& c : d.ctls)
    {
        // A separate loop, because the step and ladder numbers of all controls must be claimed
        // before the first caption looks for room. Group boxes and free text were dealt with
        // above.
        if (c.label.isEmpty() || c.kind == 'b' || c.kind == 't' || c.kind == 'm')
            continue;
        R r(c.x, c.y, c.w, c.h);
        // The scale marks reach 4 px beyond the knob's radius, so the search starts outside them.
        if (c.kind == 'k')
            r = r.expanded(4.0f);
        // For knobs this field names the knob style, so names other than these three give the
        // default: below, above, right, left.
        auto order =
            c.style == "right" ? "rlba" : (c.style == "above" ? "abrl" : (c.style == "left" ? "lrab" : "barl"));
        if (c.style == "typebutton")
        {
            // Printed on the control itself. Its area is already claimed, so a search for free
            // room would reject it.
            caption(g, c.label, r);
            continue;
        }
        // A caption that fits on no side is left out without an error.
        if (auto at = lay.place(r, captionWidth(c.label), captionHeight + 1.0f, order))
            caption(g, c.label, *at);
    }

    // The title where nothing else sits.
    auto titleFont = labelFont(13.0f, true).withExtraKerningFactor(0.16f);
    // The 18 px are 14 for the coloured square and its gap plus 4 to spare. Font height and
    // kerning must match the printText call for the title below.
    auto titleWidth = titleFont.getStringWidthFloat(d.title) + 18.0f;
    auto subWidth = d.subtitle.isNotEmpty() ? captionWidth(d.subtitle) + 12.0f : 0.0f;
    auto width = titleWidth + subWidth;
    // Tried in order: the corners, top before bottom and left before right, then the two centres.
    // Title and subtitle need one free spot together; if there is none, neither is printed.
    const R spots[] = {{10, 6, width, 14},
                       {all.getRight() - width - 10, 6, width, 14},
                       {10, all.getBottom() - 20, width, 14},
                       {all.getRight() - width - 10, all.getBottom() - 20, width, 14},
                       {all.getCentreX() - width * 0.5f, 6, width, 14},
                       {all.getCentreX() - width * 0.5f, all.getBottom() - 20, width, 14}};
    for (auto& spot : spots)
        if (lay.free(spot, nullptr))
        {
            lay.taken.push_back(spot);
            g.setColour(d.tint.brighter(0.6f));
            g.fillRoundedRectangle(R(spot.getX(), spot.getY() + 3.0f, 8.0f, 8.0f), 1.5f);
            printText(g, d.title, spot.withTrimmedLeft(14.0f).withWidth(titleWidth - 14.0f), palette::text, 13.0f, true,
                      juce::Justification::centredLeft, 0.16f);
            if (subWidth > 0.0f)
                printText(g, d.subtitle, spot.withTrimmedLeft(titleWidth).withTrimmedTop(2.0f), palette::grey,
                          captionHeight, true, juce::Justification::centredLeft, 0.06f);
            break;
        }

    // The maker's badge, where a quiet corner is left.
    const R badges[] = {{all.getRight() - 150, 8, 136, 30}, {all.getRight() - 150, all.getBottom() - 38, 136, 30}};
    // Requires 6 px of clear space around the badge but claims only the badge itself. Coming after
    // the title, it gives way to it.
    for (auto& b : badges)
        if (lay.free(b.expanded(6.0f), nullptr))
        {
            lay.taken.push_back(b);
            g.setColour(juce::Colours::black.withAlpha(0.35f));
            g.fillRoundedRectangle(b, 4.0f);
            g.setColour(juce::Colours::white.withAlpha(0.08f));
            g.drawRoundedRectangle(b.reduced(0.5f), 4.0f, 1.0f);
            auto ring = R(b.getX() + 8.0f, b.getY() + 6.0f, 18.0f, 18.0f);
            g.setColour(juce::Colour(0xffb89a5a));
            g.drawEllipse(ring.reduced(1.5f), 2.2f);
            juce::Path wave;
            wave.startNewSubPath(ring.getX() + 4.5f, ring.getCentreY());
            wave.cubicTo(ring.getCentreX() - 2.0f, ring.getY() + 4.0f, ring.getCentreX() + 2.0f, ring.getBottom() - 4.0f,
                         ring.getRight() - 4.5f, ring.getCentreY());
            g.strokePath(wave, juce::PathStrokeType(1.6f));
            printText(g, "CORVEL", R(b.getX() + 32.0f, b.getY() + 4.0f, 96.0f, 13.0f), juce::Colour(0xffd9c08a), 12.0f,
                      true, juce::Justification::centredLeft, 0.28f);
            printText(g, "STUDIO EFFECTS", R(b.getX() + 32.0f, b.getY() + 17.0f, 96.0f, 9.0f), palette::grey, 7.5f,
                      true, juce::Justification::centredLeft, 0.2f);
            break;
        }

    if (d.screws)
    {
        const R corners[] = {{4, 4, 11, 11},
                             {all.getRight() - 15, 4, 11, 11},
                             {4, all.getBottom() - 15, 11, 11},
                             {all.getRight() - 15, all.getBottom() - 15, 11, 11}};
        // Each corner is tested on its own, so a panel can end up with fewer than four screws. The
        // last argument depends on x, 0.44 at x 4, so left and right screws differ.
        for (auto& s : corners)
            if (lay.free(s.reduced(0.5f), nullptr))
                drawScrew(g, s, 0.4f + s.getX() * 0.01f);
    }
}

// Draws one thumbnail: plate, screws, name and code badge, then a small picture chosen by the
// motif. An unknown device is tolerated here: the row falls back to the accent colour and the
// "plate" knob style.
void drawRackRow(juce::Graphics& g, R a, const RackRow& row)
{
    auto* d = findDevice(row.device);
    auto tint = d != nullptr ? d->tint : palette::accent;
    g.setColour(juce::Colours::black);
    g.fillRect(a);
    auto plate = a.reduced(1.0f);
    auto top = juce::Colour(0xff2c2f34).interpolatedWith(tint, 0.28f),
         bottom = juce::Colour(0xff17181b).interpolatedWith(tint, 0.12f);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, plate.getY(), bottom, 0.0f, plate.getBottom(), false));
    g.fillRoundedRectangle(plate, 3.0f);
    g.setColour(juce::Colours::white.withAlpha(0.18f));
    g.drawHorizontalLine((int)plate.getY() + 1, plate.getX() + 3.0f, plate.getRight() - 3.0f);
    // Rack ears.
    for (float x : {plate.getX() + 3.0f, plate.getRight() - 9.0f})
        for (float y : {plate.getY() + 6.0f, plate.getBottom() - 12.0f})
            drawScrew(g, R(x, y, 6.0f, 6.0f), 0.5f);
    printText(g, row.name, R(plate.getX() + 14.0f, plate.getY() + 5.0f, 164.0f, 16.0f), palette::text, 12.5f, true,
              juce::Justification::centredLeft, 0.02f);
    R badge(plate.getRight() - 58.0f, plate.getY() + 6.0f, 44.0f, 14.0f);
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.fillRoundedRectangle(badge, 3.0f);
    printText(g, row.code, badge, tint.brighter(0.7f), 9.5f, true);
    R area(plate.getX() + 16.0f, plate.getY() + 27.0f, plate.getWidth() - 32.0f, 32.0f);
    switch (row.motif)
    {
        case 'f':
        case 'g':
        {
            // Motif g draws 24 narrow faders instead of 6. The cap width is limited to 0.8 of the
            // pitch so that neighbours do not touch: a pitch of 10 gives 8 px caps, a pitch of 40
            // gives the full 10 px.
            int n = row.motif == 'g' ? 24 : 6;
            auto pitch = area.getWidth() / (float)n;
            for (int i = 0; i < n; ++i)
            {
                auto x = area.getX() + pitch * ((float)i + 0.5f);
                g.setColour(juce::Colours::black);
                g.fillRect(R(x - 1.0f, area.getY() + 2.0f, 2.0f, area.getHeight() - 4.0f));
                // The sine gives uneven positions that are the same on every run. They stay
                // between 0.1 and 0.9 of the travel, so caps remain inside the area.
                auto y = area.getY() + 4.0f +
                         (area.getHeight() - 12.0f) * (0.5f + 0.4f * std::sin((float)i * 1.3f + (float)n));
                g.setColour(juce::Colour(0xffb0b4bb));
                g.fillRoundedRectangle(R(x - juce::jmin(5.0f, pitch * 0.4f), y, juce::jmin(10.0f, pitch * 0.8f), 5.0f),
                                       1.0f);
            }
            break;
        }
        case 'v':
        {
            for (int i = 0; i < 2; ++i)
            {
                R m(area.getX() + 10.0f + 100.0f * (float)i, area.getY(), 64.0f, 30.0f);
                g.setColour(juce::Colour(0xffe8c98a));
                g.fillRoundedRectangle(m, 2.0f);
                g.setColour(juce::Colour(0xff1d1a16));
                // The two needles lean differently: the tip is 14 px right of centre on the first
                // meter and 6 px left on the second.
                g.drawLine(m.getCentreX(), m.getBottom() - 2.0f, m.getCentreX() + 14.0f - 20.0f * (float)i,
                           m.getY() + 6.0f, 1.2f);
                juce::Path arc;
                arc.addCentredArc(m.getCentreX(), m.getBottom() + 4.0f, 28.0f, 28.0f, 0.0f, -0.8f, 0.8f, true);
                g.strokePath(arc, juce::PathStrokeType(0.8f));
            }
            auto k = knobStyle("haldenSmall");
            drawKnob(g, R(area.getRight() - 40.0f, area.getY(), 30.0f, 30.0f), 0.6f, k);
            break;
        }
        case 'd':
        {
            R win(area.getX(), area.getY() + 2.0f, 84.0f, 26.0f);
            g.setColour(juce::Colour(0xff050506));
            g.fillRoundedRectangle(win, 2.0f);
            const char digits[] = "2.40";
            // x advances only for drawn digits, so the point takes no room and the digits start at
            // 6, 23 and 40 px.
            float x = win.getX() + 6.0f;
            for (int i = 0; i < 4; ++i)
                if (digits[i] != '.')
                {
                    drawSevenSegment(g, R(x, win.getY() + 4.0f, 12.0f, 18.0f), digits[i], juce::Colour(0xff3dff7a));
                    x += 17.0f;
                }
            auto style = knobStyle("combo");
            for (int i = 0; i < 4; ++i)
                drawKnob(g, R(area.getX() + 98.0f + 28.0f * (float)i, area.getY() + 2.0f, 26.0f, 26.0f),
                         0.2f + 0.2f * (float)i, style);
            break;
        }
        default:
        {
            // The loop runs backwards without stopping, so the last assignment wins: the style of
            // the device's first knob without steps. With no such knob, "plate" stays.
            juce::String knob = "plate";
            if (d != nullptr)
                for (auto it = d->ctls.rbegin(); it != d->ctls.rend(); ++it)
                    if (it->kind == 'k' && it->steps.isEmpty())
                        knob = it->style;
            auto style = knobStyle(knob);
            // (i * 3) % 6 alternates between 0 and 3, which sets the knobs to 0.15 and 0.54 in
            // turn.
            for (int i = 0; i < 6; ++i)
                drawKnob(g, R(area.getX() + 4.0f + 34.0f * (float)i, area.getY(), 30.0f, 30.0f),
                         0.15f + 0.13f * (float)((i * 3) % 6), style);
            break;
        }
    }
}
} // namespace

bool drawPanel(const Entry& e, juce::Graphics& g, juce::String& error)
{
    if (e.recipe == "rack")
    {
        auto& rows = rackRows();
        // Frames and rows are paired by index and the shorter list ends the loop. Reordering
        // rackRows() therefore moves the thumbnails to other frames.
        for (int i = 0; i < e.numFrames() && i < (int)rows.size(); ++i)
            drawRackRow(g, e.frame(i).toFloat(), rows[(size_t)i]);
        return true;
    }
    auto* d = findDevice(e.arg("device"));
    if (d == nullptr)
    {
        // Unlike a rack row, a panel cannot be drawn without its device, so this is reported as a
        // failure and nothing is painted.
        error = "unknown device " + e.arg("device");
        return false;
    }
    drawDevice(g, *d, R(0, 0, (float)e.width, (float)e.height));
    return true;
}

// Creates the image and hands the entry to the drawing function for its recipe, passing on that
// function's result and error text. A new recipe name has to be added to one of these lists to be
// reached.
bool drawEntry(const Entry& e, juce::Image& image, juce::String& error)
{
    // Replaces the caller's image before the recipe is checked, so an unknown recipe leaves a
    // blank one. It starts fully transparent, and the software type keeps the pixels in ordinary
    // memory rather than a native platform image.
    image = juce::Image(juce::Image::ARGB, e.width, e.height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    const auto& r = e.recipe;
    if (r == "cap" || r == "track" || r == "knob" || r == "vu" || r == "switch" || r == "led" || r == "digit")
        return drawControl(e, g, error);
    if (r == "button" || r == "icon")
        return drawButtonLike(e, g, error);
    if (r == "label" || r == "scale" || r == "misc")
        return drawTextLike(e, g, error);
    if (r == "panel" || r == "rack")
        return drawPanel(e, g, error);
    error = "unknown recipe " + r;
    return false;
}
} // namespace imagegen
