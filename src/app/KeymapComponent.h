// `KeymapComponent`, the invisible child of the main content component that answers the descriptions of the 44
// application commands, and the command table itself: one row per command with its fixed id (stored in the key-map
// file, so it never changes), its exact name, its category, its flags and its one default key press. The rows stand
// in the order in which the main content component lists the commands.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MainContentComponent;

// The command ids.
namespace cmd
{
enum : juce::CommandID
{
    openMixer = 0x2000,
    fx1 = 0x2001,
    fx4 = 0x2004,
    toggleSetup = 0x2010,
    toggleRouting = 0x2011,
    toggleScene = 0x2012,
    toggleRecorder = 0x2013,
    toggleMeter = 0x2017,
    toggleRta = 0x2018,
    toggleBuses = 0x2019,
    toggleDcas = 0x201c,
    toggleUser1 = 0x201d,
    toggleUser2 = 0x201e,
    nextTab = 0x2020,
    previousTab = 0x2021,
    nextChannel = 0x2023,
    previousChannel = 0x2024,
    firstChannel = 0x2025,
    lastChannel = 0x2026,
    mute = 0x2029,
    solo = 0x202a,
    editName = 0x202b,
    eqOn = 0x202c,
    gateOn = 0x202d,
    dynOn = 0x202e,
    saveDialog = 0x2030,
    loadDialog = 0x2031,
    faderUp = 0x2032,
    faderDown = 0x2033,
    resetScale = 0x2034,
    nextSnapshot = 0x2035,
    previousSnapshot = 0x2036,
    loadSnapshot = 0x2037,
    tapeStop = 0x2043,
    tapeRecord = 0x2047,
    toggleDcaSpill = 0x2048,
    undo = 0x2049,
    redo = 0x204a,
    toggleHistory = 0x204b,
};
} // namespace cmd

// One command of the table.
struct sCommandRow
{
    juce::CommandID id;
    const char* name;
    const char* category;
    int flags;     // 0 or juce::ApplicationCommandInfo::readOnlyInKeyEditor
    int keyCode;   // a juce::KeyPress key code or a character code
    int modifiers; // juce::ModifierKeys flags
};

class KeymapComponent : public juce::Component
{
public:
    static constexpr int numCommands = 44;
    // The command table, in the order the commands are listed.
    static const std::array<sCommandRow, numCommands> commands;

    // `main` (not owned) is kept. GUI thread.
    explicit KeymapComponent(MainContentComponent* main);

    // For an id of the table: name, empty description, category, flags and the one default key press; any other id
    // leaves `result` unchanged. GUI thread.
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result);

private:
    MainContentComponent* const mainContentComponent;
};
