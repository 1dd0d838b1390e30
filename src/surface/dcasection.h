// The DCAs window's content `DcaSection`: the channel strips of DCA 1-4 (strips 32-35) side by side, re-targeted on
// every strip configuration change so that names and colours follow, with their levels from meter slot 8.
#pragma once

#include "surface/channelstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MainContentComponent;
struct sMSG;

// The DCAs window's content, 192 by 374. All members run on the GUI thread.
class DcaSection : public juce::Component
{
public:
    static constexpr int sectionWidth = 192;
    static constexpr int sectionHeight = 374;
    static constexpr int numStripsShown = 4;

    explicit DcaSection(MainContentComponent* main);
    void processMessage(sMSG* msg);

    ChannelStrip& strip(int j) { return *strips[static_cast<size_t>(j & 3)]; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void retarget();

    MainContentComponent* const mainContentComponent;
    std::array<std::unique_ptr<ChannelStrip>, numStripsShown> strips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DcaSection)
};
