// The bound one-line text box `xTextbox`. It shows the parameter's text (with the unit suffix while `showUnit` is set
// and the parameter has a unit) and commits typed text through the parameter's own text reader on Return or when it
// loses the focus; Escape shows the current value again and writes nothing. Nothing happens while typing. A committed
// text is first cut to what the parameter can hold: the bytes a string parameter may store, at most its length,
// ending on a whole UTF-8 character. A commit writes only when the user typed (so focusing and leaving a box never
// moves a value to the precision of its text); afterwards the box shows the parameter's text again, and a rejected
// entry is replaced by the current value.
//
// What the user types into a focused box is theirs until Return, Escape, the loss of the focus or a binding to another
// parameter: a show (resetValue, a binding to the same parameter, showText) leaves it as it is, and the commit writes
// it even when the value changed meanwhile; a commit is one step of the user's history. A focused box with nothing
// typed shows a new text wholly selected, so the next key replaces it. The focus loss commits at once, so an unfocused
// box holds nothing typed. Only a bound, editable box takes the keyboard focus, and a press anywhere else moves the
// focus on (to the home of the window part, see controls/keyfocus.h), which commits. A new text colour recolours the
// text in place. GUI thread only.
#pragma once

#include "controls/keyfocus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

class Cparam;

class xTextbox : public juce::TextEditor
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

    // Stores the parameter; a non-null one makes the box visible, single-line and editable. Another parameter than
    // the bound one is shown at once, dropping what was typed; the bound one again is a show (see the file comment).
    void setParam(Cparam* p);
    // Shows the bound parameter's text without a change message, unless the user is typing.
    void resetValue();
    // Shows a text of the owning page's choice as resetValue shows the parameter's: a commit writes it only once the
    // user has typed.
    void showText(const juce::String& text);
    // Commits the box's text now (when bound and editable).
    void textChanged();
    // Limits typing to `maxLength` characters out of `allowed`; `bigFont` selects a 16-pixel bold font.
    void setRestrictions(int maxLength, const char* allowed, bool bigFont);
    // A read-only box never commits and never takes the keyboard focus; it restores on resetValue, and on an
    // Escape handed to it.
    void setReadOnlyBox(bool readOnly);
    bool isReadOnlyBox() const { return readOnlyBox; }
    // Whether the text was changed since the box last showed it (by the user's keys, or by the framework's setText).
    bool isTyping() const;

    // Return commits, Escape restores; the framework's editor ignores every key while read-only, and Escape still
    // restores here. Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z) undo and redo the typing while the user types, and are used
    // either way: they never reach the commands from an editable box.
    bool keyPressed(const juce::KeyPress& key) override;
    // Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z. Pure.
    static bool isUndoKey(const juce::KeyPress& key);
    void insertTextAtCaret(const juce::String& text) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void colourChanged() override;

private:
    // A show leaves what the user types into the focused box alone.
    bool holdsTyping() const;
    void commit();
    // Puts `text` into the box as what it shows; a focused box selects it whole.
    void show(const juce::String& text, bool sendChange);
    void showParameter(bool sendChange);

    bool readOnlyBox = true;
    bool typed = false;                             // the user changed the text since it was last shown
    juce::String shownText;                         // the text as last shown
    keyfocus::PressElsewhere pressElsewhere{*this}; // watches while the box holds the focus

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(xTextbox)
};
