// The bound text box: showing, committing through the parameter, and its key, focus and typing rules.
#include "controls/textbox.h"

#include "controls/colours.h"
#include "controls/keyfocus.h"
#include "controls/valuetext.h"
#include "model/history.h"
#include "model/pfactory.h"
#include "model/strings.h"

std::string xTextbox::committedText(const Cparam& p, const std::string& typed)
{
    if (p.lawType() != ntString)
        return typed;
    std::string storable;
    storable.reserve(typed.size());
    for (char c : typed)
        if (isStorableTextChar(c))
            storable += c;
    storable.resize(utf8PrefixLength(storable.data(), storable.size(), static_cast<size_t>(std::max(p.getMax(), 0))));
    return storable;
}

xTextbox::xTextbox() : juce::TextEditor("xBox")
{
    setColour(juce::TextEditor::textColourId, juce::Colour(palette::text));
    setColour(juce::TextEditor::backgroundColourId, juce::Colour(palette::black));
    setColour(juce::TextEditor::outlineColourId, juce::Colour(palette::outline));
    setColour(juce::TextEditor::highlightedTextColourId, juce::Colour(palette::text));
    setColour(juce::TextEditor::highlightColourId, juce::Colour(palette::accent));
    setColour(juce::CaretComponent::caretColourId, juce::Colour(palette::accent));
    setSelectAllWhenFocused(true);
    // Unbound, the box takes no typing.
    setWantsKeyboardFocus(false);
    setIndents(4, 0);
}

xTextbox::~xTextbox() = default;

void xTextbox::setParam(Cparam* p)
{
    const bool same = p == param;
    param = p;
    if (p == nullptr)
        return;
    setVisible(true);
    setMultiLine(false);
    setReturnKeyStartsNewLine(false);
    setReadOnly(false);
    setScrollbarsShown(false);
    setCaretVisible(true);
    setPopupMenuEnabled(false);
    readOnlyBox = false;
    setWantsKeyboardFocus(true);
    if (!same)
        typed = false; // another parameter: what was typed for the old one goes
    if (!same || !holdsTyping())
        showParameter(false);
}

void xTextbox::resetValue()
{
    if (param != nullptr && !holdsTyping())
        showParameter(false);
}

void xTextbox::showText(const juce::String& text)
{
    if (!holdsTyping())
        show(text, false);
}

bool xTextbox::isUndoKey(const juce::KeyPress& key)
{
    const juce::ModifierKeys mods = key.getModifiers();
    if (!mods.isCtrlDown() || mods.isAltDown())
        return false;
    const juce::juce_wchar c = juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(key.getKeyCode()));
    return c == 'z' || (c == 'y' && !mods.isShiftDown());
}

bool xTextbox::isTyping() const
{
    return !readOnlyBox && (typed || getText() != shownText);
}

bool xTextbox::holdsTyping() const
{
    return hasKeyboardFocus(false) && isTyping();
}

void xTextbox::colourChanged()
{
    juce::TextEditor::colourChanged();
    // The text keeps the colour it was typed or shown in: a new text colour is applied to it, so a page recolours a
    // box without putting its text in again.
    applyColourToAllText(findColour(juce::TextEditor::textColourId), false);
}

void xTextbox::show(const juce::String& text, bool sendChange)
{
    typed = false;
    shownText = text;
    setText(text, sendChange);
    if (hasKeyboardFocus(false))
        selectAll();
}

void xTextbox::showParameter(bool sendChange)
{
    show(boxText(*param, showUnit), sendChange);
}

void xTextbox::commit()
{
    // Nothing typed leaves the box as it is: it shows the parameter, or the text its page chose.
    if (param == nullptr || readOnlyBox || !isTyping())
        return;
    const std::string text = committedText(*param, getText().toStdString());
    {
        // A commit is one gesture of the user's history, apart from the press that may have caused it.
        const CuserGesture gesture;
        param->setString(text.c_str(), static_cast<int>(text.size()));
    }
    showParameter(true);
}

void xTextbox::textChanged()
{
    commit();
}

void xTextbox::setRestrictions(int maxLength, const char* allowed, bool bigFont)
{
    setInputRestrictions(maxLength, juce::String::fromUTF8(allowed != nullptr ? allowed : ""));
    if (bigFont)
        applyFontToAllText(juce::Font(16.0f, juce::Font::bold));
}

void xTextbox::setReadOnlyBox(bool readOnly)
{
    readOnlyBox = readOnly;
    setReadOnly(readOnly);
    setCaretVisible(!readOnly);
    setSelectAllWhenFocused(!readOnly);
    setWantsKeyboardFocus(!readOnly && param != nullptr);
    setColour(juce::TextEditor::highlightedTextColourId, juce::Colour(palette::accent));
    setColour(juce::TextEditor::highlightColourId, juce::Colours::transparentBlack);
}

bool xTextbox::keyPressed(const juce::KeyPress& key)
{
    // Escape and Return act at once (the editor's own callbacks, which the page's listeners get, come later), so a
    // record handled in between finds nothing typed.
    if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        const bool used = isReadOnly() || juce::TextEditor::keyPressed(key);
        if (param != nullptr)
            showParameter(false);
        return used;
    }
    // The undo keys undo and redo the typing (a show clears what the framework's editor can undo), and are kept
    // from the commands either way.
    if (isUndoKey(key) && !isReadOnly())
    {
        const bool redoing =
            key.getModifiers().isShiftDown() ||
            juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(key.getKeyCode())) == 'y';
        if (redoing)
            redo();
        else
            undo();
        typed = getText() != shownText;
        return true;
    }
    if (key.isKeyCode(juce::KeyPress::returnKey) && !isReadOnly())
    {
        const bool used = juce::TextEditor::keyPressed(key);
        commit();
        selectAll();
        return used;
    }
    const juce::String before = getText();
    const bool used = juce::TextEditor::keyPressed(key);
    if (getText() != before)
        typed = true;
    return used;
}

void xTextbox::insertTextAtCaret(const juce::String& text)
{
    const juce::String before = getText();
    juce::TextEditor::insertTextAtCaret(text);
    if (getText() != before)
        typed = true;
}

void xTextbox::focusGained(FocusChangeType cause)
{
    juce::TextEditor::focusGained(cause);
    pressElsewhere.watch(true);
}

void xTextbox::focusLost(FocusChangeType cause)
{
    pressElsewhere.watch(false);
    juce::TextEditor::focusLost(cause);
    commit();
    setHighlightedRegion({});
}
