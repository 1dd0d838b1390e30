// The sections of the Buses, DCAs, User 1, User 2 and DCA Spill windows: `BusSection`, `DcaSection` and
// `UserSection`, and `initDcaSpill`, which fills the DCA Spill layer from the DCA assignments. These are the shell's
// stand-ins until the real sections exist: they have their sizes and the layer rules the windows rely on, and they
// record every call they receive.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;
struct sMSG;

// Fills /-localprefs/dcaspill: entry 0 the master of the active DCA (strip 32 + activedca), then every strip 0-30
// whose grp/dca mask has that DCA's bit, in strip order; count = the number of entries. GUI thread.
void initDcaSpill();

// The Buses window's content: buses 1-6 and main LR; 351 by 467. All members run on the GUI thread.
class BusSection : public juce::Component
{
public:
    static constexpr int sectionWidth = 351;
    static constexpr int sectionHeight = 467;

    explicit BusSection(MainContentComponent* main);
    void processMessage(sMSG* msg);
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    MainContentComponent* const mainContentComponent;
};

// The DCAs window's content: the four DCA strips; 192 by 374. All members run on the GUI thread.
class DcaSection : public juce::Component
{
public:
    static constexpr int sectionWidth = 192;
    static constexpr int sectionHeight = 374;

    explicit DcaSection(MainContentComponent* main);
    void processMessage(sMSG* msg);
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    MainContentComponent* const mainContentComponent;
};

// The content of a user window: layer 0 (User 1), 1 (User 2) or 2 (DCA Spill), built from the layer's set in
// /-localprefs. All members run on the GUI thread.
class UserSection : public juce::Component
{
public:
    UserSection(MainContentComponent* main, int layer);

    // Rebuilds the slots from the layer's set (layer 2 fills its set first with initDcaSpill and takes the width of
    // the DCA with the most members). Called once after each construction by the window operations. GUI thread.
    void initUserSection();
    // The number of strip columns the width is computed for (the spill width for layer 2, else the slot count).
    int columnCount() const;

    void processMessage(sMSG* msg);
    void paint(juce::Graphics& g) override;
    // Sets the section's own size: width 128 for fewer than two columns, else 47 per column plus 48; height 690
    // while the mixer strips are shown, else 374.
    void resized() override;

    const int layer;

private:
    MainContentComponent* const mainContentComponent;
    int slotCount = 0;
    int spillWidth = 1;
};
