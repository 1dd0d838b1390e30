// `MainSection`, the narrow control panel at the right edge of the main window. Its lower half is the master: the
// master column (a `ChannelStrip` that the 15 bank buttons re-target to bus 1-6, effect send 1-4, main LR or DCA 1-4,
// with its thumbnails, overlays and pan fader). Its upper half holds the panel controls: the window buttons, the
// preset and copy buttons, the snapshot navigator, the mini recorder, automix, DCA and mute groups, Clr Solo and the
// effect rack. The section also carries the GUI scale change of the whole program. Painting is in
// mainsection_paint.cpp, the records and the GUI scale in mainsection_records.cpp.
#pragma once

#include "controls/buttoncontrol.h"
#include "surface/mastercolumn.h"
#include "surface/minirecorder.h"
#include "surface/snapshotnavigator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class MainContentComponent;
struct sMSG;

class MainSection : public juce::Component, private juce::Button::Listener, private juce::ComboBox::Listener
{
public:
    static constexpr int sectionWidth = 166;
    static constexpr int sectionHeight = 712;
    static constexpr int numRackButtons = 4;
    static constexpr int numMuteGroups = 4;

    // Builds every widget; the master starts on local busmaster. `main` (not owned) is kept. GUI thread.
    explicit MainSection(MainContentComponent* main);
    ~MainSection() override;

    // Every queue record and meter record, second in the fan-out. GUI thread.
    void processMessage(sMSG* msg);

    // Selects master bank 0-14 (strip bank + 21): local busmaster, the master column's bindings and visibility, the
    // DCA meter subscription and /-localprefs/activedca. GUI thread.
    void bankSelect(int bank);
    int getBank() const { return bank; }
    // Reloads the equaliser thumbnail from `strip`'s equaliser. GUI thread.
    void calcEqGraph(int strip);

    // The GUI scale change for the factor /-localprefs/guiscale holds: the main content component takes the size of
    // the factor, the framework's global scale factor follows, and the open windows are resized, each keeping its
    // place on the screen (the RTA window its own size too) and placed on the displays. A factor at which the main
    // window's minimum size does not fit its display is taken down to the largest that fits, which is stored as the
    // factor and applied, and the user is told in one line: in a warning box after a choice in the Resize menu, else
    // (the start, the command line) on standard error. GUI thread.
    void applyGuiScale();
    // The next factor applied was chosen in the Resize menu. GUI thread.
    void noteScaleFromMenu() { scaleFromMenu = true; }
    // The main window applies the stored factor itself before it restores its geometry; the notification of that
    // same factor which the state-file load posts is then not applied a second time. GUI thread.
    void applyStartupGuiScale();
    // The state-file load has been handed out completely: from now on every notification of the scale is applied.
    // GUI thread.
    void startupLoadDone() { startupScalePosition = -1; }

    // The size of the main content component for a GUI scale factor: (int)(1154 s) by
    // (int)(712 s + (s > 1 ? (s - 1) 34 : 0)). Pure.
    static juce::Point<int> contentSizeForScale(float s);

    // The save (mode 0) or load (mode 1) call-out for channel tab `tab`, pointing at the Save or Load button; also the
    // save and load key commands. GUI thread.
    void showPresetCallOutBox(int mode, int tab);
    // Refreshes the navigator from local scenes/number. GUI thread.
    void setSnapshotControl();
    // Loads the navigator's snapshot (after the question, when it is asked). GUI thread.
    void loadSnapshot();
    // Transport button 0-4 (stop, play/pause, rew, ff, rec/pause). GUI thread.
    void tapeButtonPressed(int button);
    // The transport buttons' images and lights for a tape state. GUI thread.
    void setTapeButtons(int state);
    // Makes USB entry `entry` the tape file. GUI thread.
    void loadTrack(int entry);
    // The previous and next file of the USB list become the tape file, folders skipped. GUI thread.
    void loadPrevTrack();
    void loadNextTrack();

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The widgets, for the tests. GUI thread.
    MasterColumn& getMaster() { return master; }
    SnapshotNavigator& getNavigator() { return navigator; }
    MiniRecorder& getRecorder() { return recorder; }
    xButton& getBankButton(int b) { return *bankButtons[static_cast<size_t>(juce::jlimit(0, 14, b))]; }
    AltClickButton& getRackButton(int k) { return rackButtons[static_cast<size_t>(juce::jlimit(0, 3, k))]; }
    xButton& getMuteGroupButton(int k) { return muteGroups[static_cast<size_t>(juce::jlimit(0, 3, k))]; }
    iButton& getSetupButton() { return setupButton; }
    iButton& getInOutButton() { return inOutButton; }
    iButton& getUtilityButton() { return utilityButton; }
    iButton& getResizeButton() { return resizeButton; }
    iButton& getSaveButton() { return saveButton; }
    iButton& getLoadButton() { return loadButton; }
    iButton& getCopyButton() { return copyButton; }
    iButton& getPasteButton() { return pasteButton; }
    iButton& getSnapshotsButton() { return snapshotsButton; }
    iButton& getRecorderButton() { return recorderButton; }
    xButton& getClearSoloButton() { return clearSoloButton; }
    xButton& getAmixButton(int k) { return k == 0 ? amixX : amixY; }
    tButton& getAmixLock(int k) { return k == 0 ? lockX : lockY; }
    int getCopiedStrip() const { return copiedStrip; }

    // The texts of the offline Snapshots warning.
    static constexpr const char* snapshotsOfflineTitle = "Snapshot control not available!";
    static constexpr const char* snapshotsOfflineText = "Go online...";

private:
    void buttonClicked(juce::Button* b) override;
    void comboBoxChanged(juce::ComboBox*) override {}

    // The buttons whose clicks the section handles (the overlays have their own listener).
    std::vector<juce::Button*> listenedButtons();
    void bankButtonClicked(int b);
    void windowButtonClicked(juce::Button* b);
    void presetButtonClicked(juce::Button* b);
    void clearSolo();
    int currentTab() const;
    // Flips an owner-toggled button and returns its new state.
    static bool flipToggle(juce::Button& b);

    // The records (mainsection_records.cpp).
    void masterRecord(const sMSG& msg);
    void panelRecord(const sMSG& msg);
    void localprefsRecord(const sMSG& msg);
    void showBankCaption(int bank);
    void showClearSoloLight();
    void applyModel(int model);

    // The painting steps (mainsection_paint.cpp).
    void paintLabels(juce::Graphics& g);
    void paintRack(juce::Graphics& g);
    void paintColourMarks(juce::Graphics& g);

    MainContentComponent* const mainContentComponent;
    int bank;
    int copiedStrip = -1;
    int startupScalePosition = -1; // the guiscale position applied at start, until the load has been handed out
    int fittedScalePosition = -1;  // the guiscale position a take-down stored and applied, until its notification
    bool scaleFromMenu = false;

    juce::Image logo, linkImage;
    std::array<juce::Image, numRackButtons> rackRows; // the rack rows last drawn
    iButton setupButton, inOutButton, utilityButton, resizeButton;
    iButton saveButton, loadButton, copyButton, pasteButton;
    iButton snapshotsButton, recorderButton;
    xButton clearSoloButton;
    SnapshotNavigator navigator;
    MiniRecorder recorder;
    std::array<AltClickButton, numRackButtons> rackButtons;
    std::array<std::unique_ptr<xButton>, 15> bankButtons;
    std::array<xButton, numMuteGroups> muteGroups;
    xButton amixX, amixY;
    tButton lockX, lockY;
    MasterColumn master;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainSection)
};
