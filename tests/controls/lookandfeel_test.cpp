// The look and feel: its colour scheme, metrics and font mapping, and pixel probes of its drawing at the coordinates
// the drawing rules give (text-button style markers, slider bars and caps, tick boxes, tabs, table headers, alert
// boxes, title bars and title-bar buttons).
#include "controls/lookandfeel.h"
#include "app/screen_pixel.h"
#include "controls/controls_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using corvel::test::argb;
using corvel::test::blankImage;

namespace
{
constexpr juce::uint32 untouched = 0xff0000ffu; // the probe images' background

void expectNear(juce::Colour actual, juce::Colour expected, int tolerance, const char* what)
{
    EXPECT_NEAR(actual.getRed(), expected.getRed(), tolerance) << what;
    EXPECT_NEAR(actual.getGreen(), expected.getGreen(), tolerance) << what;
    EXPECT_NEAR(actual.getBlue(), expected.getBlue(), tolerance) << what;
}

juce::Image drawBackground(DefaultLookAndFeel& look, juce::TextButton& button, juce::Colour background)
{
    juce::Image image = blankImage(button.getWidth(), button.getHeight(), juce::Colour(untouched));
    juce::Graphics g(image);
    look.drawButtonBackground(g, button, background, false, false);
    return image;
}
} // namespace

TEST(LookAndFeel, ColourScheme)
{
    juce::LookAndFeel_V3 look;
    setupCustomLookAndFeelColours(look);
    const std::pair<int, juce::uint32> scheme[] = {
        {0x1001300, 0xfffffaf8}, {0x1001310, 0xff000000}, {0x1001312, 0xff8a8a8a}, {0x1001200, 0xff000000},
        {0x1001700, 0x00ffffff}, {0x1001311, 0xff63a9ff}, {0x1000100, 0xff8a8a8a}, {0x1000102, 0xff63a9ff},
        {0x1000101, 0xff63a9ff}, {0x1000103, 0xffededed}, {0x1000201, 0xffededed}, {0x1000200, 0xff000000},
        {0x1000205, 0xff4b4b4b}, {0x1000206, 0xff63a9ff}, {0x1000203, 0xffededed}, {0x1000202, 0xff63a9ff},
        {0x1000204, 0xff63a9ff}, {0x1005701, 0xff2d2d2d}, {0x1005700, 0x00000000}, {0x1001810, 0xffededed},
        {0x1001820, 0xff63a9ff},
    };
    for (const auto& [id, colour] : scheme)
        EXPECT_EQ(look.findColour(id).getARGB(), colour) << std::hex << id;
}

TEST(LookAndFeel, Metrics)
{
    DefaultLookAndFeel look;
    EXPECT_EQ(look.getAlertBoxWindowFlags(), 257);
    EXPECT_EQ(look.getAlertWindowButtonHeight(), 28);
    EXPECT_FLOAT_EQ(look.getAlertWindowMessageFont().getHeight(), 15.0f);
    EXPECT_FLOAT_EQ(look.getAlertWindowFont().getHeight(), 12.0f);

    juce::TextButton button;
    for (const auto& [height, font] : {std::pair{55, 20.0f}, std::pair{20, 14.0f}, std::pair{10, 9.0f}})
    {
        const juce::Font f = look.getTextButtonFont(button, height);
        EXPECT_FLOAT_EQ(f.getHeight(), font) << height;
        EXPECT_TRUE(f.isBold());
        EXPECT_EQ(f.getTypefaceName(), "Arial");
    }
}

TEST(LookAndFeel, ArialAndTheDefaultSansAreLiberationSans)
{
    corvel::test::ScopedDefaultLook installed;
    const auto bold = juce::Font("Arial", 14.0f, juce::Font::bold).getTypefacePtr();
    const auto plain = juce::Font("Arial", 14.0f, juce::Font::plain).getTypefacePtr();
    const auto sans = juce::Font(12.0f).getTypefacePtr();
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->getName(), "Liberation Sans");
    EXPECT_EQ(bold->getStyle(), "Bold");
    EXPECT_EQ(plain->getName(), "Liberation Sans");
    EXPECT_EQ(plain->getStyle(), "Regular");
    EXPECT_EQ(sans->getName(), "Liberation Sans");
}

// The text colours that mark a button style, and the plain style's frames.
TEST(LookAndFeelProbes, TextButtonStyleMarkers)
{
    DefaultLookAndFeel look;
    const juce::Colour background(0xff804020u);
    juce::TextButton b;
    b.setSize(40, 20);

    // Transparent text-on colour: toggled on draws nothing; off fills inside a grey frame.
    b.setColour(juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
    b.setToggleState(true, juce::dontSendNotification);
    auto image = drawBackground(look, b, background);
    EXPECT_EQ(argb(image, 0, 0), untouched);
    EXPECT_EQ(argb(image, 20, 10), untouched);
    b.setToggleState(false, juce::dontSendNotification);
    image = drawBackground(look, b, background);
    EXPECT_EQ(argb(image, 20, 10), background.getARGB());
    EXPECT_EQ(argb(image, 0, 0), 0xff8a8a8au);
    EXPECT_EQ(argb(image, 39, 19), 0xff8a8a8au);

    // Text-off 0xffff4242, off: the top-right corner triangle in the background colour, framed in that red.
    b.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    b.setColour(juce::TextButton::textColourOffId, juce::Colour(0xffff4242u));
    image = drawBackground(look, b, background);
    EXPECT_EQ(argb(image, 37, 2), background.getARGB());
    EXPECT_EQ(argb(image, 20, 0), 0xffff4242u);
    EXPECT_EQ(argb(image, 5, 12), untouched);

    // Text-on 0xfffed641, on: the bottom-left triangle, framed in the button-on colour.
    b.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    b.setColour(juce::TextButton::textColourOnId, juce::Colour(0xfffed641u));
    b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff00ff00u));
    b.setToggleState(true, juce::dontSendNotification);
    image = drawBackground(look, b, background);
    EXPECT_EQ(argb(image, 2, 17), background.getARGB());
    EXPECT_EQ(argb(image, 20, 0), 0xff00ff00u);
    EXPECT_EQ(argb(image, 30, 5), untouched);

    // The plain style framed in the text-on colour when on, two pixels wide.
    b.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffff00ffu));
    image = drawBackground(look, b, background);
    EXPECT_EQ(argb(image, 20, 0), 0xffff00ffu);
    EXPECT_EQ(argb(image, 20, 1), 0xffff00ffu);
    b.setToggleState(false, juce::dontSendNotification);
    image = drawBackground(look, b, background);
    EXPECT_EQ(argb(image, 20, 1), 0xff8a8a8au);
}

TEST(LookAndFeelProbes, LowTextButtonFrameStopsShortOfTheBottom)
{
    DefaultLookAndFeel look;
    juce::TextButton b;
    b.setSize(40, 12);
    b.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    b.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    const auto image = drawBackground(look, b, juce::Colour(0xffff0000u));
    EXPECT_EQ(argb(image, 20, 0), 0xffff0000u);
    EXPECT_EQ(argb(image, 20, 10), 0xffff0000u);
    EXPECT_EQ(argb(image, 20, 11), untouched);
    EXPECT_EQ(argb(image, 20, 5), untouched);
}

TEST(LookAndFeelProbes, TransparentTextOffStyleFrames)
{
    DefaultLookAndFeel look;
    juce::TextButton b;
    b.setSize(40, 20);
    b.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    b.setColour(juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
    auto image = drawBackground(look, b, juce::Colour(0xff808080u));
    EXPECT_EQ(argb(image, 20, 0), 0xff4b4b4bu);
    b.setToggleState(true, juce::dontSendNotification);
    image = drawBackground(look, b, juce::Colour(0xff808080u));
    expectNear(image.getPixelAt(20, 0), juce::Colour(untouched).overlaidWith(juce::Colour(0xff63a9ffu).withAlpha(0.7f)),
               3, "on frame");
}

TEST(LookAndFeelProbes, CentredBarSlider)
{
    DefaultLookAndFeel look;
    juce::Slider bar(juce::Slider::LinearBar, juce::Slider::NoTextBox);
    bar.setSize(100, 20);
    bar.setColour(juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    bar.setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour(0xff00ff00u));
    bar.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(0xffff0000u));

    auto draw = [&](float pos)
    {
        juce::Image image = blankImage(100, 20, juce::Colour(untouched));
        juce::Graphics g(image);
        look.drawLinearSlider(g, 0, 0, 100, 20, pos, 0.0f, 100.0f, juce::Slider::LinearBar, bar);
        return image;
    };
    auto image = draw(50.5f);
    EXPECT_EQ(argb(image, 10, 10), 0xff212121u);
    EXPECT_EQ(argb(image, 90, 10), 0xff212121u);
    EXPECT_EQ(argb(image, 44, 10), 0xff212121u) << "no value triangle at the centre";

    image = draw(20.0f);
    EXPECT_EQ(argb(image, 5, 10), 0xff00ff00u);
    EXPECT_EQ(argb(image, 90, 10), 0xff212121u);
    EXPECT_EQ(argb(image, 35, 10), 0xffff0000u);
    EXPECT_EQ(argb(image, 20, 3), 0xff5e5e5eu);
    EXPECT_EQ(argb(image, 19, 3), 0xff5e5e5eu);
    EXPECT_EQ(argb(image, 0, 0), 0xff00ff00u) << "frame";
}

// A vertical slider named "knob" always shows its cap; another name shows only its bar until hovered.
TEST(LookAndFeelProbes, VerticalSliderCaps)
{
    DefaultLookAndFeel look;
    for (const char* name : {"knob", "send"})
    {
        juce::Slider s(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        s.setName(name);
        s.setSize(40, 100);
        s.setRange(0.0, 100.0, 1.0);
        s.setValue(50.0);
        s.setColour(juce::Slider::thumbColourId, juce::Colours::white);
        s.setColour(juce::Slider::trackColourId, juce::Colour(0xffff0000u));
        s.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(0xffff0000u));
        juce::Image image = blankImage(40, 100, juce::Colour(untouched));
        juce::Graphics g(image);
        look.drawLinearSlider(g, 0, 0, 40, 100, 50.0f, 100.0f, 0.0f, juce::Slider::LinearVertical, s);
        // The cap is drawn 28 x 15 at (2, pos - (40 / 4 - 1)) = (2, 41); the bar is 28 wide at x 6.
        const juce::uint32 probe = argb(image, 9, 44);
        if (std::string(name) == "knob")
        {
            EXPECT_NE(probe, untouched);
            EXPECT_NE(probe, 0xffff0000u);
        }
        else
        {
            EXPECT_EQ(probe, 0xffff0000u);
            EXPECT_EQ(argb(image, 3, 44), untouched);
        }
    }
}

TEST(LookAndFeelProbes, RotaryWithTransparentThumbDrawsNothing)
{
    DefaultLookAndFeel look;
    juce::Slider knob(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setSize(40, 40);
    knob.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(0xffff0000u));
    knob.setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour(0xff00ff00u));
    for (bool transparent : {true, false})
    {
        knob.setColour(juce::Slider::thumbColourId,
                       transparent ? juce::Colours::transparentBlack : juce::Colours::white);
        juce::Image image = blankImage(40, 40, juce::Colour(untouched));
        juce::Graphics g(image);
        look.drawRotarySlider(g, 0, 0, 40, 40, 1.0f, 0.0f, juce::MathConstants<float>::twoPi * 0.75f, knob);
        // A point of the filled pie, up and right of the centre.
        if (transparent)
            EXPECT_EQ(argb(image, 25, 12), untouched);
        else
            EXPECT_NE(argb(image, 25, 12), untouched);
    }
}

TEST(LookAndFeelProbes, TickBoxAndRadioToggle)
{
    DefaultLookAndFeel look;
    juce::ToggleButton tick("tick");
    tick.setSize(100, 20);
    tick.setToggleState(true, juce::dontSendNotification);
    juce::Image image = blankImage(100, 20);
    {
        juce::Graphics g(image);
        look.drawToggleButton(g, tick, false, false);
    }
    // The box is 15 x 15 at (1, 2.5): filled in the accent at alpha 0.25, away from the tick.
    expectNear(image.getPixelAt(13, 15), juce::Colours::black.overlaidWith(juce::Colour(0xff63a9ffu).withAlpha(0.25f)),
               3, "tick box fill");

    juce::ToggleButton radio("radio");
    radio.setRadioGroupId(1);
    radio.setSize(100, 20);
    radio.setToggleState(true, juce::dontSendNotification);
    image = blankImage(100, 20);
    {
        juce::Graphics g(image);
        look.drawToggleButton(g, radio, false, false);
    }
    EXPECT_EQ(argb(image, 8, 10), 0xff63a9ffu) << "the inner dot";
}

TEST(LookAndFeelProbes, TabsAndTableHeader)
{
    DefaultLookAndFeel look;
    juce::TabbedButtonBar bar(juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel(&look);
    bar.setSize(300, 30);
    bar.addTab("One", juce::Colours::red, -1);
    bar.addTab("Two", juce::Colours::red, -1);
    bar.setCurrentTabIndex(0);
    auto* back = bar.getTabButton(1);
    ASSERT_NE(back, nullptr);
    juce::Image image = blankImage(back->getWidth(), back->getHeight());
    {
        juce::Graphics g(image);
        look.drawTabButton(*back, g, false, false);
    }
    const auto area = back->getActiveArea();
    EXPECT_EQ(argb(image, area.getRight() - 3, area.getCentreY()), 0xff2d2d2du);
    bar.setLookAndFeel(nullptr);

    juce::TableHeaderComponent header;
    header.addColumn("A", 1, 50);
    header.addColumn("B", 2, 50);
    header.setSize(200, 20);
    image = blankImage(200, 20, juce::Colour(untouched));
    {
        juce::Graphics g(image);
        look.drawTableHeaderBackground(g, header);
    }
    EXPECT_EQ(argb(image, 25, 10), 0xff000000u);
    EXPECT_EQ(argb(image, 150, 10), 0xff000000u);
}

TEST(LookAndFeelProbes, AlertBox)
{
    DefaultLookAndFeel look;
    for (auto type : {juce::MessageBoxIconType::NoIcon, juce::MessageBoxIconType::WarningIcon})
    {
        juce::AlertWindow alert("Title", "Message", type);
        alert.setSize(300, 120);
        juce::TextLayout layout;
        juce::Image image = blankImage(300, 120, juce::Colour(untouched));
        {
            juce::Graphics g(image);
            look.drawAlertBox(g, alert, {20, 20, 260, 60}, layout);
        }
        const juce::Colour box(0xff212121u);
        EXPECT_EQ(argb(image, 150, 100), box.getARGB());
        expectNear(image.getPixelAt(0, 50), box.overlaidWith(juce::Colour(0xffbdbbbau).withAlpha(0.8f)), 3, "frame");
        // Inside the warning triangle (icon square of 95 at -9, -9), left of its "!".
        const juce::Colour inside = image.getPixelAt(15, 80);
        if (type == juce::MessageBoxIconType::WarningIcon)
            expectNear(inside, box.overlaidWith(juce::Colour(0xfffed641u).withAlpha(0.8f)), 3, "warning icon");
        else
            EXPECT_EQ(inside.getARGB(), box.getARGB());
    }

    std::unique_ptr<juce::AlertWindow> window(
        look.createAlertWindow("T", "M", "Yes", "No", {}, juce::MessageBoxIconType::QuestionIcon, 2, nullptr));
    EXPECT_EQ(window->getNumButtons(), 2);
    EXPECT_EQ(window->findColour(juce::AlertWindow::textColourId).getARGB(), 0xffedededu);
}

TEST(LookAndFeelProbes, TitleBarAndItsButtons)
{
    DefaultLookAndFeel look;
    setupCustomLookAndFeelColours(look);
    juce::DocumentWindow window("Title", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    juce::Image image = blankImage(300, 24, juce::Colour(untouched));
    {
        juce::Graphics g(image);
        look.drawDocumentWindowTitleBar(window, g, 300, 24, 0, 200, nullptr, true);
    }
    expectNear(image.getPixelAt(280, 0), juce::Colour(0xff111111u), 2, "title bar top");

    struct Case
    {
        int type;
        const char* name;
        juce::uint32 colour;
    };
    for (const Case c :
         {Case{4, "close", 0xffdd1100u}, Case{1, "minimise", 0xffaa8811u}, Case{2, "maximise", 0xff119911u}})
    {
        std::unique_ptr<juce::Button> button(look.createDocumentWindowButton(c.type));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getName(), c.name);
        if (c.type != 4)
            continue;
        button->setSize(30, 30);
        image = blankImage(30, 30);
        {
            juce::Graphics g(image);
            button->paintEntireComponent(g, true);
        }
        // The cross runs through the centre, in the ring colour (the grey without a window, towards red).
        expectNear(image.getPixelAt(15, 15), juce::Colours::grey.contrasting(juce::Colour(c.colour), 0.6f), 3,
                   "close cross");
    }
    EXPECT_EQ(look.createDocumentWindowButton(3), nullptr);
}

// A window's 24-bit image, which the framework hands over uncleared, is cleared to black where it is about to be
// painted, and only there, before the context that paints it is handed over. A 32-bit image (shared memory) the
// framework has cleared there itself, so it is handed over as it is. Either way the context draws into the same
// pixels, inside the clip only.
TEST(LookAndFeelProbes, WindowImagesAreClearedWhereTheyArePainted)
{
    struct Case
    {
        juce::Image::PixelFormat format;
        bool cleared;
    };
    DefaultLookAndFeel look;
    for (const Case c : {Case{juce::Image::RGB, true}, Case{juce::Image::ARGB, false}})
        // A window paints its region into an image of the region's bounds, drawing from an origin that moves the
        // window's coordinates there.
        for (const juce::Point<int> origin : {juce::Point<int>(0, 0), juce::Point<int>(-7, -3)})
        {
            SCOPED_TRACE(juce::String(c.format == juce::Image::RGB ? "RGB " : "ARGB ") + origin.toString());
            juce::Image image(c.format, 64, 48, false);
            juce::Graphics(image).fillAll(juce::Colour(untouched));
            juce::RectangleList<int> areas(juce::Rectangle<int>(4, 4, 10, 6));
            areas.addWithoutMerging(juce::Rectangle<int>(30, 20, 8, 8));
            auto context = look.createGraphicsContext(image, origin, areas);
            ASSERT_NE(context, nullptr);
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    ASSERT_EQ(argb(image, x, y), c.cleared && areas.containsPoint({x, y}) ? 0xff000000u : untouched)
                        << x << "," << y;

            context->setFill(juce::Colours::white);
            context->fillRect(juce::Rectangle<int>(0, 0, 64, 48) - origin, false);
            EXPECT_EQ(argb(image, 32, 22), 0xffffffffu) << "inside the clip";
            EXPECT_EQ(argb(image, 50, 40), untouched) << "outside the clip";
        }
}

// What reaches the display: where a repainted window paints nothing, another client of the display sees black, not
// the previous frame. A window on the desktop first paints white with a black marker, then only its left half white
// and the marker green; once the green marker shows, the right half, painted by no one, must read black.
TEST(LookAndFeelProbes, AreasAWindowLeavesUnpaintedReachTheDisplayBlack)
{
    struct HalfPainted : juce::Component
    {
        const juce::Rectangle<int> marker{10, 10, 8, 8};
        bool whole = true;
        int paints = 0;
        void paint(juce::Graphics& g) override
        {
            ++paints;
            g.setColour(juce::Colours::white);
            if (whole)
                g.fillAll();
            else
                g.fillRect(getLocalBounds().withWidth(getWidth() / 2));
            g.setColour(whole ? juce::Colours::black : juce::Colour(0xff00ff00u));
            g.fillRect(marker);
        }
    };
    DefaultLookAndFeel look;
    HalfPainted window;
    window.setLookAndFeel(&look);
    window.setOpaque(false);
    window.setBounds(100, 100, 120, 80);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_NE(window.getPeer(), nullptr);
    // The first paint answers the server's first exposure, so the window is on the screen from then on (reading an
    // unmapped window is an error).
    for (int attempt = 0; attempt < 500 && window.paints == 0; ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    ASSERT_GT(window.paints, 0);
    void* const handle = window.getPeer()->getNativeHandle();
    // The colour another client reads at (x, y), without alpha (a window that is not opaque has a 32-bit visual).
    const auto colourAt = [&](int x, int y)
    { return corvel::test::pixelSeenByAnotherClient(handle, x, y, 1) & 0xffffffu; };
    // The colour at (x, y) once it is no longer black, handling messages in between.
    const auto seen = [&](int x, int y)
    {
        unsigned long pixel = 0;
        for (int attempt = 0; attempt < 500 && pixel == 0; ++attempt)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
            pixel = colourAt(x, y);
        }
        return pixel;
    };
    const juce::Point<int> unpainted(90, 40);
    ASSERT_EQ(seen(unpainted.x, unpainted.y), 0xffffffu) << "the first frame";

    window.whole = false;
    window.repaint();
    ASSERT_EQ(seen(window.marker.getCentreX(), window.marker.getCentreY()), 0x00ff00u) << "the second frame";
    EXPECT_EQ(colourAt(unpainted.x, unpainted.y), 0u);
    EXPECT_EQ(colourAt(30, 40), 0xffffffu) << "the painted half";
    window.removeFromDesktop();
    window.setLookAndFeel(nullptr);
}

// Outlines and other rectangle lists come out of a window's painter exactly as out of the framework's own renderer:
// on whole pixels and apart, in solid, translucent and gradient fills, with a translated origin and a repaint region
// of several rectangles; lists with fractional or overlapping rectangles, and scaled painting, take the framework's
// path unchanged.
TEST(LookAndFeelProbes, WindowPainterFillsRectangleListsAsTheFrameworkDoes)
{
    struct Case
    {
        const char* name;
        std::function<void(juce::Graphics&)> draw;
    };
    const juce::ColourGradient gradient(juce::Colours::red, 0.0f, 0.0f, juce::Colours::yellow, 0.0f, 40.0f, false);
    const Case cases[] = {
        {"solid outline",
         [](juce::Graphics& g)
         {
             g.setColour(juce::Colour(0xff8a8a8au));
             g.drawRect(3, 2, 40, 30, 1);
         }},
        {"translucent thick outline",
         [](juce::Graphics& g)
         {
             g.setColour(juce::Colour(0xb363a9ffu));
             g.drawRect(5, 5, 30, 20, 3);
         }},
        {"gradient outline",
         [&](juce::Graphics& g)
         {
             g.setGradientFill(gradient);
             g.drawRect(juce::Rectangle<int>(1, 1, 50, 36), 2);
         }},
        {"fractional outline",
         [](juce::Graphics& g)
         {
             g.setColour(juce::Colour(0xb3ffffffu));
             g.drawRect(2.5f, 3.25f, 31.0f, 17.5f, 1.5f);
         }},
        {"overlapping list",
         [](juce::Graphics& g)
         {
             juce::RectangleList<float> list;
             list.addWithoutMerging({4.0f, 4.0f, 20.0f, 10.0f});
             list.addWithoutMerging({10.0f, 8.0f, 20.0f, 10.0f});
             g.setColour(juce::Colour(0x80ff4242u));
             g.fillRectList(list);
         }},
        {"scaled outline",
         [](juce::Graphics& g)
         {
             g.addTransform(juce::AffineTransform::scale(1.5f));
             g.setColour(juce::Colour(0xcc22ff22u));
             g.drawRect(3, 3, 20, 15, 1);
         }},
    };
    juce::RectangleList<int> region(juce::Rectangle<int>(0, 0, 30, 48));
    region.addWithoutMerging(juce::Rectangle<int>(34, 10, 30, 12));
    region.addWithoutMerging(juce::Rectangle<int>(34, 30, 30, 4));
    DefaultLookAndFeel look;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::Image painted(juce::Image::RGB, 64, 48, true);
        juce::Image expected(juce::Image::RGB, 64, 48, true);
        for (juce::Image* image : {&painted, &expected})
            juce::Graphics(*image).fillAll(juce::Colour(untouched));
        {
            const auto context = look.createGraphicsContext(painted, {2, 1}, region);
            juce::Graphics g(*context);
            c.draw(g);
        }
        {
            for (const juce::Rectangle<int>& area : region)
                expected.clear(area);
            juce::LowLevelGraphicsSoftwareRenderer renderer(expected, {2, 1}, region);
            juce::Graphics g(renderer);
            c.draw(g);
        }
        int differing = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                differing += argb(painted, x, y) != argb(expected, x, y);
        EXPECT_EQ(differing, 0);
    }
}
