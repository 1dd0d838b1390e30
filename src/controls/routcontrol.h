// The routing grid `xRouting`: the patch matrix of the routing pages, one row per destination and one column per
// source. A row shows a dot in the column of its source, styled by the row's tap point; a click patches the clicked
// column into the row's source. For rows whose tap parameter has 11 positions a right click or a Ctrl click opens the
// tap-point chooser instead, and a press held for 750 ms opens it after patching.
//
// The grid does not know what it edits: the owning page gives it two callbacks that return a row's source and tap
// parameters (a null result means the row does not exist), and the factory of the tap-point chooser. The mode (the
// page's kind) picks the header and the column and value rules, which depend on the mixer model as well. GUI thread
// only; the hold timer fires there too.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Cparam;

// The mixer model index the grid's rules follow (the link's Xmdl, 0 to 3), read at each click and each drawing.
// GUI thread.
int routingModelIndex();

// The marker colour of a tap value 0 to 15 (pairs share a colour; the first two pairs are blended 20 % towards
// black or white); transparent above 15.
juce::Colour tapMarkerColour(int tap);
// Draws the marker of a tap value in `area`: filled for odd values, a 2.4-pixel outline for even ones; nothing
// above 15.
void drawTapMarker(juce::Graphics& g, int tap, juce::Rectangle<float> area);

class xRouting : public juce::Component, private juce::Timer
{
public:
    using RowCallback = Cparam* (*)(int row);
    // Builds the tap-point chooser of a tap parameter.
    using ChooserFactory = std::unique_ptr<juce::Component> (*)(Cparam* tap);

    static constexpr int holdMs = 750;
    // A move of more than this many pixels from the press cancels the hold.
    static constexpr int holdSlop = 5;
    static constexpr int tapPositions = 11;

    xRouting(int mode, int rows, int columns);
    ~xRouting() override;

    // The header row height, which is also the cell size (the owner passes 21).
    void setTextColumnHeight(int h);
    // One label per column; the array stays the owner's.
    void setTextRowStrings(const char* const* labels);
    void setPosCallback(RowCallback callback);
    void setTapCallback(RowCallback callback);
    // Without a factory no chooser opens.
    void setChooserFactory(ChooserFactory factory);

    struct Cell
    {
        int column;
        int row; // -1 above the body
    };
    // The cell under a position.
    Cell cellAt(juce::Point<float> position) const;
    // The top edge of the body: two header rows, three in mode 5.
    int bodyTop() const;
    int getMode() const { return mode; }
    int getNumRows() const { return rows; }
    int getNumColumns() const { return columns; }
    int getCellSize() const { return cell; }
    int getHoverColumn() const { return hoverColumn; }
    int getHoverRow() const { return hoverRow; }
    bool isHoldPending() const { return isTimerRunning(); }

    // The source value a click on a column writes, by the mode's column rule.
    static int columnValue(int mode, int model, int row, int column);
    // The column a source value is drawn in, by the mode's value rule; -1 for none.
    static int valueColumn(int mode, int model, int row, int value);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    // The hold timer: stops itself and opens the chooser for the row of the last press.
    void timerCallback() override;

protected:
    // Opens the tap-point chooser the factory builds for `tap` in an asynchronous call-out box pointing at
    // `screenArea`; the box owns the chooser.
    virtual void openTapChooser(Cparam* tap, juce::Rectangle<int> screenArea);

private:
    Cparam* rowSource(int row) const;
    // The row's tap parameter when it has 11 positions, else null.
    Cparam* rowChooserTap(int row) const;
    void paintHeader(juce::Graphics& g, int model);
    void paintDots(juce::Graphics& g, int model);

    int mode;
    int rows;
    int columns;
    int cell = 21;
    const char* const* labels = nullptr;
    RowCallback sourceCallback = nullptr;
    RowCallback tapCallback = nullptr;
    ChooserFactory chooserFactory = nullptr;
    int hoverColumn = -1;
    int hoverRow = -1;
    int pressRow = -1;
    juce::Point<float> pressPosition;
    juce::Rectangle<int> pressArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(xRouting)
};
