// `GuiSetup`, the "GUI Prefs" page of the setup module: the program's own display and behaviour preferences of
// -localprefs as tick boxes, the key-map editor ("Shortcut Keys"), resetting the key mappings ("Reset to defaults")
// and resetting the utility windows ("Initialize"); and `KeymapEditor`, the call-out content that edits the key
// mappings of the application's command manager.
//
// Design note. The key-map editor lives in an asynchronous call-out that owns it and exists only while open. Its
// framework editor listens to the command manager's mapping set, so the call-out must be gone before the manager
// is: every quit path calls `GuiSetup::closeKeymapEditor()` before releasing the manager.
#pragma once

#include "controls/buttoncontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <vector>

struct sMSG;

// The key-mapping editor of the main command manager, without the framework's own reset button. GUI thread.
class KeymapEditor : public juce::Component
{
public:
    static constexpr int editorWidth = 600;
    static constexpr int editorHeight = 500;

    explicit KeymapEditor(juce::KeyPressMappingSet& mappings);

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::KeyMappingEditorComponent& getEditor() { return editor; }

private:
    juce::KeyMappingEditorComponent editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeymapEditor)
};

class GuiSetup : public juce::Component, private juce::Button::Listener
{
public:
    // Box texts and titles of the page's questions.
    static constexpr const char* initializeTitle = "Initialize windows?";
    static constexpr const char* initializeMessage = "Utility windows will be closed.";
    static constexpr const char* resetTitle = "Reset to defaults";
    static constexpr const char* resetMessage =
        "Are you sure you want to reset all the key-mappings to their default state?";

    // Created once by the main content component after the trees; builds and binds the tick boxes. GUI thread.
    GuiSetup();
    // Closes an open key-map editor. GUI thread.
    ~GuiSetup() override;

    // Every queue record: refreshes the tick box bound to a changed preference; a change of an update rate renews
    // the meter subscriptions. GUI thread.
    void processMessage(sMSG* msg);

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The open key-map editor, or null. GUI thread.
    static KeymapEditor* openKeymapEditor();
    // Dismisses and deletes an open key-map editor at once; nothing when none is open. GUI thread.
    static void closeKeymapEditor();

private:
    void buttonClicked(juce::Button* b) override;
    void showKeymapEditor();
    void initializeWindows();
    void resetKeyMappings();

    std::vector<std::unique_ptr<tButton>> boxes;
    std::vector<juce::Rectangle<int>> boxBounds;
    xButton shortcutKeys;
    xButton resetKeys;
    xButton initialize;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GuiSetup)
};
