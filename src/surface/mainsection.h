// `MainSection`, the main control panel at the right edge of the main window. This is the shell's stand-in until the
// real section exists: it has its size and the reactions that the window operations and the GUI scale rely on (the
// model change, the reset of the utility windows, the snapshot number, the GUI scale change), and it records every
// call it receives.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;
struct sMSG;

class MainSection : public juce::Component
{
public:
    static constexpr int sectionWidth = 166;
    static constexpr int sectionHeight = 712;

    // `main` (not owned) is kept. GUI thread.
    explicit MainSection(MainContentComponent* main);
    ~MainSection() override;

    // Every queue record, second in the fan-out. GUI thread.
    void processMessage(sMSG* msg);

    // The GUI scale change for the factor /-localprefs/guiscale holds: the main content component takes the size of
    // the factor, the framework's global scale factor follows, and the open windows are resized. GUI thread.
    void applyGuiScale();
    // The main window applies the stored factor itself before it restores its geometry; the notification of that
    // same factor which the state-file load posts is then not applied a second time. GUI thread.
    void applyStartupGuiScale();
    // The state-file load has been handed out completely: from now on every notification of the scale is applied.
    // GUI thread.
    void startupLoadDone() { startupScalePosition = -1; }

    // The size of the main content component for a GUI scale factor: (int)(1154 s) by
    // (int)(712 s + (s > 1 ? (s - 1) 34 : 0)). Pure.
    static juce::Point<int> contentSizeForScale(float s);

    // Operations other parts call; the stand-in records them. GUI thread.
    void showPresetCallOutBox(int mode, int tab);
    void setSnapshotControl();
    void loadSnapshot();
    void tapeButtonPressed(int button);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    MainContentComponent* const mainContentComponent;
    int startupScalePosition = -1; // the guiscale position applied at start, until the load has been handed out

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainSection)
};
