// The editor window of an effect slot and its content: `EffectWindow`, a utility window with the effect windows'
// shared always-on-top pin, and `EffectComponent`, which lays out the slot's left side panel, editor panel and right
// side panel. Neither owns those three: the effects page owns them, the window and the content component.
#pragma once

#include "controls/utility_window.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ChannelEffect;
class Cfxinfobox;
class EffectContent;

// The window of effect slot 0-3. Its window state lives in slot 10 + slot of /-localprefs/windows (stored by the
// destructor); its maximise button is the pin winontop 0. The close button and Escape close it through the page.
// GUI thread.
class EffectWindow : public UtilityWindow
{
public:
    static constexpr int firstWindowSlot = 10;
    static constexpr int pinIndex = 0;
    static constexpr int windowWidth = 854;
    static constexpr int windowHeight = 246;
    // The height every open window takes after a change of the GUI scale.
    static constexpr int rescaledHeight = 240;

    // `holder` is the page's pointer that holds this window.
    EffectWindow(ChannelEffect& page, std::unique_ptr<juce::DocumentWindow>& holder, int slot);

    // Closes the window as the page's showEffectWindow(slot, false) does; the window is destroyed later.
    void closeButtonPressed() override;

    const int effectSlot;

private:
    ChannelEffect& page;
};

// The content of an effect window: the left side panel at (2, 0, 50, 240), the editor panel at (50, 4, 758, 238) and
// the right side panel at (w - 46, 0, 44, 240), over a filled face with a 2-pixel frame. GUI thread.
class EffectComponent : public juce::Component
{
public:
    // `panel` may be null (an algorithm outside the catalogue).
    EffectComponent(int slot, EffectContent* panel, Cfxinfobox& left, Cfxinfobox& right);
    // Removes the three children first; they live on.
    ~EffectComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    const int slot;

private:
    EffectContent* const panel;
    Cfxinfobox& left;
    Cfxinfobox& right;
};
