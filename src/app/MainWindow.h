// The editor's main window: a document window holding the main content area of 1154 x 712 pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
// The title shown while no mixer is connected.
inline constexpr const char* notConnectedTitle = "Corvel Edit [Device: (Not Connected)]";

// Content width and height at GUI scale 1.
inline constexpr int contentWidth = 1154;
inline constexpr int contentHeight = 712;

// The top-level window. Create, use and destroy it on the message thread only.
class MainWindow : public juce::DocumentWindow
{
public:
    MainWindow();
    ~MainWindow() override;

    // Ends the application's message loop.
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
};
} // namespace corvel
