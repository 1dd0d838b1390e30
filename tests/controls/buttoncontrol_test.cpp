// The bound buttons: which fire on mouse down, the click rules of each class (bound, bound for display only,
// unbound; whether the button's own state toggles), the show rules, rButton's layout and binding, FxButton's halves
// and the circular button's outline.
#include "controls/buttoncontrol.h"
#include "controls/colours.h"
#include "controls/controls_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using corvel::test::FixtureParams;

namespace
{
// Fills the image red, then paints the second half lime: the right half when leftRight is set,
// otherwise the lower half. Subtracting w / 2 from w gives an odd leftover pixel to the lime half;
// a width of 21 would put lime at x 10 to 20.
juce::Image twoColourImage(int w, int h, bool leftRight)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::red);
    g.setColour(juce::Colours::lime);
    if (leftRight)
        g.fillRect(w / 2, 0, w - w / 2, h);
    else
        g.fillRect(0, h / 2, w, h - h / 2);
    return image;
}

// One two-state button class behind a common face, so the click rules run as one table.
struct TwoState
{
    const char* name;
    std::unique_ptr<juce::Button> button;
    // These closures hold a raw pointer to the object that button owns, so they must not be called
    // once button is gone. Moving a TwoState is fine, because the button itself stays where it is
    // on the heap.
    std::function<void(Cparam*)> bind, bindForDisplay;
    std::function<Cparam*()> param;
};

std::vector<TwoState> twoStateButtons()
{
    std::vector<TwoState> all;
    // Takes ownership of b. The generic parameter keeps the concrete class, so setParam,
    // setParamWithoutListener and param are looked up on that class, which juce::Button could not
    // offer.
    auto add = [&all](const char* name, auto* b)
    {
        TwoState t;
        t.name = name;
        t.bind = [b](Cparam* p) { b->setParam(p); };
        t.bindForDisplay = [b](Cparam* p) { b->setParamWithoutListener(p); };
        t.param = [b] { return b->param; };
        t.button.reset(b);
        // click() aims at the centre of the local bounds, so the button needs a real area for the
        // press to land inside it.
        t.button->setSize(40, 20);
        all.push_back(std::move(t));
    };
    add("tButton", new tButton("tick", 0));
    add("gButton", new gButton());
    add("xButton", new xButton());
    auto* image = new iButton();
    // Set before add(), whose setSize(40, 20) then replaces the size the button takes from its
    // image.
    image->setButtonImages(twoColourImage(20, 20, false), twoColourImage(20, 20, true));
    add("iButton", image);
    add("FxButton", new FxButton(twoColourImage(20, 40, false)));
    return all;
}
} // namespace

TEST(Buttons, WhichClassesFireOnMouseDown)
{
    FixtureParams f;
    rButton radio(true, corvel::test::threeWayTable, 3, 20, juce::Colours::white);
    tButton tick("t", 0);
    gButton circle;
    xButton text;
    iButton image;
    FxButton fx(twoColourImage(20, 40, false));
    jButton area;

    // The group is not a button itself, so the flag is read from one of its toggles.
    EXPECT_FALSE(radio.getButton(0)->getTriggeredOnMouseDown());
    EXPECT_FALSE(tick.getTriggeredOnMouseDown());
    EXPECT_TRUE(circle.getTriggeredOnMouseDown());
    EXPECT_TRUE(text.getTriggeredOnMouseDown());
    EXPECT_FALSE(image.getTriggeredOnMouseDown());
    // The display-only binding is enough to switch the trigger; no full setParam is needed.
    image.setParamWithoutListener(f.onoff);
    EXPECT_TRUE(image.getTriggeredOnMouseDown()) << "an iButton fires on mouse down once bound";
    EXPECT_FALSE(fx.getTriggeredOnMouseDown());
    EXPECT_TRUE(area.getTriggeredOnMouseDown());
}

TEST(Buttons, ABoundClickFlipsTheParameterOnceAndShowsIt)
{
    for (auto& b : twoStateButtons())
    {
        // A fresh set for each class starts the parameter at 0, which is why the first click must
        // give 1 and the second 0.
        FixtureParams f;
        b.bind(f.onoff);
        // If the second call registered the button again, one click would flip the parameter
        // twice, 0 to 1 to 0, and the check for 1 below would fail.
        b.bind(f.onoff); // binding twice is harmless
        EXPECT_TRUE(b.button->isVisible()) << b.name;

        corvel::test::click(*b.button);
        EXPECT_EQ(f.onoff->getInt(), 1) << b.name;
        EXPECT_TRUE(b.button->getToggleState()) << b.name;

        corvel::test::click(*b.button);
        EXPECT_EQ(f.onoff->getInt(), 0) << b.name;
        EXPECT_FALSE(b.button->getToggleState()) << b.name;
    }
}

// Without a bound parameter a click changes neither a parameter nor the button's state. Bound for display only, a
// click leaves the parameter to the page; only the tick box toggles its own tick then.
TEST(Buttons, UnboundAndDisplayOnlyClicks)
{
    for (auto& b : twoStateButtons())
    {
        // A new JUCE component starts invisible and nothing is bound yet to show it, so the test
        // does so itself.
        b.button->setVisible(true);
        corvel::test::click(*b.button);
        EXPECT_FALSE(b.button->getToggleState()) << b.name << " unbound";

        FixtureParams f;
        b.bindForDisplay(f.onoff);
        corvel::test::click(*b.button);
        EXPECT_EQ(f.onoff->getInt(), 0) << b.name;
        // After this click the tick box shows on while the parameter is still 0. The name is
        // wrapped in std::string so that the text is compared, not the pointers.
        EXPECT_EQ(b.button->getToggleState(), std::string(b.name) == "tButton") << b.name << " for display";

        // Goes through a full binding first, so that binding null has a working click connection
        // to undo; one left behind would write 1 at the next click.
        b.bind(f.onoff);
        b.bind(nullptr);
        EXPECT_EQ(b.param(), nullptr);
        // Read after the rebinding rather than assumed false, since the earlier clicks leave the
        // classes in different states.
        const bool before = b.button->getToggleState();
        corvel::test::click(*b.button);
        EXPECT_EQ(f.onoff->getInt(), 0) << b.name << " after binding null";
        EXPECT_EQ(b.button->getToggleState(), before) << b.name << " after binding null";
        EXPECT_TRUE(b.button->isVisible()) << b.name;
    }
}

TEST(Buttons, DisplayOnlyButtonsFlipWhenThePageAsks)
{
    FixtureParams f;
    xButton text;
    text.setParamWithoutListener(f.onoff);
    // Writes the parameter and updates the shown state in one call, although the binding does not
    // react to clicks.
    text.flipParam();
    EXPECT_EQ(f.onoff->getInt(), 1);
    EXPECT_TRUE(text.getToggleState());

    tButton unbound("t", 0);
    unbound.flipParam(); // nothing bound: nothing happens
    EXPECT_FALSE(unbound.getToggleState());
}

TEST(Buttons, OnRulesByClass)
{
    FixtureParams f;
    tButton tick("t", 0);
    xButton text;
    FxButton fx(twoColourImage(20, 40, false));
    // count runs from 0 to 15, so it can tell "equal to 1" from "not zero", which a two-position
    // parameter cannot.
    tick.setParam(f.count);
    text.setParam(f.count);
    fx.setParam(f.count);
    struct Case
    {
        int value;
        bool tickOn, textOn, fxOn;
    };
    // Values 2 and 7 separate the rules: the tick box and text button are on at exactly 1, while
    // FxButton is on at each non-zero value tried.
    for (const Case c : {Case{0, false, false, false}, Case{1, true, true, true}, Case{2, false, false, true},
                         Case{7, false, false, true}})
    {
        f.count->setInt(c.value);
        tick.setValue();
        text.setValue();
        fx.resetValue();
        EXPECT_EQ(tick.getToggleState(), c.tickOn) << c.value;
        EXPECT_EQ(text.getToggleState(), c.textOn) << c.value;
        EXPECT_EQ(fx.getToggleState(), c.fxOn) << c.value;
    }
    // The last case left fx on with the parameter at 7, so set(0) has a state to turn off and the
    // shown state then differs from the parameter.
    fx.set(0);
    EXPECT_FALSE(fx.getToggleState());
    EXPECT_EQ(f.count->getInt(), 7) << "set touches no parameter";
}

TEST(Buttons, TextButtonOnAParameterOfThreePositionsOnlyShows)
{
    FixtureParams f;
    xButton text;
    // This is the full binding, yet with three positions a click writes nothing; the same call on
    // the two-position onoff makes clicks flip it.
    text.setParam(f.threeWay);
    for (int v : {0, 1, 2})
    {
        f.threeWay->setInt(v);
        text.setValue();
        EXPECT_EQ(text.getToggleState(), v == 1) << v;
        corvel::test::click(text);
        EXPECT_EQ(f.threeWay->getInt(), v) << "the click is the page's";
    }
}

TEST(Buttons, TextButtonColours)
{
    xButton plain;
    EXPECT_EQ(plain.getName(), "xButton");
    EXPECT_EQ(plain.findColour(juce::TextButton::buttonColourId).getARGB(), 0xff8a8a8au);
    EXPECT_EQ(plain.findColour(juce::TextButton::buttonOnColourId).getARGB(), 0xff63a9ffu);
    EXPECT_EQ(plain.findColour(juce::TextButton::textColourOffId).getARGB(), 0xffedededu);
    EXPECT_EQ(plain.findColour(juce::TextButton::textColourOnId).getARGB(), 0xff63a9ffu);
    // The colour given to the constructor replaces both the "on" background and the "on" text,
    // which share one accent in the default button too.
    xButton red("Mute", juce::Colour(0xffff0000u));
    EXPECT_EQ(red.getButtonText(), "Mute");
    EXPECT_EQ(red.findColour(juce::TextButton::buttonOnColourId).getARGB(), 0xffff0000u);
    EXPECT_EQ(red.findColour(juce::TextButton::textColourOnId).getARGB(), 0xffff0000u);
}

TEST(RadioGroup, LayoutOfVerticalAndHorizontalGroups)
{
    struct Case
    {
        bool vertical;
        int pitch, width, height;
        juce::Rectangle<int> expected[3];
    };
    // Button j starts at j times the pitch. Vertically, a pitch of 20 gives tops at 0, 20 and 40
    // with height 18, leaving a 2-pixel gap; horizontally, a pitch of 80 fills the full width and
    // height with no gap.
    const Case cases[] = {
        {true, 20, 100, 60, {{0, 0, 100, 18}, {0, 20, 100, 18}, {0, 40, 100, 18}}},
        {false, 80, 240, 22, {{0, 0, 80, 22}, {80, 0, 80, 22}, {160, 0, 80, 22}}},
    };
    for (const auto& c : cases)
    {
        rButton group(c.vertical, corvel::test::threeWayTable, 3, c.pitch, juce::Colours::white);
        group.setSize(c.width, c.height);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(group.getButton(j)->getBounds(), c.expected[j]) << c.vertical << " " << j;
    }
}

TEST(RadioGroup, BindingTicksTheValueAndAClickWritesTheIndex)
{
    FixtureParams f;
    rButton group(true, corvel::test::threeWayTable, 3, 20, juce::Colours::white);
    group.setSize(100, 60);
    EXPECT_EQ(group.getButton(1)->getButtonText(), "B");
    EXPECT_EQ(group.getButton(0)->findColour(juce::ToggleButton::textColourId), juce::Colours::white);

    // 5 is valid for count but has no button among the three.
    f.count->setInt(5);
    group.setParam(f.count);
    EXPECT_FALSE(group.isVisible()) << "a value outside the group shows nothing";
    for (int j = 0; j < 3; ++j)
        EXPECT_FALSE(group.getButton(j)->getToggleState());

    // The click goes straight to the toggle, so it works although the group is hidden, and moves
    // the parameter from 5 to 1.
    corvel::test::click(*group.getButton(1));
    EXPECT_EQ(f.count->getInt(), 1);
    EXPECT_TRUE(group.getButton(1)->getToggleState());

    corvel::test::click(*group.getButton(2));
    EXPECT_EQ(f.count->getInt(), 2) << "the toggle turned off by the radio group is not taken as the choice";
    EXPECT_FALSE(group.getButton(1)->getToggleState());

    // Changes the parameter from outside the group; setValue then moves the tick from button 2 to
    // button 0.
    f.count->setInt(0);
    group.setValue();
    EXPECT_TRUE(group.getButton(0)->getToggleState());
    EXPECT_FALSE(group.getButton(2)->getToggleState());

    group.setActive(false);
    EXPECT_FALSE(group.isEnabled());
    for (int j = 0; j < 3; ++j)
        EXPECT_FALSE(group.getButton(j)->getToggleState());
    // The tick on button 0 returns from the bound value without a separate setValue call.
    group.setActive(true);
    EXPECT_TRUE(group.isEnabled());
    EXPECT_TRUE(group.getButton(0)->getToggleState());
}

TEST(RadioGroup, UnboundClicksAndTooManyLabels)
{
    rButton group(true, corvel::test::threeWayTable, 3, 20, juce::Colours::white);
    group.setSize(100, 60);
    // A plain JUCE toggle would stay ticked here; with no parameter bound the group leaves it off.
    corvel::test::click(*group.getButton(1));
    EXPECT_FALSE(group.getButton(1)->getToggleState());

    const char* labels[17] = {};
    // Each entry gets a valid string, so the refusal below comes from the count of 17 and not from
    // null labels.
    for (auto& l : labels)
        l = "x";
    rButton tooMany(false, labels, 17, 60, juce::Colours::white);
    // Too many labels give an empty group, not a shortened one, and getButton then returns null,
    // so callers must be ready for that.
    EXPECT_EQ(tooMany.getNumButtons(), 0);
    EXPECT_EQ(tooMany.getButton(0), nullptr);
}

TEST(ImageButtons, FxButtonHalvesAndImageButtonSize)
{
    // Stacked is the default split: 40 by 60 becomes two 40 by 30 halves. The probe at (20, 15) is
    // the centre of a half, well away from the colour boundary.
    FxButton stacked(twoColourImage(40, 60, false));
    EXPECT_EQ(stacked.imageWidth, 40);
    EXPECT_EQ(stacked.imageHeight, 30);
    EXPECT_EQ(stacked.getNormalImage().getBounds(), juce::Rectangle<int>(0, 0, 40, 30));
    EXPECT_EQ(stacked.getNormalImage().getPixelAt(20, 15), juce::Colours::red) << "off is the upper half";
    EXPECT_EQ(stacked.getDownImage().getPixelAt(20, 15), juce::Colours::lime) << "on is the lower half";
    EXPECT_EQ(stacked.getOverImage().getPixelAt(20, 15), juce::Colours::red);

    FxButton sideBySide(twoColourImage(96, 48, true), FxButton::Split::leftRight);
    EXPECT_EQ(sideBySide.imageWidth, 48);
    EXPECT_EQ(sideBySide.imageHeight, 48);
    EXPECT_EQ(sideBySide.getNormalImage().getPixelAt(10, 10), juce::Colours::red);
    // Pixel (10, 10) of the "on" image is x 58 in the source, past the lime edge at 48.
    EXPECT_EQ(sideBySide.getDownImage().getPixelAt(10, 10), juce::Colours::lime);

    FixtureParams f;
    // A new component is invisible and stays so here, whereas setParam shows the button.
    FxButton hidden(twoColourImage(40, 60, false));
    hidden.setParamWithoutListener(f.onoff);
    EXPECT_FALSE(hidden.isVisible()) << "display-only binding leaves the visibility";

    iButton image;
    image.setButtonImages(twoColourImage(24, 24, false), twoColourImage(24, 24, true));
    EXPECT_EQ(image.imageWidth, 24);
    EXPECT_EQ(image.getBounds().getWidth(), 24);
    EXPECT_EQ(image.getBounds().getHeight(), 24);
}

// The circular button's outline is grey above 16 pixels of diameter and darker below.
TEST(CircularButton, OutlineColourByDiameter)
{
    // The diameter is the height less 2, so 30 gives 28, above the limit, and 16 gives 14, below
    // it.
    for (int height : {30, 16})
    {
        gButton circle;
        // With a black fill on the black background of paintComponent, any brightness at the edge
        // comes from the outline.
        circle.setColour(juce::TextButton::buttonColourId, juce::Colours::black);
        circle.setSize(height, height);
        circle.setVisible(true);
        const juce::Image image = corvel::test::paintComponent(circle);
        // The left edge of the circle (x 1, mid height) is half covered by the 1-pixel outline over black.
        const juce::Colour edge = image.getPixelAt(1, 1 + (height - 2) / 2);
        // Half of 0x8a is 69 and half of 0x4b is 37. With the tolerance of 12 the accepted ranges
        // are 57 to 81 and 25 to 49; they do not overlap, so the wrong outline colour fails.
        const int expectedHalf = height - 2 > 16 ? 0x8a / 2 : 0x4b / 2;
        EXPECT_NEAR(edge.getRed(), expectedHalf, 12) << height;
        EXPECT_EQ(edge.getRed(), edge.getBlue()) << height;
    }
}
