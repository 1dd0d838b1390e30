// The bank, meter, paste-scope, navigator and recorder-file rules of the main section.
#include "surface/mainrules.h"

#include "surface/namefield.h"
#include "utility/recorderrules.h"

#include <algorithm>

namespace mainsection
{
namespace
{
constexpr juce::uint32 accentColour = 0xff63a9ff;
constexpr juce::uint32 textColour = 0xffededed;

// The row lengths of the meter slots the master reads.
constexpr int levelRowLength = 40;
constexpr int reductionRowLength = 39;
constexpr int dcaRowLength = 4;

// The range gate for bank numbers. bankCaption() and bankStrip() use it to turn a bad number into
// the main LR, so a table index never leaves 0-14.
bool isBank(int bank)
{
    return bank >= 0 && bank < numBanks;
}
} // namespace

BankKind bankKind(int bank)
{
    // The main LR has to be tested before the ranges below: bank 10 is neither under 6 nor under
    // 10 and would otherwise fall through to dca.
    if (!isBank(bank) || bank == mainBank)
        return BankKind::main;
    if (bank < firstFxSendBank)
        return BankKind::bus;
    if (bank < mainBank)
        return BankKind::fxSend;
    return BankKind::dca;
}

int bankStrip(int bank)
{
    // Bank 0 gives strip 21 and bank 14 gives strip 35; a number outside the range gives the main
    // LR's strip 31.
    return (isBank(bank) ? bank : mainBank) + bankStripOffset;
}

bool showsMasterColumn(int bank)
{
    const BankKind kind = bankKind(bank);
    return kind == BankKind::bus || kind == BankKind::main;
}

Thumbnail thumbnailOf(int bank, int eqMode)
{
    // The kind of bank decides first, so eqMode has no effect for effect sends and DCAs.
    if (!showsMasterColumn(bank))
        return Thumbnail::none;
    return eqMode != 0 ? Thumbnail::graphic : Thumbnail::curve;
}

juce::Rectangle<int> bankButtonBounds(int bank)
{
    switch (bankKind(bank))
    {
        case BankKind::bus:
            // The buses fill two columns, even banks on the left and odd ones on the right, with a
            // new row every second bank. Bank 5 lands at x 72, y 450 + 30 * 2 = 510.
            return {bank % 2 == 0 ? 8 : 72, 450 + 30 * (bank / 2), 41, 26};
        case BankKind::fxSend:
            // One row per send at the same 30-pixel pitch from y 540 as the rack buttons in
            // MainSection::resized(), so each send lines up with its rack row. Bank 9 sits at y
            // 630.
            return {8, 540 + 30 * (bank - firstFxSendBank), 40, 26};
        case BankKind::dca:
            return {8 + 27 * (bank - firstDcaBank), 332, 24, 24};
        case BankKind::main:
            break;
    }
    // Reached for bank 10 and also for numbers outside 0-14, because bankKind() reports those as
    // main.
    return {8, 420, 105, 26};
}

const char* bankCaption(int bank)
{
    // Indexed by bank number, so the order must follow the bank constants. The texts are
    // untranslated; the MainSection constructor passes them through juce::translate.
    static const char* const captions[numBanks] = {"Bus1", "Bus2", "Bus3",    "Bus4", "Bus5", "Bus6", "FX 1", "FX 2",
                                                   "FX 3", "FX 4", "Main LR", "1",    "2",    "3",    "4"};
    return captions[isBank(bank) ? bank : mainBank];
}

sCaption busBankCaption(int bank, bool busNames, const char* name)
{
    // The null test must come before name[0] is read. A name taken from the strip is marked as not
    // default, so the caller can tell it from the text meant for translation.
    if (busNames && name != nullptr && name[0] != 0)
        return {name, false};
    // Banks 11-14 and numbers out of range take the main LR's entry, so the index stays within
    // 0-10.
    return {busmasterText[bank >= 0 && bank < mainBank ? bank : mainBank], true};
}

int selectionAfterBank(int bank, int selidx)
{
    // With strip 31 selected, a click on bank 3 selects strip 24. Strip 5 stays selected, and a
    // DCA bank leaves the selection alone.
    return bank >= 0 && bank <= mainBank && selidx > 20 ? bank + bankStripOffset : selidx;
}

sMeterFeeds masterMeterFeeds(int bank, int slot)
{
    sMeterFeeds out;
    auto add = [&out](MeterTarget target, int index, int rowLength)
    {
        // An index outside the row is dropped without raising count. The array holds two feeds, so
        // no path may add more than two.
        if (index >= 0 && index < rowLength)
            out.feeds[static_cast<size_t>(out.count++)] = {target, index};
    };
    if (!isBank(bank))
        return out;
    const BankKind kind = bankKind(bank);
    if (slot == levelMeterSlot && kind != BankKind::dca)
    {
        // Bus bank 3 reads row 29 and effect send bank 6 reads row 32. The main LR reads 36 here
        // and 37 for its second bar, the one case with two feeds.
        add(MeterTarget::faderBar0, bank + 26, levelRowLength);
        if (kind == BankKind::main)
            add(MeterTarget::faderBar1, 37, levelRowLength);
    }
    else if (slot == reductionMeterSlot && kind == BankKind::bus)
        add(MeterTarget::gainReduction, bank + 32, reductionRowLength);
    else if (slot == reductionMeterSlot && kind == BankKind::main)
        add(MeterTarget::gainReduction, 38, reductionRowLength);
    else if (slot == dcaMeterSlot && kind == BankKind::dca)
        add(MeterTarget::faderBar0, bank - firstDcaBank, dcaRowLength);
    // A slot that does not belong to the kind of bank leaves count at 0, which means nothing to
    // update.
    return out;
}

std::array<bool, numPasteSections> pasteScopeForTab(int tab)
{
    std::array<bool, numPasteSections> on{};
    switch (tab)
    {
        case 1: // Channel
        case 2: // Input
        case 3: // Gate
        case 4: // EQ
        case 5: // Comp
            // Tabs 1-5 map one to one onto sections 0-4; the EQ tab, 4, switches on section 3.
            on[static_cast<size_t>(tab - 1)] = true;
            break;
        case 6: // Sends
        case 7: // Main
            // The Sends and Main tabs share the last section, so pasting from either one
            // preselects both kinds of settings.
            on[5] = true;
            break;
        default: // Mixer, FX, Meter
            on.fill(true);
            break;
    }
    return on;
}

juce::uint32 snapshotNameColour(int number, int loadedIndex)
{
    return number == loadedIndex ? accentColour : textColour;
}

std::string snapshotLoadMessage(int slot, std::string_view name)
{
    // Slots count from 0 but are shown from 1, so slot 0 reads "1: name".
    return std::to_string(slot + 1) + ": " + std::string(name);
}

int previousFileEntry(int entry, int count, const std::function<bool(int)>& isFile)
{
    count = std::clamp(count, 0, maxUsbEntries);
    // With 12 entries, entry 500 starts the search at 11 and entry 5 starts it at 4. Entry 0
    // starts at -1, so the loop does not run and the result is -1.
    for (int k = std::min(entry, count) - 1; k >= 0; --k)
        if (isFile(k))
            return k;
    return -1;
}

int nextFileEntry(int entry, int count, const std::function<bool(int)>& isFile)
{
    count = std::clamp(count, 0, maxUsbEntries);
    // Entry -1, before the first one, starts at 0. The max keeps lower negative numbers from
    // reaching isFile.
    for (int k = std::max(entry + 1, 0); k < count; ++k)
        if (isFile(k))
            return k;
    return -1;
}

std::optional<std::string> trackPath(std::string_view folder, std::string_view name)
{
    if (!folder.empty())
        return recorder::joinPath(folder, name);
    // A bare name skips joinPath(), so the length limit is applied here. A name of exactly
    // maxPathLength still passes.
    if (name.size() > recorder::maxPathLength)
        return std::nullopt;
    return std::string(name);
}
} // namespace mainsection
