// The recorder's rules without a window: both transport state machines and their lighting, the time texts and the
// position bar's range, the cassette title, the active row, the paths a click or folder-up writes (never cut), and the
// reel animation.
#include "utility/recorderrules.h"

#include <gtest/gtest.h>

namespace
{
using recorder::Entry;
using recorder::ff;
using recorder::play;
using recorder::ppause;
using recorder::rec;
using recorder::Reel;
using recorder::rew;
using recorder::rpause;
using recorder::stop;

TEST(RecorderRules, TransportStateMachines)
{
    // The meaning of a button number depends on the set: 4 is fast forward among the big buttons
    // but record/pause in the compact set. States are plain ints so that a value outside the known
    // ones, such as 9, can be passed too.
    struct Case
    {
        bool compact;
        int button, from, to;
    };
    // Winding starts from play only, so stop, rec and the opposite winding direction keep their
    // state. Recording starts from stop only, apart from resuming out of rpause. Pause is a toggle
    // in both directions: play and ppause, rec and rpause.
    const Case cases[] = {
        // The six big buttons: stop, play, pause, rewind, fast forward, record.
        {false, 5, stop, rec},
        {false, 2, rec, rpause},
        {false, 1, rpause, rpause},
        {false, 2, rpause, rec},
        {false, 3, stop, stop},
        {false, 4, stop, stop},
        {false, 3, play, rew},
        {false, 4, play, ff},
        {false, 2, play, ppause},
        {false, 2, ppause, play},
        {false, 1, ff, play},
        {false, 5, play, play},
        {false, 5, ppause, ppause},
        {false, 0, rec, stop},
        {false, 1, rec, rec},
        {false, 3, ff, ff},
        {false, 4, rew, rew},
        {false, 3, rec, rec},
        // The compact five: stop, play/pause, rewind, fast forward, record/pause.
        {true, 1, stop, play},
        {true, 1, play, ppause},
        {true, 1, ppause, play},
        {true, 1, rpause, rpause},
        {true, 4, stop, rec},
        {true, 4, rec, rpause},
        {true, 4, rpause, rec},
        {true, 4, play, play},
        {true, 2, play, rew},
        {true, 3, stop, stop},
        {true, 0, ff, stop},
        {true, 1, rew, play},
        // An unknown button or state keeps the state.
        {false, 6, play, play},
        {true, 5, play, play},
        {false, 1, 9, 9},
        {true, -1, rec, rec},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.compact ? recorder::miniButtonResult(c.button, c.from)
                            : recorder::tapeButtonResult(c.button, c.from),
                  c.to)
            << (c.compact ? "compact " : "big ") << c.button << " from " << c.from;
}

TEST(RecorderRules, ButtonLightsByState)
{
    using Big = std::array<bool, recorder::numTapeButtons>;
    using Mini = std::array<bool, recorder::numMiniButtons>;
    // Positions in the arrays are the button numbers of the state machines above. A paused state
    // keeps the light of what was paused: ppause lights play and rpause lights record. The big set
    // adds its pause light, while the compact set has none, so there play and ppause look alike.
    const struct
    {
        int state;
        Big big;
        Mini mini;
    } cases[] = {
        {stop, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, {ppause, {0, 1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}},
        {play, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, {rpause, {0, 0, 1, 0, 0, 1}, {0, 0, 0, 0, 1}},
        {rec, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}},  {ff, {0, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0}},
        {rew, {0, 0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(recorder::tapeButtonLights(c.state), c.big) << c.state;
        EXPECT_EQ(recorder::miniButtonLights(c.state), c.mini) << c.state;
    }
}

TEST(RecorderRules, TimeTextsAndPositionRange)
{
    // Both texts agree for times from 0 up to 35999. Hours appear from 3600 seconds on; below that
    // blanks take their place.
    const struct
    {
        int seconds;
        const char* elapsed;
    } clock[] = {{0, "  00:00"}, {59, "  00:59"}, {3599, "  59:59"}, {3600, " 1:00:00"}, {35999, " 9:59:59"}};
    for (const auto& c : clock)
    {
        EXPECT_EQ(recorder::elapsedText(c.seconds), c.elapsed);
        EXPECT_EQ(recorder::remainingText(c.seconds), c.elapsed);
    }
    // A negative value n shows as -n - 1, held at 999: -1000 gives 999, and -2000 would give 1999
    // but stays at 999. 36000 seconds is ten hours, one second past the longest time that is
    // written out, so asterisks appear.
    const struct
    {
        int rtime;
        const char* text;
    } remaining[] = {{-1, "  DR:0"}, {-5, "  DR:4"}, {-1000, "  DR:999"}, {-2000, "  DR:999"}, {36000, "**:**:**"}};
    for (const auto& c : remaining)
        EXPECT_EQ(recorder::remainingText(c.rtime), c.text) << c.rtime;

    // With a negative remaining time the elapsed 10 plays no part; the top is fixed.
    EXPECT_EQ(recorder::positionTop(10, -3), 216000);
    EXPECT_EQ(recorder::positionTop(100, 200), 300);
    // A sum of zero would leave a bar with no length, so no new range is returned.
    EXPECT_EQ(recorder::positionTop(0, 0), std::nullopt) << "the range stays";
}

TEST(RecorderRules, TitleOfTheTapeFile)
{
    // The title is what follows the last slash, without a closing ".wav". Other endings stay, as
    // in "take.flac" and "a.b". A path ending in a slash, a bare ".wav" and a missing stick each
    // give an empty title.
    const struct
    {
        bool mounted;
        const char* file;
        const char* title;
    } cases[] = {
        {true, "/song.wav", "song"},
        {true, "/Live/Show 01.wav", "Show 01"},
        {true, "take.flac", "take.flac"},
        {true, "/Live/.wav", ""},
        {true, "/Live/abc", "abc"},
        {true, "/Live/a.b", "a.b"},
        {true, "/Live/", ""},
        {false, "/song.wav", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recorder::tapeTitle(c.mounted, c.file), c.title) << c.file;
    // The name alone has 300 characters. Unlike a path, a title is for show and may be cut.
    EXPECT_EQ(recorder::tapeTitle(true, "/" + std::string(300, 'x')).size(), recorder::maxPathLength);
}

TEST(RecorderRules, ActiveRowIsTheFileInTheListedFolderOnly)
{
    const std::vector<Entry> root = {{false, "Recordings"}, {true, "Soundcheck.wav"}, {true, "song.wav"}};
    // "sub" is listed twice, as a folder on row 1 and as a file on row 2, so a match by name alone
    // would give the wrong row.
    const std::vector<Entry> live = {{true, "set.wav"}, {false, "sub"}, {true, "sub"}};
    // Both listings have three entries, so row 3 means no match. For a match the folder text must
    // be followed by a slash in the file path: "/Live2set.wav" begins with "/Live" but goes on
    // with "2".
    const struct
    {
        const char* folder;
        const char* file;
        const std::vector<Entry>* entries;
        int row;
    } cases[] = {
        {"/", "/song.wav", &root, 2},
        {"/", "/Soundcheck.wav", &root, 1},
        {"/", "/Recordings", &root, 3},          // a folder is never the active row
        {"/", "/Recordings/song.wav", &root, 3}, // a file in a subfolder
        {"/Live", "/Live/set.wav", &live, 0},
        {"/Live/", "/Live/set.wav", &live, 0},
        {"/Live", "/Live2set.wav", &live, 3}, // a folder whose name only starts with the listed one
        {"/Live", "/Liveset.wav", &live, 3},
        {"/Live", "/Live", &live, 3},     // the file text ends at the folder
        {"/Live", "/Li", &live, 3},       // shorter than the folder
        {"/Live", "/Live/sub", &live, 2}, // the file of that name, not the folder
        {"/Live", "", &live, 3},
        {"", "set.wav", &live, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recorder::activeRow(c.folder, c.file, *c.entries), c.row) << c.folder << " " << c.file;
}

TEST(RecorderRules, PathsAreJoinedWholeOrNotAtAll)
{
    // A slash is put in only where the folder does not already end with one; an empty folder gets
    // one as well.
    EXPECT_EQ(recorder::joinPath("/", "a.wav"), "/a.wav");
    EXPECT_EQ(recorder::joinPath("/Live", "a.wav"), "/Live/a.wav");
    EXPECT_EQ(recorder::joinPath("/Live/", "a.wav"), "/Live/a.wav");
    EXPECT_EQ(recorder::joinPath("", "a.wav"), "/a.wav");
    const std::string folder = "/" + std::string(249, 'f'); // 250 characters
    // value_or turns a missing result into an empty text, so a wrong refusal shows up as size 0 in
    // the check instead of an exception.
    EXPECT_EQ(recorder::joinPath(folder, "12345").value_or("").size(), 256u) << "exactly fits";
    EXPECT_EQ(recorder::joinPath(folder, "123456"), std::nullopt)
        << "one character too long: nothing, never a cut path";

    // A trailing slash does not count as a level: "/A/B/" gives "/A", the same as "/A/B". nullopt
    // means there is nothing above, which holds for the root and for a name without a slash.
    const struct
    {
        const char* folder;
        std::optional<std::string> parent;
    } up[] = {
        {"/A/B", "/A"},       {"/A/B/", "/A"},    {"/A", "/"},         {"/A/", "/"},         {"/", std::nullopt},
        {"//", std::nullopt}, {"", std::nullopt}, {"A", std::nullopt}, {"AB", std::nullopt}, {"A/B", "A"},
    };
    for (const auto& c : up)
        EXPECT_EQ(recorder::parentFolder(c.folder), c.parent) << c.folder;
}

TEST(RecorderRules, ReelsTurnByTheTapeState)
{
    // In play and rec the counter goes up by 2 and wraps from 14 to 0, eight steps a turn. Fast
    // forward wraps from 6 to 0, four steps a turn. Rewind counts down by 2 and wraps to 7, from 0
    // as well as from 1. Stopped or paused, nothing moves.
    const struct
    {
        int state;
        std::vector<Reel> steps; // from move 0
    } cases[] = {
        {play, {{2, 0}, {4, 0}, {6, 1}, {8, 1}, {10, 1}, {12, 2}, {14, 2}, {0, 0}, {2, 0}}},
        {rec, {{2, 0}, {4, 0}, {6, 1}}},
        {ff, {{2, 0}, {4, 1}, {6, 2}, {0, 0}}},
        {rew, {{7, 0}, {5, 2}, {3, 1}, {1, 0}, {7, 0}}},
        {stop, {{0, 0}, {0, 0}}},
        {ppause, {{0, 0}}},
    };
    for (const auto& c : cases)
    {
        // advanceReel keeps no state of its own: the caller holds the counter and passes back the
        // move it got last.
        int move = 0;
        for (size_t k = 0; k < c.steps.size(); ++k)
        {
            const Reel r = recorder::advanceReel(move, c.state);
            EXPECT_EQ(r.move, c.steps[k].move) << "state " << c.state << " step " << k;
            EXPECT_EQ(r.frame, c.steps[k].frame) << "state " << c.state << " step " << k;
            move = r.move;
        }
    }
    // 9 is a value the play steps from 0 do not reach, and it is kept rather than reset.
    EXPECT_EQ(recorder::advanceReel(9, stop).move, 9) << "a stopped tape keeps the counter";
}
} // namespace
