// The bound text box: what it shows, and its state machine (Return, Escape, focus lost, read-only, programmatic
// commit), with the bounds and filtering of committed text.
#include "controls/textbox.h"
#include "controls/controls_fixture.h"
#include "controls/valuetext.h"
#include "model/record_sink.h"

#include <gtest/gtest.h>

using corvel::test::FixtureParams;

namespace
{
void type(xTextbox& box, const juce::String& text)
{
    box.setText(text, false);
}

void pressKey(xTextbox& box, int keyCode)
{
    box.keyPressed(juce::KeyPress(keyCode));
    corvel::test::drainMessages();
}

void loseFocus(xTextbox& box)
{
    static_cast<juce::Component&>(box).focusLost(juce::Component::focusChangedDirectly);
    corvel::test::drainMessages();
}
} // namespace

TEST(TextBox, ShowsTheParameterWithItsUnit)
{
    FixtureParams f;
    xTextbox box;
    EXPECT_EQ(box.getName(), "xBox");
    EXPECT_TRUE(box.isReadOnlyBox()) << "read-only until bound";
    f.freq->setString("1k00");
    box.setParam(f.freq);
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.isReadOnlyBox());
    EXPECT_FALSE(box.isMultiLine());
    EXPECT_EQ(box.getText(), juce::String(parameterText(*f.freq)) + " Hz");

    box.showUnit = false;
    box.resetValue();
    EXPECT_EQ(box.getText(), juce::String(parameterText(*f.freq)));
}

TEST(TextBox, ReturnCommitsThroughTheParameter)
{
    FixtureParams f;
    xTextbox box;
    box.setParam(f.freq);
    type(box, "1000");
    EXPECT_EQ(f.freq->getInt(), 0) << "typing alone commits nothing";
    pressKey(box, juce::KeyPress::returnKey);

    FixtureParams twin;
    twin.freq->setString("1k00");
    EXPECT_EQ(f.freq->getInt(), twin.freq->getInt());
    EXPECT_EQ(box.getText(), juce::String(parameterText(*twin.freq)) + " Hz");
    EXPECT_EQ(box.getHighlightedRegion().getLength(), box.getText().length()) << "Return selects the whole text";
}

TEST(TextBox, EscapeRestoresAndFocusLossCommits)
{
    FixtureParams f;
    xTextbox box;
    box.setParam(f.gain);
    const juce::String shown = box.getText();
    type(box, "5");
    pressKey(box, juce::KeyPress::escapeKey);
    EXPECT_EQ(box.getText(), shown);
    EXPECT_EQ(f.gain->getInt(), 0);

    type(box, "0");
    loseFocus(box);
    EXPECT_EQ(f.gain->getInt(), 60);
    EXPECT_EQ(box.getText(), "+0.0 dB");
    EXPECT_TRUE(box.getHighlightedRegion().isEmpty());
}

TEST(TextBox, ARejectedEntryShowsTheCurrentValue)
{
    FixtureParams f;
    xTextbox box;
    f.four->setInt(2);
    box.setParam(f.four);
    type(box, "nonsense");
    pressKey(box, juce::KeyPress::returnKey);
    EXPECT_EQ(f.four->getInt(), 2);
    EXPECT_EQ(box.getText(), "PEQ");
}

TEST(TextBox, ReadOnlyBoxesNeverCommit)
{
    FixtureParams f;
    xTextbox box;
    box.setReadOnlyBox(true);
    box.setParam(f.count);
    EXPECT_FALSE(box.isReadOnlyBox()) << "binding makes a box editable again";
    EXPECT_FALSE(box.isReadOnly());

    box.setReadOnlyBox(true);
    EXPECT_TRUE(box.isReadOnly());
    type(box, "9");
    pressKey(box, juce::KeyPress::returnKey);
    loseFocus(box);
    box.textChanged();
    EXPECT_EQ(f.count->getInt(), 0);
    pressKey(box, juce::KeyPress::escapeKey);
    EXPECT_EQ(box.getText(), "0") << "Escape still restores";
}

TEST(TextBox, ProgrammaticCommit)
{
    FixtureParams f;
    xTextbox box;
    box.setParam(f.count);
    box.setText("12", false);
    box.textChanged();
    EXPECT_EQ(f.count->getInt(), 12);
}

// Focusing and leaving a box without typing writes nothing, even where the shown text is coarser than the position.
TEST(TextBox, UntouchedTextIsNotWrittenBack)
{
    FixtureParams f;
    corvel::test::RecordingSink sink;
    xTextbox box;
    f.coarse->setInt(55); // 5.5, shown as "6"
    box.setParam(f.coarse);
    EXPECT_EQ(box.getText(), "6");
    sink.take();
    loseFocus(box);
    EXPECT_EQ(f.coarse->getInt(), 55);
    EXPECT_TRUE(sink.take().empty());
}

// A string parameter takes the storable bytes of the typed text, at most its length, cut before a partial UTF-8
// character.
TEST(TextBox, CommittedStringsAreBoundedOnCharacterBoundaries)
{
    FixtureParams f; // name holds 12 bytes
    struct Case
    {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"Kick", "Kick"},
        {"Snare \"top\"", "Snare top"},
        {"Overheads left", "Overheads le"},
        {"Gesang \xc3\xa4\xc3\xa4\xc3\xa4", "Gesang \xc3\xa4\xc3\xa4"}, // 7 + 6 bytes: the last "ä" does not fit
        {"Hall\tL", "HallL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xTextbox::committedText(*f.name, c.typed), c.stored) << c.typed;
    EXPECT_EQ(xTextbox::committedText(*f.count, "12 \"x\""), "12 \"x\"") << "value laws parse the text as typed";

    xTextbox box;
    box.setParam(f.name);
    type(box, juce::String::fromUTF8("Gesang \xc3\xa4\xc3\xa4\xc3\xa4"));
    pressKey(box, juce::KeyPress::returnKey);
    EXPECT_STREQ(f.name->getStringRef(), "Gesang \xc3\xa4\xc3\xa4");
    EXPECT_EQ(box.getText(), juce::String::fromUTF8("Gesang \xc3\xa4\xc3\xa4"));
}

TEST(TextBox, Restrictions)
{
    FixtureParams f;
    xTextbox box;
    box.setParam(f.name);
    box.setRestrictions(4, "0123456789", false);
    box.setText({}, false);
    box.insertTextAtCaret("12a345");
    EXPECT_EQ(box.getText(), "1234");
}
