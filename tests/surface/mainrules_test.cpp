// The main section's window-free rules as tables: bank kinds, strips, bounds and thumbnails; captions and the
// bus-name rule; the selection after a bank click; the master meter index maps; the paste scope of every tab; the
// navigator's colour and message; the recorder's file steps, path assembly and file-box rule.
#include "surface/mainrules.h"

#include "utility/recorderrules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mainsection
{
namespace
{

// The rows take the two ends of each bank range: 0 to 5 are buses, 6 to 9 effect sends, 10 the
// main bus, 11 to 14 DCAs. A bank's strip is its number plus 21, so bank 14 gives strip 35. Banks
// -1 and 15, just outside the range, must answer like bank 10.
TEST(MainRules, BankKindsStripsBoundsAndThumbnails)
{
    struct Case
    {
        int bank;
        BankKind kind;
        int strip;
        juce::Rectangle<int> bounds;
        const char* caption;
        // eqMode0 is compared with the answer for mode 0 and eqMode1 with the answer for mode 2;
        // only the bus and main rows expect the two to differ.
        Thumbnail eqMode0, eqMode1;
    };
    // The bounds follow a grid. Buses stand two to a row, 30 pixels apart downwards, so bank 5 is
    // in the third row at 450 + 2 * 30 = 510. Effect sends stack from 540, so bank 9 is at 540 + 3
    // * 30 = 630. DCA buttons step 27 pixels to the right, so bank 14 is at 8 + 3 * 27 = 89.
    const Case cases[] = {
        {0, BankKind::bus, 21, {8, 450, 41, 26}, "Bus1", Thumbnail::curve, Thumbnail::graphic},
        {1, BankKind::bus, 22, {72, 450, 41, 26}, "Bus2", Thumbnail::curve, Thumbnail::graphic},
        {5, BankKind::bus, 26, {72, 510, 41, 26}, "Bus6", Thumbnail::curve, Thumbnail::graphic},
        {6, BankKind::fxSend, 27, {8, 540, 40, 26}, "FX 1", Thumbnail::none, Thumbnail::none},
        {9, BankKind::fxSend, 30, {8, 630, 40, 26}, "FX 4", Thumbnail::none, Thumbnail::none},
        {10, BankKind::main, 31, {8, 420, 105, 26}, "Main LR", Thumbnail::curve, Thumbnail::graphic},
        {11, BankKind::dca, 32, {8, 332, 24, 24}, "1", Thumbnail::none, Thumbnail::none},
        {14, BankKind::dca, 35, {89, 332, 24, 24}, "4", Thumbnail::none, Thumbnail::none},
        {-1, BankKind::main, 31, {8, 420, 105, 26}, "Main LR", Thumbnail::curve, Thumbnail::graphic},
        {15, BankKind::main, 31, {8, 420, 105, 26}, "Main LR", Thumbnail::curve, Thumbnail::graphic},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bank);
        EXPECT_EQ(bankKind(c.bank), c.kind);
        EXPECT_EQ(bankStrip(c.bank), c.strip);
        EXPECT_EQ(bankButtonBounds(c.bank), c.bounds);
        EXPECT_STREQ(bankCaption(c.bank), c.caption);
        EXPECT_EQ(thumbnailOf(c.bank, 0), c.eqMode0);
        EXPECT_EQ(thumbnailOf(c.bank, 2), c.eqMode1);
        // The column and the thumbnail go together: a bank without a thumbnail in mode 0 has no
        // master column either.
        EXPECT_EQ(showsMasterColumn(c.bank), c.eqMode0 != Thumbnail::none);
    }
}

// The own name wins only when the preference is on and the name is not empty. The default counts
// from one within its kind: bank 1 gives "Bus 2", bank 8 gives "FX 3" (8 - 5). A null name counts
// as no name.
TEST(MainRules, BusNameRuleAndSelectionAfterABank)
{
    EXPECT_EQ(busBankCaption(1, true, "Mon 2").text, "Mon 2");
    EXPECT_FALSE(busBankCaption(1, true, "Mon 2").isDefault);
    EXPECT_EQ(busBankCaption(1, false, "Mon 2").text, "Bus 2");
    EXPECT_EQ(busBankCaption(1, true, "").text, "Bus 2");
    EXPECT_EQ(busBankCaption(8, true, nullptr).text, "FX 3");
    EXPECT_TRUE(busBankCaption(8, true, nullptr).isDefault);

    struct Case
    {
        int bank, selidx, after;
    };
    // A selection below strip 21 is an input and stays, with 20 as the last such value. From 21 on
    // it moves to the clicked bank's strip: bank 7 with 23 selected gives 7 + 21 = 28. A DCA bank
    // leaves the selection alone, as bank 12 does with 24.
    const Case cases[] = {{7, 2, 2}, {7, 23, 28}, {10, 35, 31}, {0, 20, 20}, {12, 24, 24}, {3, 21, 24}};
    for (const Case& c : cases)
        EXPECT_EQ(selectionAfterBank(c.bank, c.selidx), c.after) << c.bank << " " << c.selidx;
}

TEST(MainRules, MasterMeterIndexMaps)
{
    struct Feed
    {
        MeterTarget target;
        int index;
    };
    struct Case
    {
        int bank, slot;
        std::vector<Feed> feeds;
    };
    // In slot 1 a bus or effect send reads index bank + 26, and the main bus reads 36 and 37 for
    // its two bars. In slot 6 bus bank 2 reads 34 and the main bus 38. In slot 8 a DCA reads bank
    // - 11, so 13 gives 2. Other pairs feed nothing, and bank -2 does not fall back to the main
    // bus here.
    const Case cases[] = {
        {0, 1, {{MeterTarget::faderBar0, 26}}},
        {5, 1, {{MeterTarget::faderBar0, 31}}},
        {8, 1, {{MeterTarget::faderBar0, 34}}},
        {10, 1, {{MeterTarget::faderBar0, 36}, {MeterTarget::faderBar1, 37}}},
        {2, 6, {{MeterTarget::gainReduction, 34}}},
        {10, 6, {{MeterTarget::gainReduction, 38}}},
        {7, 6, {}},
        {13, 8, {{MeterTarget::faderBar0, 2}}},
        {13, 1, {}},
        {3, 8, {}},
        {3, 0, {}},
        {-2, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank << " slot " << c.slot);
        const sMeterFeeds got = masterMeterFeeds(c.bank, c.slot);
        // The count must match before the loop, which indexes the expected feeds by the returned
        // count and would run past their end if it were larger.
        ASSERT_EQ(got.count, static_cast<int>(c.feeds.size()));
        for (int k = 0; k < got.count; ++k)
        {
            EXPECT_EQ(got.feeds[static_cast<size_t>(k)].target, c.feeds[static_cast<size_t>(k)].target);
            EXPECT_EQ(got.feeds[static_cast<size_t>(k)].index, c.feeds[static_cast<size_t>(k)].index);
        }
    }
}

TEST(MainRules, PasteScopeOfEveryTab)
{
    using Scope = std::array<bool, numPasteSections>;
    const Scope all{true, true, true, true, true, true};
    // The index is the tab. Tabs 1 to 5 paste one section each, tabs 6 and 7 share the last one,
    // and tabs 0, 8 and 9 paste all six.
    const Scope expected[10] = {all,
                                {true, false, false, false, false, false},
                                {false, true, false, false, false, false},
                                {false, false, true, false, false, false},
                                {false, false, false, true, false, false},
                                {false, false, false, false, true, false},
                                {false, false, false, false, false, true},
                                {false, false, false, false, false, true},
                                all,
                                all};
    for (int tab = 0; tab < 10; ++tab)
        EXPECT_EQ(pasteScopeForTab(tab), expected[tab]) << tab;
}

TEST(MainRules, NavigatorColourAndMessage)
{
    // The first number is the one shown, the second the loaded one; equal numbers give the
    // highlight colour.
    EXPECT_EQ(snapshotNameColour(7, 7), 0xff63a9ffu);
    EXPECT_EQ(snapshotNameColour(8, 7), 0xffedededu);
    // The message counts from one, so index 6 reads "7".
    EXPECT_EQ(snapshotLoadMessage(6, "Show"), "7: Show");
}

TEST(MainRules, RecorderFileStepsSkipFoldersAndNeverPassTheListing)
{
    // Entries 0-5: file, folder, file, folder, folder, file; entries 6 and on are stale files of an older listing.
    const auto isFile = [](int k) { return k == 0 || k == 2 || k == 5 || k >= 6; };
    struct Case
    {
        int entry, count, previous, next;
    };
    // Entry 2 of 6 steps back over folder 1 to 0 and forward over folders 3 and 4 to 5. No file in
    // that direction gives -1, as does an empty listing both ways.
    const Case cases[] = {
        {2, 6, 0, 5},
        {5, 6, 2, -1},
        {0, 6, -1, 2},
        {3, 6, 2, 5},
        // An entry beyond the listing steps back from its end, never onto a stale entry.
        {9, 6, 5, -1},
        {9, 3, 2, -1},
        {4, 0, -1, -1},
        // A count from the network beyond the 200 entries is limited.
        {198, 1000, 197, 199},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry << " count " << c.count);
        EXPECT_EQ(previousFileEntry(c.entry, c.count, isFile), c.previous);
        EXPECT_EQ(nextFileEntry(c.entry, c.count, isFile), c.next);
    }
}

TEST(MainRules, TrackPathAndFileBox)
{
    // An empty folder adds no slash, and a folder that already ends in one gets no second.
    EXPECT_EQ(trackPath("", "Show 01.wav"), std::optional<std::string>("Show 01.wav"));
    EXPECT_EQ(trackPath("/", "Show 01.wav"), std::optional<std::string>("/Show 01.wav"));
    EXPECT_EQ(trackPath("/Recordings", "Take.wav"), std::optional<std::string>("/Recordings/Take.wav"));
    EXPECT_EQ(trackPath("/Recordings/", "Take.wav"), std::optional<std::string>("/Recordings/Take.wav"));
    // "/Recordings" has 11 characters, so with the slash and this name the path would be 262 long.
    // The limit itself is still allowed: 256 passes and 257 does not.
    const std::string longName(250, 'n');
    EXPECT_EQ(trackPath("/Recordings", longName), std::nullopt) << "past the recorder's 256 characters";
    EXPECT_EQ(trackPath("", std::string(256, 'n'))->size(), 256u);
    EXPECT_EQ(trackPath("", std::string(257, 'n')), std::nullopt);

    struct Case
    {
        bool mounted;
        const char* file;
        const char* shown;
    };
    // The title is what follows the last slash, with ".wav" or ".mp3" cut off. Other endings such
    // as ".c" and ".tar.gz" stay, and "wav" without a dot is a name. Without a mounted stick the
    // title is empty whatever the path says.
    const Case cases[] = {
        {true, "/Recordings/Show 01.wav", "Show 01"},
        {false, "/Recordings/Show 01.wav", ""},
        {true, "Take.mp3", "Take"},
        {true, "/a/.wav", ""},
        {true, "/a/b.c", "b.c"},
        {true, "/a/wav", "wav"},
        {true, "/Recordings/", ""},
        {true, "/x/archive.tar.gz", "archive.tar.gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recorder::tapeTitle(c.mounted, c.file), c.shown) << c.file;
}
} // namespace
} // namespace mainsection
