// What the parametric and the graphic equaliser pages share: the mode texts, and the rules and steps of the analyser
// overlay that each page runs on its own display, buffer and callback (whether a page is on screen, which signal the
// mixer analyses, the set-up of the display, the copy of the band data, the subscription of meter slot 4).
//
// Design note. The mixer analyses one signal for every analyser of the editor, so only the page on screen may choose
// it from its own settings: a page counts as on screen when it is the equaliser tab page's current tab and the fader
// section shows the EQ tab. A page that is not on screen falls back to the user's choice in the analyser window. The
// rules are plain functions so that their tables are tested without a window. GUI thread only.
#pragma once

#include <cstdint>

class ChannelInputField;
class ChannelOutputField;
class CrtaCurve;
class MainContentComponent;
struct sMSG;

// "PEQ", "GEQ", "TEQ": the equaliser modes of the buses and the main LR, in the order of `eq/mode`.
extern const char* const eqmode_txt[3];

namespace eqoverlay
{
inline constexpr int numBands = 100;
inline constexpr short noData = -32768;
// The fader section's tab of the equaliser pages (local `chntab`).
inline constexpr int eqTab = 4;
// The analyser source of the monitor signal.
inline constexpr int monitorSource = 32;
// The meter slot of the analyser bands.
inline constexpr int rtaSlot = 4;
// The dB span each page gives its display.
inline constexpr int peqSpanDb = 35;
inline constexpr int geqSpanDb = 44;

// A page is on screen when it is its tab page's current tab and the fader section shows tab `chntab` = 4.
bool onScreen(bool currentTab, int chntab);

// What the source rule reads.
struct sSourceInputs
{
    bool onScreen = false;
    bool overlayOn = false;
    bool followSelection = true; // the parametric page always; the graphic page while `srceq` is 0
    int tap = 0;                 // the /-stat/rta `pos` the page asks for while on screen with its overlay on
    int selectedStrip = 0;       // local chan/selidx
    int localSource = -1;        // local rta/source: 0 or less follows the selection, 1-33 is mixer source n - 1
    int localPos = 0;            // local rta/pos
    bool soloPriority = false;   // local rta/soloprio
    bool soloOn = false;         // /-stat/solo
};

// What the rule writes to /-stat/rta: `source` (-1: left as it is) and `pos`.
struct sSourceChoice
{
    int source = -1;
    int pos = 0;
};

// The page's own choice while it is on screen with its overlay on; otherwise the fall-back: the monitor under solo
// priority while a solo is on, else the user's analyser source, else (local source 0 or -1) the selected strip,
// with the user's tap.
sSourceChoice chooseSource(const sSourceInputs& in);

// Reads the trees, applies chooseSource and writes /-stat/rta. `followSelection` and `tap` as in sSourceInputs.
void applySource(bool onScreen, bool overlayOn, bool followSelection, int tap);

// The page's settings for the display set-up.
struct sDisplaySettings
{
    bool overlayOn = false;
    bool spectrogram = false;
    int spanDb = peqSpanDb;
};

// Set-up steps up to the clearing of the spectrogram: fills the buffer with "no data"; with the overlay on, hands the
// callback to the display and sets its mode, opacity (local rta/visibility) and scaling (local rta/autogain and
// rta/gain + 12 dB). Returns whether the overlay is on (the page then runs its source rule and subscribes).
bool setUpDisplay(CrtaCurve& display, short* buffer, short* (*callback)(), const sDisplaySettings& settings);

// The opacity of the bars for a position of local rta/visibility.
float opacityOf(int visibility);

// A meter record of slot 4: copies its 100 values into the buffer (wherever the row lies), marks new data on the
// display and repaints it; true when the record was one. Any other record: false, nothing changes.
bool takeBands(const sMSG& record, short* buffer, CrtaCurve& display);

// The meter records of an equaliser page: a slot-0 row goes to both header columns, slot 4 into the page's band
// buffer (takeBands); true for any meter record.
bool takeMeters(const sMSG& record, ChannelInputField& in, ChannelOutputField& out, short* buffer, CrtaCurve& display);

// Whether a reset may go ahead: at once while the "General" confirmation is off, else when the modal question with
// "Ok" and "Cancel" is answered "Ok" (no dialogs count as Cancel).
bool confirmReset(const char* title, const char* message);

// Subscribes meter slot 4.
void subscribe();
// Ends the subscription of slot 4 unless the analyser window exists (`main` null: no window).
void unsubscribeUnlessWindowOpen(MainContentComponent* main);
} // namespace eqoverlay
