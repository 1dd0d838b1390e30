// The link's boxes and the synchronisation progress window.
#include "app/Dialogs.h"

namespace
{
constexpr juce::uint32 textColour = 0xffededed;
constexpr juce::uint32 progressBackground = 0xff515050;
constexpr juce::uint32 accent = 0xff63a9ff;

// Repaints every window of the program. On X11 the expose event of the area a closed box uncovers can sit unread in
// the client's queue until the next input event, so the area would show the box until then.
void repaintWindows()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent(i))
            c->repaint();
}

// Every icon other than the warning is shown as a question.
juce::MessageBoxIconType iconOf(osc::Ticon icon)
{
    return icon == osc::Ticon::warning ? juce::MessageBoxIconType::WarningIcon : juce::MessageBoxIconType::QuestionIcon;
}
} // namespace

int AppLinkDialogs::ask(osc::Ticon icon, const juce::String& title, const juce::String& message,
                        const juce::StringArray& buttons)
{
    juce::AlertWindow box(title, message, iconOf(icon));
    box.setColour(juce::AlertWindow::textColourId, juce::Colour(textColour));
    box.setEscapeKeyCancels(true);
    // One to three buttons: an empty list still gets a single "OK", so the box can be answered,
    // and captions beyond the third are dropped.
    const int count = juce::jlimit(1, 3, buttons.size());
    for (int i = 0; i < count; ++i)
    {
        const juce::String caption = i < buttons.size() ? buttons[i] : juce::String("OK");
        const juce::KeyPress shortcut = i == 0 ? juce::KeyPress(juce::KeyPress::returnKey) : juce::KeyPress();
        // Buttons return 1, 2 and 3, because 0 is what the modal loop gives for Escape or a
        // cancelled box.
        box.addButton(caption, i + 1, shortcut);
    }
    box.setAlwaysOnTop(true);
    // Blocks the caller until the box is answered but keeps dispatching messages, so other GUI
    // code can run meanwhile, closeModalDialogs included.
    const int result = box.runModalLoop();
    // The box still exists until this method returns, so it is hidden before the windows beneath
    // are repainted.
    box.setVisible(false);
    repaintWindows();
    // Back to the caller's index: the second button returns 2 and gives 1, a dismissal returns 0
    // and gives -1.
    return result >= 1 && result <= count ? result - 1 : -1;
}

void AppLinkDialogs::closeModalDialogs()
{
    // This reaches the progress window too. Its modal state then ends with 0, which its callback
    // does not treat as Cancel, so the pass runs on.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
}

void AppLinkDialogs::showWarningAsync(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, message);
}

// The progress window: a bar that follows the pass and a Cancel button.
class SyncProgressWindow::Window : public juce::AlertWindow, private juce::Timer
{
public:
    explicit Window(OscSync& s)
        : juce::AlertWindow(OscSync::progressTitle, "", juce::MessageBoxIconType::NoIcon), sync(s)
    {
        setColour(juce::AlertWindow::textColourId, juce::Colour(textColour));
        setColour(juce::AlertWindow::backgroundColourId, juce::Colour(progressBackground));
        setColour(juce::AlertWindow::outlineColourId, juce::Colour(accent));
        // The bar keeps a reference to `progress` and polls it, so the timer only has to store the
        // new value.
        addProgressBarComponent(progress);
        addButton(TRANS("Cancel"), 1, juce::KeyPress(juce::KeyPress::escapeKey));
        // Sized after the bar and the button are added, since adding them lays the box out anew
        // and changes its size.
        setSize(windowWidth, windowHeight);
        centreAroundComponent(nullptr, windowWidth, windowHeight);
        startTimer(100);
    }

private:
    void timerCallback() override { progress = sync.getProgress(); }

    // Not owned; it has to outlive the window, whose timer reads it ten times a second.
    OscSync& sync;
    double progress = 0.0;
};

SyncProgressWindow::SyncProgressWindow() : alive(std::make_shared<bool>(true)) {}

SyncProgressWindow::~SyncProgressWindow()
{
    *alive = false;
    // Runs after the flag is cleared; a close still queued by passEnded then returns without
    // touching this object.
    close();
}

void SyncProgressWindow::passStarted(OscSync& sync)
{
    // A window left from an earlier pass goes first, so there is at most one.
    close();
    window = std::make_unique<Window>(sync);
    window->setVisible(true);
    // The Cancel button ends the modal state with 1; closing the window ends it with 0.
    window->enterModalState(true, juce::ModalCallbackFunction::create(
                                      [&sync](int result)
                                      {
                                          if (result == 1)
                                              sync.cancel();
                                      }));
}

// Everything the GUI thread needs is prepared here and captured by value, because `result` is only
// a reference and the queued call runs after this method has returned. The weak token keeps
// nothing alive; it only tells whether this object still exists.
void SyncProgressWindow::passEnded(const sSyncResult& result)
{
    std::weak_ptr<bool> token = alive;
    const juce::String message = endMessage(result);
    juce::MessageManager::callAsync(
        [this, token, message]
        {
            auto live = token.lock();
            if (live == nullptr || !*live)
                return;
            // The modal progress window has to go before the message appears, or both would be
            // modal at once.
            close();
            if (message.isNotEmpty())
                AppLinkDialogs::showWarningAsync(OscSync::progressTitle, message);
        });
}

bool SyncProgressWindow::isShowing() const
{
    // Stays true after Cancel is pressed, until close() destroys the window, because ending the
    // modal state does not delete it.
    return window != nullptr;
}

void SyncProgressWindow::resizeWindow()
{
    if (window == nullptr)
        return;
    window->setSize(windowWidth, windowHeight);
    window->centreAroundComponent(nullptr, windowWidth, windowHeight);
}

juce::Component* SyncProgressWindow::shownWindow() const
{
    return window.get();
}

juce::String SyncProgressWindow::unansweredMessage(int unanswered)
{
    return juce::String(unanswered) + (unanswered == 1 ? " request" : " requests") +
           " got no answer from the mixer; those settings were not transferred.";
}

juce::String SyncProgressWindow::unconfirmedMessage(int unconfirmed)
{
    return juce::String(unconfirmed) + (unconfirmed == 1 ? " setting was sent but the mixer did not confirm it."
                                                         : " settings were sent but the mixer did not confirm them.");
}

juce::String SyncProgressWindow::partialMessage()
{
    return "The transfer was cancelled; the mixer now holds only part of the editor's settings, and the editor "
           "keeps its own. Synchronize PC -> Mixer to send them all.";
}

// The order of the tests matters: a partial pass gets its message before the test for
// cancellation, which would return an empty text. A completed pass gives up to two lines, the
// unconfirmed sends first, and an empty text when both counts are 0.
juce::String SyncProgressWindow::endMessage(const sSyncResult& result)
{
    if (result.partial)
        return partialMessage();
    if (result.cancelled)
        return {};
    juce::StringArray lines;
    if (result.unconfirmed > 0)
        lines.add(unconfirmedMessage(result.unconfirmed));
    if (result.unanswered > 0)
        lines.add(unansweredMessage(result.unanswered));
    return lines.joinIntoString("\n");
}

void SyncProgressWindow::close()
{
    if (window == nullptr)
        return;
    // Ends the modal state with 0, so the callback does not cancel the pass. The windows are
    // repainted only after the reset, when the area beneath is uncovered.
    window->exitModalState(0);
    window.reset();
    repaintWindows();
}
