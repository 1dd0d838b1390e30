// The key-map editor with the real main window and command manager: opened from "Shortcut Keys" as a call-out, a key
// added in it reaching the manager's mappings, "Reset to defaults" answered both ways, a screenshot, and quitting
// with the editor open (the call-out is gone before the manager is released).
#include "utility/guisetup.h"

#include "app/MainWindow.h"
#include "app/app_fixture.h"
#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "link/link_test_support.h"
#include "support/GuiTestSupport.h"

namespace corvel::test
{
namespace
{
using MainWindow = VantorApplication::MainWindow;

// Runs the whole main window, because the command manager and the setup page it drives come into
// being with it. Boxes of the page are answered by the scripted dialogs; the key entry box is a
// real one.
class KeymapEditorTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(insideSandbox());
        window = std::make_unique<MainWindow>(juce::StringArray(), juce::File::getCurrentWorkingDirectory());
        // Runs the window's pending asynchronous update at once instead of waiting for the message
        // loop.
        window->handleUpdateNowIfNeeded(); // commands and key map
        // Possible only now, since the link is reached through a global that the main window has
        // to set up first.
        osc_comm->setDialogs(&dialogs);
        pGuiSetup->setSize(596, 380);
    }
    void TearDown() override
    {
        // The window is empty here when SetUp stopped early or when a test has already closed and
        // reset it, as the quitting test does.
        if (window != nullptr)
            window->closeButtonPressed();
        window.reset();
        drainMessages();
    }

    juce::Button& guiButton(const juce::String& name)
    {
        for (juce::Component* c : pGuiSetup->getChildren())
            if (c->getName() == name)
                if (auto* b = dynamic_cast<juce::Button*>(c))
                    return *b;
        // A reference cannot report that nothing was found, so this throws, and the test framework
        // turns the exception into a failure.
        throw std::runtime_error("no such button");
    }

    // Fetched anew on each call and valid only while the main window is open: closing it releases
    // the manager, and this would then follow a null pointer.
    static juce::KeyPressMappingSet& mappings() { return *getMainApplicationCommandManager()->getKeyMappings(); }

    // The "+" button of the first command the editor lets the user change, once every category is open.
    static juce::Button* firstAddButton(KeymapEditor& editor)
    {
        juce::TreeView* tree = nullptr;
        // The cast result is stored on every pass, so if no child is a tree the variable ends up
        // null and the check below catches it.
        for (juce::Component* c : editor.getEditor().getChildren())
            if ((tree = dynamic_cast<juce::TreeView*>(c)) != nullptr)
                break;
        if (tree == nullptr || tree->getRootItem() == nullptr)
            return nullptr;
        for (int i = 0; i < tree->getRootItem()->getNumSubItems(); ++i)
            tree->getRootItem()->getSubItem(i)->setOpen(true);
        drainMessages(); // the tree makes the rows' components when it updates
        // A depth-first search, held in a std::function so that it can call itself. The button is
        // recognised by the framework's tooltip; disabled ones are passed over because their
        // commands cannot be changed by the user.
        std::function<juce::Button*(juce::Component&)> search = [&](juce::Component& c) -> juce::Button*
        {
            for (juce::Component* child : c.getChildren())
            {
                if (auto* b = dynamic_cast<juce::Button*>(child);
                    b != nullptr && b->getTooltip() == "Adds a new key-mapping" && b->isEnabled())
                    return b;
                if (juce::Button* b = search(*child))
                    return b;
            }
            return nullptr;
        };
        return search(*tree);
    }

    // Declared before the window, so it outlives the window and the link that was given its
    // address.
    linktest::ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};
} // namespace

TEST_F(KeymapEditorTest, AKeyAddedInTheEditorReachesTheCommandManager)
{
    ASSERT_NE(getMainApplicationCommandManager(), nullptr);
    click(guiButton("Shortcut Keys"));
    KeymapEditor* editor = GuiSetup::openKeymapEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getWidth(), KeymapEditor::editorWidth);
    EXPECT_EQ(editor->getHeight(), KeymapEditor::editorHeight);
    EXPECT_EQ(&editor->getEditor().getMappings(), &mappings()) << "the main command manager's own set";
    EXPECT_NE(dynamic_cast<juce::CallOutBox*>(editor->getParentComponent()), nullptr);
    EXPECT_TRUE(editor->getParentComponent()->isCurrentlyModal());
    // Looks for any text button directly on the editor, which is where the framework would put its
    // reset button.
    bool resetButton = false;
    for (juce::Component* c : editor->getEditor().getChildren())
        resetButton = resetButton || dynamic_cast<juce::TextButton*>(c) != nullptr;
    EXPECT_FALSE(resetButton) << "without the framework's reset button";

    const juce::KeyPress key('j', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 0);
    // Zero means that no command uses the key. Without this precondition the check after the OK
    // click would prove nothing.
    ASSERT_EQ(mappings().findCommandForKeyPress(key), 0);
    juce::Button* add = firstAddButton(*editor);
    ASSERT_NE(add, nullptr);
    click(*add);
    // Index 0 is the topmost modal component. The call-out is modal too, but the entry box now
    // lies above it.
    auto* entry = dynamic_cast<juce::AlertWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
    ASSERT_NE(entry, nullptr) << "the key entry box is open";
    static_cast<juce::Component*>(entry)->keyPressed(key); // the key as the user presses it
    juce::Button* ok = nullptr;
    for (juce::Component* c : entry->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*>(c); b != nullptr && b->getButtonText() == "OK")
            ok = b;
    ASSERT_NE(ok, nullptr);
    click(*ok);
    // The entry box passes on its result through the message queue, so the mapping is changed only
    // after the queue has run.
    drainMessages();
    EXPECT_NE(mappings().findCommandForKeyPress(key), 0) << "the new key is mapped in the manager";

    const juce::Image image = paintComponent(*editor);
    ASSERT_TRUE(saveArtefactPng(image, "setup_keymap_editor.png"));
    EXPECT_EQ(argb(image, 1, 1), 0xff515050u) << "the frame around the inset editor";
    EXPECT_EQ(argb(image, 300, 2), 0xff515050u);
    GuiSetup::closeKeymapEditor();
    EXPECT_EQ(GuiSetup::openKeymapEditor(), nullptr);
}

TEST_F(KeymapEditorTest, ResetToDefaultsAsksFirst)
{
    const juce::KeyPress key('k', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 0);
    // Adds an extra key to an existing command. It is not among the defaults, so its disappearance
    // shows that the reset took place.
    mappings().addKeyPress(0x2000, key);
    click(guiButton("Reset to defaults"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::question);
    EXPECT_EQ(dialogs.asked[0].title, "Reset to defaults");
    EXPECT_EQ(dialogs.asked[0].message, "Are you sure you want to reset all the key-mappings to their default state?");
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Reset", "Cancel"}));
    // No answer was scripted, so the box was dismissed and the added key has to survive.
    EXPECT_EQ(mappings().findCommandForKeyPress(key), 0x2000) << "dismissed: kept";

    dialogs.answer = [](const linktest::sAsked&) { return 0; };
    click(guiButton("Reset to defaults"));
    EXPECT_EQ(mappings().findCommandForKeyPress(key), 0);
    // An empty mapping set would also have lost the added key; this shows that the default keys
    // were put in again.
    EXPECT_EQ(mappings().getKeyPressesAssignedToCommand(0x2010).size(), 1) << "the defaults are back";
}

TEST_F(KeymapEditorTest, QuittingWithTheEditorOpenRemovesTheCallOutFirst)
{
    click(guiButton("Shortcut Keys"));
    // A safe pointer turns null when its component is deleted, so the call-out can still be asked
    // about after the window has closed.
    juce::Component::SafePointer<juce::Component> callOut(GuiSetup::openKeymapEditor()->getParentComponent());
    ASSERT_NE(callOut, nullptr);

    // The checks that follow run without draining messages, so they see only what closing does
    // synchronously.
    window->closeButtonPressed();
    EXPECT_EQ(getMainApplicationCommandManager(), nullptr);
    EXPECT_EQ(callOut, nullptr) << "deleted at once, not left for a later message";
    EXPECT_EQ(GuiSetup::openKeymapEditor(), nullptr);
    // Lets whatever is still queued run, to show that no late message touches the deleted editor
    // and that no modal component is left.
    drainMessages();
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // Leaves the pointer empty, so that TearDown does not close the window a second time.
    window.reset();
}
} // namespace corvel::test
