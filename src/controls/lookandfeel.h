// The program's look and feel: one dark scheme with a light-blue accent, drawn by `DefaultLookAndFeel` over the
// framework's version-3 look, its colour scheme, and the title-bar buttons of document windows.
//
// The main content component creates one DefaultLookAndFeel, applies the colour scheme with
// setupCustomLookAndFeelColours, and installs it as the framework's default look and feel before any window shows, so
// it reaches every control, window, alert box and tab bar. The fonts named "Arial", and the framework's default sans
// serif, are drawn with Liberation Sans (regular and bold), loaded from the system's font folder, so that text widths
// and ellipses are the same on every machine. A character Liberation Sans lacks (Kana, Han, Hangul) is drawn with the
// Droid Sans fallback face where that face has it, so a name in those scripts shows its characters, not boxes. Fonts
// are resolved through the default look and feel, so the mapping takes effect once this object is the default. All
// drawing runs on the GUI thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class DefaultLookAndFeel : public juce::LookAndFeel_V3
{
public:
    // Where the Liberation Sans faces are read from.
    static constexpr const char* regularFontFile = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    static constexpr const char* boldFontFile = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
    // Where the face for the characters Liberation Sans lacks is read from (Debian's fonts-droid-fallback).
    static constexpr const char* fallbackFontFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

    // Takes the typefaces loadTypefacesAhead loaded, or reads and decodes the two Liberation Sans files itself. The
    // fallback's file is read the first time a text holds a character Liberation Sans lacks. GUI thread.
    DefaultLookAndFeel();
    // Reads and decodes the two Liberation Sans files on the calling thread, for the next DefaultLookAndFeel to take
    // instead of reading them itself: start-up calls it on its font thread. Any thread, but not while another thread
    // lays out or draws text.
    static void loadTypefacesAhead();
    ~DefaultLookAndFeel() override;

    // The painter of a window's image. A 24-bit image (the display takes no shared-memory images, so the pixels go
    // over the display connection) comes uncleared from the framework: the painter clears the areas about to be
    // painted to black first, as the areas a window does not paint (a call-out's or a value bubble's corners) would
    // otherwise show what the image held before. A 32-bit image the framework has cleared there itself, and it is
    // painted as it is. It fills outlines on whole pixels without the framework's edge table (see WindowRenderer).
    std::unique_ptr<juce::LowLevelGraphicsContext> createGraphicsContext(const juce::Image& imageToRenderOn,
                                                                         juce::Point<int> origin,
                                                                         const juce::RectangleList<int>& initialClip) override;

    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool vertical,
                       int thumbStart, int thumbSize, bool over, bool down) override;
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& background, bool over,
                              bool down) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool over, bool down) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool over, bool down) override;
    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType iconType, int numButtons,
                                         juce::Component* associatedComponent) override;
    void drawAlertBox(juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                      juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float pos, float minPos, float maxPos,
                          juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float pos, float minPos,
                                    float maxPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float pos, float minPos,
                               float maxPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float pos, float startAngle,
                          float endAngle, juce::Slider&) override;
    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int width, int height, int titleX,
                                    int titleWidth, const juce::Image* icon, bool titleOnLeft) override;
    juce::Button* createDocumentWindowButton(int buttonType) override;
    void drawTabButton(juce::TabBarButton&, juce::Graphics&, bool over, bool down) override;
    void drawTabButtonText(juce::TabBarButton&, juce::Graphics&, bool over, bool down) override;
    void drawTableHeaderBackground(juce::Graphics&, juce::TableHeaderComponent&) override;

    // "Arial" and the default sans serif become Liberation Sans, with the fallback face for the characters it lacks;
    // other fonts as the framework resolves them.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;

private:
    juce::Typeface::Ptr regular, bold;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DefaultLookAndFeel)
};

// A title-bar button of a document window: a ring in the window's background with a shape in the button's colour.
class myLookAndFeel_DocumentWindowButton : public juce::Button
{
public:
    myLookAndFeel_DocumentWindowButton(const juce::String& name, juce::Colour colour, const juce::Path& normal,
                                       const juce::Path& toggled);

    void paintButton(juce::Graphics&, bool over, bool down) override;

private:
    juce::Colour colour;
    juce::Path normalShape, toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(myLookAndFeel_DocumentWindowButton)
};

// Writes the program's colour scheme into a look and feel: slider, text-button, text-editor, caret, window and alert
// colours. Called once, before the look and feel becomes the default. GUI thread.
void setupCustomLookAndFeelColours(juce::LookAndFeel& laf);
