// The command keys with the keyboard layout's Shift level taken off.
#include "app/CommandKeys.h"

#include "app/KeyboardLayout.h"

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
    if (mappings.keyPressed(key, origin))
        return true;
    const juce::KeyPress carried = carriedKey(key, layout);
    return carried.isValid() && mappings.keyPressed(carried, origin);
}

bool CommandKeys::keyStateChanged(bool isKeyDown, juce::Component* origin)
{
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
