// The name and colour editor: its rows and the frame on the selected colour by pixel probe, the suggestions and what
// picking one writes and shows, the typing restrictions, a colour click that writes and closes, and the name typed
// into the box: written when the editor closes by a click outside, dropped by Escape.
#include "pages/NameColourSelector.h"

#include "controls/colours.h"
#include "model/pfactory_strip.h"
#include "surface/surface_fixture.h"

#include <gtest/gtest.h>

namespace
{
using corvel::test::argb;
using corvel::test::closeCallOuts;
using corvel::test::drainMessages;
using corvel::test::paintComponent;
using corvel::test::shownNameEditor;

// The tests share one strip configuration and use the editor either as a bare component, for
// layout and text, or in its call-out box, where closing matters.
class NameColourSelectorTest : public corvel::test::SurfaceTest
{
protected:
    Cchconfig* config() const { return root->ch[4]->config; }
    // Launches the editor in its call-out box and then looks it up. The result can be null, so
    // callers assert on it first, and it is valid only until the box closes.
    NameColourSelector* open()
    {
        NameColourSelector::launch(config(), {200, 200, 45, 30});
        return shownNameEditor();
    }
    // Gives the place in the suggestion table, or -1 if the text is not there. The test uses it as
    // an item index, so the list must keep the table's order.
    static int indexOf(const char* suggestion)
    {
        for (int i = 0; i < 148; ++i)
            if (juce::String(setnaming_snippets_txt[i]) == suggestion)
                return i;
        return -1;
    }
};
} // namespace

TEST_F(NameColourSelectorTest, RowsAndTheSelectedFrame)
{
    config()->color->setInt(3);
    NameColourSelector editor(config());
    ASSERT_EQ(editor.getWidth(), 120);
    ASSERT_EQ(editor.getHeight(), 328);
    EXPECT_EQ(editor.getNameBox().getBounds(), juce::Rectangle<int>(10, 10, 100, 20));
    EXPECT_EQ(editor.getSuggestions().getBounds(), juce::Rectangle<int>(10, 33, 100, 20));
    EXPECT_EQ(editor.getColourButton(15).getBounds(), juce::Rectangle<int>(10, 300, 104, 16));

    const juce::Image image = paintComponent(editor);
    EXPECT_EQ(argb(image, 2, 2), 0xff111111u);
    for (int j = 0; j < 16; ++j)
    {
        SCOPED_TRACE(j);
        // Rows are 16 pixels high and start at y 60, so row 3 is probed at 60 + 48 + 8 = 116.
        const int mid = 60 + 16 * j + 8;
        // Rows 8 to 15 repeat the eight colours inverted, so the low three bits pick the colour:
        // row 11 uses colour 3. Row 0 is expected as plain black instead of the table's entry.
        const juce::uint32 colour = j == 0 ? 0xff000000 : namecolours[j & 7];
        if (j < 8)
            EXPECT_EQ(argb(image, 12, mid), colour);
        else
        {
            EXPECT_EQ(argb(image, 10, mid), colour) << "the frame of an inverted row";
            // Two pixels further in lies the fill of an inverted row: grey for row 8, black for
            // the rest.
            EXPECT_EQ(argb(image, 12, mid), j == 8 ? 0xff808080u : 0xff000000u);
        }
    }
    // The buttons start at x 10, so x 8 probes the selection frame outside them.
    EXPECT_EQ(argb(image, 8, 60 + 16 * 3 + 8), 0xff63a9ffu) << "the selected row is framed";
    EXPECT_NE(argb(image, 8, 60 + 16 * 5 + 8), 0xff63a9ffu);
}

TEST_F(NameColourSelectorTest, SuggestionsWriteTheNameAndShowIt)
{
    config()->name->setString("Old");
    NameColourSelector editor(config());
    juce::ComboBox& list = editor.getSuggestions();
    ASSERT_EQ(list.getNumItems(), 148);
    // Item ids start at 1 and indexes at 0, so id 1 is the prompt at index 0.
    EXPECT_EQ(list.getSelectedId(), 1);
    EXPECT_EQ(list.getItemText(0), "- select -");
    EXPECT_EQ(list.getItemText(147), "Nocko");
    EXPECT_EQ(editor.getNameBox().getText(), "Old");

    // A suggestion longer than what can be typed is stored whole, and the editor's own box shows it.
    list.setSelectedItemIndex(indexOf("Electric Piano"), juce::sendNotificationSync);
    EXPECT_STREQ(config()->name->getStringRef(), "Electric Piano");
    EXPECT_EQ(editor.getNameBox().getText(), "Electric Piano");

    // The prompt changes nothing.
    list.setSelectedItemIndex(0, juce::sendNotificationSync);
    EXPECT_STREQ(config()->name->getStringRef(), "Electric Piano");

    // Typing stops at 12 characters of the allowed set.
    xTextbox& box = editor.getNameBox();
    box.setText("", false);
    // Inserting at the caret passes the input filter as typing does. The tilde is dropped before
    // the length is cut: 15 characters remain and the first 12 are kept. Cutting first would leave
    // "Gtr Lead Vo".
    box.insertTextAtCaret("Gtr~ Lead Vocals");
    EXPECT_EQ(box.getText(), "Gtr Lead Voc");
    box.setText("", false);
    // The two bytes decode to one character outside the allowed set, which disappears without a
    // substitute.
    box.insertTextAtCaret(juce::String::fromUTF8("B\xc3\xa4ss"));
    EXPECT_EQ(box.getText(), "Bss");
}

TEST_F(NameColourSelectorTest, AColourClickWritesAndCloses)
{
    NameColourSelector* editor = open();
    ASSERT_NE(editor, nullptr);
    corvel::test::click(editor->getColourButton(9));
    EXPECT_EQ(config()->color->getInt(), 9);
    // The box closes through posted messages, so the queue is run twice to catch those posted
    // while the first round is handled.
    drainMessages();
    drainMessages();
    EXPECT_EQ(shownNameEditor(), nullptr) << "the call-out box closed";

    // The first editor went with its box, so the pointer has to be fetched again.
    editor = open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getSelectedColour(), 9);
    EXPECT_EQ(argb(paintComponent(*editor), 8, 60 + 16 * 9 + 8), 0xff63a9ffu);
}

TEST_F(NameColourSelectorTest, TypedNameIsWrittenByAClickOutsideAndDroppedByEscape)
{
    config()->name->setString("Old");
    NameColourSelector* editor = open();
    ASSERT_NE(editor, nullptr);
    // Set without a change notification; the name is expected in the configuration once the box
    // has closed.
    editor->getNameBox().setText("Lead Vox", false);
    auto* box = dynamic_cast<juce::CallOutBox*>(editor->getParentComponent());
    ASSERT_NE(box, nullptr);
    box->inputAttemptWhenModal(); // a click outside
    drainMessages();
    drainMessages();
    EXPECT_EQ(shownNameEditor(), nullptr);
    EXPECT_STREQ(config()->name->getStringRef(), "Lead Vox");

    editor = open();
    ASSERT_NE(editor, nullptr);
    xTextbox& name = editor->getNameBox();
    EXPECT_EQ(name.getText(), "Lead Vox");
    name.setText("Other", false);
    // True means that the text box used the key itself. "Other" must be discarded, leaving the
    // name stored by the earlier click outside.
    EXPECT_TRUE(name.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    drainMessages();
    drainMessages();
    EXPECT_EQ(shownNameEditor(), nullptr) << "Escape closes the editor";
    EXPECT_STREQ(config()->name->getStringRef(), "Lead Vox");
    closeCallOuts();
}
