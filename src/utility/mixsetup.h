// `MixerSetup`, the "Audio and Midi Settings" page of the setup module: clock rate, power-on output muting, the
// stereo-link preferences, the mute-system options, the USB interface mode and the MIDI configuration.
//
// Design note. Every control is a bound widget that writes its own parameter. The MIDI configuration lives twice, as
// the mixer's bit mask /-prefs/midiconfig and as the seven local `midicfg` switches the tick boxes show: a mixer
// change of the mask sets the switches, and only a click on a MIDI box writes its bit back into the mask (a record
// never does, so an older bit can never be sent over a newer mixer value). Which controls are enabled depends on the
// model and on MIDI pass-through (`mixsetup::enabledControls`).
#pragma once

#include "controls/buttoncontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

struct sMSG;

namespace mixsetup
{
constexpr int numMidiBoxes = 7;
constexpr int passThroughBox = 6;

// What the enable rules allow for a model index and pass-through state.
struct sEnabled
{
    bool usbInterface;                   // active (enabled and showing its value)
    std::array<bool, numMidiBoxes> midi; // each MIDI box
};
// The USB interface and the pass-through box on models 0 and 1 only; "DIN Rx", "DIN Tx", "DIN X-OSC" while
// pass-through is off; "USB Rx", "USB Tx", "USB/OSC" while it is off on models 0 and 1. Pure.
sEnabled enabledControls(int model, bool passThrough);

// The mask `mask` with bit `bit` set to `on`, the other bits as they are. Pure.
int withBit(int mask, int bit, bool on);
} // namespace mixsetup

class MixerSetup : public juce::Component, private juce::Button::Listener
{
public:
    // Created once by the main content component after the trees; builds and binds every widget. GUI thread.
    MixerSetup();
    ~MixerSetup() override;

    // Every queue record: refreshes the widget bound to a changed parameter and keeps the MIDI switches in step with
    // the mixer's mask. GUI thread.
    void processMessage(sMSG* msg);

    void paint(juce::Graphics& g) override;
    // Places the widgets and applies the enable rules. GUI thread.
    void resized() override;

private:
    // A click on a MIDI box: the box has flipped its switch; its bit of the mixer's mask follows.
    void buttonClicked(juce::Button* b) override;
    void showUsbInterface();

    rButton clockRate;
    tButton powerOnMute{"Mute outputs at power cycle", 0};
    std::array<std::unique_ptr<tButton>, 4> linkPrefs;
    std::array<std::unique_ptr<tButton>, 3> muteSystem;
    rButton usbInterface;
    std::array<std::unique_ptr<tButton>, mixsetup::numMidiBoxes> midiBoxes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixerSetup)
};
