// The rules of the snapshot page that need no window: the 59 recall-scope captions and their three groups, the scope
// text a slot keeps ("+" or "-" per scope item), and which of the three confirmation switches a save, load or delete
// consults. Plain functions; any thread.
#pragma once

#include <array>
#include <string>

namespace snapshots
{
inline constexpr int numSlots = 64;
inline constexpr int numScopes = 59;

using ScopeSwitches = std::array<bool, numScopes>;

// Captions of the scope toggles by scope index: channels, returns, buses, effect sends and main; DCAs and effect
// slots; the parameter kinds and sends; routing and configuration.
extern const char* const scope_txt[numScopes];

// The three "All" groups: Channel Selection 0-31, Parameter Selection 40-56, Global Settings 32-39, 57 and 58.
enum class ScopeGroup
{
    channels,
    parameters,
    global,
};
inline constexpr int numGroups = 3;
ScopeGroup groupOf(int scope);

// The slot's scope text for these switches: 59 characters, "+" for on and "-" for off.
std::string scopeText(const ScopeSwitches& on);
// The switches a scope text stands for: "+" is on; any other character, or a text that ends early, is off. Reads at
// most 59 characters of `text` (null reads as empty).
ScopeSwitches scopeSwitches(const char* text);
bool anyOn(const ScopeSwitches& on);

enum class Action
{
    save,
    load,
    remove,
};

// The three -localprefs confirmation switches.
struct Confirm
{
    bool general = false;         // "General"
    bool overwriteDelete = false; // "Overwrite/Delete"
    bool presetLoad = false;      // "Snapshot/Preset Load"
};

// Whether `action` on a slot asks first. A save into a named slot asks while "General" is on, a save into an empty
// slot while "Overwrite/Delete" is on; a load asks while "Snapshot/Preset Load" is on; a delete while
// "Overwrite/Delete" is on.
bool asksFirst(Action action, bool slotNamed, const Confirm& confirm);
} // namespace snapshots
