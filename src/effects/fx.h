// `ChannelEffect`, the "FX" page of the fader section: the four effect units side by side, each column with its
// algorithm (combo box, chooser and rack thumbnail), its insert switch and the strips its two sides are inserted on,
// its Tap button and its two level meters. The page also owns the effect editor machinery: per slot the editor window,
// its content component, the editor panel, the two side panels and the tap record, and the A/B mirror of a dual
// effect's halves. The main section and the command handler open editor windows through it. Also the two text tables
// of the effects, `effect_name` and `fxsource_txt`.
//
// Design note. The page keeps no values of its own: what it shows is re-derived from the trees on each change record
// it is handed (insert nodes op 10, effect units op 20, effect parameters op 21, the local tree op 36, the effect
// meter record, the GUI tick). The source combo boxes follow the strips' insert selections, never the other way round:
// a choice writes the strips, and the selection's record selects the box again. A type the user chooses online leaves
// the slots at placeholders; the page asks the mixer for them when the type's record arrives, which the queue posts
// only after it has sent the type, so the mixer answers for the new algorithm. Everything here runs on the GUI
// thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/combobox.h"
#include "controls/gradmetercontrol.h"
#include "effects/abmirror.h"
#include "effects/taptempo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class Cfxinfobox;
class Cnode;
class EffectComponent;
class EffectContent;
class MainContentComponent;
struct sMSG;

// The display names of the 61 effect algorithms, by algorithm number (the catalogue row).
extern const char* const effect_name[61];
// The 24 insert sources of the effect slots: "OFF", "Ch 01".."Ch 16", "Bus 1".."Bus 6", "Main LR".
extern const char* const fxsource_txt[24];

// Sets every open effect window to 854 x 240 (after a change of the GUI scale). GUI thread.
void resizeFxWindows();

class ChannelEffect : public juce::Component, private juce::Button::Listener, private juce::ComboBox::Listener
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

    // Editor windows. True builds a new panel and content for the slot's algorithm and opens the window (restoring
    // its stored state when that text is longer than 10 characters, else centred) or, when open, retitles it in
    // place; false closes an open window as its close button does: the open flag is cleared and the window destroyed
    // once the current event has been handled.
    void showEffectWindow(int slot, bool show);
    // Destroys the slot's window now, keeping its open flag (closing for exit); it stores its state.
    void closeEffectWindow(int slot);
    bool isEffectWindowOpen(int slot) const;
    juce::DocumentWindow* getEffectWindow(int slot) const;

    // Layers (pages or sides) of the editor. setFx binds the slot's panel and right side panel to the slot's
    // `fxlayer`, putting a layer past the algorithm's last back to 0 (the change notifies, and its record runs setFx
    // again). setFxLayer puts a dual algorithm on side A, or on side B when asked and it has two layers, then runs
    // setFx. getFxLayerMax is the number of layers of an algorithm (1-3).
    void setFx(int slot);
    void setFxLayer(int slot, bool sideB);
    static int getFxLayerMax(int alg);
    // Makes a new panel of the algorithm's class the slot's panel; an algorithm outside 0-60 keeps the old one.
    void setNewFxContent(int slot, int alg);

    // Tap tempo. setFxTapButton picks the slot's tap target for its algorithm and shows or hides both Tap buttons;
    // fxUpdateButton follows a change of the target; a press and a tick take the time in ms (the forms without it
    // read the program's clock).
    void setFxTapButton(int slot);
    void fxUpdateButton(int slot);
    void tapButtonPressed(int slot);
    void tapButtonPressed(int slot, uint32_t now);
    void fxTapFlashTimer();
    void fxTapFlashTimer(uint32_t now);

    // Insert routing. setChnInsert: side 0 (A) or 1 (B) of the slot on source `index` (fxsource_txt). checkChnInsert:
    // the insert-on buttons re-read and show only while the unit's Insert is on and their side has a source.
    void setChnInsert(int side, int slot, int index);
    void checkChnInsert(int slot);
    // The A/B mirror: copies `par` (a parameter of unit `slot`) onto its partner in the other half, unless the
    // record is the echo of the mirror's own copy.
    void copyFxParam(int slot, Cnode* par);

    // The user's choice of an algorithm. writeType sets the slot's type to type value `value` (0-60) and is true
    // when that changed it. askForValuesAfterType: after such a change (the chooser's or the type box's), the new
    // algorithm's values are asked for once the type's record arrives, so the request leaves behind the type; while
    // offline nothing is asked. Until the mixer's values arrive the slots hold placeholders.
    static bool writeType(int slot, int value);
    void askForValuesAfterType(int slot);

    // A record the fader section hands the page.
    void processMessage(sMSG* msg);

    // The parts, for the owner's tests.
    xCombobox& getTypeBox(int slot) const { return *columns[index(slot)].type; }
    juce::ComboBox& getSourceBox(int slot, int side) const { return *columns[index(slot)].source[side & 1]; }
    iButton& getInsertOnButton(int slot, int side) const { return *columns[index(slot)].insertOn[side & 1]; }
    xButton& getInsertButton(int slot) const { return *columns[index(slot)].insertButton; }
    xButton& getTapButton(int slot) const { return *columns[index(slot)].tap; }
    xButton& getTypeButton(int slot) const { return *columns[index(slot)].typeButton; }
    xButton& getNameButton(int slot) const { return *columns[index(slot)].nameButton; }
    gMeter& getMeter(int slot, int side) const { return *columns[index(slot)].meter[side & 1]; }
    EffectContent* getPanel(int slot) const { return editors[index(slot)].panel.get(); }
    Cfxinfobox& getInfoBox(int slot, int kind) const;
    const FxTap& getTap(int slot) const { return editors[index(slot)].tap; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    // The widgets of one slot's column.
    struct Column
    {
        std::unique_ptr<xButton> typeButton;
        std::unique_ptr<xButton> nameButton;
        std::unique_ptr<xButton> insertButton;
        std::unique_ptr<xCombobox> type;
        std::array<std::unique_ptr<juce::ComboBox>, 2> source;
        std::unique_ptr<xButton> tap;
        std::array<std::unique_ptr<iButton>, 2> insertOn;
        std::array<std::unique_ptr<gMeter>, 2> meter;
    };
    // One slot's editor: the side panels live as long as the page, the panel until the next opening replaces it;
    // the window and its content exist while the window is open. Declared so that the window goes first.
    struct Editor
    {
        std::unique_ptr<Cfxinfobox> left;
        std::unique_ptr<Cfxinfobox> right;
        std::unique_ptr<EffectContent> panel;
        std::unique_ptr<EffectComponent> content;
        std::unique_ptr<juce::DocumentWindow> window;
        FxTap tap;
        FxAbMirror mirror;
    };

    static size_t index(int slot) { return static_cast<size_t>(slot & (numSlots - 1)); }
    static bool validSlot(int slot) { return slot >= 0 && slot < numSlots; }

    void buildColumn(int slot);
    void buttonClicked(juce::Button* b) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    void insertChanged(int strip, const void* ptr);
    void showStripInsert(int strip);
    void clearSourceShown(int sourceIndex);
    void unitChanged(const void* ptr);
    void paramChanged(sMSG* msg);
    void localChanged(sMSG* msg);
    void metersChanged(sMSG* msg);
    // Hands the record to the slot's panel while its window is open.
    void toPanel(int slot, sMSG* msg);

    void openWindow(int slot, const juce::String& title);
    // Takes the window off the screen and out of the slot and has it destroyed once the current event is handled.
    void retireWindow(int slot);
    void dropContent(int slot);

    void showTapButtons(int slot, bool visible);
    void lightTapButtons(int slot, TapLight light);

    MainContentComponent* const mainContentComponent;
    std::array<juce::Image, numSlots> thumbnails; // the rack rows last drawn
    std::array<Column, numSlots> columns;
    std::array<Editor, numSlots> editors;
    // The slots whose next type record asks for their values (askForValuesAfterType).
    std::array<bool, numSlots> valuesWanted{};
    // Closed windows waiting to be destroyed.
    std::vector<std::unique_ptr<juce::DocumentWindow>> retired;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelEffect)
};
