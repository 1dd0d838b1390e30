// The bound text box: what it shows, and its state machine (Return, Escape, focus lost, read-only, programmatic
// commit), with the bounds and filtering of committed text; focused in a window, what the user types against the
// console's changes, the page's texts and bindings.
#include "controls/textbox.h"
#include "controls/controls_fixture.h"
#include "controls/keyfocus.h"
#include "controls/valuetext.h"
#include "model/record_sink.h"

#include <gtest/gtest.h>

#include <functional>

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

namespace
{
// A box and a second one on a page that is the focus home of its window, as the program's window parts are; the
// window takes the mouse and the keys through its peer, as the window system delivers them.
class FocusedBoxTest : public ::testing::Test
{
protected:
    struct Page : juce::Component
    {
        Page() { setWantsKeyboardFocus(true); }
        std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
        {
            return std::make_unique<keyfocus::HomeTraverser>(*this, *this);
        }
    };

    FocusedBoxTest() : window("boxes", juce::Colours::black, 0, true)
    {
        page.setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);
        page.setSize(300, 120);
        page.addAndMakeVisible(box);
        page.addAndMakeVisible(other);
        box.setBounds(10, 10, 120, 20);
        other.setBounds(10, 50, 120, 20);
        f.fader->setString("-10");
        box.setParam(f.fader);
        other.setParam(f.gain);
        window.setContentNonOwned(&page, true);
        window.setVisible(true);
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        while (!window.getPeer()->isFocused() && juce::Time::getMillisecondCounter() < deadline)
        {
            window.toFront(true);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
        EXPECT_TRUE(window.getPeer()->isFocused());
        sink.take();
    }
    ~FocusedBoxTest() override { window.clearContentComponent(); }

    void pressAt(juce::Component& c, juce::Point<int> at)
    {
        const juce::Point<float> pos = window.getLocalPoint(&c, at).toFloat();
        clock += 1000;
        for (const juce::ModifierKeys mods :
             {juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys()})
            window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                               juce::MouseInputSource::defaultPressure,
                                               juce::MouseInputSource::defaultOrientation, clock++);
    }
    void pressInto(juce::Component& c) { pressAt(c, c.getLocalBounds().getCentre()); }
    // A press on the page's own background, beside the boxes.
    void pressBackground() { pressAt(page, {250, 100}); }
    void type(const juce::String& text)
    {
        for (const juce::juce_wchar c : text)
            window.getPeer()->handleKeyPress(juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
    }
    void key(int code) { window.getPeer()->handleKeyPress(juce::KeyPress(code)); }
    // The console changes the fader; the page shows the change as it shows every record of the box's parameter.
    void consoleSets(const char* text)
    {
        f.fader->setString(text);
        box.resetValue();
    }
    // The fader's records posted since the last call.
    int faderRecords()
    {
        int n = 0;
        for (const sMSG& r : sink.take())
            n += r.ptr == f.fader ? 1 : 0;
        return n;
    }
    static int positionOf(const char* text)
    {
        FixtureParams twin;
        twin.fader->setString(text);
        return twin.fader->getInt();
    }
    bool wholeTextSelected() const { return box.getHighlightedRegion() == juce::Range<int>(0, box.getText().length()); }

    corvel::test::ScopedDefaultLook look;
    FixtureParams f;
    corvel::test::RecordingSink sink;
    Page page;
    xTextbox box, other;
    juce::DocumentWindow window;
    juce::int64 clock = juce::Time::currentTimeMillis();
};
} // namespace

// A console change while the user types: the typed text stays whole, and Return, a press elsewhere or a press on the
// page's background writes what was typed; a box left untyped writes nothing.
TEST_F(FocusedBoxTest, ARefreshNeverSpoilsWhatIsTyped)
{
    struct Case
    {
        const char* what;
        std::function<void()> commit;
    };
    const Case cases[] = {
        {"Return", [this] { key(juce::KeyPress::returnKey); }},
        {"a press into the other box", [this] { pressInto(other); }},
        {"a press on the page's background", [this] { pressBackground(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        consoleSets("-10");
        faderRecords();
        pressInto(box);
        ASSERT_TRUE(box.hasKeyboardFocus(false));
        EXPECT_TRUE(wholeTextSelected()) << "a press into the box selects its text";
        type("-5");
        consoleSets("-26");
        EXPECT_EQ(box.getText(), "-5") << "the refresh leaves the typed text alone";
        type("5");
        EXPECT_EQ(faderRecords(), 1) << "only the console's change so far";
        c.commit();
        EXPECT_EQ(f.fader->getInt(), positionOf("-55"));
        EXPECT_EQ(faderRecords(), 1);
        EXPECT_EQ(box.getText(), boxText(*f.fader, true));
        pressBackground();
        EXPECT_FALSE(box.hasKeyboardFocus(false));
        EXPECT_EQ(faderRecords(), 0) << "leaving the box after the commit writes nothing";
    }

    // Into the box and out again, with a refresh in between and nothing typed: nothing is written.
    pressInto(box);
    consoleSets("-30");
    pressBackground();
    EXPECT_EQ(f.fader->getInt(), positionOf("-30"));
    EXPECT_EQ(faderRecords(), 1);
}

// A focused box with nothing typed shows a refresh wholly selected, so typing replaces it; Escape after a refresh shows
// the console's value and writes nothing; a binding to another parameter drops the typed text, a binding to the same
// one keeps it, and so does a text the page shows.
TEST_F(FocusedBoxTest, TypingReplacesARefreshAndOnlyABindingElsewhereDropsIt)
{
    pressInto(box);
    consoleSets("-26");
    EXPECT_EQ(box.getText(), boxText(*f.fader, true));
    EXPECT_TRUE(wholeTextSelected());
    type("-55");
    EXPECT_EQ(box.getText(), "-55");
    key(juce::KeyPress::returnKey);
    EXPECT_EQ(f.fader->getInt(), positionOf("-55"));

    faderRecords();
    type("-5");
    consoleSets("-20");
    key(juce::KeyPress::escapeKey);
    EXPECT_EQ(box.getText(), boxText(*f.fader, true));
    EXPECT_EQ(faderRecords(), 1) << "only the console's change";
    pressBackground();
    EXPECT_EQ(faderRecords(), 0);
    EXPECT_EQ(f.fader->getInt(), positionOf("-20"));

    pressInto(box);
    type("-7");
    box.setParam(f.fader);
    box.showText("the page's text");
    EXPECT_EQ(box.getText(), "-7") << "neither a binding to the same parameter nor the page's text touch it";
    box.setParam(f.level);
    EXPECT_EQ(box.getText(), boxText(*f.level, true)) << "another parameter shows at once";
    const int level = f.level->getInt();
    pressBackground();
    EXPECT_EQ(f.level->getInt(), level);
    EXPECT_EQ(faderRecords(), 0);
}
