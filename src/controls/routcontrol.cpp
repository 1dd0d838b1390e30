// xRouting: hit test, column and value rules, patching, the tap chooser and its hold timer, and the grid's drawing.
#include "controls/routcontrol.h"

#include "link/OscCom.h"
#include "model/pfactory.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <cmath>

namespace
{
constexpr juce::uint32 gridGrey = 0xff808080;
constexpr juce::uint32 labelColour = 0xffededed;

// Marker colours by tap value / 2.
constexpr juce::uint32 tapColours[8] = {0xfffb3333, 0xff63ff67, 0xffe6fb33, 0xff0060ff,
                                        0xfffb33f4, 0xff80e0ff, 0xff63a9ff, 0xffa6f3f7};

// One caption spanning `count` columns from column `first`. The entries of outputGroups adjoin:
// each starts where the previous one ends, up to column 54.
struct Group
{
    const char* text;
    int first;
    int count;
};

// The source groups of the output routing pages, in column order.
constexpr Group outputGroups[] = {{"Channel", 0, 16}, {"Aux In", 16, 2}, {"FX", 18, 8},  {"Bus", 26, 6},
                                  {"Effect", 32, 4},  {"Main", 36, 2},   {"USB", 38, 16}};

juce::Font arialBold(float size, bool italic = false)
{
    // Callers pass the cell size less 7 or 8, which is zero or negative for small cells, hence the
    // lower limit of 1.
    return juce::Font("Arial", juce::jmax(1.0f, size), juce::Font::bold | (italic ? juce::Font::italic : 0));
}
} // namespace

int routingModelIndex()
{
    // The clamp keeps the index within 0 to 3 whatever is stored. A relaxed load is enough for a
    // single number that orders no other data.
    return juce::jlimit(0, 3, Xmdl.load(std::memory_order_relaxed));
}

juce::Colour tapMarkerColour(int tap)
{
    if (tap < 0 || tap > 15)
        return juce::Colours::transparentBlack;
    // Two neighbouring taps share a colour, so taps 4 and 5 both use entry 2; drawTapMarker tells
    // them apart by outline and fill. The first two colours are shifted for contrast.
    const juce::Colour c(tapColours[tap / 2]);
    return tap < 4 ? c.contrasting(0.2f) : c;
}

void drawTapMarker(juce::Graphics& g, int tap, juce::Rectangle<float> area)
{
    if (tap < 0 || tap > 15)
        return;
    g.setColour(tapMarkerColour(tap));
    // Odd taps are filled and even taps outlined.
    if (tap % 2 == 1)
        g.fillEllipse(area);
    else
        g.drawEllipse(area, 2.4f);
}

// ---- xRouting

xRouting::xRouting(int gridMode, int numRows, int numColumns)
    : mode(gridMode), rows(juce::jmax(0, numRows)), columns(juce::jmax(0, numColumns))
{
}

xRouting::~xRouting()
{
    stopTimer();
}

void xRouting::setTextColumnHeight(int h)
{
    // At least one pixel, since all header and grid drawing steps by this size.
    cell = juce::jmax(1, h);
    repaint();
}

void xRouting::setTextRowStrings(const char* const* columnLabels)
{
    // Keeps the pointer, not a copy: the array must outlive its use here and hold an entry for
    // each column. A null entry leaves that header cell blank.
    labels = columnLabels;
    repaint();
}

void xRouting::setPosCallback(RowCallback callback)
{
    sourceCallback = callback;
}

void xRouting::setTapCallback(RowCallback callback)
{
    tapCallback = callback;
}

void xRouting::setChooserFactory(ChooserFactory factory)
{
    chooserFactory = factory;
}

int xRouting::bodyTop() const
{
    return (mode == 5 ? 3 : 2) * cell;
}

// Divides the real size by the column and row counts, whereas paint steps by `cell`; the two agree
// when the body is columns * cell wide and rows * cell high. With 16 rows, a body from 40 to 360
// and y = 95, the row is 55 / 320 * 16 = 2.75, so 2. Above the body the row is -1 but the column
// is still found, so hovering over the header lights a column.
xRouting::Cell xRouting::cellAt(juce::Point<float> position) const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float t = static_cast<float>(bodyTop());
    Cell c{-1, -1};
    if (w > 0.0f && columns > 0)
        c.column = juce::jlimit(0, columns - 1, static_cast<int>(position.x / w * static_cast<float>(columns)));
    // Testing h > t keeps the division below from meeting a body of zero height.
    if (position.y >= t && position.y < h && h > t && rows > 0)
        c.row = juce::jlimit(0, rows - 1,
                             static_cast<int>(std::floor((position.y - t) / (h - t) * static_cast<float>(rows))));
    return c;
}

// Turns a clicked column into the value to store; valueColumn is the way back and must change with
// it. In mode 0 on model 3, column 12 stores 16. In mode 1, columns 4 and 5 of row 16 both store
// 2.
int xRouting::columnValue(int gridMode, int model, int row, int column)
{
    if (gridMode == 0 && model == 3 && column >= 12)
        return column + 4; // the 12-input model keeps the numbering of the 18-input models
    if (gridMode == 1 && row >= 16)
        return column / 2; // stereo returns take USB pairs
    return column;
}

// In mode 0 on model 3, value 16 returns to column 12 and 18 to column 14. For a stereo row the
// result is the left column of the pair, so value 2 gives 4. The result is not range checked here;
// paintDots does that.
int xRouting::valueColumn(int gridMode, int model, int row, int value)
{
    if (gridMode == 0 && model == 3)
    {
        if (value >= 12 && value <= 15)
            return 14; // an input the 12-input model lacks shows as "Off"
        if (value > 15)
            return value - 4;
    }
    if (gridMode == 1 && row >= 16)
        return 2 * value;
    return value;
}

// Null for row -1 as well, so callers can pass the row from cellAt unchecked.
Cparam* xRouting::rowSource(int row) const
{
    return (sourceCallback != nullptr && row >= 0 && row < rows) ? sourceCallback(row) : nullptr;
}

// Only a tap with exactly tapPositions steps qualifies for the chooser and the preselection.
// paintDots asks the callback directly, so other taps still get a marker.
Cparam* xRouting::rowChooserTap(int row) const
{
    if (tapCallback == nullptr || row < 0 || row >= rows)
        return nullptr;
    Cparam* tap = tapCallback(row);
    return (tap != nullptr && tap->getNumSteps() == tapPositions) ? tap : nullptr;
}

// A plain press patches at once and then arms the hold timer, so a long press opens the chooser on
// a row that is already patched. A preselection of 0 leaves the row's tap alone; n above 0 writes
// n - 1.
void xRouting::mouseDown(const juce::MouseEvent& e)
{
    const Cell c = cellAt(e.position);
    Cparam* source = rowSource(c.row);
    if (source == nullptr)
        return; // above the body, or no such row
    Cparam* tap = rowChooserTap(c.row);
    const juce::Rectangle<int> area = localAreaToGlobal(juce::Rectangle<int>(e.x, e.y, 1, 1));

    // Opens the chooser without patching. On a row with no chooser tap, a right or Ctrl press
    // falls through and patches like any other.
    if (tap != nullptr && (e.mods.isRightButtonDown() || e.mods.isCtrlDown()))
    {
        openTapChooser(tap, area);
        return;
    }

    source->setInt(columnValue(mode, routingModelIndex(), c.row, c.column));
    // New patches take the preselected tap point.
    if (tap != nullptr && local != nullptr && local->routing != nullptr && local->routing->routtapsel->getInt() > 0)
        tap->setInt(local->routing->routtapsel->getInt() - 1);
    repaint();

    // The timer callback receives no event, so the row, the pointer position and the screen area
    // are kept for it here.
    if (tap != nullptr)
    {
        pressRow = c.row;
        pressPosition = e.position;
        pressArea = area;
        startTimer(holdMs);
    }
}

void xRouting::mouseDrag(const juce::MouseEvent& e)
{
    // Small pointer jitter keeps the hold alive; moving further than holdSlop from the press
    // cancels it.
    if (isTimerRunning() && e.position.getDistanceFrom(pressPosition) > static_cast<float>(holdSlop))
        stopTimer();
}

void xRouting::mouseUp(const juce::MouseEvent&)
{
    stopTimer();
}

void xRouting::timerCallback()
{
    // A JUCE timer repeats until stopped, so this makes the hold fire once per press. The tap is
    // then looked up afresh from the stored row.
    stopTimer();
    if (Cparam* tap = rowChooserTap(pressRow))
        openTapChooser(tap, pressArea);
}

void xRouting::openTapChooser(Cparam* tap, juce::Rectangle<int> screenArea)
{
    // With no parent component the call-out sits on the desktop, which is why the area must be in
    // screen coordinates. It takes over the chooser component and deletes itself when dismissed.
    if (chooserFactory != nullptr)
        juce::CallOutBox::launchAsynchronously(chooserFactory(tap), screenArea, nullptr);
}

void xRouting::mouseMove(const juce::MouseEvent& e)
{
    const Cell c = cellAt(e.position);
    // Repaints only when the pointer enters another cell, not on every move.
    if (c.column == hoverColumn && c.row == hoverRow)
        return;
    hoverColumn = c.column;
    hoverRow = c.row;
    repaint();
}

void xRouting::mouseExit(const juce::MouseEvent&)
{
    hoverColumn = hoverRow = -1;
    repaint();
}

// Later layers cover earlier ones: the black body, the header, the lines and hover bands, then the
// markers, which therefore keep their own colours under the pointer.
void xRouting::paint(juce::Graphics& g)
{
    const int model = routingModelIndex();
    const int w = getWidth();
    const int h = getHeight();
    const int c = cell;
    const int t = bodyTop();
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const juce::Colour grey(gridGrey);

    g.setColour(juce::Colours::black);
    g.fillRect(0, t, w, h - t - 1);
    g.setColour(grey);
    if (mode != 5)
        g.drawHorizontalLine(c, 0.0f, fw);
    g.drawVerticalLine(0, 0.0f, static_cast<float>(2 * c));
    g.drawVerticalLine(w - 1, 0.0f, static_cast<float>(mode == 5 ? 3 * c : 2 * c));

    paintHeader(g, model);

    // The grid, with the hovered column and row lit.
    g.setColour(grey);
    for (int j = 0; j < columns; ++j)
        g.drawVerticalLine(j * c, static_cast<float>(t), fh);
    // The loop draws left edges only, so the right border needs its own line, as the bottom border
    // does after the rows.
    g.drawVerticalLine(w - 1, static_cast<float>(t), fh);
    if (hoverColumn >= 0)
    {
        g.setColour(grey.withAlpha(0.3f));
        g.fillRect(hoverColumn * c, t, c, h - t);
    }
    g.setColour(grey);
    for (int r = 0; r < rows; ++r)
        g.drawHorizontalLine(t + r * c, 0.0f, fw);
    g.drawHorizontalLine(h - 1, 0.0f, fw);
    if (hoverRow >= 0)
    {
        g.setColour(grey.withAlpha(0.3f));
        g.fillRect(0, t + hoverRow * c, w, c);
    }

    paintDots(g, model);
}

void xRouting::paintHeader(juce::Graphics& g, int model)
{
    const int c = cell;
    const int t = bodyTop();
    const juce::Colour grey(gridGrey);
    const juce::Colour text(labelColour);

    // Group captions over the first header row, with separators at the group borders.
    const auto group = [&](const char* caption, int first, int count)
    {
        // Groups are cut to the columns present: with 30 columns, the group at 26 shrinks from 6
        // to 4 and the one at 32 is dropped.
        if (first >= columns || count <= 0)
            return;
        count = juce::jmin(count, columns - first);
        g.setColour(text);
        g.setFont(arialBold(static_cast<float>(c - 7)));
        g.drawText(caption, juce::Rectangle<int>(first * c, 0, count * c, c), juce::Justification::centred, true);
        if (first > 0)
        {
            g.setColour(grey);
            g.drawVerticalLine(first * c, 0.0f, static_cast<float>(c));
        }
    };
    switch (mode)
    {
        case 0:
        {
            // The last three columns are a pair and "Off". With 15 columns the inputs take 0 to
            // 11, the pair 12 and 13, and "Off" 14, the column valueColumn returns for missing
            // inputs.
            const int inputs = juce::jmax(0, columns - 3);
            group("Analog Input", 0, inputs);
            group(model <= 1 ? "Line" : "USB", inputs, 2);
            group("", inputs + 2, 1); // the "Off" column: a separator only
            break;
        }
        case 1:
            group("USB Input", 0, columns);
            break;
        case 2:
        case 3:
        case 4:
            // Mode 2 leaves out the last group, which starts at column 38.
            for (const Group& gr : outputGroups)
                if (mode != 2 || gr.first < 38)
                    group(gr.text, gr.first, gr.count);
            break;
        default:
            break;
    }

    // Column header: separators, then the labels (upright in mode 5).
    for (int j = 0; j < columns; ++j)
    {
        g.setColour(grey);
        if (mode == 5)
            g.drawVerticalLine(j * c, 0.0f, static_cast<float>(3 * c));
        else
            g.drawVerticalLine(j * c, static_cast<float>(c), static_cast<float>(2 * c));
        if (labels == nullptr || labels[j] == nullptr)
            continue;
        g.setColour(text);
        if (mode != 5)
        {
            g.setFont(arialBold(static_cast<float>(c - 8)));
            g.drawText(labels[j], juce::Rectangle<int>(j * c, c, c, c), juce::Justification::centred, true);
        }
        else
        {
            // A quarter turn, reading upwards from 2 pixels above the body.
            juce::Graphics::ScopedSaveState state(g);
            // After the quarter turn, text x runs up the screen and y runs right, so a box 3 * c
            // long and c high fills the upright header cell. With c = 20, column 2 has its origin
            // at (40, 58). The saved state undoes the transform before the next column.
            g.addTransform(juce::AffineTransform::rotation(-juce::MathConstants<float>::halfPi)
                               .translated(static_cast<float>(j * c), static_cast<float>(t - 2)));
            g.setFont(arialBold(static_cast<float>(c - 8), true));
            g.drawFittedText(labels[j], 0, 0, 3 * c, c, juce::Justification::centredLeft, 1);
        }
    }
}

// A row without a source or a tap gets no marker, nor does one whose value falls outside the
// columns.
void xRouting::paintDots(juce::Graphics& g, int model)
{
    const int c = cell;
    const float t = static_cast<float>(bodyTop());
    const float d = static_cast<float>(c - 7);
    for (int r = 0; r < rows; ++r)
    {
        Cparam* source = rowSource(r);
        Cparam* tap = tapCallback != nullptr ? tapCallback(r) : nullptr;
        if (source == nullptr || tap == nullptr)
            continue;
        const int column = valueColumn(mode, model, r, source->getInt());
        if (column < 0 || column >= columns)
            continue;
        const int p = tap->getInt();
        const float y = t + static_cast<float>(r * c) + 4.0f;
        drawTapMarker(g, p, juce::Rectangle<float>(static_cast<float>(column * c) + 4.0f, y, d, d));
        // Row 16 with value 3 has its marker in column 6 and this outline in column 7. The range
        // test on p matches the one inside drawTapMarker, so both halves of the pair appear or
        // neither does.
        if (mode == 1 && r >= 16 && column + 1 < columns && p >= 0 && p <= 15)
        {
            // The second column of a stereo pair: an outline in the same colour.
            g.setColour(tapMarkerColour(p));
            g.drawEllipse(juce::Rectangle<float>(static_cast<float>((column + 1) * c) + 4.0f, y, d, d), 2.4f);
        }
    }
}
