// The command keys as the program's windows hear them: the command manager's key mappings, and for a key pressed with
// Shift that no mapping takes, the character its key carries without Shift, still with Shift. The window system
// delivers the shifted character (Shift+0 arrives as ")" on a US keyboard, Shift and "+" as "*" on a German one),
// while a mapping such as "shift + 0" names the character on the key; so a Shift key fires on any layout, and the
// mappings themselves (what the key editor shows and the key-map file keeps) stay as they are.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CommandKeys : public juce::KeyListener
{
public:
    // The layout: for a character a key gives with Shift, the character the key carries without Shift, or 0.
    using Tlayout = std::function<juce::juce_wchar(juce::juce_wchar)>;

    // `mappings` (not owned) must outlive this; `layout` defaults to the window system's keyboard. GUI thread.
    explicit CommandKeys(juce::KeyPressMappingSet& mappings, Tlayout layout = {});

    // The mappings first with the key as delivered, then, when none took it, with `carriedKey`. While a text box that
    // takes typing has the focus, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z reach no command. GUI thread.
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    // A release also tells the user's history that a held key command has ended (ShellHistory). GUI thread.
    bool keyStateChanged(bool isKeyDown, juce::Component* origin) override;

    // For a character key pressed with Shift, the same modifiers with the character `layout` gives for it, when that
    // is another character; otherwise an invalid key press. Pure.
    static juce::KeyPress carriedKey(const juce::KeyPress& delivered, const Tlayout& layout);

private:
    juce::KeyPressMappingSet& mappings;
    Tlayout layout;
};
