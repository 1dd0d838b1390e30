// The routing pages on the real trees: their shape by kind and model, the row labels, the rows the grid resolves for
// the page painted last, the layout, clicks that write the page's parameters, the default-tap box, the preset
// buttons under the load confirmation, the painted label column and tap legend with a screenshot of every kind, and
// the routing-preset call-out.
#include "utility/routing.h"

#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "link/link_test_support.h"
#include "model/application.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "model/record_sink.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"
#include "utility/TapSelector.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using corvel::test::argb;
using corvel::test::paintComponent;

// The width places the right-aligned preset buttons and limits the scrolling grids.
constexpr int pageWidth = 880;
constexpr int pageHeight = 496; // the In/Out window's content below its tab bar

// Builds a plain single click. The position is relative to c, which is both the event component
// and the originator, and the mouse-down point is the same as the current one, so nothing counts
// as a drag.
juce::MouseEvent eventAt(juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &c, &c, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
}

// Call-outs sit on the desktop as top-level windows and not inside the page, so the search runs
// over the desktop's components. Returns the first one found, or null.
juce::CallOutBox* openCallOut()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            return box;
    return nullptr;
}

void closeCallOuts()
{
    // Leaving the modal state may make a box delete itself once the messages run, and the
    // SafePointer then turns null. A box still alive after that has to be deleted here, or the
    // loop would find the same one again and never end.
    while (juce::CallOutBox* box = openCallOut())
    {
        juce::Component::SafePointer<juce::CallOutBox> alive(box);
        box->exitModalState(0);
        corvel::test::drainMessages();
        if (alive != nullptr)
            delete box;
    }
}

// Sets up the parameter trees and a link object for the pages. The model number and osc_comm are
// globals, so both are put back after each test.
class RoutingPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the link is created: a fatal failure here leaves SetUp before any socket is
        // opened.
        ASSERT_TRUE(corvel::test::insideSandbox()) << "the link object opens a socket";
        initializePfactory();
        link = std::make_unique<osc::OscCom>(nullptr);
        osc_comm = link.get();
        link->setDialogs(&dialogs);
        savedModel = Xmdl.load();
        // Tests start with tap choice 0, "keep active tap", and with preset loading unconfirmed; a
        // test that needs something else sets it itself.
        local->routing->routtapsel->setInt(0);
        root->localprefs->confirm[2]->setInt(0);
    }
    void TearDown() override
    {
        // Open call-outs go while the link still exists, and osc_comm is cleared before the object
        // it points to is destroyed.
        closeCallOuts();
        osc_comm = nullptr;
        link.reset();
        Xmdl.store(savedModel);
    }

    std::unique_ptr<Routing> makePage(int kind, int model)
    {
        // The model has to be stored before the page is built, because the page takes its shape
        // from it. The global stays at this model until the next makePage call, also for pages
        // made earlier.
        Xmdl.store(model);
        auto page = std::make_unique<Routing>(kind);
        page->setSize(pageWidth, pageHeight);
        return page;
    }

    // A press on cell (column, row) of the page's grid, after the page painted (as the framework paints it before
    // any click reaches it).
    static void press(Routing& page, int column, int row,
                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // Painting also makes this page the one whose rows the grid resolves, so with two pages
        // alive a press without it could write the other page's parameters.
        paintComponent(page);
        xRouting& grid = page.getGrid();
        // Cells are 21 pixels square, and + 10 aims at the middle: column 5 gives x = 5 * 21 + 10
        // = 115. bodyTop() skips the header rows, so row 0 is the first one below the labels.
        const juce::Point<float> at(static_cast<float>(column * 21 + 10),
                                    static_cast<float>(grid.bodyTop() + row * 21 + 10));
        grid.mouseDown(eventAt(grid, at, mods));
        grid.mouseUp(eventAt(grid, at, mods));
    }

    corvel::test::ScopedDefaultLook look;
    // Declared before the link, which holds a pointer to it, so that it is destroyed after the
    // link.
    linktest::ScriptedDialogs dialogs;
    std::unique_ptr<osc::OscCom> link;
    int savedModel = 0;
};
} // namespace

TEST_F(RoutingPageTest, RowsColumnsAndLabelsByKindAndModel)
{
    struct Case
    {
        int kind, model, rows, columns;
        const char* firstLabel;
        const char* lastLabel;
        int top, headerRows;
        bool tapBox, presets;
    };
    // Kinds 2 to 4 have the default-tap box and kinds 1 to 3 have the preset buttons, so only
    // kinds 2 and 3 show both. The model changes the columns of kinds 0, 4 and 5 and the rows of
    // kind 4, which has six, four or two.
    const Case cases[] = {
        {0, 0, 16, 19, "01", "Off", 2, 2, false, false},
        {0, 1, 16, 19, "01", "Off", 2, 2, false, false},
        {0, 2, 16, 19, "01", "Off", 2, 2, false, false},
        {0, 3, 16, 15, "01", "Off", 2, 2, false, false},
        {1, 0, 21, 18, "01", "18", 2, 2, false, true},
        {1, 3, 21, 18, "01", "18", 2, 2, false, true},
        {2, 0, 18, 38, "01", "R", 28, 2, true, true},
        {2, 2, 18, 38, "01", "R", 28, 2, true, true},
        {3, 1, 16, 56, "01", "18", 28, 2, true, true},
        {3, 3, 16, 56, "01", "18", 28, 2, true, true},
        {4, 0, 6, 56, "01", "18", 28, 2, true, false},
        {4, 1, 6, 56, "01", "18", 28, 2, true, false},
        {4, 2, 4, 38, "01", "R", 28, 2, true, false},
        {4, 3, 2, 38, "01", "R", 28, 2, true, false},
        {5, 0, 2, 11, "Main L/R", "USB 17/18", 28, 3, false, false},
        {5, 2, 2, 2, "Main L/R", "Monitor", 28, 3, false, false},
        {5, 3, 2, 2, "Main L/R", "Monitor", 28, 3, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", model " << c.model);
        const RoutingShape s = routingShape(c.kind, c.model);
        EXPECT_EQ(s.rows, c.rows);
        EXPECT_EQ(s.columns, c.columns);
        // Stops the case here, as the next two checks read through the pointer.
        ASSERT_NE(s.columnLabels, nullptr);
        EXPECT_STREQ(s.columnLabels[0], c.firstLabel);
        EXPECT_STREQ(s.columnLabels[c.columns - 1], c.lastLabel);
        EXPECT_EQ(s.top, c.top);
        EXPECT_EQ(s.headerRows, c.headerRows);

        // The same numbers are now checked on a real page, which has to pass the shape on to its
        // grid and create the box and buttons only where the shape calls for them.
        auto page = makePage(c.kind, c.model);
        EXPECT_EQ(page->model, c.model);
        EXPECT_EQ(page->getGrid().getMode(), c.kind);
        EXPECT_EQ(page->getGrid().getNumRows(), c.rows);
        EXPECT_EQ(page->getGrid().getNumColumns(), c.columns);
        EXPECT_EQ(page->getTapBox() != nullptr, c.tapBox);
        EXPECT_EQ(page->getPresetButton(0) != nullptr, c.presets);
    }
    // The model-dependent label sets.
    EXPECT_STREQ(routingShape(0, 2).columnLabels[16], "L");
    // "L" stands in column 12 on model 3 but in column 16 on model 2, because model 3 lists fewer
    // inputs before it; model 0 has input "17" in column 16.
    EXPECT_STREQ(routingShape(0, 3).columnLabels[12], "L");
    EXPECT_STREQ(routingShape(0, 0).columnLabels[16], "17");
    EXPECT_STREQ(routing_txt[18], "1L");
    EXPECT_STREQ(routing_txt[26], "1");
    EXPECT_EQ(routingShape(6, 0).rows, 0) << "no seventh kind";
}

TEST_F(RoutingPageTest, RowLabels)
{
    struct Case
    {
        int kind, row;
        const char* label;
    };
    // Kind 1 runs on past the sixteen channels with stereo returns from row 16 to 20. A row
    // outside its kind, on either side, and an unknown kind give an empty text.
    const Case cases[] = {
        {0, 0, "Channel 1"}, {0, 15, "Channel 16"}, {1, 15, "Channel 16"}, {1, 16, "Aux L/R"}, {1, 18, "FX2 L/R"},
        {1, 20, "FX4 L/R"},  {2, 17, "USB 18"},     {3, 0, "Quillo 1"},    {4, 5, "Aux 6"},    {5, 0, "Main"},
        {5, 1, "Phones"},    {0, 16, ""},           {1, 21, ""},           {5, 2, ""},         {-1, 0, ""},
        {2, -1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(routingRowLabel(c.kind, c.row), c.label) << c.kind << "/" << c.row;
}

TEST_F(RoutingPageTest, TheGridResolvesRowsOfThePagePaintedLast)
{
    struct Case
    {
        int kind, row;
        const char* source;
        const char* tap;
    };
    // Row numbers count from 0 and the paths from 01. Kinds 2 to 4 have a tap parameter of their
    // own in each row, while the rows of kinds 0 and 1 share one local tap; kind 5 has one local
    // tap for each of its two rows.
    const Case cases[] = {
        {0, 0, "/ch/01/config/insrc", "local/routing/intap"},
        {0, 15, "/ch/16/config/insrc", "local/routing/intap"},
        {1, 3, "/ch/04/config/rtnsrc", "local/routing/usbtap"},
        {1, 16, "/rtn/aux/config/rtnsrc", "local/routing/usbtap"},
        {1, 20, "/rtn/4/config/rtnsrc", "local/routing/usbtap"},
        {2, 0, "/routing/usb/01/src", "/routing/usb/01/pos"},
        {2, 17, "/routing/usb/18/src", "/routing/usb/18/pos"},
        {3, 15, "/routing/dremon/16/src", "/routing/dremon/16/pos"},
        {4, 5, "/routing/aux/06/src", "/routing/aux/06/pos"},
        {5, 0, "/routing/main/01/src", "local/routing/maintap"},
        {5, 1, "/routing/main/02/src", "local/routing/phontap"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", row " << c.row);
        auto page = makePage(c.kind, 0);
        // cbroutpos and cbrouttap are static and take nothing but a row. The kind they work with
        // is the one left behind by the last paint, so without this line they would answer for an
        // earlier page.
        paintComponent(*page);
        EXPECT_EQ(Routing::paintedKind(), c.kind);
        Cparam* source = Routing::cbroutpos(c.row);
        Cparam* tap = Routing::cbrouttap(c.row);
        ASSERT_NE(source, nullptr);
        ASSERT_NE(tap, nullptr);
        EXPECT_STREQ(source->getPath(), c.source);
        EXPECT_STREQ(tap->getPath(), c.tap);
        // Eleven steps are the selectable taps 0 to 10. The local taps have sixteen, which leaves
        // room for the fixed values 12 to 15 checked further down.
        EXPECT_EQ(tap->getNumSteps(), c.kind >= 2 && c.kind <= 4 ? 11 : 16) << "only kinds 2-4 offer the chooser";
    }
    // Rows beyond a kind, and no kind.
    for (int kind : {0, 1, 2, 3, 4, 5})
    {
        // The row count is the first row number that no longer exists. These functions take the
        // kind as an argument, so no page has to be painted for them.
        const int beyond = routingShape(kind, 0).rows;
        EXPECT_EQ(routingSource(kind, beyond), nullptr) << kind;
        EXPECT_EQ(routingTap(kind, beyond), nullptr) << kind;
        EXPECT_EQ(routingSource(kind, -1), nullptr) << kind;
    }
    EXPECT_EQ(routingSource(6, 0), nullptr);
    EXPECT_EQ(routingTap(-1, 0), nullptr);
    // The fixed local taps choose the marker styles of kinds 0, 1 and 5.
    EXPECT_EQ(local->routing->intap->getInt(), 12);
    EXPECT_EQ(local->routing->usbtap->getInt(), 14);
    EXPECT_EQ(local->routing->maintap->getInt(), 13);
    EXPECT_EQ(local->routing->phontap->getInt(), 15);
}

TEST_F(RoutingPageTest, ViewportBoxAndButtonsSitWhereTheKindPutsThem)
{
    struct Case
    {
        int kind, model;
        juce::Rectangle<int> viewport;
        bool scrolls;
    };
    // The viewport is the grid plus 20 pixels each way. 56 columns need 21 * 56 + 1 = 1177 pixels,
    // more than the 880 - 76 = 804 on offer, so that viewport is held to 804 and scrolls. 38
    // columns need 799; the grid starts at 74, ends at 873 and needs no scrolling.
    const Case cases[] = {
        {0, 0, {74, 2, 21 * 19 + 20, 21 * 18 + 20}, false},   {0, 3, {74, 2, 21 * 15 + 20, 21 * 18 + 20}, false},
        {1, 0, {74, 2, 21 * 18 + 20, 21 * 23 + 20}, false},   {2, 0, {74, 28, 21 * 38 + 20, 21 * 20 + 20}, false},
        {3, 0, {74, 28, pageWidth - 76, 21 * 18 + 20}, true}, {4, 0, {74, 28, pageWidth - 76, 21 * 8 + 20}, true},
        {4, 3, {74, 28, 21 * 38 + 20, 21 * 4 + 20}, false},   {5, 0, {74, 28, 21 * 11 + 20, 21 * 5 + 20}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", model " << c.model);
        auto page = makePage(c.kind, c.model);
        const RoutingShape& s = page->getShape();
        juce::Viewport& v = page->getViewport();
        EXPECT_EQ(v.getBounds(), c.viewport);
        // One pixel is added each way for the line that closes the last cell.
        EXPECT_EQ(page->getGrid().getBounds(),
                  juce::Rectangle<int>(0, 0, 21 * s.columns + 1, 21 * (s.rows + s.headerRows) + 1));
        EXPECT_EQ(v.getViewPosition(), juce::Point<int>(0, 0));
        EXPECT_FALSE(v.isVerticalScrollBarShown());
        // The horizontal bar is permitted for every kind, but JUCE makes it visible only when the
        // content is wider than the view, which the next check tests.
        EXPECT_TRUE(v.isHorizontalScrollBarShown());
        EXPECT_EQ(v.getHorizontalScrollBar().isVisible(), c.scrolls);
        EXPECT_FALSE(v.getWantsKeyboardFocus());
        EXPECT_EQ(v.getHorizontalScrollBar().findColour(juce::ScrollBar::thumbColourId).getARGB(), 0xffedededu);

        if (xCombobox* box = page->getTapBox())
        {
            // Kind 2 has the most rows of the three kinds with a box and sits one row closer: 21 *
            // (18 + 4) + 6 = 468, ending at 490. With 5 it would end at 511, below the page height
            // of 496.
            const int y = 21 * (s.rows + (c.kind == 2 ? 4 : 5)) + 6;
            EXPECT_EQ(box->getBounds(), juce::Rectangle<int>(720, y, 140, 22));
        }
        for (int j = 0; j < Routing::numPresets; ++j)
            if (xButton* b = page->getPresetButton(j))
            {
                // The four buttons start at 460, 565, 670 and 775; the last ends at 875, five
                // pixels short of the page's edge.
                EXPECT_EQ(b->getBounds(), juce::Rectangle<int>(pageWidth - 420 + 105 * j, 4, 100, 22)) << j;
                // The names lie in one table, four to a kind, beginning with kind 1: button 2 of
                // kind 3 is entry 4 * 2 + 2 = 10.
                EXPECT_EQ(b->getButtonText(), preset_txt[4 * (c.kind - 1) + j]) << j;
                EXPECT_TRUE(b->getTriggeredOnMouseDown());
            }
    }
    // The page is a temporary that lives until the end of the statement, long enough for its
    // button to be read.
    EXPECT_EQ(makePage(1, 0)->getPresetButton(3)->getButtonText(), "USB 1-2 to Aux");
    EXPECT_EQ(makePage(2, 0)->getPresetButton(1)->getButtonText(), "Chn 1-16 / LR");
    EXPECT_EQ(makePage(3, 0)->getPresetButton(2)->getButtonText(), "Ch 1-8 / FX");
}

TEST_F(RoutingPageTest, ClicksWriteTheSourcesOfThePageOnScreen)
{
    // The 12-input model keeps the numbering of the 18-input models.
    auto input = makePage(0, 3);
    Cparam* ch1 = root->ch[0]->config->insrc;
    // Column 12 is written as 16 and column 14 as 18: from "L" on, model 3 adds 4 to the column. A
    // stored source therefore means the same on the models with more inputs.
    press(*input, 12, 0);
    EXPECT_EQ(ch1->getInt(), 16) << "\"L\"";
    press(*input, 14, 0);
    EXPECT_EQ(ch1->getInt(), 18) << "\"Off\"";

    // Stereo returns take USB pairs; mono rows take the column.
    auto returns = makePage(1, 0);
    press(*returns, 5, 18);
    // The column is halved to get the pair: 5 / 2 = 2 in whole numbers, so "05" and "06" choose
    // the same pair.
    EXPECT_EQ(root->ch[18]->config->rtnsrc->getInt(), 2) << "FX2 L/R on \"06\" plays USB 5/6";
    press(*returns, 5, 2);
    EXPECT_EQ(root->ch[2]->config->rtnsrc->getInt(), 5);

    // Two pages: a click reaches the rows of the page painted last.
    auto sends = makePage(2, 0);
    auto aux = makePage(4, 0);
    press(*sends, 7, 3);
    EXPECT_EQ(root->outputs[24 + 3]->src->getInt(), 7);
    press(*aux, 9, 1);
    EXPECT_EQ(root->outputs[2 + 1]->src->getInt(), 9);
    // Row 1 of the USB page would have been written if the grid had still resolved the page
    // painted before.
    EXPECT_NE(root->outputs[24 + 1]->src->getInt(), 9);

    // A right click opens the tap chooser only where the rows carry an 11-position tap.
    struct Case
    {
        int kind, row, column;
        Cparam* source;
        bool chooser;
    };
    const Case cases[] = {{0, 4, 2, root->ch[4]->config->insrc, false},
                          {1, 4, 3, root->ch[4]->config->rtnsrc, false},
                          {5, 1, 1, root->outputs[1]->src, false},
                          {4, 0, 11, root->outputs[2]->src, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        auto page = makePage(c.kind, 0);
        // A known start value: where the chooser opens the source must still be 0, and elsewhere
        // the right click must act like a left one and write the column.
        c.source->setInt(0);
        press(*page, c.column, c.row, juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ(c.source->getInt(), c.chooser ? 0 : c.column);
        juce::CallOutBox* box = openCallOut();
        EXPECT_EQ(box != nullptr, c.chooser);
        bool tapChooser = false;
        if (box != nullptr)
            for (juce::Component* child : box->getChildren())
                tapChooser = tapChooser || dynamic_cast<TapSelector*>(child) != nullptr;
        EXPECT_EQ(tapChooser, c.chooser) << "the box holds the page's tap chooser";
        // The box is closed before the next case, whose openCallOut() would otherwise find it, and
        // before this case's page is destroyed.
        closeCallOuts();
    }
}

TEST_F(RoutingPageTest, TheDefaultTapBoxChoosesTheTapOfNewPatches)
{
    corvel::test::RecordingSink sink;
    auto page = makePage(2, 0);
    xCombobox* box = page->getTapBox();
    ASSERT_NE(box, nullptr);
    // "keep active tap" comes first and the eleven taps follow, so item n stands for tap n - 1,
    // and ids are one above the item index.
    EXPECT_EQ(box->getNumItems(), 12);
    EXPECT_EQ(box->getItemText(0), "keep active tap");
    EXPECT_EQ(box->getItemId(0), 1);
    EXPECT_EQ(box->getItemText(5), "Pre EQ");
    EXPECT_EQ(box->getItemId(11), 12);
    EXPECT_EQ(box->getSelectedItemIndex(), 0);

    Cparam* tap = root->outputs[24 + 2]->pos;
    tap->setInt(9);
    // The press gives the row a new source, yet its tap remains at 9, because choice 0 leaves the
    // tap alone.
    press(*page, 4, 2);
    EXPECT_EQ(tap->getInt(), 9) << "keep active tap";

    box->setSelectedItemIndex(5, juce::sendNotificationSync);
    EXPECT_EQ(local->routing->routtapsel->getInt(), 5);
    press(*page, 6, 2);
    EXPECT_EQ(root->outputs[24 + 2]->src->getInt(), 6);
    // Item 5 is tap 5 - 1 = 4, written along with the new source.
    EXPECT_EQ(tap->getInt(), 4) << "\"Pre EQ\"";

    // A change made elsewhere (the In/Out tab change resets it) shows through its record.
    sink.take();
    local->routing->routtapsel->setInt(0);
    // The records are passed on by hand, so the box follows the record and not the setInt call.
    // The earlier records were taken out of the sink first and are not replayed.
    for (sMSG& r : sink.take())
        page->processMessage(&r);
    EXPECT_EQ(box->getSelectedItemIndex(), 0);
}

TEST_F(RoutingPageTest, PresetButtonsLoadUnderTheLoadConfirmation)
{
    Cparam* usb1 = root->outputs[24]->src;
    struct Case
    {
        int confirm;
        int answer;
        bool dialogsSet;
        bool loaded;
    };
    // Answers are button positions: 0 is "Ok" and 1 is "Cancel", while -1 is neither and also
    // loads nothing. The first case would be refused if a question were put, so its load shows
    // that none was. In the last one confirmation is on but nobody can be asked, and the preset is
    // not loaded.
    const Case cases[] = {
        {0, -1, true, true}, {1, 1, true, false}, {1, -1, true, false}, {1, 0, true, true}, {1, 0, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "confirm " << c.confirm << ", answer " << c.answer);
        auto page = makePage(2, 0);
        root->localprefs->confirm[2]->setInt(c.confirm);
        link->setDialogs(c.dialogsSet ? &dialogs : nullptr);
        dialogs.asked.clear();
        dialogs.answer = [&](const linktest::sAsked&) { return c.answer; };
        // A start value that differs from what the preset writes, 0 for channel 1, so both
        // outcomes can be seen.
        usb1->setInt(20);
        corvel::test::click(*page->getPresetButton(0)); // "Chn 1-18": USB 1 takes channel 1
        EXPECT_EQ(usb1->getInt(), c.loaded ? 0 : 20);
        if (c.confirm == 0 || !c.dialogsSet)
        {
            EXPECT_TRUE(dialogs.asked.empty());
            continue;
        }
        // Stops before asked[0] is read if no question was put.
        ASSERT_EQ(dialogs.asked.size(), 1u);
        EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::question);
        EXPECT_EQ(dialogs.asked[0].title, "Load routing preset? ");
        EXPECT_EQ(dialogs.asked[0].message, "Chn 1-18");
        EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Ok", "Cancel"}));
    }
    link->setDialogs(&dialogs);

    // Each kind loads its own presets: a Quillo preset moves the Quillo outputs.
    root->localprefs->confirm[2]->setInt(0);
    // The Quillo outputs start at index 8 of root->outputs, so row 8, the ninth, is index 16.
    // Setting its source to 0 first makes the change to "Bus1" visible.
    Cparam* quillo9 = root->outputs[8 + 8]->src;
    quillo9->setInt(0);
    auto quillo = makePage(3, 0);
    corvel::test::click(*quillo->getPresetButton(1)); // "Chn 1-8 / Bus / LR"
    EXPECT_STREQ(quillo9->getStringRef(), "Bus1");
}

TEST_F(RoutingPageTest, ScreenshotsShowTheLabelColumnLegendAndMarkers)
{
    const juce::uint32 line = 0xff8a8a8a, text = 0xffededed;
    for (int kind = 0; kind < 6; ++kind)
    {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        auto page = makePage(kind, 0);
        const RoutingShape& s = page->getShape();
        // The snapshot paints the page with its child components, so grid, box and buttons are in
        // the picture as well.
        const juce::Image image = page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
        ASSERT_TRUE(corvel::test::saveArtefactPng(image, ("routing_kind" + std::to_string(kind) + ".png").c_str()));

        EXPECT_EQ(argb(image, 0, 100), 0xff3e3e3eu) << "frame";
        EXPECT_EQ(argb(image, 40, 1), 0xff3e3e3eu) << "frame";
        if (s.top > 2)
        {
            EXPECT_EQ(argb(image, 40, 20), 0xff111111u) << "background above the grid";
        }
        EXPECT_EQ(argb(image, 30, s.top), line) << "top line";
        EXPECT_EQ(argb(image, 2, s.top + 30), line) << "left edge";
        const int bottom = s.top + 21 * (s.rows + s.headerRows);
        EXPECT_EQ(argb(image, 50, bottom), line) << "bottom line";
        // The diagonal across the header corner, from (2, top) to (74, top + header), drawn smoothed.
        const int header = 21 * s.headerRows;
        // The middle of the diagonal is at x = (2 + 74) / 2 = 38 and half the header height.
        // Smoothing mixes line and background there, so the check asks for a minimum brightness
        // and not for the exact line colour.
        EXPECT_GT(image.getPixelAt(38, s.top + header / 2).getRed(), 0x50) << "diagonal";
        EXPECT_EQ(argb(image, 20, s.top + header - 4), 0xff111111u) << "below the diagonal";
        // A row label in the first row.
        bool labelInk = false;
        // Looks for a single pixel in the full text colour within the first row's label area, so
        // that the check does not depend on the shape of the letters.
        for (int x = 10; x < 70 && !labelInk; ++x)
            for (int y = s.top + header + 5; y < s.top + header + 16 && !labelInk; ++y)
                labelInk = argb(image, x, y) == text;
        EXPECT_TRUE(labelInk);

        // The legend only where the rows carry the eleven taps: "Pre EQ" (4, outline) and "Post EQ + Mute" (7, filled).
        const int y0 = page->legendTop();
        const bool legend = kind >= 2 && kind <= 4;
        if (legend)
        {
            // Two points in one marker tell an outline from a filled square: the edge has the
            // marker colour and the centre still shows the background.
            EXPECT_EQ(argb(image, 6 + 240 + 7, y0 + 5), 0xffe6fb33u) << "outline of tap 4";
            EXPECT_EQ(argb(image, 6 + 240 + 7, y0 + 12), 0xff111111u) << "open centre of tap 4";
            EXPECT_EQ(argb(image, 6 + 360 + 7, y0 + 30), 0xff0060ffu) << "filled tap 7";
        }
        else if (y0 + 30 < pageHeight)
        {
            // Sampled only when the point lies on the page; below its bottom edge the image has no
            // pixel to compare.
            EXPECT_EQ(argb(image, 6 + 360 + 7, y0 + 30), 0xff111111u);
        }
    }
}

// ---- the routing-preset call-out

TEST_F(RoutingPageTest, PresetCallOutScopesSelectAllAndLoad)
{
    RoutingPresetSelect select(3);
    // Counts how often the call-out asks for a load; nothing is really loaded in this test.
    int loads = 0;
    select.startLoad = [&loads] { ++loads; };
    EXPECT_EQ(select.getWidth(), 100);
    EXPECT_EQ(select.getHeight(), 204);
    EXPECT_EQ(select.getLoadButton().getBounds(), juce::Rectangle<int>(2, 20, 96, 26));
    EXPECT_EQ(select.getSelectAllButton().getBounds(), juce::Rectangle<int>(2, 180, 96, 22));
    const char* const names[] = {"Input", "USB Returns", "USB Sends", "Quillo", "Aux Out", "Main Out"};
    for (int k = 0; k < RoutingPresetSelect::numScopes; ++k)
    {
        EXPECT_EQ(select.getScopeToggle(k).getBounds(), juce::Rectangle<int>(6, 46 + 22 * k, 96, 26)) << k;
        EXPECT_EQ(select.getScopeToggle(k).getButtonText(), names[k]);
    }
    EXPECT_EQ(select.getLoadButton().findColour(juce::TextButton::buttonOnColourId).getARGB(), 0xff63a9ffu);
    const juce::Image image = paintComponent(select);
    EXPECT_EQ(argb(image, 3, 190 - 12), 0xff212121u);
    ASSERT_TRUE(corvel::test::saveArtefactPng(image, "routing_preset_select.png"));

    Cparam* const* scopes = local->routing->recalscope;
    const auto scopeValues = [scopes]
    {
        std::vector<int> v;
        for (int k = 0; k < RoutingPresetSelect::numScopes; ++k)
            v.push_back(scopes[k]->getInt());
        return v;
    };
    // One scope is on at the start, so the toggle test below shows that the others are left as
    // they were.
    for (int k = 0; k < RoutingPresetSelect::numScopes; ++k)
        scopes[k]->setInt(k == 2 ? 1 : 0);

    // A toggle flips its own scope.
    corvel::test::click(select.getScopeToggle(4));
    EXPECT_EQ(scopeValues(), (std::vector<int>{0, 0, 1, 0, 1, 0}));

    // "Select All" sets all six, a second press clears them; "Load" then does nothing.
    corvel::test::click(select.getSelectAllButton());
    // Two of the six were on before. The button sets them all instead of flipping each one, which
    // would have switched those two off.
    EXPECT_EQ(scopeValues(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(select.getSelectAllButton().getToggleState());
    for (int k = 0; k < RoutingPresetSelect::numScopes; ++k)
        EXPECT_TRUE(select.getScopeToggle(k).getToggleState()) << k;
    corvel::test::click(select.getSelectAllButton());
    EXPECT_EQ(scopeValues(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(select.getScopeToggle(0).getToggleState());

    // The box refers to its content without owning it. Declared after select, it is destroyed
    // first. It is made modal so that its dismissal can be observed.
    juce::CallOutBox box(select, {100, 100, 1, 1}, nullptr);
    box.enterModalState(false);
    corvel::test::click(select.getLoadButton());
    // The messages are run before the count is read, so a load that was merely posted would show
    // up here.
    corvel::test::drainMessages();
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(box.isCurrentlyModal()) << "nothing happens with every scope off";

    // With a scope on, the call-out is dismissed first and the load starts after the click has returned.
    corvel::test::click(select.getScopeToggle(0));
    corvel::test::click(select.getLoadButton());
    EXPECT_FALSE(box.isCurrentlyModal());
    // Still 0 straight after the click, although the box is already dismissed: the load waits in
    // the message queue until the next line runs it.
    EXPECT_EQ(loads, 0);
    corvel::test::drainMessages();
    EXPECT_EQ(loads, 1);
}
