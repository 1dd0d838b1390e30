// The floating windows' shared part: title bar, slot state, pin, Escape, closing and the scroll view.
#include "controls/utility_window.h"

#include "controls/keyfocus.h"
#include "controls/window_placement.h"
#include "model/pfactory_root.h"

namespace
{
int buttonsFor(int pin)
{
    return pin == UtilityWindow::noPin ? juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton
                                       : juce::DocumentWindow::allButtons;
}

Cwindowstate* slotNode(int slot)
{
    return root->localprefs->window[slot];
}

// The scroll view of a window too large for the screen. It takes no keyboard focus and uses no key: the arrows and
// Page keys go on to the window (and from there to the commands), as in a window shown whole.
class FitView final : public juce::Viewport
{
public:
    FitView()
    {
        setWantsKeyboardFocus(false);
        setScrollBarThickness(UtilityWindow::scrollBarThickness);
        for (juce::ScrollBar* bar : {&getHorizontalScrollBar(), &getVerticalScrollBar()})
        {
            bar->setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff00b5f6));
            bar->setColour(juce::ScrollBar::backgroundColourId, juce::Colour(0xff111111));
            bar->setColour(juce::ScrollBar::trackColourId, juce::Colour(0xff111111));
        }
    }
    bool keyPressed(const juce::KeyPress&) override { return false; }
};
} // namespace

UtilityWindow::UtilityWindow(const juce::String& title, juce::uint32 background,
                             std::unique_ptr<juce::DocumentWindow>& o, int s, int p, bool everyKey)
    : juce::DocumentWindow(title, juce::Colour(background), buttonsFor(p), true), owner(o), slot(s), pin(p),
      usesEveryKey(everyKey)
{
    setColour(juce::DocumentWindow::textColourId, juce::Colour(titleColour));
    setUsingNativeTitleBar(false);
    setWantsKeyboardFocus(false);
}

UtilityWindow::~UtilityWindow()
{
    // A window shown in its scroll view is stored at its own size.
    juce::String state = getWindowStateAsString();
    if (scrollView != nullptr)
        if (auto read = placement::readWindowState(state))
        {
            read->bounds.setSize(ownSize.x, ownSize.y);
            state = placement::windowStateText(*read);
        }
    slotNode(slot)->state->setString(state.toRawUTF8());
    dropScrollView();
}

juce::Point<int> UtilityWindow::getOwnSize() const
{
    return scrollView != nullptr ? ownSize : juce::Point<int>(getWidth(), getHeight());
}

void UtilityWindow::showInScrollView(juce::Rectangle<int> bounds)
{
    juce::Component* content = getContentComponent();
    if (content == nullptr)
        return;
    if (scrollView == nullptr)
    {
        ownSize = {getWidth(), getHeight()};
        const juce::Rectangle<int> contentBounds = content->getBounds();
        scrollView = std::make_unique<FitView>();
        juce::Component::addAndMakeVisible(*scrollView);
        scrollView->setViewedComponent(content, false);
        content->setBounds(contentBounds.withZeroOrigin());
    }
    const juce::ScopedValueSetter<bool> own(settingBounds, true);
    setBounds(bounds);
    resized();
}

void UtilityWindow::showWhole()
{
    if (scrollView == nullptr)
        return;
    const juce::Point<int> size = ownSize;
    dropScrollView();
    const juce::ScopedValueSetter<bool> own(settingBounds, true);
    setSize(size.x, size.y);
    resized();
}

void UtilityWindow::dropScrollView()
{
    if (scrollView == nullptr)
        return;
    juce::Component* content = getContentComponent();
    auto view = std::move(scrollView);
    if (content != nullptr && view->getViewedComponent() == content)
    {
        view->setViewedComponent(nullptr, false);
        juce::Component::addAndMakeVisible(content);
    }
}

bool UtilityWindow::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        closeButtonPressed(); // the window is gone now
        return true;
    }
    return usesEveryKey;
}

std::unique_ptr<juce::ComponentTraverser> UtilityWindow::createKeyboardFocusTraverser()
{
    juce::Component* content = getContentComponent();
    if (content == nullptr)
        return juce::DocumentWindow::createKeyboardFocusTraverser();
    return std::make_unique<keyfocus::HomeTraverser>(*this, *content);
}

void UtilityWindow::childrenChanged()
{
    juce::DocumentWindow::childrenChanged();
    if (juce::Component* content = getContentComponent())
        content->setWantsKeyboardFocus(true);
}

void UtilityWindow::closeButtonPressed()
{
    slotNode(slot)->actpage->setInt(0);
    finishClosing();
    // Emptying the owner destroys this window; the owner is read into a local first and nothing follows.
    std::unique_ptr<juce::DocumentWindow>& holder = owner;
    if (holder.get() == this)
        holder.reset();
}

void UtilityWindow::maximiseButtonPressed()
{
    if (pin == noPin)
        return;
    Cparam* p = root->localprefs->winontop[pin];
    const bool on = p->flip() != 0;
    setAlwaysOnTop(on);
    showPin(on);
}

void UtilityWindow::applyPin()
{
    if (pin == noPin)
        return;
    const bool on = pinIsOn();
    if (on)
        setAlwaysOnTop(true);
    showPin(on);
}

void UtilityWindow::resized()
{
    // A size set from elsewhere, or a new content: the window's own size, shown whole, and placed again below when it
    // does not fit the screen at it.
    // A layout at the same size (a change of style or content lays the window out again) is not a new size.
    const bool sameSize = scrollView != nullptr && getWidth() == viewSize.x && getHeight() == viewSize.y;
    const bool ownChange = settingBounds || sameSize;
    if (scrollView != nullptr && (!ownChange || scrollView->getViewedComponent() != getContentComponent()))
        dropScrollView();
    if (scrollView == nullptr)
        juce::DocumentWindow::resized();
    else
    {
        // The framework's layout without the content, which keeps its own size inside the view.
        juce::Component* content = getContentComponent();
        const juce::Rectangle<int> own = content->getBounds();
        juce::DocumentWindow::resized();
        content->setBounds(own);
        scrollView->setBounds(getContentComponentBorder().subtractedFrom(getLocalBounds()));
        viewSize = {getWidth(), getHeight()};
    }
    if (pin != noPin)
        showPin(pinIsOn());
    if (!ownChange && !isResizable())
        placement::placeIfLargerThanScreen(*this);
}

bool UtilityWindow::pinIsOn() const
{
    return root->localprefs->winontop[pin]->getInt() != 0;
}

void UtilityWindow::showPin(bool on)
{
    if (auto* button = getMaximiseButton())
        button->setToggleState(on, juce::dontSendNotification);
}
