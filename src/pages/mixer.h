// `ChannelMixer`, the page of the "Mixer" tab: 21 mixer-strip columns side by side for strips 0-20 (the input
// channels, the aux return and the effect returns), above the fader section's channel strips at the same pitch.
// Unlike the other channel pages it does not follow the selection.
//
// Which columns a record concerns is the plain function `mixerpage::columnsOf`. Everything here runs on the GUI
// thread.
#pragma once

#include "surface/mixerstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MainContentComponent;
struct sMSG;

namespace mixerpage
{
constexpr int numColumns = 21;

// The columns a record goes to: none, all of them, or the one of its id.
struct Columns
{
    bool all = false;
    int one = -1; // the column, -1 for none
};
// Whether a record concerns every mixer-strip column, whatever strip the column shows: slot-6 meter records, and
// change records of strip configs (op 6: a bus or effect-send colour tints the send rows of all columns), links (22)
// and headamps (25: a column's gain fader may show any headamp). The user sections' columns follow the same rule.
bool reachesEveryColumn(const sMSG& msg);
// Records that reach every column go to all of them; other change records of id 0-20 to that column; everything else
// to none.
Columns columnsOf(const sMSG& msg);
} // namespace mixerpage

class ChannelMixer : public juce::Component
{
public:
    // Builds the 21 columns and loads their EQ thumbnails. `main` (not owned) is handed to every column. GUI thread.
    explicit ChannelMixer(MainContentComponent* main);
    ~ChannelMixer() override;

    // Re-binds every column and reloads its EQ thumbnail; the fader section calls it when the tab is shown. GUI thread.
    void setParams();
    // Routes a record to the columns it concerns. GUI thread.
    void processMessage(sMSG* msg);

    MixerStrip& column(int j) { return *columns[static_cast<size_t>(j < 0 ? 0 : (j > 20 ? 20 : j))]; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    std::array<std::unique_ptr<MixerStrip>, mixerpage::numColumns> columns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelMixer)
};
