// The shell's side of the user's history: the gesture key and ends, the commands, the window and the outcome.
#include "app/ShellHistory.h"

#include "app/KeymapComponent.h"
#include "app/MainWindow.h"
#include "app/utility_windows.h"
#include "controls/window_placement.h"
#include "link/OscCom.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"

namespace
{
// A stored window state shorter than this is treated as missing.
constexpr int minStateLength = 11;

// Set as the constructor's last step and cleared as the destructor's first, so a key release is
// not forwarded to a half-built or half-destroyed object.
ShellHistory* instance = nullptr;

// No link object counts as offline.
bool consoleOnline()
{
    return osc_comm != nullptr && osc_comm->online.load();
}

// One line over the main window that hides itself after a while.
class OutcomeBubble : public juce::BubbleComponent, private juce::Timer
{
public:
    OutcomeBubble()
    {
        setColour(backgroundColourId, juce::Colour(0xf0202020));
        setColour(outlineColourId, juce::Colour(0xff00b5f6));
    }

    // The text and the placement come before setPosition(), which calls getContentSize() to size
    // the bubble. A call while the bubble is still up replaces its line and starts the whole time
    // again.
    void show(juce::Component& parent, const juce::String& line, int ms)
    {
        text = line;
        setAllowedPlacement(below);
        // The target is a 2 by 2 square in the parent's coordinates, centred across it: a parent
        // 1000 wide gives x = 499, y = 40.
        setPosition(juce::Rectangle<int>(parent.getWidth() / 2 - 1, 40, 2, 2), 0);
        setVisible(true);
        toFront(false);
        startTimer(ms);
        repaint();
    }

private:
    void getContentSize(int& width, int& height) override
    {
        width = font.getStringWidth(text) + 24;
        height = static_cast<int>(font.getHeight()) + 12;
    }
    void paintContent(juce::Graphics& g, int width, int height) override
    {
        g.setColour(juce::Colours::white);
        g.setFont(font);
        g.drawText(text, 0, 0, width, height, juce::Justification::centred, true);
    }
    void timerCallback() override
    {
        // A juce::Timer repeats until stopped; one tick is enough here.
        stopTimer();
        setVisible(false);
    }

    juce::String text;
    juce::Font font{14.0f};
};
} // namespace

ShellHistory::ShellHistory(juce::Component& parent) : bubbleParent(parent), panel(model)
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    // Start from the present counts, so that presses and wheel ticks made before this object
    // existed do not set the kind of the first gesture.
    lastClicks = desktop.getMouseButtonClickCounter();
    lastWheels = desktop.getMouseWheelMoveCounter();
    Chistory::install(&model);
    model.setShell(this);
    // From here the GUI thread handles the user's events: each write joins the user's history, unless a scope of
    // records handed out or of a state loaded says otherwise.
    userScope = std::make_unique<ChistoryScope>(ChistoryScope::Tkind::user);
    desktop.addGlobalMouseListener(this);
    instance = this;
}

ShellHistory::~ShellHistory()
{
    // Takes down in dependency order: no listener call or pending update may arrive once the
    // window goes, and the window goes while the panel and the model it shows still exist. The
    // history is uninstalled only if it is still this one.
    instance = nullptr;
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    cancelPendingUpdate();
    window.reset();
    bubble.reset();
    userScope.reset();
    model.setShell(nullptr);
    if (Chistory::installed() == &model)
        Chistory::install(nullptr);
}

ShellHistory* ShellHistory::current()
{
    return instance;
}

// The kind comes from whichever count moved since the last call, the wheel winning when both did;
// with neither moved the previous kind stands. So each call changes what the next one reports.
uint64_t ShellHistory::gestureKey(Tgesture& kind)
{
    const juce::Desktop& desktop = juce::Desktop::getInstance();
    const int clicks = desktop.getMouseButtonClickCounter();
    const int wheels = desktop.getMouseWheelMoveCounter();
    if (wheels != lastWheels)
        lastKind = Tgesture::wheel;
    else if (clicks != lastClicks)
        lastKind = Tgesture::press;
    lastClicks = clicks;
    lastWheels = wheels;
    kind = lastKind;
    // Presses fill the upper half and wheel ticks the lower: 3 presses and 5 ticks give
    // 0x0000000300000005. The casts through uint32_t keep a negative count from spilling its sign
    // into the other half.
    return (static_cast<uint64_t>(static_cast<uint32_t>(clicks)) << 32) | static_cast<uint32_t>(wheels);
}

void ShellHistory::gestureStepOpened()
{
    // Requests made before the update runs merge into one, so a turn that opens several steps ends
    // with a single closeGesture().
    triggerAsyncUpdate();
}

bool ShellHistory::gestureRunning()
{
    for (const juce::MouseInputSource& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging())
            return true;
    return false;
}

void ShellHistory::mouseUp(const juce::MouseEvent&)
{
    // The release's own handlers ran before this listener; a double-click's runs after it, in the same turn.
    triggerAsyncUpdate();
}

void ShellHistory::handleAsyncUpdate()
{
    if (gestureRunning())
        return; // the release ends it
    model.closeGesture();
    if (window != nullptr)
        panel.refresh();
}

void ShellHistory::undo()
{
    model.requestUndo();
}

void ShellHistory::redo()
{
    model.requestRedo();
}

// Call once per command, since asking also records it. Holding the undo key gives false, then true
// for each repeat; after keysReleased() the next press gives false again. A command from a menu or
// button stores 0, so a key press after it starts afresh.
bool ShellHistory::commandRepeats(int command, const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    const bool fromKey = info.invocationMethod == juce::ApplicationCommandTarget::InvocationInfo::fromKeyPress;
    const bool repeat = fromKey && command == lastCommand && !releasedSinceCommand;
    lastCommand = fromKey ? command : 0;
    releasedSinceCommand = false;
    return repeat;
}

void ShellHistory::keysReleased()
{
    releasedSinceCommand = true;
}

void ShellHistory::toggleWindow()
{
    if (window != nullptr)
        window->closeButtonPressed();
    else
        showWindow();
}

void ShellHistory::showWindow()
{
    // `window` is still null while the constructor runs, as it is assigned only afterwards.
    if (window == nullptr)
        window = std::make_unique<HistoryWindow>(window, panel);
    panel.refresh();
    const juce::String state = local->history->state->getStringRef();
    if (state.length() >= minStateLength)
        placement::restorePlaced(*window, state);
    else
        placement::centrePlaced(*window, window->getWidth(), window->getHeight());
    // This flag is what reopenWindow() reads at the next start.
    local->history->actpage->setInt(1);
    presentUtilityWindow(*window);
}

void ShellHistory::closeWindowForExit()
{
    window.reset();
}

void ShellHistory::reopenWindow()
{
    // With restoring switched off the flag is cleared too, so it does not claim a window that
    // stays closed.
    if (root->localprefs->winrestore->getInt() == 0)
        local->history->actpage->setInt(0);
    else if (local->history->actpage->getInt() != 0)
        showWindow();
}

void ShellHistory::forgetWindowState()
{
    local->history->actpage->setInt(0);
    local->history->state->setString("");
}

void ShellHistory::processMessage(const sMSG& record)
{
    if (record.kind == 'U')
    {
        // The panel is a member and outlives the window, so its rows are refreshed even while no
        // window shows them.
        panel.refresh();
        showOutcome();
    }
    else if (record.kind == 'N' && window != nullptr)
        panel.getList().repaint(); // a leaf changed: the dimmed rows are looked up again
}

juce::Component* ShellHistory::getBubble() const
{
    return bubble != nullptr && bubble->isVisible() ? bubble.get() : nullptr;
}

void ShellHistory::showOutcome()
{
    const sHistoryOutcome o = model.lastOutcome();
    // Several records can arrive for one outcome; its serial lets it be shown once.
    if (o.serial == shownOutcome)
        return;
    shownOutcome = o.serial;
    // `row` points into `views`, which must therefore live until the texts are made. It stays null
    // when the outcome's step is not among the rows.
    std::vector<sHistoryRowView> views = model.rows(0, Chistory::maxRows);
    const sHistoryRowView* row = nullptr;
    for (const sHistoryRowView& v : views)
        if (v.id == o.step)
            row = &v;
    const juce::String left = historyOutcomeText(o, row, consoleOnline());
    if (window != nullptr)
    {
        // An open window gets an answer to every new outcome, even a plain success or an empty
        // history; the bubble appears only when something was left as it was.
        if (left.isNotEmpty())
            panel.showStatus(left);
        else if (o.steps > 0)
            panel.showStatus(historyOutcomeSummary(o, row));
        else
            panel.showStatus(o.undo ? "Nothing to undo" : "Nothing to redo");
        return;
    }
    if (left.isEmpty())
        return;
    if (bubble == nullptr)
    {
        // Made at first need and then reused; it stays hidden until show(). The cast below holds
        // because this is the type created here.
        bubble = std::make_unique<OutcomeBubble>();
        bubbleParent.addChildComponent(*bubble);
        bubble->setAlwaysOnTop(true);
    }
    bubbleText = left;
    static_cast<OutcomeBubble&>(*bubble).show(bubbleParent, left, bubbleMs);
}

void noteCommandKeysReleased()
{
    if (ShellHistory* h = ShellHistory::current())
        h->keysReleased();
}

void releaseTakenHistoryKeys(juce::KeyPressMappingSet& mappings)
{
    for (const juce::CommandID own : {cmd::undo, cmd::redo, cmd::toggleHistory})
    {
        const juce::Array<juce::KeyPress> keys = mappings.getKeyPressesAssignedToCommand(own);
        // Runs from the last index down, so a removal does not shift the keys still to be checked:
        // taking off index 2 leaves 0 and 1 in place.
        for (int k = keys.size(); --k >= 0;)
            for (const sCommandRow& row : KeymapComponent::commands)
                if (row.id != own && mappings.getKeyPressesAssignedToCommand(row.id).contains(keys[k]))
                {
                    // Leave the row loop after one removal: a second match would remove by an
                    // index that no longer names this key.
                    mappings.removeKeyPress(own, k);
                    break;
                }
    }
}
