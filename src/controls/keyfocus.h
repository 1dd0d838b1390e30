// Where the keyboard focus rests. Only a text box that takes typing holds the focus, once the user clicks into it or
// Tab moves there; every other control declines it, so no key can reach a control and change a value through it. A
// click on anything else, a tab change or a focused component being hidden leaves the focus on the home of the
// window part: a component that consumes no key, so the keys travel on to the part's own keys (the fader section's
// Escape, a module's tab steps), the window's Escape and the command key map.
//
// Design note. The framework hands the focus, when the component asked for it does not want it, to the default
// component of the nearest keyboard focus container's traverser; left alone that is the first component inside that
// wants the focus, a text box the user never clicked. A part with a home is a keyboard focus container whose
// traverser names the home as its default and lets Tab step through its text boxes only. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace keyfocus
{
// Whether `c` is a text box that takes typing: a text editor that wants the focus and is not read-only.
bool isTypingBox(const juce::Component& c);

// The traverser of a part whose home is `home` (the part itself or a component inside it, wanting the focus): the
// default component is the home while it can take the focus; Tab steps through the part's typing boxes, in the
// framework's order, and from the home to the first (Shift+Tab: the last).
class HomeTraverser : public juce::ComponentTraverser
{
public:
    HomeTraverser(juce::Component& part, juce::Component& home);

    juce::Component* getDefaultComponent(juce::Component* parentComponent) override;
    juce::Component* getNextComponent(juce::Component* current) override;
    juce::Component* getPreviousComponent(juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents(juce::Component* parentComponent) override;

private:
    juce::Component* step(juce::Component* current, bool forwards);

    juce::Component& part;
    juce::Component& home;
};

// Moves the focus to the home of the part that `inside` belongs to (nothing when it has none, or the home already
// holds it).
void goHome(juce::Component& inside);

// Sends the focus home from `box` when the user presses the mouse anywhere outside it while it holds the focus. A
// press on a control already takes the focus home; this covers a press on the box's own page or strip, which the
// framework leaves with the box inside it. Presses blocked by a modal box are left alone. `watch` switches it on and
// off (off at construction).
class PressElsewhere : private juce::MouseListener
{
public:
    explicit PressElsewhere(juce::TextEditor& box);
    ~PressElsewhere() override;

    void watch(bool on);

private:
    void mouseDown(const juce::MouseEvent& e) override;

    juce::TextEditor& box;
    bool watching = false;
};
} // namespace keyfocus
