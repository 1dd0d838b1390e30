// The rules of the recorder page that need no window: the two transport state machines and their lighting, the time
// texts and the position bar's range, the cassette title, which listed entry is the file on the tape, the paths a
// click or folder-up writes, and the reel animation. Plain functions; any thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace recorder
{
// /-stat/tape/state.
enum TapeState : int
{
    stop = 0,
    ppause = 1,
    play = 2,
    rpause = 3,
    rec = 4,
    ff = 5,
    rew = 6,
};
inline constexpr int numStates = 7;

// The six big transport buttons (stop, play, pause, rewind, fast forward, record) and the five compact ones (stop,
// play/pause, rewind, fast forward, record/pause).
inline constexpr int numTapeButtons = 6;
inline constexpr int numMiniButtons = 5;

// The longest path or file text the mixer takes (its string parameters hold 256 characters).
inline constexpr size_t maxPathLength = 256;

// The state a button press leads to; an unknown button or state keeps the state.
int tapeButtonResult(int button, int state);
int miniButtonResult(int button, int state);

// Which buttons are lit for a state: big play for PPAUSE and PLAY, pause for PPAUSE and RPAUSE, rewind for REW, fast
// forward for FF, record for RPAUSE and REC, stop never; the compact set the same without pause.
std::array<bool, numTapeButtons> tapeButtonLights(int state);
std::array<bool, numMiniButtons> miniButtonLights(int state);

// "  mm:ss" below an hour, " h:mm:ss" from an hour on.
std::string elapsedText(int seconds);
// Negative: the dropout count "  DR:n" (n = -r - 1, at most 999); above 35999 "**:**:**"; else as elapsedText.
std::string remainingText(int rtime);
// The position bar's new top for these times: 216000 while dropouts are counted, etime + rtime when that is above
// 0, otherwise none (the range stays).
std::optional<int> positionTop(int etime, int rtime);

// The cassette title: empty without a stick; else the file's part after its last "/", without a three-letter
// extension.
std::string tapeTitle(bool mounted, std::string_view file);

// One listed entry of the folder.
struct Entry
{
    bool isFile = false;
    std::string name;
};

// The row of the tape file among the entries of `folder`: the first "FILE" entry whose name is the file's name
// inside that very folder; entries.size() when the file lies elsewhere or no entry matches.
int activeRow(std::string_view folder, std::string_view file, const std::vector<Entry>& entries);

// `folder` + "/" (unless empty or already ending in "/") + `name`; none when that does not fit maxPathLength.
std::optional<std::string> joinPath(std::string_view folder, std::string_view name);
// The folder above `folder`: "/A/B" gives "/A", "/A" gives "/"; none at "/", for an empty path and for a path
// without "/". A trailing "/" is ignored.
std::optional<std::string> parentFolder(std::string_view folder);

// The reel counter and frame (0-2) after one meter delivery in `state`.
struct Reel
{
    int move = 0;
    int frame = 0;
};
Reel advanceReel(int move, int state);
} // namespace recorder
