// The command table and the command descriptions.
#include "app/KeymapComponent.h"

namespace
{
// Describes the application's commands from one constant table, so that a command's name,
// category, flags and default key are changed in a single row. The constants here keep those rows
// short and their spelling uniform. getCommandInfo looks up a row by id and copies it into the
// framework's description object; it keeps no state between calls.
constexpr int none = juce::ModifierKeys::noModifiers;
// The modifiers are bit flags and combine with |, as in ctrl | shift for redo.
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
// The key editor lists a command with this flag but does not let the user change its keys. The two
// rows that step through the tabs carry it; the others pass 0.
constexpr int readOnly = juce::ApplicationCommandInfo::readOnlyInKeyEditor;

// Commands are grouped by comparing these texts, so rows that belong together must share the same
// constant. They need not be neighbours: the DCA spill and history rows stand near the table's
// end, yet belong to Utilities.
constexpr const char* mainWindow = "Main window";
constexpr const char* effects = "Effects";
constexpr const char* settings = "Settings";
constexpr const char* channel = "Channel (selected)";
constexpr const char* snapshot = "Snapshot control";
constexpr const char* recorder = "Recorder control";
constexpr const char* utilities = "Utilities";
constexpr const char* general = "General";
} // namespace

// clang-format off
const std::array<sCommandRow, KeymapComponent::numCommands> KeymapComponent::commands = {{
    {0x2000, "Open Home/Mixer window", mainWindow, 0, juce::KeyPress::homeKey, shift},
    {0x2030, "Open the SAVE dialog relevant to active window tab", mainWindow, 0, 's', ctrl},
    {0x2031, "Open the LOAD dialog relevant to active window tab", mainWindow, 0, 'l', ctrl},
    {0x2001, "Toggle FX1 editing windows", effects, 0, juce::KeyPress::F1Key, none},
    {0x2002, "Toggle FX2 editing windows", effects, 0, juce::KeyPress::F2Key, none},
    {0x2003, "Toggle FX3 editing windows", effects, 0, juce::KeyPress::F3Key, none},
    {0x2004, "Toggle FX4 editing windows", effects, 0, juce::KeyPress::F4Key, none},
    {0x2010, "Toggle SETUP window", settings, 0, juce::KeyPress::F9Key, none},
    {0x2011, "Toggle IN/OUT window", settings, 0, juce::KeyPress::F10Key, none},
    {0x202b, "Edit name and color of channel", channel, 0, 'n', ctrl},
    {0x2023, "Select next Channel", channel, 0, juce::KeyPress::rightKey, none},
    {0x2024, "Select previous Channel", channel, 0, juce::KeyPress::leftKey, none},
    {0x2025, "Select first Channel", channel, 0, juce::KeyPress::homeKey, none},
    {0x2026, "Select last Channel", channel, 0, juce::KeyPress::endKey, none},
    {0x2029, "Mute/unmute selected channel", channel, 0, 'm', shift},
    {0x202a, "Toggle Solo in selected channel", channel, 0, 's', shift},
    {0x202c, "Toggle selected channel EQ on/off", channel, 0, 'e', shift},
    {0x202d, "Toggle selected channel Gate on/off", channel, 0, 'g', shift},
    {0x202e, "Toggle selected channel Dyn/Comp on/off ", channel, 0, 'd', shift},
    {0x2032, "Move fader of selected channel up", channel, 0, juce::KeyPress::upKey, shift},
    {0x2033, "Move fader of selected channel down", channel, 0, juce::KeyPress::downKey, shift},
    {0x2012, "Toggle SNAPSHOT control window", snapshot, 0, juce::KeyPress::F2Key, shift},
    {0x2035, "Select next Snapshot", snapshot, 0, juce::KeyPress::rightKey, alt},
    {0x2036, "Select previous Snapshot", snapshot, 0, juce::KeyPress::leftKey, alt},
    {0x2037, "Load Snapshot", snapshot, 0, 'g', alt},
    {0x2013, "Toggle RECORDER window", recorder, 0, juce::KeyPress::F3Key, shift},
    {0x2043, "Select 'STOP'", recorder, 0, '0', shift},
    {0x2044, "Select 'PLAY'", recorder, 0, juce::KeyPress::spaceKey, shift},
    {0x2045, "Select 'REW'", recorder, 0, 'r', shift},
    {0x2046, "Select 'FF'", recorder, 0, 'f', shift},
    {0x2047, "Select 'REC'", recorder, 0, '+', shift},
    {0x2017, "Toggle METER window", utilities, 0, juce::KeyPress::F4Key, shift},
    {0x2018, "Toggle RTA window", utilities, 0, juce::KeyPress::F6Key, shift},
    {0x2019, "Toggle BUSES window", utilities, 0, juce::KeyPress::F7Key, shift},
    {0x201c, "Toggle DCA window", utilities, 0, juce::KeyPress::F10Key, shift},
    {0x201d, "Toggle USER 1 window", utilities, 0, juce::KeyPress::F11Key, shift},
    {0x201e, "Toggle USER 2 window", utilities, 0, juce::KeyPress::F12Key, shift},
    {0x2034, "Reset global size to 'Standard' ", general, 0, '-', ctrl},
    {0x2020, "Toggle through tabs left-2-right", general, readOnly, juce::KeyPress::rightKey, shift},
    {0x2021, "Toggle through tabs right-2-left", general, readOnly, juce::KeyPress::leftKey, shift},
    {0x2048, "Toggle DCA spill window", utilities, 0, 'd', ctrl},
    {0x2049, "Undo the last change", general, 0, 'z', ctrl},
    {0x204a, "Redo the last undone change", general, 0, 'z', ctrl | shift},
    {0x204b, "Toggle HISTORY window", utilities, 0, juce::KeyPress::F5Key, shift},
}};
// clang-format on

KeymapComponent::KeymapComponent(MainContentComponent* main) : mainContentComponent(main)
{
    setName("KeymapComponent");
}

// Searches the table from the top and stops at the first row with the id, so ids must stay unique.
// The id inside `result` is not set here; it has to be there already.
void KeymapComponent::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    for (const sCommandRow& row : commands)
        if (row.id == commandID)
        {
            // Replaces the flags as a whole, so a disabled or ticked state must be set on `result`
            // after this call or it is lost.
            result.setInfo(row.name, "", row.category, row.flags);
            // Adds to the presses already in `result`, so filling the same object twice would list
            // the key twice. A key may recur in the table under other modifiers: the right arrow
            // selects the next channel alone, the next snapshot with alt and the next tab with
            // shift. A new row needs a pair of key and modifiers that no other row uses.
            result.addDefaultKeypress(row.keyCode, juce::ModifierKeys(row.modifiers));
            return;
        }
}
