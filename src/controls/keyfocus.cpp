// The focus homes: which component is a typing box, the traverser of a part with a home, and the press outside a
// focused text box.
#include "controls/keyfocus.h"

#include <algorithm>

namespace keyfocus
{
// Keeps keyboard focus at a part's home component except while the user types in a text box.
// HomeTraverser offers the home as the default and lets the traversal visit only editable boxes
// that want the focus, as judged here. goHome() asks a component's traverser for that default and
// moves the focus there. PressElsewhere listens to presses across the desktop while watching, and
// calls goHome() when one lands outside its focused box.
bool isTypingBox(const juce::Component& c)
{
    const auto* box = dynamic_cast<const juce::TextEditor*>(&c);
    return box != nullptr && !box->isReadOnly() && c.getWantsKeyboardFocus();
}

// Both components are held by reference and must outlive the traverser.
HomeTraverser::HomeTraverser(juce::Component& p, juce::Component& h) : part(p), home(h) {}

juce::Component* HomeTraverser::getDefaultComponent(juce::Component* parentComponent)
{
    // The home itself asking means it cannot take the focus now: it has no default of its own then.
    if (parentComponent == &home || !home.isShowing() || !home.getWantsKeyboardFocus() || !home.isEnabled())
        return nullptr;
    return &home;
}

std::vector<juce::Component*> HomeTraverser::getAllComponents(juce::Component*)
{
    // JUCE's own traverser supplies the order. The search covers the whole part, whatever parent
    // was asked for.
    std::vector<juce::Component*> boxes = juce::KeyboardFocusTraverser().getAllComponents(&part);
    boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const juce::Component* c) { return !isTypingBox(*c); }),
                boxes.end());
    return boxes;
}

juce::Component* HomeTraverser::step(juce::Component* current, bool forwards)
{
    const std::vector<juce::Component*> boxes = getAllComponents(&part);
    if (boxes.empty())
        return nullptr;
    const auto at = std::find(boxes.begin(), boxes.end(), current);
    // When the focus is not on a typing box, such as on the home, forwards enters at the first box
    // and backwards at the last. Past either end the result is null: there is no wrap-around.
    if (at == boxes.end())
        return forwards ? boxes.front() : boxes.back();
    if (forwards)
        return std::next(at) != boxes.end() ? *std::next(at) : nullptr;
    return at != boxes.begin() ? *std::prev(at) : nullptr;
}

juce::Component* HomeTraverser::getNextComponent(juce::Component* current)
{
    return step(current, true);
}

juce::Component* HomeTraverser::getPreviousComponent(juce::Component* current)
{
    return step(current, false);
}

void goHome(juce::Component& inside)
{
    if (auto traverser = inside.createKeyboardFocusTraverser())
        if (juce::Component* home = traverser->getDefaultComponent(&inside))
            if (!home->hasKeyboardFocus(false))
                home->grabKeyboardFocus();
}

PressElsewhere::PressElsewhere(juce::TextEditor& b) : box(b) {}

// The desktop keeps a plain pointer to the listener, so it must be removed before this object
// goes.
PressElsewhere::~PressElsewhere()
{
    watch(false);
}

void PressElsewhere::watch(bool on)
{
    // Repeated calls change nothing, which keeps each registration paired with one removal.
    if (on == watching)
        return;
    watching = on;
    if (on)
        juce::Desktop::getInstance().addGlobalMouseListener(this);
    else
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
}

void PressElsewhere::mouseDown(const juce::MouseEvent& e)
{
    juce::Component* pressed = e.originalComponent;
    // Presses on the box or its children leave the focus alone, as do those made while another
    // modal component blocks the box.
    if (!box.hasKeyboardFocus(true) || pressed == nullptr || pressed == &box || box.isParentOf(pressed) ||
        box.isCurrentlyBlockedByAnotherModalComponent())
        return;
    goHome(box);
}
} // namespace keyfocus
