// `NameColourSelector`, the name and colour editor of a strip: a name box, a list of name suggestions and the 16 strip
// colours, shown in a call-out box that owns it. Typing or picking a suggestion writes the strip's `config/name`;
// clicking a colour row writes `config/color` and closes the editor. Text typed into the name box is written when the
// box commits (Return, or the focus moving away, also by a click outside that closes the editor); Escape drops it.
// Everything here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/textbox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class Cchconfig;

// The suggestion list: entry 0 is the prompt "- select -", entries 1-147 the suggested names.
extern const char* const setnaming_snippets_txt[148];

class NameColourSelector : public juce::Component,
                           private juce::ComboBox::Listener,
                           private juce::Button::Listener,
                           private juce::TextEditor::Listener
{
public:
    static constexpr int editorWidth = 120;
    static constexpr int editorHeight = 328;
    static constexpr int numColours = 16;
    static constexpr int maxTypedLength = 12;

    // Opens an editor for `config` in an asynchronous call-out box pointing at `screenArea`, with no parent; the box
    // owns and deletes the editor. Nothing for a null config. GUI thread.
    static void launch(Cchconfig* config, juce::Rectangle<int> screenArea);

    // Edits `config` (not owned; a strip's or a DCA's config node; not null). GUI thread.
    explicit NameColourSelector(Cchconfig* config);
    // Commits the name box unless Escape closed the editor. GUI thread.
    ~NameColourSelector() override;

    Cchconfig* getConfig() const { return config; }
    int getSelectedColour() const { return selectedColour; }

    // The widgets, for the tests.
    xTextbox& getNameBox() { return nameBox; }
    juce::ComboBox& getSuggestions() { return suggestions; }
    jButton& getColourButton(int row) { return colourButtons[static_cast<size_t>(row & 15)]; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void comboBoxChanged(juce::ComboBox* box) override;
    void buttonClicked(juce::Button* b) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void close();

    Cchconfig* const config;
    int selectedColour = 0;
    bool escaped = false;
    xTextbox nameBox;
    juce::ComboBox suggestions;
    std::array<jButton, numColours> colourButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NameColourSelector)
};
