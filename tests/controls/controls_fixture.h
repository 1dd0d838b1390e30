// Fixtures of the control tests: a scratch node holding one parameter of each law the widgets bind to, simulated
// mouse presses, a drain of the message queue for the framework's asynchronous callbacks, the program's look and feel
// installed as the default, and painting into an image for pixel probes.
#pragma once

#include "controls/lookandfeel.h"
#include "model/pfactory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvel::test
{
inline const char* const offOnTable[] = {"OFF", "ON"};
inline const char* const threeWayTable[] = {"A", "B", "C"};
inline const char* const fourTable[] = {"LC", "LS", "PEQ", "HS"};

// Fixture parameters under one scratch node (nothing is posted: no record sink is installed by it).
struct FixtureParams
{
    std::unique_ptr<Cnode> node = std::make_unique<Cnode>("fixture", ntGroup, 0);
    Cparam* onoff = node->addEnum("on", 0, offOnTable);
    Cparam* threeWay = node->addEnum("mode", 0, threeWayTable);
    Cparam* four = node->addEnum("type", 0, fourTable);
    Cparam* count = node->addInt("count", 0, 0, 15);
    Cparam* freq = node->addLog("f", 0, 20.0f, 20000.0f, 201, "%k1f", unitHz);
    Cparam* gain = node->addLin("gain", 0, -15.0f, 15.0f, 121, "%+.1f", unitDb);
    Cparam* coarse = node->addLin("coarse", 0, 0.0f, 10.0f, 101, "%.0f");
    Cparam* fader = node->addFader("fader", 0, 1024);
    Cparam* level = node->addLevel("level", 0, 161);
    Cparam* name = node->addString("name", 0, 12);
    Cparam* single = node->addLin("inert", 0, 0.0f, 0.0f, 1, "%.0f");
    Cparam* geq = node->addLin("geq", 0, -15.0f, 15.0f, 61, "%+.1f", unitDb);
};

// A press and release of the left button at the component's centre, delivered straight to the component (the
// framework's own press and release handling runs, mouse-down triggers included).
inline juce::MouseEvent mouseEventFor(juce::Component& c)
{
    const juce::Point<float> centre = c.getLocalBounds().getCentre().toFloat();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &c, &c, juce::Time::getCurrentTime(), centre, juce::Time::getCurrentTime(), 1, false);
}

inline void pressMouse(juce::Component& c)
{
    c.mouseDown(mouseEventFor(c));
}

inline void releaseMouse(juce::Component& c)
{
    c.mouseUp(mouseEventFor(c).withNewPosition(c.getLocalBounds().getCentre().toFloat()));
}

inline void click(juce::Component& c)
{
    pressMouse(c);
    releaseMouse(c);
}

// Runs the message loop until every message posted before the call has been delivered (a marker posted now has run).
inline void drainMessages()
{
    auto done = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([done] { *done = true; });
    while (!*done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
}

// The program's look and feel, with its colour scheme, as the default for the fixture's lifetime.
class ScopedDefaultLook
{
public:
    ScopedDefaultLook()
    {
        setupCustomLookAndFeelColours(look);
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        juce::Typeface::clearTypefaceCache();
    }
    ~ScopedDefaultLook()
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    DefaultLookAndFeel look;
};

// Paints a component (with its children) over an opaque background into a new image.
inline juce::Image paintComponent(juce::Component& c, juce::Colour background = juce::Colours::black)
{
    juce::Image image(juce::Image::ARGB, juce::jmax(1, c.getWidth()), juce::jmax(1, c.getHeight()), true);
    juce::Graphics g(image);
    g.fillAll(background);
    c.paintEntireComponent(g, true);
    return image;
}

// An image filled with one colour, for drawing probes.
inline juce::Image blankImage(int w, int h, juce::Colour background = juce::Colours::black)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    juce::Graphics(image).fillAll(background);
    return image;
}

inline juce::uint32 argb(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getARGB();
}
} // namespace corvel::test
