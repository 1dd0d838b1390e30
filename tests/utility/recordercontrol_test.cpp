// The recorder page with a listed USB folder: the transport buttons and their lights, clicks that load tracks and
// open folders, folder up, Prev and Next, paths that do not fit, the records that refresh the title, times and
// active row, the meter and reel deliveries, and both layouts on screen.
#include "utility/recordercontrol.h"

#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_status.h"
#include "support/GuiTestSupport.h"
#include "utility/page_fixture.h"
#include "utility/recorderrules.h"

#include <gtest/gtest.h>

namespace
{
using corvel::test::click;

// Tests write parameters the way the mixer would, call deliver(*page) so that the page takes up
// the changes, and then read either the parameters or the page's widgets. Wherever a row number
// equals the entry count, it means that no listed entry is the tape's file.
class RecorderPage : public corvel::test::PageRig
{
protected:
    void SetUp() override
    {
        PageRig::SetUp();
        // The stick is mounted and the folder listed before the page exists, so the first
        // deliver() finds a complete listing: the folder on row 0, the files on rows 1 and 2. Row
        // numbers in the tests refer to this listing until a test replaces it.
        stat()->usbmounted->setInt(1);
        list("/", {{false, "Recordings"}, {true, "Soundcheck.wav"}, {true, "Show 01.wav"}});
        page = std::make_unique<RecorderControl>(nullptr);
        page->setSize(880, 460);
        deliver(*page);
    }
    void TearDown() override
    {
        // The page goes first, while the rig it was built on still stands.
        page.reset();
        PageRig::TearDown();
    }

    Cstate* stat() { return root->stat; }
    Ctape* tape() { return root->stat->tape; }
    std::string file() { return tape()->file->getStringRef(); }
    std::string folder() { return stat()->usbPath->getStringRef(); }

    // What the mixer reports for a folder.
    void list(const char* path, const std::vector<recorder::Entry>& entries)
    {
        // Entries past the new count keep their old type and name, since a shorter listing does
        // not wipe a longer one before it; the count, written last, is what ends the listing. The
        // caller must not pass more entries than usbEntry holds.
        stat()->usbPath->setString(path);
        for (size_t r = 0; r < entries.size(); ++r)
        {
            stat()->usbEntry[r]->type->setInt(entries[r].isFile ? 0 : 1);
            stat()->usbEntry[r]->name->setString(entries[r].name.c_str());
        }
        stat()->usbCount->setInt(static_cast<int>(entries.size()));
    }
    void setState(int s)
    {
        tape()->state->setInt(s);
        if (page != nullptr)
            deliver(*page);
    }
    void clickRow(int row)
    {
        // Calls the table's callback directly instead of sending a mouse event through the table,
        // so a row selection seen afterwards is the page's doing and not the list box's.
        page->cellClicked(row, 2, corvel::test::mouseEventFor(page->getTable()));
        deliver(*page);
    }
    void doubleClickRow(int row)
    {
        page->cellDoubleClicked(row, 2, corvel::test::mouseEventFor(page->getTable()));
        deliver(*page);
    }
    juce::Button& button(const juce::String& name) { return *part<juce::Button>(*page, name); }
    juce::String text(const char* box) { return part<juce::TextEditor>(*page, box)->getText(); }

    std::unique_ptr<RecorderControl> page;
};

TEST_F(RecorderPage, TransportButtonsWriteTheStateAndLightForIt)
{
    click(button("record"));
    EXPECT_EQ(tape()->state->getInt(), recorder::rec);
    deliver(*page);
    click(button("pause"));
    EXPECT_EQ(tape()->state->getInt(), recorder::rpause);
    // No deliver() comes between the click and these checks. Paused recording lights two buttons,
    // pause and record, which tells it apart from paused playback, where pause and play are lit.
    EXPECT_TRUE(button("light pause").getToggleState());
    EXPECT_TRUE(button("light record").getToggleState());
    EXPECT_FALSE(button("light play").getToggleState());
    click(button("play"));
    EXPECT_EQ(tape()->state->getInt(), recorder::rpause) << "play while paused recording changes nothing";
    click(button("stop"));
    // The stop click just before has left the tape at stop, and winding starts from play only.
    click(button("forward"));
    EXPECT_EQ(tape()->state->getInt(), recorder::stop) << "no winding from STOP";

    // The compact set: play/pause and record/pause toggle, with the pause images while paused.
    root->localprefs->reccompact->setInt(1);
    deliver(*page);
    click(button("mini play"));
    EXPECT_EQ(tape()->state->getInt(), recorder::play);
    // The same button takes stop to play on the first press and play to ppause on the second.
    click(button("mini play"));
    EXPECT_EQ(tape()->state->getInt(), recorder::ppause);
    deliver(*page);
    EXPECT_TRUE(button("mini play").getToggleState());
    EXPECT_TRUE(button("light pause").getToggleState()) << "both sets follow the state record";
    setState(recorder::rec);
    click(button("mini record"));
    EXPECT_EQ(tape()->state->getInt(), recorder::rpause);
    // The record button stays lit in rpause: the compact set has no pause button of its own to
    // show the pause.
    EXPECT_TRUE(button("mini record").getToggleState());
}

TEST_F(RecorderPage, ClicksLoadTracksAndOpenFolders)
{
    // Stopped: a click loads the file without playing it; a folder is never loaded as the tape's file.
    clickRow(1);
    EXPECT_EQ(file(), "/Soundcheck.wav");
    EXPECT_EQ(tape()->state->getInt(), recorder::stop);
    EXPECT_EQ(page->getActiveRow(), 1);
    clickRow(0);
    EXPECT_EQ(file(), "/Soundcheck.wav");
    // The folder is selected although the file stays as it was, so the selected row (0) and the
    // active row (1) are separate things.
    EXPECT_EQ(page->getTable().getSelectedRow(), 0);

    // Playing: a click only selects; a double click plays the file.
    setState(recorder::play);
    clickRow(2);
    EXPECT_EQ(file(), "/Soundcheck.wav");
    doubleClickRow(2);
    EXPECT_EQ(file(), "/Show 01.wav");
    EXPECT_EQ(tape()->state->getInt(), recorder::play);
    EXPECT_EQ(page->getActiveRow(), 2);

    // A double click on a folder lists it; the mixer answers with the folder's entries.
    doubleClickRow(0);
    EXPECT_EQ(folder(), "/Recordings");
    // The folder path has changed but the three old entries are still listed. "/Show 01.wav" does
    // not lie under "/Recordings/", so the row is the entry count, 3, although row 2 still bears
    // the file's name.
    EXPECT_EQ(page->getActiveRow(), 3) << "the tape's file is not in this folder";
    list("/Recordings", {{true, "Take 1.wav"}, {true, "Take 2.wav"}});
    deliver(*page);
    EXPECT_EQ(page->getNumRows(), 2);
    EXPECT_EQ(text("folder path"), "/Recordings");
    // Stopped again, so the double click that follows loads the file from the new folder; its path
    // is the folder, a slash and the name.
    setState(recorder::stop);
    doubleClickRow(1);
    EXPECT_EQ(file(), "/Recordings/Take 2.wav");

    // Prev and Next step over the files from the active row; at either end nothing happens.
    click(button("Prev. Track"));
    EXPECT_EQ(file(), "/Recordings/Take 1.wav");
    EXPECT_EQ(page->getActiveRow(), 0);
    click(button("Prev. Track"));
    EXPECT_EQ(page->getActiveRow(), 0);
    click(button("Next Track"));
    EXPECT_EQ(file(), "/Recordings/Take 2.wav");
    // The listing has two entries, but usbEntry[2] still holds "Show 01.wav" from the first
    // listing. Stepping on from row 1 has to stop at the count, or that leftover would be loaded.
    click(button("Next Track"));
    EXPECT_EQ(file(), "/Recordings/Take 2.wav");

    // Folder up climbs from the folder shown, and stops at "/".
    click(button("folder up"));
    EXPECT_EQ(folder(), "/");
    // "/" has no parent, so the second click writes nothing.
    click(button("folder up"));
    EXPECT_EQ(folder(), "/");
}

TEST_F(RecorderPage, PrevAndNextSkipFoldersAndStayInsideTheListing)
{
    list("/", {{true, "a.wav"}, {false, "dir"}, {true, "b.wav"}});
    // Made to look like a playable file right behind the last entry: a search that ran by array
    // slot and not by the count of 3 would load it.
    stat()->usbEntry[3]->type->setInt(0);
    stat()->usbEntry[3]->name->setString("stale.wav"); // beyond the count
    tape()->file->setString("/b.wav");
    deliver(*page);
    ASSERT_EQ(page->getActiveRow(), 2);
    click(button("Next Track"));
    EXPECT_EQ(file(), "/b.wav") << "nothing after the last listed file";
    // From row 2 the step passes the folder on row 1 and lands on row 0.
    click(button("Prev. Track"));
    EXPECT_EQ(file(), "/a.wav");

    // With the tape's file outside the folder, Prev starts from the last listed entry.
    tape()->file->setString("/elsewhere/x.wav");
    deliver(*page);
    // No entry matches, so the active row is the count, 3. That value doubles as the starting
    // point for Prev, whose first candidate is then row 2.
    ASSERT_EQ(page->getActiveRow(), 3);
    click(button("Prev. Track"));
    EXPECT_EQ(file(), "/b.wav");
}

TEST_F(RecorderPage, PathsThatDoNotFitAreNeverWritten)
{
    // Joining adds a slash: 250 + 1 + 5 = 256 characters fit, while 250 + 1 + 6 = 257 do not.
    // "subdir" has six letters as well, so the folder path fails by the same one character.
    const std::string deep = "/" + std::string(249, 'd'); // 250 characters
    list(deep.c_str(), {{true, "12345"}, {true, "123456"}, {false, "subdir"}});
    deliver(*page);
    doubleClickRow(0);
    EXPECT_EQ(file().size(), 256u) << "a path of exactly 256 characters is written";
    const std::string before = file();
    doubleClickRow(1);
    EXPECT_EQ(file(), before) << "one character more: nothing is written";
    // The refused double click leaves the active row with the file that was really loaded.
    EXPECT_EQ(page->getActiveRow(), 0);
    doubleClickRow(2);
    EXPECT_EQ(folder(), deep) << "nor is a folder path cut";
}

TEST_F(RecorderPage, RecordsRefreshTitleTimesAndTheActiveRow)
{
    tape()->file->setString("/Show 01.wav");
    deliver(*page);
    EXPECT_EQ(page->getTapeTitle(), "Show 01");
    EXPECT_EQ(page->getActiveRow(), 2);
    stat()->usbmounted->setInt(0);
    deliver(*page);
    // The title is emptied by the missing stick alone; the file parameter still holds the path.
    EXPECT_EQ(page->getTapeTitle(), "");
    stat()->usbmounted->setInt(1);

    // A new listing moves the active row with the entries, whichever record comes last.
    stat()->usbEntry[0]->type->setInt(0);
    stat()->usbEntry[0]->name->setString("Show 01.wav");
    deliver(*page);
    // Rows 0 and 2 now both carry the name "Show 01.wav" as files, and the first match wins.
    EXPECT_EQ(page->getActiveRow(), 0);
    tape()->file->setString("/Recordings/Show 01.wav");
    deliver(*page);
    // The name matches two rows, but the path lies in a subfolder of the one listed, so neither
    // counts.
    EXPECT_EQ(page->getActiveRow(), 3);

    tape()->etime->setInt(3599);
    tape()->rtime->setInt(3601);
    deliver(*page);
    EXPECT_EQ(text("elapsed"), "  59:59");
    EXPECT_EQ(text("remaining"), " 1:00:01");
    auto* bar = part<juce::Slider>(*page, "position");
    // The bar's range is elapsed plus remaining time: 3599 + 3601 = 7200 seconds.
    EXPECT_EQ(bar->getMaximum(), 7200.0);
    EXPECT_EQ(bar->getValue(), 3599.0);
    EXPECT_FALSE(bar->isEnabled());
    tape()->rtime->setInt(-5);
    deliver(*page);
    // A negative remaining time is a code and not a duration: -5 shows as -(-5) - 1 = 4. Elapsed
    // plus remaining would then make no sense as a range, so a fixed top takes its place.
    EXPECT_EQ(text("remaining"), "  DR:4");
    EXPECT_EQ(bar->getMaximum(), 216000.0);

    // The routing of the two recording channels and play-next refresh their boxes.
    root->outputs[25]->pos->setInt(8);
    root->prefs->playnext->setInt(1);
    deliver(*page);
    EXPECT_EQ(part<juce::ComboBox>(*page, "tap R")->getText(), "Pre Fader");
    EXPECT_TRUE(button("Play Folder").getToggleState());
    EXPECT_TRUE(button("mini folder play").getToggleState());
    // Combo box ids start at 1 because JUCE keeps 0 for "nothing selected", so id 37 stands for
    // source 36. The synchronous notification runs the change handler before the call returns.
    part<juce::ComboBox>(*page, "source L")->setSelectedId(37, juce::sendNotificationSync);
    EXPECT_EQ(root->outputs[24]->src->getInt(), 36) << "choosing writes the source";
}

TEST_F(RecorderPage, MeterDeliveriesFeedBothMetersAndTurnTheReels)
{
    setState(recorder::play);
    // Levels are in 1/256 dB: -256 * 12 reads as -12.0. The first two values go to the record
    // meter and the last two to the play meter, as the checks on channel 1 (-12) and channel 0
    // (-18) show.
    int16_t row[4] = {-256 * 6, -256 * 12, -256 * 18, -256 * 24};
    std::vector<int> frames;
    auto deliverMeters = [&](uint16_t slot)
    {
        sMSG m = corvel::test::makeRecord('M', meterRecordOp, slot, row);
        page->processMessage(&m);
        frames.push_back(page->getReelFrame());
    };
    for (int k = 0; k < 6; ++k)
        deliverMeters(9);
    deliverMeters(8); // another slot's meters leave the reels alone
    deliverMeters(9);
    deliverMeters(9);
    // The seventh entry is the slot 8 delivery and repeats frame 2. Without it the eight slot 9
    // deliveries give 0, 0, 1, 1, 1, 2, 2, 0, which is one full turn of the reel in play.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 0}));
    EXPECT_FLOAT_EQ(part<gMeter>(*page, "record meter")->getShownValue(1), -12.0f);
    EXPECT_FLOAT_EQ(part<gMeter>(*page, "play meter")->getShownValue(0), -18.0f);
}

TEST_F(RecorderPage, ShowsBothLayouts)
{
    tape()->file->setString("/Show 01.wav");
    setState(recorder::rec);
    // Row 1 is selected while the tape's file is on row 2, so the two highlights can be told apart
    // in the picture.
    page->getTable().selectRow(1);
    deliver(*page);
    juce::Image full = page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(corvel::test::saveArtefactPng(full, "recordercontrol.png"));
    const juce::Rectangle<int> table = page->getTable().getBounds();
    EXPECT_EQ(table, juce::Rectangle<int>(15, 52, 350, 340));
    // The sample points below lie at half height of a row, one pixel further down for the table's
    // border: row 2 is sampled at table.getY() + 1 + 2 * rowHeight + rowHeight / 2.
    const int rowHeight = page->getTable().getRowHeight();
    EXPECT_EQ(corvel::test::argb(full, table.getX() + 200, table.getY() + 1 + 2 * rowHeight + rowHeight / 2),
              0xff63a9ffu)
        << "the active row";
    EXPECT_EQ(corvel::test::argb(full, table.getX() + 200, table.getY() + 1 + rowHeight + rowHeight / 2), 0xff3e3e3eu)
        << "the selected row";
    EXPECT_EQ(corvel::test::argb(full, 455, 57), 0xff1a1a1au) << "the cassette well";
    // The big buttons stand side by side, 53 pixels wide each; record has index 5 and so starts at
    // 470 + 265 = 735.
    EXPECT_EQ(button("record").getBounds(), juce::Rectangle<int>(470 + 5 * 53, 278, 53, 34));
    EXPECT_TRUE(part<gMeter>(*page, "play meter")->isVisible());
    EXPECT_FALSE(button("mini stop").isVisible());

    click(button("compact"));
    deliver(*page);
    // The page does not get its smaller size from the compact button here; the test sets it, after
    // the new layout has been delivered.
    page->setSize(380, 348);
    juce::Image small = page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(corvel::test::saveArtefactPng(small, "recordercontrol_compact.png"));
    EXPECT_EQ(page->getTable().getHeight(), 222);
    EXPECT_EQ(part<juce::Component>(*page, "position")->getBounds(), juce::Rectangle<int>(15, 278, 350, 12));
    EXPECT_EQ(button("mini next").getBounds(), juce::Rectangle<int>(242, 294, 20, 20));
    EXPECT_TRUE(button("mini record").getToggleState());
    EXPECT_FALSE(button("record").isVisible());
    EXPECT_FALSE(button("Play Folder").isVisible());
    EXPECT_FALSE(part<gMeter>(*page, "record meter")->isVisible());
}
} // namespace
