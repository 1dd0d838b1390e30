// Process entry: the application object that owns the main window.
#include "app/MainWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
class VantorApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Corvel-Edit"; }
    const juce::String getApplicationVersion() override { return "1.8.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted(const juce::String&) override {}

    void initialise(const juce::String&) override { mainWindow = std::make_unique<MainWindow>(); }
    void shutdown() override { mainWindow.reset(); }
    void systemRequestedQuit() override { quit(); }

private:
    std::unique_ptr<MainWindow> mainWindow;
};
} // namespace corvel

START_JUCE_APPLICATION(corvel::VantorApplication)
