// The Buses window's content `BusSection`: buses 1-6 and the main LR in seven columns, each with its equaliser
// thumbnail (or the graphic equaliser's, by the bus's equaliser mode), a compressor thumbnail with its gain-reduction
// meter, a pan bar and a full channel strip. The thumbnails are display-only overlays: a plain click opens the EQ or
// Comp tab on the column's strip, Ctrl or a right click switches the block on or off. Also the rules of the section
// that need no window: column places, which strip a column shows, and the meter values of each column.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/dyngraph.h"
#include "controls/eq_curve.h"
#include "controls/fadercontrol.h"
#include "controls/gradmetercontrol.h"
#include "pages/geq.h"
#include "surface/channelstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MainContentComponent;
struct sMSG;

// The plain rules of the bus section; pure functions, any thread.
namespace bussection
{
constexpr int numColumns = 7;
constexpr int mainColumn = 6;

// Column c's strip: buses 21-26 for columns 0-5, the main LR (31) for column 6; -1 outside.
int stripOfColumn(int column);
// The column showing strip s, -1 for a strip the section does not show.
int columnOfStrip(int strip);
// Column c's left edge: 47 pixels apart, with an 18-pixel gap before the main column.
int columnX(int column);

// Where a column's levels come from in the meter rows: slot 1 gives the strip level (side 1 only for the main LR),
// slot 6 the compressor's gain reduction.
struct sColumnMeters
{
    int level0, level1, reduction; // value indexes; level1 -1 for none
};
sColumnMeters columnMeters(int column);
} // namespace bussection

// A display-only switch over a thumbnail that remembers the modifiers of its last click, so that its owner can tell
// a plain click from Ctrl or a right click. GUI thread.
class OverlayButton : public xButton
{
public:
    OverlayButton();
    bool wasPopupClick() const { return popupClick; }

private:
    void clicked(const juce::ModifierKeys& mods) override;
    bool popupClick = false;
};

// The Buses window's content, 351 by 467. All members run on the GUI thread.
class BusSection : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int sectionWidth = 351;
    static constexpr int sectionHeight = 467;

    // The widgets of one column, for the section and the tests.
    struct Column
    {
        Column(MainContentComponent* main, int strip);

        gMeter reduction{gmThin};
        Cdyngraph compGraph{Cdyngraph::compressor, 32, 32};
        CeqCurve eqCurve{0, nullptr};
        GeqGraph geqGraph;
        OverlayButton eqOverlay, compOverlay;
        xFader pan{xFaderVertical};
        ChannelStrip strip;
    };

    explicit BusSection(MainContentComponent* main);
    ~BusSection() override;

    void processMessage(sMSG* msg);
    // Reloads column c's equaliser thumbnail from its strip's bands and on switch.
    void calcEqGraph(int column);

    Column& column(int c) { return *columns[static_cast<size_t>(c)]; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* b) override;
    void processChange(const sMSG& msg);
    void showLevels(int slot, const int16_t* row);
    // Shows the thumbnail that the strip's equaliser mode asks for.
    void showEqMode(int c);
    void showCompSwitch(int c);
    void showEqSwitch(int c);

    MainContentComponent* const mainContentComponent;
    std::array<std::unique_ptr<Column>, bussection::numColumns> columns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BusSection)
};
