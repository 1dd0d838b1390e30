// The transport tables, time texts, title, active row, path rules and reel animation of the recorder page.
#include "utility/recorderrules.h"

#include "model/strings.h"

#include <algorithm>

namespace recorder
{
namespace
{
// Rows: button; columns: STOP, PPAUSE, PLAY, RPAUSE, REC, FF, REW.
constexpr int tapeTable[numTapeButtons][numStates] = {
    {stop, stop, stop, stop, stop, stop, stop},  // stop
    {play, play, play, rpause, rec, play, play}, // play
    {stop, play, ppause, rec, rpause, ff, rew},  // pause
    {stop, rew, rew, rpause, rec, ff, rew},      // rewind
    {stop, ff, ff, rpause, rec, ff, rew},        // fast forward
    {rec, ppause, play, rec, rec, ff, rew},      // record
};
// Columns are the same states as in tapeTable. Two buttons toggle here: play pressed in PLAY gives
// PPAUSE and record pressed in REC gives RPAUSE, where the big buttons keep PLAY and REC.
constexpr int miniTable[numMiniButtons][numStates] = {
    {stop, stop, stop, stop, stop, stop, stop},    // stop
    {play, play, ppause, rpause, rec, play, play}, // play/pause
    {stop, rew, rew, rpause, rec, ff, rew},        // rewind
    {stop, ff, ff, rpause, rec, ff, rew},          // fast forward
    {rec, ppause, play, rec, rpause, ff, rew},     // record/pause
};

bool known(int state)
{
    // Both button lookups use the state directly as a column index, so they depend on this range
    // check.
    return state >= 0 && state < numStates;
}

std::string clockText(int seconds)
{
    char text[32];
    // Both callers pass zero or more. 3599 gives "59:59", 3600 gives "1:00:00" and 3725 gives
    // "1:02:05", each after its leading blanks.
    if (seconds < 3600)
        myspf(text, "  %02d:%02d", seconds / 60, seconds % 60);
    else
        myspf(text, " %d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}
} // namespace

int tapeButtonResult(int button, int state)
{
    return button >= 0 && button < numTapeButtons && known(state) ? tapeTable[button][state] : state;
}

int miniButtonResult(int button, int state)
{
    return button >= 0 && button < numMiniButtons && known(state) ? miniTable[button][state] : state;
}

std::array<bool, numTapeButtons> tapeButtonLights(int state)
{
    // The entries follow the row order of tapeTable. A paused state lights two buttons at once:
    // PPAUSE play and pause, RPAUSE pause and record.
    return {false,       state == ppause || state == play, state == ppause || state == rpause, state == rew,
            state == ff, state == rpause || state == rec};
}

std::array<bool, numMiniButtons> miniButtonLights(int state)
{
    return {false, state == ppause || state == play, state == rew, state == ff, state == rpause || state == rec};
}

std::string elapsedText(int seconds)
{
    return clockText(std::max(seconds, 0));
}

std::string remainingText(int rtime)
{
    if (rtime < 0)
    {
        char text[32];
        // The clamp to -1000 comes before the negation, so even the smallest int cannot overflow.
        // -1 shows 0, -13 shows 12, -1000 and below show 999.
        myspf(text, "  DR:%d", std::min(-(std::max(rtime, -1000)) - 1, 999));
        return text;
    }
    // 35999 is 9:59:59, the last time with a single hour digit.
    if (rtime > 35999)
        return "**:**:**";
    return clockText(rtime);
}

std::optional<int> positionTop(int etime, int rtime)
{
    if (rtime < 0)
        return 216000;
    if (etime + rtime > 0)
        return etime + rtime;
    return std::nullopt;
}

std::string tapeTitle(bool mounted, std::string_view file)
{
    if (!mounted)
        return {};
    const size_t slash = file.rfind('/');
    std::string title(slash == std::string_view::npos ? file : file.substr(slash + 1));
    if (title.size() > maxPathLength)
        title.resize(maxPathLength);
    // A dot fourth from the end marks the extension: "song.wav" becomes "song", "song.aiff" stays
    // whole and a bare ".wav" becomes empty.
    if (title.size() > 3 && title[title.size() - 4] == '.')
        title.resize(title.size() - 4);
    return title;
}

int activeRow(std::string_view folder, std::string_view file, const std::vector<Entry>& entries)
{
    const int none = static_cast<int>(entries.size());
    if (file.substr(0, folder.size()) != folder)
        return none;
    // The prefix test above proves the file text is at least as long as the folder text, so this
    // substr cannot throw.
    std::string_view name = file.substr(folder.size());
    // Inside the folder itself: its own "/" must follow, unless the folder text already ends with one.
    if (!folder.empty() && folder.back() != '/')
    {
        // "/A" is also a textual prefix of "/AB/x.wav"; the rest, "B/x.wav", does not start with
        // "/" and is refused here.
        if (name.empty() || name.front() != '/')
            return none;
        name.remove_prefix(1);
    }
    for (size_t r = 0; r < entries.size(); ++r)
        if (entries[r].isFile && entries[r].name == name)
            return static_cast<int>(r);
    return none;
}

std::optional<std::string> joinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    // Measured on the finished path, slash included: 256 characters pass, 257 give none.
    if (path.size() > maxPathLength)
        return std::nullopt;
    return path;
}

std::optional<std::string> parentFolder(std::string_view folder)
{
    // Stopping at one character keeps the root "/" intact. "/A/B//" shrinks to "/A/B", whose last
    // slash is at index 2, so the result is "/A".
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    const size_t slash = folder.rfind('/');
    if (folder.size() <= 1 || slash == std::string_view::npos)
        return std::nullopt;
    return slash == 0 ? std::string("/") : std::string(folder.substr(0, slash));
}

Reel advanceReel(int move, int state)
{
    Reel r{move, 0};
    auto frameOf = [&r](int high, int low)
    {
        if (r.move > high)
            r.frame = 2;
        else if (r.move > low)
            r.frame = 1;
    };
    switch (state)
    {
        case ff:
            r.move += 2;
            // From 0 the counter runs 2, 4, 6 and back to 0, showing frames 0, 1, 2, 0.
            if (r.move > 6)
                r.move = 0;
            else
                frameOf(4, 2);
            break;
        case rew:
            r.move -= 2;
            // Rewind restarts at 7 and runs 5, 3, 1, 7, showing frames 2, 1, 0, 0, so the reel
            // turns the other way.
            if (r.move <= 0)
                r.move = 7;
            else
                frameOf(4, 2);
            break;
        case play:
        case rec:
            r.move += 2;
            // From 0 this takes eight deliveries per turn against four when winding: frame 0 at 2
            // and 4, 1 at 6 to 10, 2 at 12 and 14, then 0.
            if (r.move > 15)
                r.move = 0;
            else
                frameOf(10, 5);
            break;
        default:
            // Stopped and paused states keep the counter and show frame 0, so the motion goes on
            // from the same count.
            break;
    }
    return r;
}
} // namespace recorder
