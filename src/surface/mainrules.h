// The rules of the main section that need no window: which strip a master bank shows and what the master column
// shows for it, where the 15 bank buttons sit and what they read, which meter values feed the master, which paste
// sections a channel tab preselects, the navigator's name colour and load message, and the recorder's file steps and
// path assembly. Plain functions; any thread.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mainsection
{
// Master banks: 0-5 buses 1-6, 6-9 effect sends 1-4, 10 main LR, 11-14 DCAs 1-4; strip = bank + 21.
inline constexpr int numBanks = 15;
inline constexpr int firstFxSendBank = 6;
inline constexpr int mainBank = 10;
inline constexpr int firstDcaBank = 11;
inline constexpr int bankStripOffset = 21;

// The meter slots that feed the master: levels, gain reductions, DCA levels.
inline constexpr int levelMeterSlot = 1;
inline constexpr int reductionMeterSlot = 6;
inline constexpr int dcaMeterSlot = 8;

enum class BankKind
{
    bus,
    fxSend,
    main,
    dca,
};
// The kind of bank 0-14 (anything else counts as the main LR).
BankKind bankKind(int bank);
int bankStrip(int bank);
// Whether the master column above the strip (thumbnails, overlays, pan fader, gain-reduction meter) shows: for the
// buses and the main LR only.
bool showsMasterColumn(int bank);

// The equaliser thumbnail of a master column: the curve, the graphic-EQ bars for a strip whose eq/mode is not 0, or
// none (effect sends and DCAs).
enum class Thumbnail
{
    none,
    curve,
    graphic,
};
Thumbnail thumbnailOf(int bank, int eqMode);

// The bank button's bounds in the section and its caption when built (before the bus-name rule).
juce::Rectangle<int> bankButtonBounds(int bank);
const char* bankCaption(int bank);
// The caption of bank 0-9 by the bus-name rule: the strip's name while /-localprefs/busnames is on and the name is not
// empty, else the bank's default strip name ("Bus 1" .. "FX 4"; this text is the one to translate).
struct sCaption
{
    std::string text;
    bool isDefault;
};
sCaption busBankCaption(int bank, bool busNames, const char* name);

// The selection after a click on bank `bank` with strip `selidx` selected: a selection on the bus side (above 20)
// follows the bank to bank + 21 for banks 0-10; otherwise it stays.
int selectionAfterBank(int bank, int selidx);

// Which meter values feed the master: fader level bars 0 and 1 and the gain-reduction meter, as row indexes of
// meter slot `slot` for bank `bank`. Slot 1 (levels) for banks 0-10, slot 6 (gain reduction) for the buses and the
// main LR, slot 8 (DCA levels) for the DCA banks.
enum class MeterTarget
{
    faderBar0,
    faderBar1,
    gainReduction,
};
struct sMeterFeed
{
    MeterTarget target;
    int index;
};
struct sMeterFeeds
{
    std::array<sMeterFeed, 2> feeds{};
    int count = 0;
};
sMeterFeeds masterMeterFeeds(int bank, int slot);

// The paste sections (local chan/pastescope 0-5: Config, Input, Gate, EQ, Comp, Sends/Out) a Paste preselects with
// channel tab `tab` shown: the tab's own section, or all six on the Mixer, FX and Meter tabs (and any other tab).
inline constexpr int numPasteSections = 6;
std::array<bool, numPasteSections> pasteScopeForTab(int tab);

// The snapshot navigator's name colour: the accent while the navigator's `number` is the mixer's loaded snapshot
// (/-snap/index), else the text colour.
juce::uint32 snapshotNameColour(int number, int loadedIndex);
// The text of the load question: "N: name" for slot 0-63.
std::string snapshotLoadMessage(int slot, std::string_view name);

// The recorder's file steps through the USB list: the nearest file entry before `entry` (starting at
// min(entry, count) - 1, so an entry beyond the listing is never taken) or after it (up to count - 1). -1 when there
// is none. `isFile(k)` tells whether entry k is a file; `count` is limited to 0-200.
inline constexpr int maxUsbEntries = 200;
int previousFileEntry(int entry, int count, const std::function<bool(int)>& isFile);
int nextFileEntry(int entry, int count, const std::function<bool(int)>& isFile);
// The tape file of entry `name` in folder `folder`: the folder, a "/" unless it is empty or ends in one, and the name;
// none when that does not fit the recorder's 256 characters.
std::optional<std::string> trackPath(std::string_view folder, std::string_view name);
} // namespace mainsection
