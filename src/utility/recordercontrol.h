// `RecorderControl`, the content of the USB Recorder window: the listed USB folder with folder-up, the file table,
// the transport (six big buttons, or the compact row), elapsed and remaining time with the position bar, Prev/Next
// Track and Play Folder, the record source and tap of the two USB recording channels, the record and play meters
// and the cassette with its turning reels; a full and a compact layout.
//
// Design note. Everything the page does is a parameter write (tape state and file, the listed folder, play-next,
// the two USB routing outputs); the link sends it and the mixer's answers come back as records. The rules that need
// no window (transport tables, times, title, active row, paths, reels) are in utility/recorderrules.h. A path the
// page writes is never cut: when folder + "/" + name does not fit the mixer's 256 characters nothing is written.
// Everything here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/combobox.h"
#include "controls/fadercontrol.h"
#include "controls/gradmetercontrol.h"
#include "controls/textbox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <string>

class MainContentComponent;
struct sMSG;

// Names of the 38 USB recording sources, by source value.
extern const char* const recsrc_txt[38];

class RecorderControl : public juce::Component, public juce::TableListBoxModel, private juce::Button::Listener
{
public:
    static constexpr int numTapeButtons = 6;
    static constexpr int numCompactButtons = 7; // stop, play, rewind, fast forward, record, previous, next

    // Created once by the main content component (`main` may be null: window sizes are then left alone), after the
    // trees exist. GUI thread.
    explicit RecorderControl(MainContentComponent* main);
    ~RecorderControl() override;

    // Every queue record: the tape, the USB folder and stick, play-next, the compact switch, the two recording
    // channels' routing and the meter slot 9 deliveries. GUI thread.
    void processMessage(sMSG* msg);

    // Finds the table row of the tape file and refreshes the table; called each time the window opens. GUI thread.
    void scanListForActiveTitle();

    // The two transport state machines (big button k 0-5, compact button j 0-4): write the resulting tape state
    // and light the buttons for it. GUI thread.
    void tapeButtonPressed(int button);
    void miniButtonPressed(int button);
    // Light the big buttons, or choose the compact images and light them, for a tape state. GUI thread.
    void setTapeButtons(int state);
    void setMiniButtons(int state);
    // Refresh the time texts and the position bar, and the cassette title, from the tape parameters. GUI thread.
    void setETime();
    void setRTime();
    void setTapeTitle();
    // Writes the row's entry as the tape file (and PLAY when `play`), making it the active row; nothing when the
    // row is not listed or its path would not fit. GUI thread.
    void loadTrack(int row, bool play);

    // What the page shows, for tests. GUI thread.
    int getActiveRow() const { return activeRow; }
    int getReelFrame() const { return reelFrame; }
    const std::string& getTapeTitle() const { return tapetitle; }
    juce::TableListBox& getTable() { return table; }

    // The file table. GUI thread.
    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked(int row, int columnId, const juce::MouseEvent& event) override;
    void cellDoubleClicked(int row, int columnId, const juce::MouseEvent& event) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* button) override;

    void openFolder(const std::string& folder);
    void folderUp();
    void stepTrack(int direction);
    void meterDelivery(const int16_t* row);
    bool compact() const;
    int tapeState() const;

    MainContentComponent* const mainContentComponent;

    iButton compactSwitch;
    iButton folderUpButton;
    xTextbox pathBox;
    juce::TableListBox table;
    xFader positionBar{xFaderVertical};
    xTextbox elapsedBox, remainingBox;
    xButton prevButton{"Prev. Track", juce::Colour(0xff63a9ff)};
    xButton nextButton{"Next Track", juce::Colour(0xff63a9ff)};
    xButton playFolderButton{"Play Folder", juce::Colour(0xff63a9ff)};
    std::array<iButton, numTapeButtons> tapeImages;
    std::array<jButton, numTapeButtons> tapeAreas;
    std::array<xCombobox, 2> sourceBoxes;
    std::array<xCombobox, 2> tapBoxes;
    gMeter recordMeter{gmLevel};
    gMeter playMeter{gmLevel};
    std::array<iButton, numCompactButtons> compactButtons;
    iButton compactFolderPlay;

    int activeRow = 100;
    int reelFrame = 0;
    int move = 0;
    std::string tapetitle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecorderControl)
};
