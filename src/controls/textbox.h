// The bound one-line text box `xTextbox`. It shows the parameter's text (with the unit suffix while `showUnit` is set
// and the parameter has a unit) and commits typed text through the parameter's own text reader on Return or when it
// loses the focus; Escape restores the shown text. Nothing happens while typing. A committed text is first cut to
// what the parameter can hold: the bytes a string parameter may store, at most its length, ending on a whole UTF-8
// character. A commit writes only a text that differs from the one the box shows (so focusing and leaving a box never
// moves a value to the precision of its text); afterwards the box shows the parameter's text again, and a rejected
// entry is replaced by the current value. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

class Cparam;

class xTextbox : public juce::TextEditor, private juce::TextEditor::Listener
{
public:
    // The text a commit hands to a parameter: for a string parameter its storable bytes, cut to its length on a
    // UTF-8 character boundary; other laws get the text unchanged. Any thread.
    static std::string committedText(const Cparam& p, const std::string& typed);

    xTextbox();
    ~xTextbox() override;

    Cparam* param = nullptr;
    // Whether the unit suffix follows the value text.
    bool showUnit = true;

    // Stores the parameter; a non-null one makes the box visible, single-line and editable and shows its text without
    // a change message.
    void setParam(Cparam* p);
    // Shows the bound parameter's text without a change message.
    void resetValue();
    // Commits the box's text now (when bound and editable).
    void textChanged();
    // Limits typing to `maxLength` characters out of `allowed`; `bigFont` selects a 16-pixel bold font.
    void setRestrictions(int maxLength, const char* allowed, bool bigFont);
    // A read-only box never commits, but still restores on Escape and on resetValue.
    void setReadOnlyBox(bool readOnly);
    bool isReadOnlyBox() const { return readOnlyBox; }

    // The framework's editor ignores every key while read-only; Escape still restores the shown text here.
    bool keyPressed(const juce::KeyPress& key) override;

private:
    void commit();
    void showParameter(bool sendChange);

    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;

    bool readOnlyBox = true;
    juce::String shownText; // the parameter's text as last shown

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(xTextbox)
};
