// `KeymapComponent`, the invisible child of the main content component that answers the descriptions of the
// application commands. Minimal form until the command table is built: it offers no command of its own, so the key
// map holds the application's standard quit command only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;

class KeymapComponent : public juce::Component
{
public:
    // `main` (not owned) is the command target it describes. GUI thread.
    explicit KeymapComponent(MainContentComponent* main);

    // The commands and their descriptions. GUI thread.
    void getAllCommands(juce::Array<juce::CommandID>& commands);
    void getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result);

private:
    MainContentComponent* const mainContentComponent;
};
