// The sends page: which view and tap toggles a strip gets and which taps a click writes, the channel view with the
// sub-group switch and the bus-pair pans, the bus view with its input columns, link-all writing all 21 inputs in
// both views while a refresh from records writes nothing, the destinations' names and colours in both views, the
// meter rows, and a drawing of each view.
#include "pages/sends.h"

#include "model/pfactory_console.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/onepage_fixture.h"
#include "support/GuiTestSupport.h"

namespace
{
using corvel::test::dB;
using sendspage::View;

// Walks the live `root` tree on each call, so the tree must exist first. Both indices count from
// 0, and send s feeds strip 21 + s. The result is the parameter object itself, which lets callers
// compare it by address with a record's `ptr`.
Cparam* tapOf(int input, int send)
{
    return root->ch[input]->mix->send[send]->tap;
}

class SendsPage : public corvel::test::OnePageTest<ChannelSends>
{
protected:
    // A common start for the page tests: with link-all off a click writes one tap, and with bus
    // names on the destinations show their own names. Tests that need the opposite set it
    // themselves.
    void prepare() override
    {
        root->localprefs->sendslink->setInt(0);
        root->localprefs->busnames->setInt(1);
    }
    // Asks each toggle for its own visible flag, which in JUCE ignores the parents, so the count
    // describes the row's layout even while the page is hidden.
    int tapsVisible(int row)
    {
        int n = 0;
        for (int c = 0; c < sendspage::numTaps; ++c)
            n += page->tapButton(row, c).isVisible() ? 1 : 0;
        return n;
    }
    // Gives the first lit column, or -1 when none is lit. It stops at the first hit, so it can't
    // tell whether a second toggle of the row is lit too.
    int litTap(int row)
    {
        for (int c = 0; c < sendspage::numTaps; ++c)
            if (page->tapButton(row, c).getToggleState())
                return c;
        return -1;
    }
    // The tap records among `records`, as (input, value) pairs.
    static std::vector<std::pair<int, int>> tapWrites(const std::vector<sMSG>& records)
    {
        // A record is matched by the address of its parameter. The order of the records and any
        // duplicates are kept, while records of other parameters drop out, so a test that must
        // rule those out also checks the size of the unfiltered list. The value is read from the
        // parameter now, not from the record.
        std::vector<std::pair<int, int>> out;
        for (const sMSG& r : records)
            for (int input = 0; input < sendspage::numInputs; ++input)
                for (int send = 0; send < sendspage::numSends; ++send)
                    if (r.ptr == tapOf(input, send))
                        out.emplace_back(input, tapOf(input, send)->getInt());
        return out;
    }
};

TEST(SendsRules, ViewTapTogglesAndTheTapsAClickWrites)
{
    // The rule functions need no page, but the tap pointers they return live in a mixer tree, so
    // one must stand for the whole test.
    corvel::test::ScopedMixerTree tree;
    struct Case
    {
        int strip, row;
        View view;
        int taps;
    };
    // The cases sit on both sides of each border. In the channel view the row is the send: rows 0
    // to 5 have six taps, rows 6 to 9 five, and row 10 is past the last send. In the bus view the
    // strip decides: 26 is the last with six taps and 27 the first with five, whatever the input
    // row. Strips from 31 up and -1 have no view.
    for (const Case c : {Case{0, 0, View::channel, 6}, Case{20, 5, View::channel, 6}, Case{7, 6, View::channel, 5},
                         Case{7, 9, View::channel, 5}, Case{7, 10, View::channel, 0}, Case{21, 0, View::bus, 6},
                         Case{26, 20, View::bus, 6}, Case{27, 3, View::bus, 5}, Case{30, 20, View::bus, 5},
                         Case{31, 0, View::hidden, 0}, Case{33, 0, View::hidden, 0}, Case{-1, 0, View::hidden, 0}})
    {
        SCOPED_TRACE(testing::Message() << "strip " << c.strip << " row " << c.row);
        EXPECT_EQ(sendspage::viewOf(c.strip), c.view);
        EXPECT_EQ(sendspage::tapsShown(c.view, c.strip, c.row), c.taps);
    }

    // The channel view writes the row's send of the strip, the bus view the bus's send of the row's input.
    EXPECT_EQ(sendspage::tapTargets(5, 2, false), std::vector<Cparam*>{tapOf(5, 2)});
    // Strip 28 is send 28 - 21 = 7 and row 9 is input 9, so the roles of strip and row are swapped
    // against the channel view.
    EXPECT_EQ(sendspage::tapTargets(28, 9, false), std::vector<Cparam*>{tapOf(9, 7)});
    // A row past the ten sends gives an empty list, and so does a strip without a view, even with
    // link-all on.
    EXPECT_TRUE(sendspage::tapTargets(5, 10, false).empty());
    EXPECT_TRUE(sendspage::tapTargets(31, 0, true).empty());
    std::vector<Cparam*> all;
    for (int input = 0; input < 21; ++input)
        all.push_back(tapOf(input, 7));
    // With link-all the send comes from row 7 here and from strip 28 in the next line, where row 0
    // no longer matters. Comparing vectors also fixes the order, input 0 first.
    EXPECT_EQ(sendspage::tapTargets(5, 7, true), all);
    EXPECT_EQ(sendspage::tapTargets(28, 0, true), all);
}

TEST_F(SendsPage, TheChannelViewShowsTenSendsAndFollowsTheSubGroupMode)
{
    Cchmix* mix = root->ch[5]->mix;
    // The taps and the bus link are set before the page is shown, so the checks below prove that
    // showing a strip reads the present state.
    mix->send[1]->tap->setInt(5);
    mix->send[7]->tap->setInt(3);
    root->config->buslink[1]->setInt(1);
    show(5);

    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->getView(), View::channel);
    EXPECT_EQ(page->getLastChannel(), 5);
    // The page owns 21 rows of toggles because the bus view needs one per input. In the channel
    // view rows 10 to 20 must therefore be hidden, not merely unused.
    for (int row = 0; row < 21; ++row)
        EXPECT_EQ(tapsVisible(row), row < 6 ? 6 : (row < 10 ? 5 : 0)) << row;
    EXPECT_EQ(litTap(1), 5);
    EXPECT_EQ(litTap(7), 3);
    EXPECT_EQ(litTap(0), 0);
    EXPECT_TRUE(page->inField.isVisible());
    EXPECT_EQ(page->inField.getStrip(), 5);
    EXPECT_EQ(page->outField.getStrip(), 5);
    EXPECT_TRUE(page->linkAll.getBounds().intersects(page->outField.getBounds()));
    // In JUCE a child with a higher index is drawn later and gets the mouse first. Behind the
    // header, the switch would be covered where the two overlap.
    EXPECT_GT(page->getIndexOfChildComponent(&page->linkAll), page->getIndexOfChildComponent(&page->outField))
        << "the link-all switch lies in front of the right header it overlaps";

    // Send 2 in sub-group mode: its on switch instead of its fader and box.
    EXPECT_FALSE(page->send(1).level.isVisible());
    EXPECT_FALSE(page->send(1).box.isVisible());
    EXPECT_TRUE(page->onButton(1).isVisible());
    // Parameters are compared by address, so a widget bound to another send fails here even if
    // both hold equal values.
    EXPECT_EQ(page->onButton(1).param, mix->send[1]->grpon);
    EXPECT_EQ(page->onButton(1).getBounds(), juce::Rectangle<int>(198, 204, 24, 24));
    EXPECT_EQ(page->send(0).level.param, mix->send[0]->level);
    EXPECT_EQ(page->send(0).box.param, mix->send[0]->level);
    EXPECT_FALSE(page->onButton(0).isVisible());
    EXPECT_EQ(page->send(9).level.param, mix->send[9]->level);
    // The sends stand 60 pixels apart, so the tenth fader lies 9 * 60 = 540 to the right of the
    // first.
    EXPECT_EQ(page->send(9).level.getBounds(), juce::Rectangle<int>(160 + 540, 170, 40, 110));

    // Only the linked pair (buses 3-4) has its pan.
    EXPECT_FALSE(page->panFader(0).isVisible());
    EXPECT_TRUE(page->panFader(1).isVisible());
    // Pan k belongs to sends 2k and 2k + 1 and edits the first of them: pan 1 is bound to send
    // index 2.
    EXPECT_EQ(page->panFader(1).param, mix->send[2]->pan);
    EXPECT_FALSE(page->panFader(2).isVisible());

    // Back from sub-group mode by a record: the fader returns.
    mix->send[1]->tap->setInt(2);
    deliver(*page);
    EXPECT_EQ(litTap(1), 2);
    EXPECT_TRUE(page->send(1).level.isVisible());
    EXPECT_EQ(page->send(1).level.param, mix->send[1]->level);
    EXPECT_FALSE(page->onButton(1).isVisible());

    // Level and pan records refresh their widgets.
    mix->send[3]->level->setInt(100);
    mix->send[2]->pan->setInt(20);
    deliver(*page);
    EXPECT_EQ(page->send(3).level.getValueSlider().getValue(), 100.0);
    EXPECT_EQ(page->panFader(1).getValue(), 20.0);
}

TEST_F(SendsPage, TheBusViewShowsEveryInputsTapIntoTheBus)
{
    tapOf(3, 7)->setInt(2);
    // A channel is shown first so that there is a last channel for the bus view to keep. Strip 28
    // then selects send 7, the one whose tap was set above.
    show(4);
    show(28);
    EXPECT_EQ(page->getView(), View::bus);
    EXPECT_EQ(page->getLastChannel(), 4) << "the bus view keeps the channel shown before";
    for (int row = 0; row < 21; ++row)
        EXPECT_EQ(tapsVisible(row), 5) << "an effect send has no sub-group tap";
    EXPECT_EQ(litTap(3), 2);
    EXPECT_EQ(litTap(4), 0);
    // Inputs are 47 pixels apart and taps 43, so input 20, tap 4 lies at x = 17 + 940 = 957 and y
    // = 58 + 172 = 230.
    EXPECT_EQ(page->tapButton(20, 4).getBounds(), juce::Rectangle<int>(17 + 47 * 20, 58 + 43 * 4, 15, 15));
    for (int n = 0; n < 10; ++n)
    {
        // Both views share the ten send widgets, so the bus view has to hide what the channel view
        // left visible and keep only the name of its own bus.
        EXPECT_EQ(page->send(n).name.isVisible(), n == 7) << n;
        EXPECT_FALSE(page->send(n).level.isVisible());
        EXPECT_FALSE(page->send(n).box.isVisible());
    }
    EXPECT_EQ(page->send(7).name.getBounds(), juce::Rectangle<int>(4, 4, 55, 36));
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(page->onButton(k).isVisible());
    EXPECT_FALSE(page->inField.isVisible());
    EXPECT_FALSE(page->outField.isVisible());

    tapOf(9, 7)->setInt(4);
    // Both changes are on input 9, so a page that matched records by input alone could light tap 1
    // instead of 4.
    tapOf(9, 6)->setInt(1); // another bus: not this view's
    deliver(*page);
    EXPECT_EQ(litTap(9), 4);

    // From an effect send to a sub-group bus the sixth toggle must come back in all 21 rows.
    show(21);
    for (int row = 0; row < 21; ++row)
        EXPECT_EQ(tapsVisible(row), 6) << row;

    // Back to a channel: the sub-group toggles of sends 1-6 return.
    show(2);
    EXPECT_EQ(tapsVisible(0), 6);
    EXPECT_EQ(tapsVisible(9), 5);
    EXPECT_EQ(tapsVisible(10), 0);

    for (int strip : {31, 32, 35})
    {
        show(strip);
        EXPECT_FALSE(page->isVisible()) << strip;
        // After strip 31 the last channel reads 31, and it still does after 32 and 35.
        EXPECT_EQ(page->getLastChannel(), 31);
    }
}

TEST_F(SendsPage, LinkAllWritesAll21InputsInBothViewsAndARefreshWritesNothing)
{
    root->localprefs->sendslink->setInt(1);
    tapOf(0, 2)->setInt(1);
    show(0);
    // The click only proves something if another tap was lit before, so the test stops here when
    // the start state is wrong.
    ASSERT_EQ(litTap(2), 1);

    // "Post Fader" of send 3: the one toggle turned on is the choice, never the one the radio group turned off.
    corvel::test::click(page->tapButton(2, 4));
    std::vector<sMSG> records = sink->take();
    std::vector<std::pair<int, int>> writes = tapWrites(records);
    // Stops the test on a wrong count, since the loop below indexes 21 entries.
    ASSERT_EQ(writes.size(), 21u);
    // The unfiltered count equals the tap count, so the click wrote no other parameter.
    EXPECT_EQ(records.size(), 21u);
    for (int input = 0; input < 21; ++input)
        EXPECT_EQ(writes[static_cast<size_t>(input)], std::make_pair(input, 4));

    // The 21 records refresh the page without a single write.
    for (sMSG& r : records)
        page->processMessage(&r);
    EXPECT_TRUE(sink->take().empty());
    EXPECT_EQ(litTap(2), 4);

    // A tap changed elsewhere (the mixer, another window) only shows.
    tapOf(0, 5)->setInt(3);
    // Link-all is still on, yet the one record counted is the change itself, and inputs 1 to 20
    // keep tap 0 for this send.
    EXPECT_EQ(deliver(*page), 1);
    EXPECT_EQ(litTap(5), 3);
    for (int input = 1; input < 21; ++input)
        EXPECT_EQ(tapOf(input, 5)->getInt(), 0) << input;

    // The bus view of bus 3: one click sets input 7's column, and with link-all every input's.
    show(23);
    corvel::test::click(page->tapButton(7, 1));
    writes = tapWrites(sink->take());
    ASSERT_EQ(writes.size(), 21u);
    for (int input = 0; input < 21; ++input)
        EXPECT_EQ(tapOf(input, 2)->getInt(), 1) << input;

    root->localprefs->sendslink->setInt(0);
    // The page gets the record of the switched-off link before the click, which then writes input
    // 7 alone. Input 8 keeps the 1 of the linked click.
    deliver(*page);
    corvel::test::click(page->tapButton(7, 3));
    writes = tapWrites(sink->take());
    EXPECT_EQ(writes, (std::vector<std::pair<int, int>>{{7, 3}}));
    EXPECT_EQ(tapOf(8, 2)->getInt(), 1);
}

TEST_F(SendsPage, DestinationNamesAndColoursFollowTheirRecordsInBothViews)
{
    // Strip 22 is the second bus, so its name and colour appear in the field of send index 1.
    Cchconfig* bus2 = root->ch[22]->config;
    show(3);
    EXPECT_EQ(page->send(1).name.getText(), "Bus 2");
    bus2->name->setString("Drums");
    bus2->color->setInt(4);
    deliver(*page);
    EXPECT_EQ(page->send(1).name.getText(), "Drums");
    EXPECT_EQ(page->send(1).name.getColourId(), 4);

    // Turning the bus names off renames at once.
    root->localprefs->busnames->setInt(0);
    deliver(*page);
    EXPECT_EQ(page->send(1).name.getText(), "Bus 2");
    // A rename while the names are off is stored but not shown. It appears once the names are on
    // again and the bus is shown below.
    bus2->name->setString("Kit");
    deliver(*page);
    EXPECT_EQ(page->send(1).name.getText(), "Bus 2");

    // The bus view renames and recolours its own field too.
    root->localprefs->busnames->setInt(1);
    show(22);
    EXPECT_EQ(page->send(1).name.getText(), "Kit");
    bus2->name->setString("Drum Kit");
    bus2->color->setInt(10);
    deliver(*page);
    EXPECT_EQ(page->send(1).name.getText(), "Drum Kit");
    EXPECT_EQ(page->send(1).name.getColourId(), 10);
    bus2->name->setString("");
    deliver(*page);
    EXPECT_EQ(page->send(1).name.getText(), "Bus 2");
}

TEST_F(SendsPage, SlotOneFeedsTheSendBarsInEitherViewAndSlotZeroTheHeaders)
{
    // Ends in the bus view, where the send faders are hidden, to prove that their meters take
    // values there as well.
    show(6);
    show(25);
    std::vector<int16_t> row(40, dB(-90));
    // Entry 26 + n belongs to send n. The values run from -2 to -20 dB in steps of 2, all
    // different and far from the -90 dB filler, so a bar reading a neighbour's entry is caught.
    for (int n = 0; n < 10; ++n)
        row[static_cast<size_t>(26 + n)] = dB(-2.0f * static_cast<float>(n + 1));
    sMSG levels = meterRecord(1, row);
    page->processMessage(&levels);
    for (int n = 0; n < 10; ++n)
        EXPECT_FLOAT_EQ(page->send(n).level.getShownValue(0), -2.0f * static_cast<float>(n + 1)) << n;

    // Entry 0 feeds the left header and entry 4 the right one. Their neighbours hold other levels,
    // so a shifted index shows up.
    std::vector<int16_t> selected = {dB(-3), dB(-6), 0, 0, dB(-12), dB(-15), 0, 0};
    sMSG headers = meterRecord(0, selected);
    page->processMessage(&headers);
    EXPECT_FLOAT_EQ(page->inField.getMeter().getShownValue(0), -3.0f);
    EXPECT_FLOAT_EQ(page->outField.getMeter().getShownValue(0), -12.0f);
}

TEST_F(SendsPage, ScreenshotsOfAChannelAndABus)
{
    root->localprefs->sendslink->setInt(1);
    root->config->buslink[0]->setInt(1);
    const char* const names[] = {"Drums", "Bass", "Keys", "Vox", "Mon L", "Mon R", "Verb", "Delay", "Chorus", "Plate"};
    for (int n = 0; n < 10; ++n)
    {
        root->ch[21 + n]->config->name->setString(names[n]);
        // Ten destinations share seven colours: n = 6 gets 7 and n = 7 starts again at 1.
        root->ch[21 + n]->config->color->setInt(n % 7 + 1);
        // The taps run through 0 to 4 twice, so each of these columns has lit toggles in the
        // picture. Send index 3 is moved to the sub-group tap afterwards, to draw its on switch as
        // well.
        root->ch[4]->mix->send[n]->tap->setInt(n % 5);
        root->ch[4]->mix->send[n]->level->setInt(40 + 10 * n);
    }
    root->ch[4]->mix->send[3]->tap->setInt(5);
    root->ch[4]->config->name->setString("Snare");
    show(4);
    juce::Image image = corvel::test::paintComponent(*page);
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_sends_channel.png"));
    EXPECT_EQ(corvel::test::argb(image, 90, 300), 0xff111111u) << "the send panel";
    EXPECT_EQ(corvel::test::argb(image, 810, 310), 0xff3e3e3eu) << "beside the panel";
    // Texts are checked by a minimum of light pixels, because the exact number depends on how the
    // font is rendered.
    EXPECT_GT(corvel::test::lightPixels(image, {910, 22, 80, 18}), 20) << "\"all channels\"";
    EXPECT_GT(corvel::test::lightPixels(image, {84, 10, 64, 102}), 100) << "the tap texts";
    const juce::Colour link = image.getPixelAt(177 + 10, 113 + 10);
    EXPECT_NE(link.getARGB(), 0xff111111u) << "the link indicator of buses 1-2";
    // The indicator of the next pair lies two sends, 120 pixels, further right, and without a link
    // the plain panel colour shows there.
    EXPECT_EQ(corvel::test::argb(image, 297 + 10, 113 + 10), 0xff111111u) << "buses 3-4 are not linked";

    show(23);
    image = corvel::test::paintComponent(*page);
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_sends_bus.png"));
    EXPECT_EQ(corvel::test::argb(image, 47 * 3 + 2, 50), 0xff111111u) << "a dark bar";
    // Channel 4 was shown before bus 3, so the column at x = 47 * 4 is the highlighted one, while
    // column 3 beside it stays dark.
    EXPECT_EQ(corvel::test::argb(image, 47 * 4 + 2, 50), 0xff3e3e3eu) << "the column of the channel shown before";
    // y = 44 + 215 + 20 = 279 falls in the sixth bar, the sub-group tap that strip 23 has as one
    // of the first six buses.
    EXPECT_EQ(corvel::test::argb(image, 100, 44 + 43 * 5 + 20), 0xff111111u) << "a bus has six bars";
    EXPECT_GT(corvel::test::lightPixels(image, {15, 43, 70, 17}), 20) << "\"Input\"";
}
} // namespace
