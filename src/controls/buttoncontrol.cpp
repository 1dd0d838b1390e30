// The bound buttons: binding, showing, click rules and the drawing of the circular button.
#include "controls/buttoncontrol.h"

#include "controls/colours.h"
#include "model/pfactory.h"

namespace
{
constexpr int rowHeight = 18;
} // namespace

// ---- rButton

juce::Rectangle<int> rButton::buttonBounds(bool vertical, int index, int pitch, int groupWidth, int groupHeight)
{
    // A vertical group spaces its rows by `pitch` but keeps each row 18 high: with a pitch of 20,
    // index 2 lies at y 40 and ends at 58. A horizontal group gives each button the full pitch as
    // its width.
    if (vertical)
        return {0, index * pitch, groupWidth, rowHeight};
    return {index * pitch, 0, pitch, groupHeight};
}

rButton::rButton(bool isVertical, const char* const* labels, int numLabels, int buttonPitch, juce::Colour textColour)
    : vertical(isVertical), pitch(buttonPitch)
{
    // A null label array or a number outside 0 to `maxButtons` builds no buttons; a single null
    // label just becomes an empty text.
    if (labels == nullptr || numLabels < 0 || numLabels > maxButtons)
        return;
    count = numLabels;
    for (int i = 0; i < count; ++i)
    {
        auto& b = buttons[static_cast<size_t>(i)];
        b = std::make_unique<juce::ToggleButton>(juce::String::fromUTF8(labels[i] != nullptr ? labels[i] : ""));
        // Radio groups only join buttons with the same parent, so the fixed id 1 does not tie
        // separate `rButton` groups together.
        b->setRadioGroupId(1);
        b->setColour(juce::ToggleButton::textColourId, textColour);
        // Until a parameter is bound, a click must not move the selection, as there is nothing to
        // store it in.
        b->setClickingTogglesState(false);
        b->setWantsKeyboardFocus(false);
        b->addListener(this);
        addAndMakeVisible(*b);
    }
}

rButton::~rButton()
{
    for (auto& b : buttons)
        if (b != nullptr)
            b->removeListener(this);
}

juce::ToggleButton* rButton::getButton(int index) const
{
    return index >= 0 && index < count ? buttons[static_cast<size_t>(index)].get() : nullptr;
}

// Guards every use of the parameter's value as an index into `buttons`; it also covers the unbound
// case.
bool rButton::valueInRange() const
{
    return param != nullptr && param->getInt() >= 0 && param->getInt() < count;
}

// A null parameter makes the toggles inert. With null or a value outside the range, the selection
// and the visibility stay as they were.
void rButton::setParam(Cparam* p)
{
    param = p;
    for (int i = 0; i < count; ++i)
        buttons[static_cast<size_t>(i)]->setClickingTogglesState(p != nullptr);
    if (valueInRange())
    {
        setValue();
        setVisible(true);
    }
}

void rButton::setValue()
{
    // Switching one toggle on makes the radio group switch the others off. No notification is
    // sent, so showing a value does not write it back through `buttonClicked`.
    if (valueInRange())
        buttons[static_cast<size_t>(param->getInt())]->setToggleState(true, juce::dontSendNotification);
}

void rButton::setActive(bool active)
{
    if (active)
    {
        if (valueInRange())
        {
            setValue();
            setVisible(true);
        }
    }
    else
    {
        // An inactive group shows no choice at all. The parameter stays bound, so activating the
        // group again brings its current value back.
        for (int i = 0; i < count; ++i)
            buttons[static_cast<size_t>(i)]->setToggleState(false, juce::dontSendNotification);
    }
    setEnabled(active);
}

void rButton::resized()
{
    for (int i = 0; i < count; ++i)
        buttons[static_cast<size_t>(i)]->setBounds(buttonBounds(vertical, i, pitch, getWidth(), getHeight()));
}

void rButton::buttonClicked(juce::Button* b)
{
    // Turning a toggle on also reports the one the radio group turned off; only the toggle now on is the choice.
    if (param == nullptr || !b->getToggleState())
        return;
    // The position of the button in the array is the value that is written.
    for (int i = 0; i < count; ++i)
        if (buttons[static_cast<size_t>(i)].get() == b)
            param->setInt(i);
}

// ---- the shared binding

template <class Base> void BoundSwitch<Base>::bind(Cparam* p, bool flip)
{
    param = p;
    // The hook also runs for null, so that a subclass can undo its click behaviour. Everything
    // after it needs a parameter, and null leaves the shown state and the visibility alone.
    bound(p);
    if (p == nullptr)
        return;
    flipOnClick = flip;
    setValue();
    this->setVisible(true);
}

template <class Base> void BoundSwitch<Base>::setParam(Cparam* p)
{
    bind(p, true);
}

// The button shows the value, but its click does not flip the parameter; `flipParam` still works
// when called directly.
template <class Base> void BoundSwitch<Base>::setParamWithoutListener(Cparam* p)
{
    bind(p, false);
}

template <class Base> void BoundSwitch<Base>::setValue()
{
    // Only the value 1 shows as on; any other value, 2 included, shows as off.
    if (param != nullptr)
        this->setToggleState(param->getInt() == 1, juce::dontSendNotification);
}

template <class Base> void BoundSwitch<Base>::flipParam()
{
    if (param == nullptr)
        return;
    param->flip();
    // Reads the value back, so the button shows what the parameter holds after the flip and not
    // what the click assumed.
    setValue();
}

template <class Base> void BoundSwitch<Base>::buttonClicked(juce::Button*)
{
    if (param != nullptr && flipOnClick && clickFlips(*param))
        flipParam();
}

// The member templates are defined in this source file, so each base class in use needs its
// instantiation here; a new one without it would fail to link.
template class BoundSwitch<juce::ToggleButton>;
template class BoundSwitch<juce::Button>;
template class BoundSwitch<juce::TextButton>;
template class BoundSwitch<juce::ImageButton>;

// ---- tButton

tButton::tButton(const char* text, int radioGroupId)
    : BoundSwitch<juce::ToggleButton>(juce::String::fromUTF8(text ? text : ""))
{
    if (radioGroupId != 0)
        setRadioGroupId(radioGroupId);
    setColour(juce::ToggleButton::textColourId, juce::Colour(palette::text));
    setClickingTogglesState(false);
}

void tButton::bound(Cparam* p)
{
    setClickingTogglesState(p != nullptr);
}

// ---- gButton

gButton::gButton() : BoundSwitch<juce::Button>("gButton")
{
    // The framework takes the name passed to the constructor as the button text too, and
    // `paintButton` would draw it inside the circle.
    setButtonText({});
    setTriggeredOnMouseDown(true);
}

void gButton::paintButton(juce::Graphics& g, bool, bool)
{
    const bool on = getToggleState();
    // The circle takes its size from the height alone and sits at the left edge, with one pixel
    // free for the outline. A height of 20 gives a diameter of 18, a grey outline and the 14 point
    // font limit; a height of 14 gives 12, the other outline colour and a font of 11.2.
    const float d = static_cast<float>(getHeight() - 2);
    const juce::Rectangle<float> circle(1.0f, 1.0f, d, d);

    g.setColour(findColour(on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillEllipse(circle);
    g.setColour(juce::Colour(d > 16.0f ? palette::grey : palette::outline));
    g.drawEllipse(circle, 1.0f);

    g.setColour(findColour(on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.setFont(juce::Font("Arial", juce::jmin(d - 0.8f, 14.0f), juce::Font::bold));
    g.drawText(getButtonText(), circle, juce::Justification::centred, false);
}

// ---- xButton

xButton::xButton()
{
    setName("xButton");
    setTriggeredOnMouseDown(true);
    setColour(juce::TextButton::buttonColourId, juce::Colour(palette::grey));
    setColour(juce::TextButton::buttonOnColourId, juce::Colour(palette::accent));
    setColour(juce::TextButton::textColourOffId, juce::Colour(palette::text));
    setColour(juce::TextButton::textColourOnId, juce::Colour(palette::accent));
}

// Delegates first and then replaces the name and the two on colours; the off colours stay those of
// the default constructor.
xButton::xButton(const juce::String& text, juce::Colour onColour) : xButton()
{
    setName(text);
    setButtonText(text);
    setColour(juce::TextButton::buttonOnColourId, onColour);
    setColour(juce::TextButton::textColourOnId, onColour);
}

// A click flips only parameters with fewer than three steps. With three or more, flipping has no
// clear meaning, so the click leaves the value alone.
bool xButton::clickFlips(const Cparam& p) const
{
    return p.getNumSteps() < 3;
}

// ---- iButton

iButton::iButton() : BoundSwitch<juce::ImageButton>("iButton") {}

void iButton::setButtonImages(const juce::Image& off, const juce::Image& on)
{
    imageWidth = off.getWidth();
    imageHeight = off.getHeight();
    // The button takes the size of the off image. Under the mouse that image is drawn at 0.8
    // opacity; the framework uses the last image both while pressed and while toggled on.
    setImages(true, true, true, off, 1.0f, juce::Colours::transparentBlack, off, 0.8f, juce::Colours::transparentBlack,
              on, 1.0f, juce::Colours::transparentBlack);
}

void iButton::bound(Cparam* p)
{
    if (p != nullptr)
        setTriggeredOnMouseDown(true);
}

// ---- FxButton

FxButton::FxButton(juce::Image off, juce::Image on) : juce::ImageButton(juce::String())
{
    useImages(off, on);
}

FxButton::FxButton(juce::Image strip) : juce::ImageButton(juce::String())
{
    // The upper half of the strip is the off image and the lower half the on image. The division
    // rounds down, so a strip 41 high gives two images of 20 and its last row is not used.
    const int w = strip.getWidth();
    const int h = strip.getHeight() / 2;
    useImages(strip.getClippedImage({0, 0, w, h}), strip.getClippedImage({0, h, w, h}));
}

// The `Split` argument carries no data; it only selects this constructor, which cuts the strip
// into a left off half and a right on half.
FxButton::FxButton(juce::Image strip, Split) : juce::ImageButton(juce::String())
{
    const int w = strip.getWidth() / 2;
    const int h = strip.getHeight();
    useImages(strip.getClippedImage({0, 0, w, h}), strip.getClippedImage({w, 0, w, h}));
}

FxButton::~FxButton()
{
    removeListener(this);
}

void FxButton::useImages(const juce::Image& off, const juce::Image& on)
{
    setWantsKeyboardFocus(false);
    imageWidth = off.getWidth();
    imageHeight = off.getHeight();
    // Unlike `iButton`, this neither resizes the button nor scales the images, so the owner sets
    // the bounds, for which `imageWidth` and `imageHeight` are kept.
    setImages(false, false, true, off, 1.0f, juce::Colours::transparentBlack, off, 1.0f,
              juce::Colours::transparentBlack, on, 1.0f, juce::Colours::transparentBlack);
    addListener(this);
}

void FxButton::setParam(Cparam* p)
{
    param = p;
    if (p == nullptr)
        return;
    flipOnClick = true;
    resetValue();
    setVisible(true);
}

// Differs from `setParam` in two ways: clicks do not flip the parameter, and the button is not
// made visible.
void FxButton::setParamWithoutListener(Cparam* p)
{
    param = p;
    if (p == nullptr)
        return;
    flipOnClick = false;
    resetValue();
}

void FxButton::resetValue()
{
    if (param != nullptr)
        set(param->getInt());
}

void FxButton::set(int v)
{
    // Any value above 0 shows as on, so a parameter with several steps lights the button at 2 as
    // well as at 1.
    setToggleState(v > 0, juce::dontSendNotification);
}

void FxButton::flipParam()
{
    if (param == nullptr)
        return;
    param->flip();
    resetValue();
}

void FxButton::buttonClicked(juce::Button*)
{
    if (param != nullptr && flipOnClick)
        flipParam();
}

// ---- jButton

jButton::jButton() : juce::Button("-")
{
    // A click leaves the keyboard focus where it was, and it acts on the press, not on the
    // release.
    setWantsKeyboardFocus(false);
    setTriggeredOnMouseDown(true);
}
