// `Csnapshotcontrol`, the content of the Snapshots window: the table of the mixer's 64 snapshot slots, the name box,
// Save, Load and Delete, the 59 recall-scope toggles with their three "All" switches, and the compact switch.
//
// Design note. The page edits nothing on the mixer directly: it writes /-snap/name, the load, save and delete
// triggers (slot + 1, taken only while the trigger is back at 0) and each slot's scope text, and the link sends them.
// The toggles are bound to the local scope switches; a slot's scope text is written only when the scope changes (a
// toggle, an "All" switch, the page's own load of a slot into the toggles, Save, `setSnapshotScopes`), never because
// some other local record arrived, so stale toggles never overwrite a scope the mixer changed. The toggles follow
// the selected slot's scope when the mixer changes it. Questions go through the link's dialogs; Save, Load and Delete
// take the slot, the name and the scope before they ask, since records keep arriving while the box is open and may
// move the selection. Everything here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/textbox.h"
#include "utility/snapshotrules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MainContentComponent;
struct sMSG;

class Csnapshotcontrol : public juce::Component, public juce::TableListBoxModel, private juce::Button::Listener
{
public:
    static constexpr int numRows = snapshots::numSlots;
    static constexpr int numScopes = snapshots::numScopes;

    // Texts of the boxes the page asks.
    static constexpr const char* saveTitle = "Save snapshot: ";
    static constexpr const char* loadTitle = "Load snapshot: ";
    static constexpr const char* deleteTitle = "Delete snapshot? ";
    static constexpr const char* noScopeTitle = "Please select at least one";
    static constexpr const char* noScopeMessage = "    Snapshot Recall Scope!";

    // Created once by the main content component (`main` may be null: window sizes are then left alone), after
    // the trees exist. GUI thread.
    explicit Csnapshotcontrol(MainContentComponent* main);
    ~Csnapshotcontrol() override;

    // Every queue record; reacts to 'N' records of /-snap and of -localprefs snapcompact. GUI thread.
    void processMessage(sMSG* msg);

    // Loads the selected slot (when it is named) into the scope toggles and the name box. GUI thread.
    void getSnapshotScopes();
    // Writes the scope toggles into the selected slot's scope text. GUI thread.
    void setSnapshotScopes();
    // Whether a slot is selected and at least one scope switch is on; warns when none is. GUI thread.
    bool isSnapshotScope();

    // The slot loaded last (-1 none) and the slot picked (-1 none), as table rows 0-63. GUI thread.
    int getCurrentRow() const { return currentRow; }
    int getSelectedRow() const { return selectedRow; }
    juce::TableListBox& getTable() { return table; }

    // The slot table. GUI thread.
    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked(int row, int columnId, const juce::MouseEvent& event) override;
    void cellDoubleClicked(int row, int columnId, const juce::MouseEvent& event) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* button) override;

    void save();
    void load();
    void remove();
    void setGroup(snapshots::ScopeGroup group, bool on);
    void selectSlot(int row);
    void showSwitches(const snapshots::ScopeSwitches& on);
    snapshots::ScopeSwitches switches() const;
    void writeScope(int slot, const snapshots::ScopeSwitches& on);
    // True when the box with "Ok" and "Cancel" was answered "Ok"; no dialogs count as Cancel.
    bool confirmed(const juce::String& title, const juce::String& message);
    bool compact() const;

    MainContentComponent* const mainContentComponent;

    juce::TableListBox table;
    xTextbox nameBox;
    xButton saveButton{"Save", juce::Colour(0xff63a9ff)};
    xButton loadButton{"Load", juce::Colour(0xff63a9ff)};
    xButton deleteButton{"Delete", juce::Colour(0xff63a9ff)};
    std::array<std::unique_ptr<tButton>, numScopes> scopeToggles;
    std::array<std::unique_ptr<xButton>, snapshots::numGroups> allToggles;
    iButton compactToggle;

    int currentRow = -1;
    int selectedRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Csnapshotcontrol)
};
