// `ChannelEffect`, the effects page of the channel-page area, through which the four effect windows are opened and
// closed. This is the shell's stand-in until the real page exists: it opens a titled, sized effect window per slot
// that keeps its window state in /-localprefs, mirrors the halves of a dual effect while a unit's A/B link is set,
// and records every call it receives.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Cnode;
class MainContentComponent;
struct sMSG;

// The display names of the 61 effect algorithms, by algorithm number (the catalogue row).
extern const char* const effect_name[61];
// The 24 insert sources of the effect slots: "OFF", "Ch 01".."Ch 16", "Bus 1".."Bus 6", "Main LR".
extern const char* const fxsource_txt[24];

class ChannelEffect : public juce::Component
{
public:
    static constexpr int numSlots = 4;
    static constexpr int windowWidth = 854;
    static constexpr int windowHeight = 246;
    // The window-state slot of effect slot 0 (slots 10-13) and the pin of the effect windows.
    static constexpr int firstWindowSlot = 10;
    static constexpr int pinIndex = 0;

    explicit ChannelEffect(MainContentComponent* main);
    ~ChannelEffect() override;

    // Slot 0-3. True opens (or re-titles) the slot's window, restoring its stored state when that text is longer
    // than 10 characters, else centring it, and marks its open flag; false closes it when open. GUI thread.
    void showEffectWindow(int slot, bool show);
    // Destroys the slot's window if it exists; it stores its state and its open flag stays set. GUI thread.
    void closeEffectWindow(int slot);
    // True while the slot's window exists. GUI thread.
    bool isEffectWindowOpen(int slot) const;
    juce::DocumentWindow* getEffectWindow(int slot) const;

    // Every queue record: a change of an effect parameter block (type 21, id = unit) is mirrored onto the other
    // half while the unit's A/B link is set. GUI thread.
    void processMessage(sMSG* msg);
    // Copies `par` (slot k of unit `slot`) onto its partner slot of the other half of the unit's algorithm: k + n/2
    // for k below n/2, else k - n/2, n = the algorithm's parameter count; nothing for a non-parameter or k >= n.
    // GUI thread.
    void copyFxParam(int slot, Cnode* par);

    void paint(juce::Graphics& g) override;

private:
    class EffectWindow;

    MainContentComponent* const mainContentComponent;
    std::array<std::unique_ptr<EffectWindow>, numSlots> windows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelEffect)
};
