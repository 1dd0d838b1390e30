// The floor of the start-up benchmark: a framework application that opens one document window with a 1154 x 712
// content area, painted in one colour, and quits when the window is closed. Built and started like the editor.
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class Content : public juce::Component
{
public:
    Content() { setSize(1154, 712); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff212121)); }
};

class BareWindow : public juce::DocumentWindow
{
public:
    BareWindow() : juce::DocumentWindow("Bare window", juce::Colour(0xff111111), juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar(true);
        setResizable(true, false);
        setContentOwned(new Content(), true);
        centreWithSize(getWidth(), getHeight());
        setVisible(true);
    }
    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

class BareApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "startup-bare-window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    void initialise(const juce::String&) override { window = std::make_unique<BareWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<BareWindow> window;
};
} // namespace

START_JUCE_APPLICATION(BareApplication)
