// Cfaderscale: the label sets, the draw list of each kind and its painting.
#include "controls/faderscale.h"

#include "controls/colours.h"

namespace
{
// Lays out a scale as label boxes and lines, then paints it. The kind fixes the step count, the
// count and the height give the pitch, and drawing() turns these into coordinates that paint()
// only renders. setType(), setUser() and resized() each recompute the pitch, so it follows the
// count and height last set. A fixed array must hold every text its loop in drawing() reads: one
// more than its step count, except freqLabels, which holds exactly as many as its steps.
const char* const gain60Labels[] = {"60", "48", "36", "24", "12", " ", "-12"};
const char* const gain18Labels[] = {"18", "12", "6", " ", "-6 ", "-12"};
const char* const trimLabels[] = {"18", "12", "+6", " ", "-6", "-12", "-18"};
const char* const freqLabels[] = {"230 Hz", "140 Hz", "90 Hz", "60 Hz", "40 Hz", "20 Hz"};
const char* const gateLabels[] = {"60", "50", "40", "30", "20", "10", " 0"};
const char* const fiveLabels[] = {"5", "4", "3", "2", "1", "0"};
const char* const monitorLabels[] = {"10", "5", "", "-5", "-10", "-20", "-30", "-50", "-oo"};
const char* const outputLabels[] = {"+12", "+8", "+4", "0", "-4", "-8", "-12"};

// Steps are the gaps between rows, so five steps go with six texts. A kind without its own case
// gets six; both callers handle fsUser themselves.
int stepsOf(FaderScaleType kind)
{
    switch (kind)
    {
        case fsGain18:
        case fsFive:
            return 5;
        case fsMonitor:
            return 8;
        default:
            return 6;
    }
}
} // namespace

Cfaderscale::Cfaderscale(FaderScaleType scaleKind)
    : kind(scaleKind), steps(scaleKind == fsUser ? 0 : stepsOf(scaleKind))
{
}

void Cfaderscale::setType(FaderScaleType scaleKind)
{
    kind = scaleKind;
    // The caller's kind keeps the caller's count, so its labels are never read past their end.
    steps = scaleKind == fsUser ? userCount : stepsOf(scaleKind);
    updatePitch();
}

void Cfaderscale::setUser(int count, const char* const* labels, int boxWidth)
{
    kind = fsUser;
    // A null array or a negative count becomes zero labels, so drawing() then never indexes
    // userLabels.
    userCount = labels != nullptr ? juce::jmax(0, count) : 0;
    steps = userCount;
    userLabels = labels;
    userBoxWidth = boxWidth;
    updatePitch();
}

void Cfaderscale::setBackgroundDark(bool isDark)
{
    dark = isDark;
}

void Cfaderscale::updatePitch()
{
    // Ten pixels are held back so that the last row starts at height - 10 and its line lies at
    // height - 5. With height 130 and 6 steps the pitch is 20, the rows start at 0 to 120 and
    // their lines lie at 5 to 125. The test avoids a division by zero for an empty user scale.
    pitch = steps > 0 ? static_cast<float>(getHeight() - 10) / static_cast<float>(steps) : 0.0f;
}

void Cfaderscale::resized()
{
    updatePitch();
}

Cfaderscale::Drawing Cfaderscale::drawing() const
{
    Drawing d;
    const int w = getWidth();
    const int n = steps;
    // Each row is truncated from the full product, so rounding errors do not add up: height 135
    // with 6 steps puts rows 1, 2 and 3 at 20, 41 and 62.
    const auto jp = [this](int j) { return static_cast<int>(static_cast<float>(j) * pitch); };
    const auto right = juce::Justification::centredRight;
    const auto label = [&d, right](int x, int y, int boxW, const char* text) {
        d.labels.push_back({juce::Rectangle<int>(x, y, boxW, 11), text, right});
    };
    const auto line = [&d](int y, int x1, int x2) { d.lines.push_back({y, x1, x2}); };

    switch (kind)
    {
        case fsGain60:
        case fsTrimLeft:
        {
            const char* const* texts = kind == fsGain60 ? gain60Labels : trimLabels;
            for (int j = 0; j <= n; ++j)
            {
                label(0, jp(j), 15, texts[j]);
                line(jp(j) + 5, 16, w);
            }
            // The long line belongs to the row with the blank text, index 5 in gain60Labels and 3
            // in trimLabels; moving that text means changing this index too.
            const int longStep = kind == fsGain60 ? 5 : 3;
            line(jp(longStep) + 5, 4, w);
            break;
        }
        case fsGain18:
            for (int j = 0; j <= n; ++j)
            {
                // The shift shrinks from 5 pixels at row 0 to none at row 5. The long line below
                // uses the same rule for row 3: 10 - 3 = 7.
                label(0, jp(j) + 5 - j, 15, gain18Labels[j]);
                line(jp(j) + 10 - j, 16, w);
            }
            line(jp(3) + 7, 4, w);
            break;
        case fsTrim:
        case fsGate:
        case fsOutput:
        {
            const char* const* texts = kind == fsTrim ? trimLabels : kind == fsGate ? gateLabels : outputLabels;
            for (int j = 0; j <= n; ++j)
            {
                label(w - 15, jp(j), 15, texts[j]);
                line(jp(j) + 5, 0, w - 15);
            }
            if (kind == fsTrim)
                line(jp(3) + 5, 0, w);
            break;
        }
        case fsFreq:
            // Row 0 has no text, so the labels start one step down and the index is j - 1; the top
            // line is added after the loop.
            for (int j = 1; j <= n; ++j)
            {
                label(w - 30, jp(j), 30, freqLabels[j - 1]);
                line(jp(j) + 5, 0, w - 30);
            }
            line(5, 0, w - 15);
            break;
        case fsFive:
            for (int j = 0; j <= n; ++j)
            {
                label(w - 6, jp(j), 6, fiveLabels[j]);
                line(jp(j) + 5, 0, w - 8);
            }
            break;
        case fsMonitor:
            // Step 2 has no text; its line is the long one.
            for (int j = 0; j <= n; ++j)
            {
                label(0, jp(j), 15, monitorLabels[j]);
                line(jp(j) + 5, j == 2 ? 4 : 16, w);
            }
            break;
        case fsUser:
        {
            const int b = userBoxWidth;
            for (int j = 0; j < n; ++j)
            {
                d.labels.push_back(
                    {juce::Rectangle<int>(w - b, jp(j), b, 11), userLabels[j], juce::Justification::centredLeft});
                line(jp(j) + 5, 0, w - b - 1);
            }
            // User labels fill rows 0 to n - 1, and this line closes the scale at row n. With no
            // labels it is the only line, at y = 5.
            line(jp(n) + 5, 0, w - 15);
            break;
        }
        case fsLines:
            for (int j = 0; j <= n; ++j)
                line(jp(j) + 5, 0, w);
            break;
        default:
            break;
    }
    return d;
}

void Cfaderscale::paint(juce::Graphics& g)
{
    const Drawing d = drawing();
    g.setFont(juce::Font("Arial", 10.0f, juce::Font::plain));
    g.setColour(juce::Colour(dark ? palette::text : palette::darkBack));
    // A user array may hold null entries: such a row keeps its line and gets no text.
    for (const Label& l : d.labels)
        if (l.text != nullptr)
            g.drawText(l.text, l.box, l.justification, true);
    g.setColour(juce::Colour(dark ? palette::grey : palette::darkBack));
    for (const Line& l : d.lines)
        g.drawHorizontalLine(l.y, static_cast<float>(l.x1), static_cast<float>(l.x2));
}
