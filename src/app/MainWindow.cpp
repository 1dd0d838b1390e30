// The editor's main window.
#include "app/MainWindow.h"

namespace corvel
{
namespace
{
// The main content area; the pages are laid out inside it.
class MainContent : public juce::Component
{
public:
    MainContent() { setSize(contentWidth, contentHeight); }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff111111)); }
};
} // namespace

MainWindow::MainWindow() : juce::DocumentWindow(notConnectedTitle, juce::Colour(0xff111111), juce::DocumentWindow::allButtons)
{
    setUsingNativeTitleBar(true);
    setResizable(true, false);
    setResizeLimits(400, 400, 10000, 10000);
    setContentOwned(new MainContent(), true);
    centreWithSize(getWidth(), getHeight());
    setVisible(true);
}

MainWindow::~MainWindow() = default;

void MainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
} // namespace corvel
