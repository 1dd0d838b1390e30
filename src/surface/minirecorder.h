// The mini recorder of the main section: the file box with the tape file's name, the position bar and the five
// transport buttons (stop, play/pause, rew or previous file, ff or next file, rec/pause). The transport writes
// /-stat/tape/state by the compact transport table; while the tape is not playing, rew and ff step through the files
// of the USB list instead. Its widgets are children of the section, placed in the section's coordinates. Everything
// here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/fadercontrol.h"
#include "controls/textbox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

struct sMSG;

class MiniRecorder : private juce::Button::Listener
{
public:
    static constexpr int numButtons = 5;

    // Builds the widgets, hidden, as children of `section`. GUI thread.
    explicit MiniRecorder(juce::Component& section);
    ~MiniRecorder() override;

    void place();
    void setVisible(bool visible);

    // Transport button 0-4: the new state written and shown; rew and ff step through the files while neither
    // playing nor paused in playback. GUI thread.
    void tapeButtonPressed(int button);
    // The buttons' images and lights for a tape state. GUI thread.
    void setTapeButtons(int state);
    // Makes USB entry `entry` (0-199) the tape file: the folder, "/" and the entry's name; false (nothing written)
    // when that path does not fit the mixer's 256 characters. GUI thread.
    bool loadTrack(int entry);
    // The nearest file before or after the current entry becomes the tape file; folders are skipped. GUI thread.
    void loadPrevTrack();
    void loadNextTrack();

    // The tape records (file, state, times) and the stick's mount switch. GUI thread.
    void processMessage(const sMSG& msg);

    int getEntry() const { return entry; }
    xTextbox& getFileBox() { return fileBox; }
    xFader& getPositionBar() { return positionBar; }
    iButton& getButton(int n) { return buttons[static_cast<size_t>(juce::jlimit(0, numButtons - 1, n))]; }

private:
    void buttonClicked(juce::Button* b) override;
    void showFileName();
    // Loads the first loadable file that `find` (a file step of the USB list) reaches from the current entry.
    void stepTrack(int (*find)(int, int, const std::function<bool(int)>&));

    int entry = 0;
    xTextbox fileBox;
    xFader positionBar{xFaderVertical};
    std::array<iButton, numButtons> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MiniRecorder)
};
