// The tap-point chooser `TapSelector`: the small list from which the user picks the signal tap of one routing row.
// The routing grid opens it in a call-out box for the row's 11-position tap parameter; one click on a row stores that
// tap and closes the box, a click outside the box closes it and leaves the tap as it was. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Cparam;

// Tap names by tap value.
extern const char* const taps_txt[11];

// An invisible row button: the chooser paints the row, the button makes all of it clickable.
class tapButton : public juce::Button
{
public:
    tapButton();

    void paintButton(juce::Graphics&, bool, bool) override {}
};

class TapSelector : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int numTaps = 11;
    static constexpr int chooserWidth = 136;
    static constexpr int chooserHeight = 236;

    // The chooser for one tap parameter (not owned), 136 x 236 pixels.
    explicit TapSelector(Cparam* tap);
    ~TapSelector() override;

    // The tap marked as current (the parameter's value when last painted or chosen).
    int getCurrentTap() const { return current; }
    tapButton& getRowButton(int row) { return *rowButtons[static_cast<size_t>(row)]; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* b) override;

    Cparam* tap;
    std::array<std::unique_ptr<tapButton>, numTaps> rowButtons;
    int current = -1;
    int rowHeight = 21;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TapSelector)
};
