// The History window: one row per row of the user's history (model/history.h), newest at the top, with its time, its
// target as the strip's label shows it, the parameter below it and the change as the value box shows it; divider rows
// for link changes, synchronisation passes, connects and the console's initialisation; a status line for the last
// undo or redo. A click selects a row; a double-click, or the row's button, undoes or redoes back to it. Rows whose
// every leaf has changed since are dimmed (looked up for the rows drawn). The list takes no keyboard focus, so every
// key goes on to the window and the commands; looking, scrolling and selecting write nothing. Its place and open flag
// are kept in local/history. The texts of rows and outcomes are plain functions. Everything runs on the GUI thread.
#pragma once

#include "controls/utility_window.h"
#include "model/history.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Cparam;

// The texts of one row.
struct sHistoryRowText
{
    juce::String time;      // "14:03:27"
    juce::String target;    // "Chan 03", "FX 2", "Scene 'Sunday' loaded", "Mixer -> PC"
    juce::String parameter; // "Fader", "eq/2/g"; empty for a load or a divider
    juce::String change;    // "-5.0 dB -> -2.5 dB", "812 values"; empty for a divider other than a link change
    // The row in one line: "Chan 03 Fader -5.0 dB -> -2.5 dB", "Scene 'Sunday' loaded, 812 values".
    juce::String line() const;
};

// The strip label of `p`'s strip ("Chan 03", "Bus 02", "Main LR", "DCA 1"), or the name of the unit it belongs to
// ("FX 2", "Headamp 05", "Config", "Routing"). The parameter's name below it ("Fader", or its path below the target).
juce::String historyTarget(const Cparam& p);
juce::String historyParameter(const Cparam& p);
// The value text the value box shows at `position` under `law` (with its unit), without leading blanks.
juce::String historyValueText(const sLaw& law, int position);

sHistoryRowText historyRowText(const sHistoryRowView& row);
// The line an undo or redo leaves when it left leaves as they were: "Undo: Chan 03 Fader — 1 of 3 values changed on
// the mixer since, left as it is" (offline: "changed since"); "Undo stops at a link change"; empty when it wrote
// every leaf. `row` is the last row it undid or redid (null when none).
juce::String historyOutcomeText(const sHistoryOutcome& outcome, const sHistoryRowView* row, bool online);
// "Undo: Chan 03 Fader", "Redo: Scene 'Sunday' loaded", the plain account of an outcome.
juce::String historyOutcomeSummary(const sHistoryOutcome& outcome, const sHistoryRowView* row);

// The list and its status line: the History window's content.
class HistoryPanel : public juce::Component, private juce::ListBoxModel
{
public:
    static constexpr int panelWidth = 460;
    static constexpr int panelHeight = 520;
    static constexpr int rowHeight = 36;
    static constexpr int statusHeight = 24;
    static constexpr int buttonWidth = 48;

    // `history` (not owned) outlives the panel.
    explicit HistoryPanel(Chistory& history);
    ~HistoryPanel() override;

    // Reads the rows again (when the history changed) and repaints.
    void refresh();
    // Shows an outcome's line in the status line.
    void showStatus(const juce::String& text);

    juce::ListBox& getList() { return list; }
    const juce::String& getStatus() const { return status; }
    // The row shown at index `row` (0 the newest), or null.
    const sHistoryRowView* rowAt(int row) const;
    // The area of a row's button, in the list's row coordinates.
    juce::Rectangle<int> buttonArea(int width) const;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent& e) override;
    void backTo(int row);

    Chistory& history;
    juce::ListBox list;
    juce::String status;
    std::vector<sHistoryRowView> rows;
    uint64_t shownVersion = ~uint64_t(0);
};

// "History": the panel; 460 by 520, resizable. Its slot is the local tree's local/history.
class HistoryWindow : public UtilityWindow
{
public:
    HistoryWindow(std::unique_ptr<juce::DocumentWindow>& owner, HistoryPanel& panel);
};
