// The content of the User 1, User 2 and DCA Spill windows, `UserSection`, and `initDcaSpill`, which fills the DCA
// Spill layer from the DCA assignments. A user layer is a row of freely chosen strips with blank gaps, each a channel
// strip with an optional mixer-strip column above it; the move pad drags a strip of layer 0 or 1 to another place.
// The rules that need no window (sizes, which slot the pad points at, the move itself, which meter values a strip
// takes) are plain functions in `usersection`. The bus and DCA sections of the other two section windows come with
// this header.
#pragma once

#include "controls/buttoncontrol.h"
#include "surface/bussection.h"
#include "surface/dcasection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MainContentComponent;
class ChannelStrip;
class MixerStrip;
struct sMSG;

// Fills /-localprefs/dcaspill: entry 0 the master of the active DCA (strip 32 + activedca), then every strip 0-30
// whose grp/dca mask has that DCA's bit, in strip order; count = the number of entries. GUI thread.
void initDcaSpill();

// The plain rules of the user sections; pure functions, any thread.
namespace usersection
{
constexpr int maxSlots = 40;
constexpr int blankSlot = 36;
constexpr int slotWidth = 47;

// The section's size for n strip columns: 128 wide below two, else 47 n + 48; 690 high with the mixer-strip columns
// shown, else 374.
juce::Point<int> sectionSize(int columns, bool columnsShown);

// The slot under x in the move pad's own coordinates (slot j starts at 47 j), -1 left of the pad.
int padSlotAt(int x);

// Moves entry `source` of the first `count` entries to place `target`, shifting those between by one towards the
// source's place. Nothing changes (false) unless both lie in 0 to count - 1 and differ.
bool moveEntry(std::array<int, maxSlots>& entries, int count, int source, int target);

// The values of a slot-1 meter row (40 values) that strip 0-31 shows on sides 0 and 1 of its fader, -1 for none.
struct sLevelIndexes
{
    int side0 = -1, side1 = -1;
};
sLevelIndexes levelIndexesOf(int strip);
} // namespace usersection

// The transparent pad over the slots of layer 0 or 1 while moving is on: press on a strip, drag, and release where it
// goes; the pressed slot is tinted and a red bar marks the edge where the strip will land. GUI thread.
class MovePad : public juce::Component
{
public:
    explicit MovePad(int layer);

    int getSource() const { return source; }
    int getTarget() const { return target; }

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

private:
    const int layer;
    int source = -1, target = -1;
    int pressX = 0;
};

// The content of a user window: layer 0 (User 1), 1 (User 2) or 2 (DCA Spill), built from the layer's set in
// /-localprefs. All members run on the GUI thread.
class UserSection : public juce::Component, private juce::Button::Listener
{
public:
    UserSection(MainContentComponent* main, int layer);
    ~UserSection() override;

    // Rebuilds the slots from the layer's set (layer 2 fills its set first with initDcaSpill and takes the width of
    // the DCA with the most members). Called once after each construction by the window operations. GUI thread.
    void initUserSection();
    // Rebuilds slot 0-39 to show strip 0-35, or a blank gap for 36.
    void setChannelStrip(int slot, int strip);
    // The number of strip columns the width is computed for (the spill width for layer 2, else the slot count).
    int columnCount() const;
    int getSlotCount() const { return slotCount; }
    bool areColumnsShown() const { return columnsShown; }

    // The strip slot j shows (36 for a blank gap or a slot beyond the count) and its widgets (null for either).
    int stripOfSlot(int j) const;
    ChannelStrip* channelStripOf(int j) const;
    MixerStrip* mixerStripOf(int j) const;
    MovePad* getMovePad() const { return movePad.get(); }
    iButton& getSelectButton() { return selectButton; }
    iButton& getMoveButton() { return moveButton; }
    iButton& getExpandButton() { return expandButton; }

    void processMessage(sMSG* msg);
    void paint(juce::Graphics& g) override;
    // Sets the section's own size (usersection::sectionSize) and lays out the buttons and the slots.
    void resized() override;

    const int layer;

private:
    struct Slot
    {
        int strip = usersection::blankSlot;
        std::unique_ptr<ChannelStrip> channel;
        std::unique_ptr<MixerStrip> mixer;
    };

    void buttonClicked(juce::Button* b) override;
    void setMoving(bool on);
    void clearSlots();
    void processChange(sMSG& msg);
    void processLocalPrefs(sMSG& msg);
    void showLevels(sMSG& msg);
    // Hands the record to the mixer and channel strips of every slot showing strip `strip`.
    void toSlotsOf(int strip, sMSG& msg, bool mixers, bool channels);
    void toEveryChannelStrip(sMSG& msg);
    void toEveryMixerStrip(sMSG& msg);
    // Sizes the window to the section, keeping its right edge.
    void refitWindow();

    MainContentComponent* const mainContentComponent;
    int slotCount = 0;
    int spillWidth = 1;
    bool columnsShown = true;
    iButton selectButton, moveButton, expandButton;
    std::array<Slot, usersection::maxSlots> slots;
    std::unique_ptr<MovePad> movePad;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UserSection)
};
