// The routing grid: hit test, column and value rules per mode and model, patching with the tap preset, the tap chooser
// on a right click, a Ctrl click and a 750 ms hold (the timer driven directly), rows without parameters, hover, and the
// dots' colours and styles by pixel probe.
#include "controls/controls_fixture.h"
#include "controls/routcontrol.h"
#include "link/OscCom.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "utility/TapSelector.h"
#include "utility/routing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr int numRows = 18;
constexpr int chooserRows = 10; // rows 0-9 have 11 tap positions, rows 10-17 sixteen

// One source and one tap parameter per row, reached by the grid through its two callbacks.
struct RowParams
{
    // The parameters hang on this node, so it is a member ahead of the two arrays that the
    // constructor fills from it.
    std::unique_ptr<Cnode> node = std::make_unique<Cnode>("rows", ntGroup, 0);
    Cparam* source[numRows];
    Cparam* tap[numRows];
    RowParams()
    {
        for (int r = 0; r < numRows; ++r)
        {
            // Sources run to 60, beyond the last column of the widest grid here (56), so a test
            // can park a row where it has no dot.
            source[r] = node->addInt("src", r, 0, 60);
            tap[r] = node->addInt("pos", r, 0, r < chooserRows ? 10 : 15);
        }
    }
};

// The grid's callbacks are plain functions with no context argument, so the running test's
// parameters reach them through this pointer. SetUp sets it and TearDown clears it; sourceOf and
// tapOf check neither the pointer nor the row, which must be 0 to 17.
RowParams* rowParams = nullptr;
Cparam* sourceOf(int row)
{
    return rowParams->source[row];
}
Cparam* tapOf(int row)
{
    return rowParams->tap[row];
}
// Stands for a callback that is set but has no parameter to offer, as distinct from a callback
// that is not set at all.
Cparam* noRow(int)
{
    return nullptr;
}

// A grid that records the chooser it would open.
class RecordingGrid : public xRouting
{
public:
    using xRouting::xRouting;
    // Collects one entry per request, so a test can tell a single opening from a repeated one;
    // openedAt keeps just the latest area.
    std::vector<Cparam*> opened;
    juce::Rectangle<int> openedAt;

protected:
    // Does not call the base, so no chooser is created here;
    // RightClickOpensTheChooserInACallOutBox uses a plain xRouting to cover the real one.
    void openTapChooser(Cparam* tap, juce::Rectangle<int> area) override
    {
        opened.push_back(tap);
        openedAt = area;
    }
};

const juce::ModifierKeys leftButton(juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys rightButton(juce::ModifierKeys::rightButtonModifier);
const juce::ModifierKeys ctrlLeft(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

// Positions are local to c. A drag must pass downAt, because the default makes the event claim
// that the button went down at the origin, which would falsify a distance measured from the drag
// start.
juce::MouseEvent eventAt(juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = leftButton,
                         juce::Point<float> downAt = {})
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &c, &c, juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), 1, false);
}

// The centre of a cell of an output-routing grid (two header rows of 21).
juce::Point<float> cellCentre(int column, int row)
{
    // Column 5, row 1 gives x = 5 x 21 + 10 = 115 and y = 42 + 21 + 10 = 73. A mode 5 grid has a
    // third header row, so this does not fit it.
    return {static_cast<float>(column * 21 + 10), static_cast<float>(42 + row * 21 + 10)};
}

class RoutingGrid : public testing::Test
{
protected:
    void SetUp() override
    {
        // Runs first because the lines below reach through local. The tap preset and Xmdl are
        // globals shared between tests, so both are set here and put back in TearDown.
        initializePfactory();
        rowParams = &params;
        local->routing->routtapsel->setInt(0);
        Xmdl = 1;
    }
    void TearDown() override
    {
        local->routing->routtapsel->setInt(0);
        Xmdl = 1;
        // params dies with the fixture, so the pointer must not outlive the test.
        rowParams = nullptr;
    }

    // Mode `mode` with 18 rows and `columns` columns at the size its page gives it.
    std::unique_ptr<RecordingGrid> makeGrid(int mode, int columns, int rows = numRows)
    {
        // The constructor takes rows before columns, the reverse of makeGrid's own parameter
        // order; both are int, so a swap would compile.
        auto grid = std::make_unique<RecordingGrid>(mode, rows, columns);
        grid->setTextColumnHeight(21);
        grid->setPosCallback(sourceOf);
        grid->setTapCallback(tapOf);
        // One pixel is added to the cells in each direction: 38 columns and 18 rows in mode 2 give
        // 38 x 21 + 1 = 799 by 42 + 378 + 1 = 421.
        grid->setSize(columns * 21 + 1, (mode == 5 ? 3 : 2) * 21 + rows * 21 + 1);
        return grid;
    }

    RowParams params;
};

TEST_F(RoutingGrid, HitTest)
{
    auto grid = makeGrid(2, 38);
    ASSERT_EQ(grid->getWidth(), 799);
    ASSERT_EQ(grid->getHeight(), 421);
    struct
    {
        float x, y;
        int column, row;
    } const cases[] = {{400, 100, 19, 2}, {0, 42, 0, 0}, {798, 420, 37, 17}, {400, 41, 19, -1}, {10, 0, 0, -1}};
    // (400, 100) is column 400 / 21 = 19 and row (100 - 42) / 21 = 2. At (798, 420) the divisions
    // give 38 and 18, one too many each, so the extra pixel must count towards the last cell.
    // Above y = 42 the row is -1 while the column is still reported.
    for (const auto& c : cases)
    {
        const auto cell = grid->cellAt({c.x, c.y});
        EXPECT_EQ(cell.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
    }
    grid->mouseDown(eventAt(*grid, {400, 100}));
    EXPECT_EQ(params.source[2]->getInt(), 19);

    // Mode 5 has three header rows.
    auto main = makeGrid(5, 11, 2);
    ASSERT_EQ(main->getHeight(), 106);
    // The body starts at 3 x 21 = 63, so y = 70 is row 0, y = 90 is row 1 (27 / 21) and y = 50 is
    // still header.
    EXPECT_EQ(main->cellAt({5, 70}).row, 0);
    EXPECT_EQ(main->cellAt({5, 90}).row, 1);
    EXPECT_EQ(main->cellAt({5, 50}).row, -1);
    // The press at x = 5 is in column 0, so a wrong write would turn this 7 into 0 and be noticed.
    params.source[0]->setInt(7);
    main->mouseDown(eventAt(*main, {5, 50}));
    EXPECT_EQ(params.source[0]->getInt(), 7) << "a press above the body does nothing";
}

TEST_F(RoutingGrid, ColumnAndValueRulesByModeAndModel)
{
    struct
    {
        int mode, model, row, column, value;
    } const writes[] = {
        {0, 3, 0, 12, 16}, {0, 3, 0, 14, 18}, {0, 3, 0, 11, 11}, {0, 1, 0, 12, 12}, {0, 2, 0, 18, 18},
        {1, 1, 17, 7, 3},  {1, 1, 16, 5, 2},  {1, 1, 3, 5, 5},   {2, 3, 0, 30, 30}, {5, 1, 1, 4, 4},
    };
    // In mode 0, model 3 skips four values from column 12 on: 12 writes 16 and 14 writes 18, while
    // 11 stays 11. In mode 1, rows 16 and 17 pair their columns, so the column is halved: 7 writes
    // 3 and 5 writes 2. The other cases write the column itself.
    for (const auto& w : writes)
        EXPECT_EQ(xRouting::columnValue(w.mode, w.model, w.row, w.column), w.value)
            << w.mode << "/" << w.model << " row " << w.row << " column " << w.column;

    struct
    {
        int mode, model, row, value, column;
    } const shows[] = {
        {0, 3, 0, 13, 14}, {0, 3, 0, 12, 14}, {0, 3, 0, 15, 14}, {0, 3, 0, 16, 12}, {0, 3, 0, 18, 14},
        {0, 3, 0, 11, 11}, {0, 0, 0, 13, 13}, {1, 1, 17, 3, 6},  {1, 1, 2, 3, 3},   {4, 2, 1, 37, 37},
    };
    // Not a strict inverse of columnValue. For model 3 in mode 0, the skipped values 12 to 15 have
    // no column of their own and show in the last one, 14, which itself writes 18. On a paired row
    // value 3 shows at column 6, the left of its pair, although column 7 writes 3 too.
    for (const auto& s : shows)
        EXPECT_EQ(xRouting::valueColumn(s.mode, s.model, s.row, s.value), s.column)
            << s.mode << "/" << s.model << " row " << s.row << " value " << s.value;

    // The grid reads the model index at each click.
    auto input = makeGrid(0, 15, 16);
    Xmdl = 3;
    input->mouseDown(eventAt(*input, cellCentre(12, 4)));
    EXPECT_EQ(params.source[4]->getInt(), 16);
    Xmdl = 0;
    input->mouseDown(eventAt(*input, cellCentre(12, 4)));
    EXPECT_EQ(params.source[4]->getInt(), 12);
}

TEST_F(RoutingGrid, ChooserOnRightOrCtrlClickOfAnElevenTapRow)
{
    auto grid = makeGrid(4, 56);
    struct
    {
        const char* what;
        int row;
        juce::ModifierKeys mods;
        bool opens;
    } const cases[] = {
        {"right click, 11 taps", 1, rightButton, true},   {"Ctrl click, 11 taps", 2, ctrlLeft, true},
        {"right click, 16 taps", 12, rightButton, false}, {"Ctrl click, 16 taps", 13, ctrlLeft, false},
        {"left click, 11 taps", 3, leftButton, false},
    };
    for (const auto& c : cases)
    {
        grid->opened.clear();
        // The clicks land in column 9, so starting from 0 separates a patch from none. The release
        // follows at once, which keeps a pending hold from reaching the next case.
        params.source[c.row]->setInt(0);
        grid->mouseDown(eventAt(*grid, cellCentre(9, c.row), c.mods));
        grid->mouseUp(eventAt(*grid, cellCentre(9, c.row), c.mods));
        if (c.opens)
        {
            ASSERT_EQ(grid->opened.size(), 1u) << c.what;
            EXPECT_EQ(grid->opened[0], params.tap[c.row]) << c.what;
            EXPECT_EQ(params.source[c.row]->getInt(), 0) << c.what << ": no patch";
        }
        else
        {
            EXPECT_TRUE(grid->opened.empty()) << c.what;
            EXPECT_EQ(params.source[c.row]->getInt(), 9) << c.what << ": patches like a left click";
        }
    }
}

TEST_F(RoutingGrid, NewPatchesTakeThePreselectedTap)
{
    auto grid = makeGrid(2, 38);
    struct
    {
        int routtapsel, row, tapBefore, tapAfter;
    } const cases[] = {{3, 0, 7, 2}, {0, 0, 7, 7}, {11, 4, 0, 10}, {3, 12, 7, 7}};
    // The preset is one higher than the tap it stores: 3 stores 2 and 11 stores 10. Preset 0
    // leaves the tap alone, and so does a row with 16 positions, such as row 12, whatever the
    // preset.
    for (const auto& c : cases)
    {
        local->routing->routtapsel->setInt(c.routtapsel);
        params.tap[c.row]->setInt(c.tapBefore);
        grid->mouseDown(eventAt(*grid, cellCentre(20, c.row)));
        grid->mouseUp(eventAt(*grid, cellCentre(20, c.row)));
        EXPECT_EQ(params.source[c.row]->getInt(), 20);
        EXPECT_EQ(params.tap[c.row]->getInt(), c.tapAfter) << "routtapsel " << c.routtapsel << " row " << c.row;
    }
}

TEST_F(RoutingGrid, HoldOpensTheChooserAfterPatchingUnlessMovedOrReleased)
{
    auto grid = makeGrid(3, 56);
    const auto press = cellCentre(5, 1);

    grid->mouseDown(eventAt(*grid, press));
    EXPECT_EQ(params.source[1]->getInt(), 5) << "patched at once";
    ASSERT_TRUE(grid->isHoldPending());
    // The offset (3, 4) is 5 pixels long by Pythagoras, so this checks the straight-line distance
    // right at the limit; the later (6, 0) is just past it.
    grid->mouseDrag(eventAt(*grid, press + juce::Point<float>(3.0f, 4.0f), leftButton, press)); // 5 px
    ASSERT_TRUE(grid->isHoldPending()) << "a move of 5 pixels keeps the hold";
    grid->timerCallback();
    EXPECT_FALSE(grid->isHoldPending());
    ASSERT_EQ(grid->opened.size(), 1u);
    EXPECT_EQ(grid->opened[0], params.tap[1]);
    // The area is a single pixel at the press, (115, 73), not at the dragged position (118, 77),
    // and it is in screen coordinates.
    EXPECT_EQ(grid->openedAt, grid->localAreaToGlobal(juce::Rectangle<int>(115, 73, 1, 1)));

    // Emptied once here, so the check at the end covers the cancelled, the released and the 16-tap
    // press together.
    grid->opened.clear();
    grid->mouseDown(eventAt(*grid, press));
    grid->mouseDrag(eventAt(*grid, press + juce::Point<float>(6.0f, 0.0f), leftButton, press));
    EXPECT_FALSE(grid->isHoldPending()) << "6 pixels cancel the hold";

    grid->mouseDown(eventAt(*grid, press));
    grid->mouseUp(eventAt(*grid, press));
    EXPECT_FALSE(grid->isHoldPending()) << "releasing cancels the hold";

    grid->mouseDown(eventAt(*grid, cellCentre(5, 14)));
    EXPECT_FALSE(grid->isHoldPending()) << "no hold on a row without 11 taps";
    EXPECT_TRUE(grid->opened.empty());
}

TEST_F(RoutingGrid, RowsWithoutParametersAreNoRows)
{
    // Covers both ways a row can lack parameters: callbacks not set, and callbacks that return
    // null. makeGrid has installed working ones, so they must be replaced before the first click.
    for (bool unset : {true, false})
    {
        auto grid = makeGrid(2, 38);
        if (unset)
        {
            grid->setPosCallback(nullptr);
            grid->setTapCallback(nullptr);
        }
        else
        {
            grid->setPosCallback(noRow);
            grid->setTapCallback(noRow);
        }
        grid->mouseDown(eventAt(*grid, cellCentre(3, 1)));
        grid->mouseDown(eventAt(*grid, cellCentre(3, 1), rightButton));
        EXPECT_FALSE(grid->isHoldPending());
        EXPECT_TRUE(grid->opened.empty());
        // Painting asks for each row's parameters as well, so it has to cope with their absence
        // just like the clicks.
        corvel::test::paintComponent(*grid);
    }
    EXPECT_EQ(params.source[1]->getInt(), 0);

    // A row with a source but no tap patches and offers nothing more.
    auto grid = makeGrid(2, 38);
    grid->setTapCallback(noRow);
    local->routing->routtapsel->setInt(3);
    // With a tap this right click would open the chooser. Without one it falls back to patching,
    // and the preset of 3 must not be written through the null tap.
    grid->mouseDown(eventAt(*grid, cellCentre(3, 1), rightButton));
    EXPECT_EQ(params.source[1]->getInt(), 3);
    EXPECT_FALSE(grid->isHoldPending());
}

TEST_F(RoutingGrid, HoverFollowsTheMouse)
{
    auto grid = makeGrid(2, 38);
    grid->mouseMove(eventAt(*grid, cellCentre(7, 3)));
    EXPECT_EQ(grid->getHoverColumn(), 7);
    EXPECT_EQ(grid->getHoverRow(), 3);
    // x = 30 is column 30 / 21 = 1, and y = 10 is in the header, so the column is followed even
    // where there is no row.
    grid->mouseMove(eventAt(*grid, {30.0f, 10.0f}));
    EXPECT_EQ(grid->getHoverColumn(), 1);
    EXPECT_EQ(grid->getHoverRow(), -1);
    grid->mouseExit(eventAt(*grid, {30.0f, 10.0f}));
    EXPECT_EQ(grid->getHoverColumn(), -1);
    EXPECT_EQ(grid->getHoverRow(), -1);
}

// Compares red, green and blue but not alpha. The channels are promoted to int before the
// subtraction, so a negative difference reaches std::abs intact.
bool near(juce::Colour a, juce::Colour b, int tolerance = 8)
{
    return std::abs(a.getRed() - b.getRed()) <= tolerance && std::abs(a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs(a.getBlue() - b.getBlue()) <= tolerance;
}

TEST_F(RoutingGrid, DotColoursAndStylesByPixelProbe)
{
    // Declared before the grid and therefore destroyed after it.
    corvel::test::ScopedDefaultLook look;
    struct
    {
        int tap;
        juce::uint32 colour;
        bool filled;
    } const cases[] = {
        {5, 0xffe6fb33, true},  {4, 0xffe6fb33, false},  {7, 0xff0060ff, true},  {10, 0xff80e0ff, false},
        {13, 0xff63a9ff, true}, {14, 0xffa6f3f7, false}, {15, 0xffa6f3f7, true}, {9, 0xfffb33f4, true},
    };
    auto grid = makeGrid(4, 56);
    for (int r = 0; r < numRows; ++r)
        params.source[r]->setInt(60); // beyond the last column: no dot
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const int row = 10 + static_cast<int>(i); // the 16-position taps hold every value
        // Dot i goes to column i + 2 of row 10 + i, so no two share a row or column. The eight
        // cases use up rows 10 to 17; a ninth would index past the arrays.
        params.source[row]->setInt(static_cast<int>(i) + 2);
        params.tap[row]->setInt(cases[i].tap);
    }
    const juce::Image image = corvel::test::paintComponent(*grid);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const int row = 10 + static_cast<int>(i);
        // The dot's box starts 4 pixels into its cell, and its centre is 7 further on. For i = 1,
        // column 3 and row 11 give x0 = 67 and y0 = 277, with the centre at (74, 284).
        const int x0 = (static_cast<int>(i) + 2) * 21 + 4, y0 = 42 + row * 21 + 4;
        const juce::Colour centre = image.getPixelAt(x0 + 7, y0 + 7);
        // A filled dot is probed one pixel further in than an outline, whose line lies on x0
        // itself.
        const juce::Colour ring = image.getPixelAt(cases[i].filled ? x0 + 1 : x0, y0 + 7);
        const juce::Colour want(cases[i].colour);
        EXPECT_TRUE(near(ring, want)) << "tap " << cases[i].tap << " ring " << ring.toString();
        if (cases[i].filled)
            EXPECT_TRUE(near(centre, want)) << "tap " << cases[i].tap << " centre " << centre.toString();
        else
            EXPECT_EQ(centre.getARGB(), 0xff000000u) << "tap " << cases[i].tap << " is an outline";
    }

    // Taps 0 to 3 are blended 20 % towards black or white; above 15 no dot is drawn.
    EXPECT_EQ(tapMarkerColour(1), juce::Colour(0xfffb3333).contrasting(0.2f));
    EXPECT_EQ(tapMarkerColour(3), juce::Colour(0xff63ff67).contrasting(0.2f));
    // The two checks above would also hold if contrasting returned its colour unchanged; this one
    // proves that the blend has an effect.
    EXPECT_NE(tapMarkerColour(1), juce::Colour(0xfffb3333));
    EXPECT_TRUE(tapMarkerColour(16).isTransparent());
    juce::Image blank = corvel::test::blankImage(20, 20);
    {
        // The inner scope ends the Graphics object before the pixels are read, so its drawing is
        // finished by then.
        juce::Graphics g(blank);
        drawTapMarker(g, 16, {2.0f, 2.0f, 14.0f, 14.0f});
        drawTapMarker(g, -1, {2.0f, 2.0f, 14.0f, 14.0f});
    }
    // The marker's box spans 2 to 16, so (2, 9) would catch an outline and (9, 9) a filling.
    EXPECT_EQ(blank.getPixelAt(2, 9).getARGB(), 0xff000000u);
    EXPECT_EQ(blank.getPixelAt(9, 9).getARGB(), 0xff000000u);
}

TEST_F(RoutingGrid, StereoReturnsAndTheSmallInputModelDrawWhereTheyWrite)
{
    corvel::test::ScopedDefaultLook look;
    auto usb = makeGrid(1, 18, 21 - 3); // rows 16 and 17 are stereo returns
    // Value 3 on a paired row covers columns 2 x 3 = 6 and 7. Tap 15 is a filled style, yet the
    // right-hand column gets just an outline.
    params.source[17]->setInt(3);
    params.tap[17]->setInt(15);
    const juce::Image image = corvel::test::paintComponent(*usb);
    const int y = 42 + 17 * 21 + 11;
    EXPECT_TRUE(near(image.getPixelAt(6 * 21 + 11, y), juce::Colour(0xffa6f3f7))) << "filled in column 6";
    EXPECT_EQ(image.getPixelAt(7 * 21 + 11, y).getARGB(), 0xff000000u) << "an outline in column 7";
    EXPECT_TRUE(near(image.getPixelAt(7 * 21 + 4, y), juce::Colour(0xffa6f3f7)));

    Xmdl = 3;
    auto input = makeGrid(0, 15, 16);
    // Model 3 has no column for value 13, so valueColumn sends it to 14, and the probe is at x =
    // 14 x 21 + 11 = 305.
    params.source[2]->setInt(13);
    params.tap[2]->setInt(9);
    const juce::Image small = corvel::test::paintComponent(*input);
    EXPECT_TRUE(near(small.getPixelAt(14 * 21 + 11, 42 + 2 * 21 + 11), juce::Colour(0xfffb33f4)))
        << "an input the model lacks shows as Off";
}

TEST_F(RoutingGrid, RightClickOpensTheChooserInACallOutBox)
{
    xRouting grid(2, numRows, 38);
    grid.setTextColumnHeight(21);
    grid.setPosCallback(sourceOf);
    grid.setTapCallback(tapOf);
    grid.setChooserFactory(&Routing::tapChooser); // the routing page's chooser
    grid.setSize(799, 421);
    params.tap[1]->setInt(9);
    grid.mouseDown(eventAt(grid, cellCentre(4, 1), rightButton));

    juce::CallOutBox* box = nullptr;
    // The call-out box is a top-level window rather than a child of the grid, so it is looked up
    // on the desktop, and the chooser then among its children.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* b = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            box = b;
    ASSERT_NE(box, nullptr);
    TapSelector* chooser = nullptr;
    for (auto* child : box->getChildren())
        if (auto* t = dynamic_cast<TapSelector*>(child))
            chooser = t;
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getCurrentTap(), 9);
    EXPECT_EQ(params.source[1]->getInt(), 0);

    // The click below ends in the box's deletion, after which box and chooser dangle; a
    // SafePointer turns null instead.
    juce::Component::SafePointer<juce::CallOutBox> watch(box);
    // triggerClick delivers the click through the message queue, so nothing has changed until the
    // messages are drained. The second drain handles what the first one may have posted, such as
    // the closing of the box.
    chooser->getRowButton(2).triggerClick();
    corvel::test::drainMessages();
    EXPECT_EQ(params.tap[1]->getInt(), 2);
    corvel::test::drainMessages();
    EXPECT_EQ(watch.getComponent(), nullptr) << "the box closed and deleted itself and the chooser";
}
} // namespace
