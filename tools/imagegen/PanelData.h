// The faceplates of the effect editor panels: for each background, its title, tint and the controls that the panel
// places over it, so the background can print each control's scale and caption exactly where the control will sit.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace imagegen
{
struct Ctl
{
    char kind;        // k knob, f fader slot, s switch, l light, r readout window, m meter slot, v needle meter,
                      // b group box, t free text, p picture well
    float x, y, w, h; // the control's bounds in the panel
    juce::String label;
    juce::String style = {}; // knob style (its sweep), or text style
    juce::String steps = {}; // stepped knob captions "frame:text|..." over `frames`
    int frames = 0;
};

struct Device
{
    juce::String key, title, subtitle;
    juce::Colour tint;
    bool screws = false;
    std::vector<Ctl> ctls;
};

// The device of a panel background, by the manifest's device key; null when unknown.
const Device* findDevice(const juce::String& key);

// The effect algorithms in catalogue order: display name, short code and the device whose tint its rack row takes.
struct RackRow
{
    const char* name;
    const char* code;
    const char* device;
    char motif; // k knobs, f faders, v meter, d digits
};
const std::vector<RackRow>& rackRows();
} // namespace imagegen
