// The linear faders of the kit: the plain bound fader `xFader`, and `FxFader`, the image-skinned fader of the effect
// panels and the graphic-equaliser page, which draws a background and a cap image over a hidden `xFader`.
//
// Every slider works on parameter positions: its range is 0 to getNumSteps() - 1 with step 1 and its value is
// getInt(); until bound the range is 0 to 4096. A user move writes the truncated position with setInt; showing a value
// never writes it. All of it runs on the GUI thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Cparam;

// Kinds of xFader.
enum xFaderType : int
{
    xFaderVertical = 0,
    xFaderHorizontal = 1,
    xFaderHidden = 2, // vertical with a transparent thumb, drawn by its owner (the slider inside FxFader)
};

// Skins of FxFader.
enum FadType : int
{
    fadHidden = 0,        // binding hides the whole fader
    fadPlain64 = 1,       // 64 pixels of travel, nothing drawn
    fadPlain150 = 2,      // 150 pixels of travel, nothing drawn
    fadGeqPanel = 3,      // graphic-equaliser effect panels: background and cap
    fadGeqPage = 4,       // the channel graphic-equaliser page: cap only
    fadHallF1F6 = 5,      // hall reverb panel, faders 1 and 6
    fadHallF2F5 = 6,      // hall reverb panel, faders 2 and 5
    fadHallF3F4 = 7,      // hall reverb panel, faders 3 and 4
    fadVintageLarge = 8,  // vintage reverb panel, first fader
    fadVintageMedium = 9, // vintage reverb panel, the other three
    fadEmpty = 10,        // no hidden slider
    fadLimiter = 11,      // precision limiter panel
};

// A bound linear slider named "xFader". Pages may restyle it as a framework slider (style, colours, double-click
// value, value pop-up); the binding behaviour stays the same.
class xFader : public juce::Slider, private juce::Slider::Listener
{
public:
    explicit xFader(xFaderType kind);
    ~xFader() override;

    Cparam* param = nullptr;
    xFaderType kind;

    // Stores the parameter; a non-null one sets the range 0 to getNumSteps() - 1, shows getInt() without
    // notification and makes the fader visible. A null one only clears the binding.
    void setParam(Cparam* p);
    // Shows the bound value without notification.
    void resetValue();
    // Sets the slider position; with `notify` the listener writes it into the parameter.
    void setValue(int position, bool notify);

    // The value pop-up's text: bound, the parameter's text at that position with its unit suffix (the parameter is
    // not written); unbound, the framework's number text.
    juce::String getTextFromValue(double value) override;

private:
    void sliderValueChanged(juce::Slider*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(xFader)
};

// An image-skinned fader: a background and a cap drawn by the component over a hidden, transparent-thumbed xFader
// that takes the mouse. The skin fixes the travel (pixels between the highest and the lowest position), the hidden
// slider's size and top, and the images.
class FxFader : public juce::Component
{
public:
    struct Skin
    {
        int travel = 0;
        int sliderWidth = 0, sliderHeight = 0, sliderTop = 0;
        const char* background = nullptr; // resource names, null for none
        const char* cap = nullptr;
        int capX = 0, capY = 0;
    };
    // The skin table; a number outside 0 to 11 gives no travel and a 0 x 0 slider.
    static Skin skin(FadType type);
    // The cap's offset from the top for a position: the position is clamped into lowest..highest, and the distance
    // from the top (highest - position) times the scale is rounded.
    static int capOffset(int position, int lowest, int highest, float scale);

    FxFader(FadType skin, int lowest, int highest);

    // The parameter of the hidden slider (mirrors slider.param).
    Cparam* param = nullptr;

    // The highest position; the scale becomes travel / (highest - lowest), or 0 when the range has one position.
    void setRange(int highest);
    // Null or a skin above 11: nothing. Skin 0: hides the fader and binds nothing. Otherwise sizes and places the
    // hidden slider from the skin, takes the parameter's range and binds the slider.
    void setParam(Cparam* p);
    // Shows the bound value without notification; always repaints.
    void resetValue();
    // The hidden slider returns to `position` on a double click (or an Alt click).
    void setDoubleClickReturnValue(bool enable, double position);

    float getScale() const { return scale; }
    int getCapOffset() const;

    void paint(juce::Graphics& g) override;

    xFader slider{xFaderHidden};

private:
    int drawnPosition();

    FadType type;
    int lowest;
    int highest;
    float scale = 0.0f;
    int lastPosition = 0;
    int sliderWidth = 0, sliderHeight = 0, sliderTop = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FxFader)
};

// Sets a slider's range to a parameter's positions. A parameter of one position gets the range 0 to 1 (the
// parameter clamps every write back to 0), as the framework needs a range of some length. GUI thread.
void setSliderRangeFor(juce::Slider& slider, const Cparam& p);
