// The command keys with the keyboard layout's Shift level taken off.
#include "app/CommandKeys.h"

#include "app/KeyboardLayout.h"
#include "app/ShellHistory.h"
#include "controls/keyfocus.h"
#include "controls/textbox.h"

namespace
{
// The framework's key codes of named keys (arrows, function keys, Delete) lie at and above this; below it, apart
// from the control characters and the space, a key code is the character delivered.
constexpr int firstNamedKeyCode = 0x10000;
} // namespace

CommandKeys::CommandKeys(juce::KeyPressMappingSet& m, Tlayout l)
    : mappings(m), layout(l ? std::move(l) : Tlayout(corvel::unshiftedCharacter))
{
}

bool CommandKeys::keyPressed(const juce::KeyPress& key, juce::Component* origin)
{
    // While a text box takes typing, its undo keys are its own: the framework's editor passes them on when it has
    // nothing left to undo, and they would undo the user's last change instead.
    if (xTextbox::isUndoKey(key))
        if (const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
            focused != nullptr && keyfocus::isTypingBox(*focused))
            return true;
    if (mappings.keyPressed(key, origin))
        return true;
    const juce::KeyPress carried = carriedKey(key, layout);
    return carried.isValid() && mappings.keyPressed(carried, origin);
}

bool CommandKeys::keyStateChanged(bool isKeyDown, juce::Component* origin)
{
    if (!isKeyDown)
        noteCommandKeysReleased();
    return mappings.keyStateChanged(isKeyDown, origin);
}

juce::KeyPress CommandKeys::carriedKey(const juce::KeyPress& delivered, const Tlayout& layout)
{
    const int code = delivered.getKeyCode();
    if (!delivered.getModifiers().isShiftDown() || code <= ' ' || code >= firstNamedKeyCode || !layout)
        return {};
    const juce::juce_wchar base = layout(static_cast<juce::juce_wchar>(code));
    if (base <= ' ' || juce::CharacterFunctions::toLowerCase(base) ==
                           juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(code)))
        return {};
    return juce::KeyPress(static_cast<int>(base), delivered.getModifiers(), 0);
}
