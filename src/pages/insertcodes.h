// Insert codes: how a strip's insert selection names an effect slot. A channel or bus `insert/sel` value v >= 1 names
// side A (odd v) or B (even v) of effect slot (v - 1) / 2; the main LR's value v >= 1 names slot v - 1 and occupies
// both of its sides. Only input channels 0-15, buses 21-26 and the main LR (31) have an insert. These are the rules
// the input and channel pages and the effects page share.
#pragma once

#include <vector>

namespace osc
{
class LinkDialogs;
}

// The insert choices as the pages show them, by `insert/sel` value: a channel or bus ("Off", "FX1 A" .. "FX4 B") and
// the main LR ("Off", "FX1" .. "FX4").
extern const char* const fxins[9];
extern const char* const fxins_bus[5];

namespace inserts
{
inline constexpr int mainLR = 31;

// The code of side 0 (A) or 1 (B) of slot 0-3 on a channel or bus.
constexpr int codeOf(int slot, int side)
{
    return 2 * slot + side + 1;
}
// The slot a channel or bus code names, -1 for 0 ("OFF") and below.
constexpr int slotOfCode(int code)
{
    return code >= 1 ? (code - 1) / 2 : -1;
}
// The side (0 A, 1 B) a channel or bus code names.
constexpr int sideOfCode(int code)
{
    return code >= 1 ? (code - 1) % 2 : 0;
}

// True for the strips that have an insert.
bool hasInsert(int strip);
// The slot strip's insert names, -1 when none (or the strip has no insert). GUI thread.
int insertSlotOf(int strip);
// The algorithm number (0-60) of the effect inserted on the strip, -1 when none or outside the catalogue.
// GUI thread.
int insertAlgorithmOf(int strip);

// Every strip that holds channel or bus code `code` (1-8): the channels and buses whose selection equals it, then
// the main LR when it holds the code's slot. GUI thread.
std::vector<int> holdersOf(int code);
// Sets the insert selection of every holder of `code` to 0 (each a notified change). GUI thread.
void clearHolders(int code);
// The insert sources of the effect slots, as the effects page lists them: 0 "OFF", 1-16 channels 0-15, 17-22 buses
// 21-26, 23 the main LR.
inline constexpr int sourceOff = 0;
inline constexpr int sourceMainLR = 23;
inline constexpr int numSources = 24;
// The strip of source index `index`, -1 for "OFF" and anything outside 1-23.
int stripOfSource(int index);
// The source index of a strip with an insert, 0 ("OFF") for any other strip.
int sourceOfStrip(int strip);
// Inserts side 0 (A) or 1 (B) of slot 0-3 on source `index`: first every strip holding that side loses it; then,
// for a source above "OFF", the chosen strip takes the code. The main LR occupies both sides of the slot, so choosing
// it also takes the other side from the channel or bus holding it. Each change is notified. Returns the strip now
// holding the side, -1 for none. GUI thread.
int insertSource(int slot, int side, int index);

// The strips other than `strip` that hold what insert value `value` would take on it: for a channel or bus the
// holders of that code; for the main LR (value n, slot n - 1) the holders of both sides of the slot. GUI thread.
std::vector<int> holdersFor(int strip, int value);

// The insert assignment as the user makes it on a page: strip `strip` chooses insert value `value` (0-8 on a channel
// or bus, 0-4 on the main LR). 0 is written at once. Otherwise, when other strips hold that position, one question
// ("Overwrite"/"Cancel") covers them all: Cancel writes nothing, Overwrite clears every holder. Then the value is
// written, and when the slot's effect is in side-chain mode a second question ("Insert on"/"Cancel") may switch it to
// insert mode. Null `dialogs` answers every question with Cancel. The strip and value are the caller's, taken before
// any question: records keep arriving while a box is open. Returns whether the value was written. GUI thread.
bool assignInsert(int strip, int value, osc::LinkDialogs* dialogs);
} // namespace inserts
