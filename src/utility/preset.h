// `Cpreset` (global `preset`), the scene and preset file manager: scene files, channel presets of seven kinds, effect
// presets, routing files, and the channel copy buffer with its paste; the save and load call-out `Cpresetselect` and
// the paste call-out `Cpasteselect` of the main section.
//
// Design note. The user's choices go through the file dialogs of utility/fileio.h, modal on the GUI thread; records
// keep arriving while a dialog is open, so an operation takes the strip, the kind and the slot it works on before it
// asks. Every save builds its text in a buffer of its own, so the copy buffer changes only by Copy. A save asks one
// overwrite question for the name that will really be written (after its extension is completed). A dialog started
// from a call-out runs from `preset` after the call-out has been dismissed, since closing the modal components (as
// the link does when it connects) deletes a call-out at any time.
#pragma once

#include "controls/buttoncontrol.h"
#include "utility/fileio.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// Channel-preset kinds 1-7 (the kind argument of savePreset): 1 complete, 2 input, 3 gate, 4 EQ, 5 compressor,
// 6 sends, 7 output. Any other kind saves as kind 1. Any thread.
// The default file-name suffix of a kind: "chn", "input", "gate", "eq", "comp", "sends", "output"; "chn" otherwise.
const char* presetSuffix(int kind);
// Whether strip 0-31 has what a kind saves (a kind-2 preset only channels 0-15, and so on).
bool presetHasData(int kind, int strip);
// The file name a channel-preset save proposes: the strip's name (its default name when empty), "_" and the suffix,
// with the characters a file name cannot hold removed. GUI thread.
juce::String presetDefaultName(int kind, int strip);

class Cpreset : public juce::Component
{
public:
    static constexpr int bufferSize = 4096;

    // Creates the file reader and the empty 4096-byte copy buffer, and makes the user's home folder the process's
    // working directory. GUI thread.
    Cpreset();
    ~Cpreset() override;

    // Copies one half of effect unit `slot`'s first `count` parameter slots onto the other: with h = count / 2, dir
    // true copies h..count-1 onto 0..h-1, false 0..h-1 onto h..count-1; nothing for count below 2, and nothing from a
    // slot that is not valid (a placeholder after a type change). GUI thread.
    void linkEffect(int slot, int count, bool dir);

    // The file operations, each with its dialogs; a load's text is applied later by the queue thread. The text and
    // name arguments are not used. GUI thread.
    void saveScene(juce::String text);
    void loadScene();
    // Channel preset of kind 1-7 of the strip selected now; `title` is the save dialog's title.
    void savePreset(int kind, const char* title);
    // Loads onto the strip selected when the file has been chosen; the argument is not used.
    void loadPreset(int page);
    // Effect preset of slot 0-3.
    void saveEffect(int slot, const char* name);
    void loadEffect(int slot);
    // Routing file: the 16 input sources, the 21 return sources and the 42 routing outputs; loaded through the six
    // routing-load scopes.
    void saveRouting(juce::String text);
    void loadRouting();

    // Channel copy and paste. copy: the selected strip into the copy buffer, without its routing sources (the
    // argument is not used). paste: the copied sections whose switch (local chan/pastescope) is on, onto the strip
    // selected now, with the equaliser bands renumbered between four-band and six-band strips, and the "/mix" line
    // fitted between the main LR and the strips with an lr switch, by the strip the copy came from. GUI thread.
    void copy(int page);
    void paste();
    // Whether a copied line (without its leading "/") belongs to a section whose paste switch is on. GUI thread.
    bool checkLine(const char* line, int unused);

    // The copy buffer's text and length. GUI thread.
    const char* getCopyText() const { return buffer.get(); }
    int getCopyLength() const { return textLength; }

    Cfileio& getFileio() { return *fileio; }

private:
    // The save dialog: the chooser, the extension completed (a name whose extension is the kind's in any case is kept
    // as chosen), the overwrite question for that final name, and the working directory moved to the folder of a
    // file that existed. The default juce::File when nothing is to be written.
    juce::File chooseFileToSave(const juce::String& title, const juce::File& start, const char* extension);
    // The open dialog with the extension completed as in a save; the default juce::File for Cancel.
    juce::File chooseFileToOpen(const juce::String& title, const char* extension);
    // The open dialog of a scene, effect preset or routing file: a name that names nothing shows the "Failed to open
    // scene file..." box, a folder ends silently, a file moves the working directory to its folder. The file to
    // load, or the default juce::File when nothing is to be loaded.
    juce::File chooseSceneKindFile(const juce::String& title, const char* extension);
    // Saves the text, or shows the I/O error box when it is incomplete or could not be written.
    void writeOrReport(const juce::File& file, const char* text, int length, bool complete);
    // The "Failed to open ..." box of a chosen file that does not exist.
    void showOpenFailure(bool scene);

    std::unique_ptr<Cfileio> fileio;
    juce::HeapBlock<char> buffer;
    int textLength = 0;
    int copiedStrip = -1; // the strip the copy buffer was copied from; -1 before the first copy
};

// The file manager; created and deleted by the main content component (MainComponent.cpp).
extern Cpreset* preset;

// The call-out of the main section's Save and Load buttons, 140 x 64: in save mode (0) "Save as scene" and a
// channel-preset save whose kind follows the channel page shown, in load mode (1) "Load scene" and "Load channel
// preset". A click dismisses the call-out and then starts the operation on `preset`. GUI thread.
class Cpresetselect : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int popupWidth = 140;
    static constexpr int popupHeight = 64;

    // What the second button saves on channel page `page` (0-9; any other counts as the Mixer page).
    struct sPresetChoice
    {
        const char* text;  // the button's text
        int kind;          // the channel-preset kind
        const char* title; // the save dialog's title
    };
    static sPresetChoice saveChoiceForPage(int page);

    Cpresetselect(int mode, int page);
    ~Cpresetselect() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    xButton& getButton(int index) { return index == 0 ? first : second; }

private:
    void buttonClicked(juce::Button* button) override;

    const int mode;
    const int page;
    xButton first;
    xButton second;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cpresetselect)
};

// The paste call-out of the main section, 100 x 224: the copied and the selected strip, "Paste", the six section
// switches (local chan/pastescope 0-5: "Config", "Input", "Gate", "EQ", "Comp", "Sends/Out") and "Select All".
// GUI thread.
class Cpasteselect : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int popupWidth = 100;
    static constexpr int popupHeight = 224;
    static constexpr int numSections = 6;

    explicit Cpasteselect(int source);
    ~Cpasteselect() override;

    // "FROM: " and the copied strip's caption; "TO: " and the selected strip's caption, as painted.
    juce::String fromText() const;
    juce::String toText() const;

    void paint(juce::Graphics& g) override;
    void resized() override;

    xButton& getPasteButton() { return pasteButton; }
    xButton& getSelectAllButton() { return selectAllButton; }
    tButton& getSection(int index) { return *sections[static_cast<size_t>(index)]; }

private:
    void buttonClicked(juce::Button* button) override;

    const int source;
    xButton pasteButton;
    xButton selectAllButton;
    std::array<std::unique_ptr<tButton>, numSections> sections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cpasteselect)
};
