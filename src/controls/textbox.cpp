// The bound text box: showing, committing through the parameter, and its key and focus rules.
#include "controls/textbox.h"

#include "controls/colours.h"
#include "controls/valuetext.h"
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
    addListener(this);
    setIndents(4, 0);
}

xTextbox::~xTextbox()
{
    removeListener(this);
}

void xTextbox::setParam(Cparam* p)
{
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
    showParameter(false);
    readOnlyBox = false;
}

void xTextbox::resetValue()
{
    if (param != nullptr)
        showParameter(false);
}

void xTextbox::showParameter(bool sendChange)
{
    shownText = boxText(*param, showUnit);
    setText(shownText, sendChange);
}

void xTextbox::commit()
{
    if (param == nullptr || readOnlyBox)
        return;
    const juce::String typed = getText();
    if (typed != shownText)
    {
        const std::string text = committedText(*param, typed.toStdString());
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
    setColour(juce::TextEditor::highlightedTextColourId, juce::Colour(palette::accent));
    setColour(juce::TextEditor::highlightColourId, juce::Colours::transparentBlack);
}

bool xTextbox::keyPressed(const juce::KeyPress& key)
{
    if (isReadOnly() && key.isKeyCode(juce::KeyPress::escapeKey))
    {
        resetValue();
        return true;
    }
    return juce::TextEditor::keyPressed(key);
}

void xTextbox::textEditorReturnKeyPressed(juce::TextEditor&)
{
    commit();
    selectAll();
}

void xTextbox::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    resetValue();
}

void xTextbox::textEditorFocusLost(juce::TextEditor&)
{
    commit();
    setHighlightedRegion({});
}
