// The button family of the control kit, each bound to one parameter: the radio group `rButton`, the tick box
// `tButton`, the circular `gButton`, the text button `xButton`, the image buttons `iButton` and `FxButton`, and the
// invisible click area `jButton`.
//
// The binding contract, common to every bound widget of the kit. `param` is a non-owning pointer to the parameter the
// widget edits (null until bound); parameters live for the whole run, and pages compare it with the parameter of an
// incoming change record. `setParam` binds and shows the value and makes the widget visible; from then on a user action
// writes the parameter. `setParamWithoutListener` binds for display only: the owning page listens to the button and
// calls `flipParam`. The show operation (`setValue`, or `resetValue` on `FxButton`) re-reads the parameter; showing a
// value never writes it and never notifies. A widget never notifies anybody itself: the parameter's own change record
// reaches the pages, which call the show operation. Binding a null pointer leaves the look and visibility as they are,
// and an unbound widget ignores every user action.
//
// Whether a click changes the button's own state: the radio toggles of `rButton` and the tick of `tButton` toggle on
// a click (they are framework toggle buttons), but only while a parameter is bound; `gButton`, `xButton`, `iButton`
// and `FxButton` never toggle themselves and always show the parameter. No button takes the keyboard focus, so a key
// never clicks one (controls/keyfocus.h). All of it runs on the GUI thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <utility>

class Cparam;

// A row or column of up to 16 radio toggles bound to one parameter: the toggle whose index equals the value is on,
// and a click writes the clicked index.
class rButton : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int maxButtons = 16;
    // Button j's bounds inside a group of the given size: a vertical group stacks rows 18 high at `pitch`, a
    // horizontal one places buttons `pitch` wide side by side.
    static juce::Rectangle<int> buttonBounds(bool vertical, int index, int pitch, int groupWidth, int groupHeight);

    // `count` toggles with labels[0] to labels[count - 1], in radio group 1, with `textColour`. More than 16 labels
    // create none.
    rButton(bool vertical, const char* const* labels, int count, int pitch, juce::Colour textColour);
    ~rButton() override;

    Cparam* param = nullptr;

    // Binds; when the value lies in 0 to count - 1 that toggle is turned on and the group made visible.
    void setParam(Cparam* p);
    // Turns on the toggle of the bound value when it lies in range; other values leave the toggles as they are.
    void setValue();
    // True: ticks the bound value (in range) and shows the group; false: turns every toggle off. Then enables or
    // disables the group.
    void setActive(bool active);

    int getNumButtons() const { return count; }
    juce::ToggleButton* getButton(int index) const;

    void resized() override;

private:
    void buttonClicked(juce::Button* b) override;
    bool valueInRange() const;

    bool vertical;
    int count = 0;
    int pitch;
    std::array<std::unique_ptr<juce::ToggleButton>, maxButtons> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(rButton)
};

// The binding that the tick box, the circular, the text and the image button share, on top of the framework button
// class `Base`: `setParam` and `setParamWithoutListener` bind, `setValue` shows on exactly when the value is 1, and a
// click flips the parameter when bound with `setParam` and `clickFlips` agrees. Instantiated for the four framework
// button classes in buttoncontrol.cpp.
template <class Base> class BoundSwitch : public Base, private juce::Button::Listener
{
public:
    ~BoundSwitch() override { this->removeListener(this); }

    Cparam* param = nullptr;

    void setParam(Cparam* p);
    void setParamWithoutListener(Cparam* p);
    void setValue();
    // Flips the bound parameter and shows its new value.
    void flipParam();

protected:
    template <typename... Args> explicit BoundSwitch(Args&&... args) : Base(std::forward<Args>(args)...)
    {
        // A key never clicks a control: only text boxes take the keyboard focus.
        this->setWantsKeyboardFocus(false);
        this->addListener(this);
    }

    // What binding `p` (null included) changes besides the value; nothing by default.
    virtual void bound(Cparam* p) { (void)p; }
    // Whether a click flips the bound parameter `p`; always by default.
    virtual bool clickFlips(const Cparam& p) const
    {
        (void)p;
        return true;
    }

private:
    void bind(Cparam* p, bool flip);
    void buttonClicked(juce::Button*) override;

    bool flipOnClick = false;
};

extern template class BoundSwitch<juce::ToggleButton>;
extern template class BoundSwitch<juce::Button>;
extern template class BoundSwitch<juce::TextButton>;
extern template class BoundSwitch<juce::ImageButton>;

// A tick box, ticked when the value is 1; a click flips the parameter.
class tButton : public BoundSwitch<juce::ToggleButton>
{
public:
    tButton(const char* text, int radioGroupId);

private:
    // The tick toggles on a click only while a parameter is bound.
    void bound(Cparam* p) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(tButton)
};

// A circular text button that fires on mouse down, on when the value is 1. Its owner sets the text and the four
// colours (the text button's background off and on, text off and on); pages mostly use it without a parameter and set
// its toggle state themselves.
class gButton : public BoundSwitch<juce::Button>
{
public:
    gButton();

    void paintButton(juce::Graphics& g, bool over, bool down) override;
    void colourChanged() override { repaint(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(gButton)
};

// A text button drawn by the look and feel (background in the on or off colour, then the text) that fires on mouse
// down, on when the value is 1. A click flips a
// parameter of fewer than three positions; bound to one of three or more it only shows whether the value is 1 and
// leaves the click to the page.
class xButton : public BoundSwitch<juce::TextButton>
{
public:
    xButton();
    // With this text, and `onColour` as both the background-on and the text-on colour.
    xButton(const juce::String& text, juce::Colour onColour);

private:
    bool clickFlips(const Cparam& p) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(xButton)
};

// An image button, on when the value is 1; fires on mouse down once bound. The page supplies the images.
class iButton : public BoundSwitch<juce::ImageButton>
{
public:
    iButton();

    // The off image's size, which pages use to size the button.
    int imageWidth = 0;
    int imageHeight = 0;

    // Normal = off, hover = off at opacity 0.8, pressed or on = on; resizes the button to the off image and rescales
    // the images with the button, keeping their proportions.
    void setButtonImages(const juce::Image& off, const juce::Image& on);

private:
    void bound(Cparam* p) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(iButton)
};

// An image switch of the effect panels, on while the value is above 0; fires on mouse up. The images are drawn at
// full opacity in every state, without resizing or rescaling.
class FxButton : public juce::ImageButton, private juce::Button::Listener
{
public:
    // Which halves of a single image are the two states.
    enum class Split
    {
        leftRight,
    };

    FxButton(juce::Image off, juce::Image on);
    // One image: the top half is off, the bottom half on.
    explicit FxButton(juce::Image strip);
    // One image: the left half is off, the right half on.
    FxButton(juce::Image strip, Split);
    ~FxButton() override;

    Cparam* param = nullptr;
    // The size of one state image.
    int imageWidth = 0;
    int imageHeight = 0;

    void setParam(Cparam* p);
    // Binds for display only; the visibility stays as it is.
    void setParamWithoutListener(Cparam* p);
    void resetValue();
    void flipParam();
    // Shows on for v > 0, touching no parameter.
    void set(int v);

private:
    void useImages(const juce::Image& off, const juce::Image& on);
    void buttonClicked(juce::Button*) override;

    bool flipOnClick = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FxButton)
};

// An invisible click area that fires on mouse down; its page places it over a painted area and listens to it.
class jButton : public juce::Button
{
public:
    jButton();
    void paintButton(juce::Graphics&, bool, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(jButton)
};
