// The console strip `ChannelStrip`, its name field `NameField` and the default strip names.
//
// A channel strip shows one strip index 0-35 (channels, returns, buses, effect sends, the main LR and the four DCAs):
// the name field, Solo, the fader level box, the fader with its level bars and automix controls, the DCA and automix
// buttons, four mute-group buttons and Mute, with the default name at its foot. Input strips 0-20 can show the send
// of the master bank on their fader instead of their own (sends on fader). The strip refreshes from the records its
// owner hands it and writes parameters on clicks; it never waits for its own writes.
//
// The name field and the default names (surface/namefield.h) come with it. Everything here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/meterfadercontrol.h"
#include "controls/textbox.h"
#include "surface/namefield.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class MainContentComponent;
struct sMSG;

// How Mute looks: with /-localprefs/invertmutes off it reads "Mute" and lights while the channel is on; on, it reads
// "On" in green. A hard-muted strip (a mute group or a DCA mutes it while its own switch is on) shows it in red or
// grey.
struct sMuteLook
{
    const char* text;
    juce::uint32 button, on, onText, offText;
};
sMuteLook muteLook(bool inverted, bool hardMuted);

// The hard-mute test of strip 0-35 whose mute-group buttons show `muteMask` (bits 0-3): with /-prefs/hardmute on, an
// active mute group among them; with /-prefs/dcamute on, a strip 0-30 in a DCA that is off. GUI thread.
bool isHardMuted(int strip, int muteMask);

// The DCA button of a strip in the DCAs of `mask`: the lowest DCA's number in its colour (inverted colours above 7,
// grey for colour 0); off with the text " " outside every DCA (the on colours then stay as they were: `hasColours`).
struct sDcaLook
{
    bool on;
    const char* text;
    bool hasColours;
    juce::uint32 onColour, onText;
};
// `dcaColours` are the colour ids of DCAs 1-4.
sDcaLook dcaButtonLook(int mask, const std::array<int, 4>& dcaColours);

class ChannelStrip : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int stripWidth = 47;
    static constexpr int stripHeight = 370;
    // The "send on fader" value of the strip's own fader.
    static constexpr int ownFader = 10;

    // Builds the widgets for strip 0-35 and binds them (an owner showing a strip above 20 calls setParams at once).
    // `main` (not owned) is kept. GUI thread.
    ChannelStrip(MainContentComponent* main, int strip);
    ~ChannelStrip() override;

    // Re-targets the strip to 0-35 and binds every widget; other indexes are ignored. GUI thread.
    void setParams(int strip);
    // Strips 0-20: the fader shows the send of the master bank (local busmaster 0-9) or, for banks 10-14, the strip's
    // own fader. Strips above 20 ignore it. GUI thread.
    void setSendsOnFdr();
    // Refreshes from an 'N' record; the owner decides which records the strip sees. GUI thread.
    void processMessage(sMSG* msg);
    // The hard-mute test and the Mute look it gives. GUI thread.
    void checkHardMute();
    // The DCA button from grp/dca (strips 0-30). GUI thread.
    void setDcaGroup();

    int getStrip() const { return strip; }
    int getSendOnFader() const { return sendOnFader; }
    bool isSelected() const { return selected; }
    bool isHardMuted() const { return hardMuted; }

    // The widgets, for the owners (meters) and the tests.
    NameField& getNameField() { return nameField; }
    mFader& getFader() { return fader; }
    xTextbox& getValueBox() { return valueBox; }
    xButton& getSolo() { return solo; }
    xButton& getMute() { return mute; }
    gButton& getDcaButton() { return dcaButton; }
    gButton& getAutomixButton() { return automixButton; }
    xButton& getMuteGroupButton(int k) { return muteGroup[static_cast<size_t>(k & 3)]; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* b) override;
    void soloClicked();
    void dcaClicked();
    void automixClicked();
    void muteGroupClicked(int k);

    void bindFader(Cparam* p);
    void showMuteGroups();
    void showAutomixGroup();
    // Shows or hides the fader's automix controls as the group and its enable switch say.
    void followAutomix();
    void showSelection();
    void setCapColour(int colourId);

    MainContentComponent* const mainContentComponent;
    int strip;
    int sendOnFader = ownFader;
    bool selected = false;
    bool hardMuted = false;
    // The strip number's font under the strip, made once: the strip repaints behind every meter change of its fader.
    const juce::Font numberFont{"Arial", 12.0f, juce::Font::plain};

    NameField nameField;
    xButton solo{"Solo", juce::Colour(0xfffed641)};
    gButton dcaButton;
    gButton automixButton;
    xTextbox valueBox;
    mFader fader{mfStrip};
    std::array<xButton, 4> muteGroup;
    xButton mute;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelStrip)
};
