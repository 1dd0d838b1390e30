// The record hub of the fader section as a plain rule: which channel pages and channel strips a queue record reaches,
// in which order, and what the section does besides (re-notifying a parameter, opening the name editor, renewing the
// title). `routeRecord` decides from the record, the master bank the section last saw, the selected strip and the
// shown tab; the section only executes the steps in order.
//
// Design note. The fader section is the only way records reach the ten channel pages and the 21 channel strips, so
// the hand-out order is part of every page's behaviour (the details page first, then by node type; meter records by
// slot, then to the shown page; the GUI tick to the effects page only). Keeping the rule out of the component lets
// one table test pin every row.
#pragma once

#include <array>
#include <cstdint>

struct sMSG;

namespace faderroute
{
// What one step does. The first group hands the record on; the second are the section's own actions.
enum class Hop : uint8_t
{
    strip,     // the strip `strip` (0-20) gets the record
    allStrips, // strips 0 to 20 get the record
    mixer,
    details,
    input,
    gate,
    eq,
    comp,
    sends,
    output,
    effect,
    meterPage,

    renotifySelection,  // re-notify local chan/selidx
    renotifyDcaColour,  // re-notify /-localprefs/newdcacolor
    openNameEditor,     // /-action/editname back to 0, the name editor for the selected strip
    followBank,         // bank copy := local busmaster, the strips follow (sends on fader)
    bindShownPage,      // the page of tab `strip` (1-7) gets setParams(selidx)
    subscribeSelection, // meter slot 0 again: its subscription carries the selected strip
    repaintSection,     // the section repaints (selection)
    repaintStrips,      // strips 0 to 20 repaint (the sends-on-fader frame took a new colour)
    tabChange,          // the tab-change handler runs
    updateTitle,        // the window title is built again
    bringToFront,       // the main component comes to the front
    relayoutFaders,     // each strip's fader lays itself out again
    relayoutTabs,       // the page tabs lay themselves out again
    stripLevels,        // meter slot 1: the level bars of strips 0-20
    stripAutomixLevels, // meter slot 7: the automix bars of strips 0-15
};

struct Step
{
    Hop hop;
    int strip = -1; // Hop::strip: the strip; Hop::bindShownPage: the tab
};

// The steps of one record, in order. No record needs more than `capacity`.
struct Route
{
    static constexpr int capacity = 12;
    std::array<Step, capacity> steps{};
    int count = 0;

    void add(Hop hop, int strip = -1);
    const Step* begin() const { return steps.data(); }
    const Step* end() const { return steps.data() + count; }
};

// The route of `msg`: `bank` is the section's bank copy (0-14), `selidx` local chan/selidx, `tab` the shown tab (-1
// for none). Reads the parameter trees (which parameter a record carries and, for the connection status, the sync
// switch and the name-editor trigger, its value). Records of kinds other than 'N', 'M' and 'T' get no steps. GUI
// thread.
Route routeRecord(const sMSG& msg, int bank, int selidx, int tab);
} // namespace faderroute
