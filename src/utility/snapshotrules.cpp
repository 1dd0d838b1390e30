// The scope captions, the scope text and the confirmation rule of the snapshot page.
#include "utility/snapshotrules.h"

namespace snapshots
{
// The position is the scope index, shared with the scope text and the groups. Captions repeat ("FX
// 1" stands at 17, 27 and 51), so a scope can't be found by its caption.
const char* const scope_txt[numScopes] = {
    "Ch 01",  "Ch 02",   "Ch 03",  "Ch 04", "Ch 05", "Ch 06",   "Ch 07",     "Ch 08",     "Ch 09",     "Ch 10",
    "Ch 11",  "Ch 12",   "Ch 13",  "Ch 14", "Ch 15", "Ch 16",   "Aux",       "FX 1",      "FX 2",      "FX 3",
    "FX 4",   "Bus 1",   "Bus 2",  "Bus 3", "Bus 4", "Bus 5",   "Bus 6",     "FX 1",      "FX 2",      "FX 3",
    "FX 4",   "Main LR", "DCA 1",  "DCA 2", "DCA 3", "DCA 4",   "FX 1 Slot", "FX 2 Slot", "FX 3 Slot", "FX 4 Slot",
    "Source", "Input",   "Config", "EQ",    "Dyn",   "Bus 1",   "Bus 2",     "Bus 3",     "Bus 4",     "Bus 5",
    "Bus 6",  "FX 1",    "FX 2",   "FX 3",  "FX 4",  "Fdr/Pan", "Mute",      "In/Out",    "Config",
};

ScopeGroup groupOf(int scope)
{
    if (scope >= 0 && scope <= 31)
        return ScopeGroup::channels;
    if (scope >= 40 && scope <= 56)
        return ScopeGroup::parameters;
    // The fallback covers 32-39, 57 and 58, and also an index outside 0-58.
    return ScopeGroup::global;
}

std::string scopeText(const ScopeSwitches& on)
{
    // Starts with all scopes off. Switches 0 and 2 alone give "+-+" followed by 56 "-".
    std::string text(numScopes, '-');
    for (int j = 0; j < numScopes; ++j)
        if (on[static_cast<size_t>(j)])
            text[static_cast<size_t>(j)] = '+';
    return text;
}

ScopeSwitches scopeSwitches(const char* text)
{
    ScopeSwitches on{};
    // The null test comes before the first read, and the end of the text stops the loop: "+-+"
    // sets 0 and 2 and leaves 3-58 at their initial off.
    for (int j = 0; text != nullptr && j < numScopes && text[j] != '\0'; ++j)
        on[static_cast<size_t>(j)] = text[j] == '+';
    return on;
}

bool anyOn(const ScopeSwitches& on)
{
    for (bool b : on)
        if (b)
            return true;
    return false;
}

bool asksFirst(Action action, bool slotNamed, const Confirm& confirm)
{
    switch (action)
    {
        case Action::save:
            return slotNamed ? confirm.general : confirm.overwriteDelete;
        case Action::load:
            return confirm.presetLoad;
        case Action::remove:
            return confirm.overwriteDelete;
    }
    // Reached only by a value outside the enumerators; asking is the cautious answer. Without a
    // `default`, compilers can warn when a new action is not handled.
    return true;
}
} // namespace snapshots
