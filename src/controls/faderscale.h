// The fader scale `Cfaderscale`: a passive component that paints tick lines and value labels beside a fader, a meter
// or a graph, so that its lines line up with the control next to it. The page picks a fixed label set by kind or
// gives its own labels. The scale is laid out as a draw list (label boxes and lines) that paint() renders, so its
// geometry can be checked without pixels. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Label sets of Cfaderscale.
enum FaderScaleType : int
{
    fsGain60 = 0,   // "60" .. "-12", labels left (input page)
    fsGain18 = 1,   // "18" .. "-12", labels left, shifted rows (input and channel overview pages)
    fsTrim = 2,     // "18" .. "-18", labels right
    fsFreq = 3,     // "230 Hz" .. "20 Hz", labels right
    fsGate = 4,     // "60" .. " 0", labels right (gate page)
    fsFive = 5,     // "5" .. "0", narrow labels right
    fsMonitor = 6,  // "10" .. "-oo", labels left (monitor setup page)
    fsTrimLeft = 7, // "18" .. "-18", labels left
    fsOutput = 8,   // "+12" .. "-12", labels right (output page)
    fsUser = 9,     // the caller's labels, right, left-aligned (analyser page)
    fsLines = 10,   // lines only (compressor page)
};

class Cfaderscale : public juce::Component
{
public:
    struct Label
    {
        juce::Rectangle<int> box;
        const char* text;
        juce::Justification justification;
    };
    struct Line
    {
        int y, x1, x2; // a horizontal line from x1 to x2
        bool operator==(const Line& o) const { return y == o.y && x1 == o.x1 && x2 == o.x2; }
    };
    struct Drawing
    {
        std::vector<Label> labels;
        std::vector<Line> lines; // the step lines, then the long line
    };

    explicit Cfaderscale(FaderScaleType kind);

    // A fixed label set with its step count; recomputes the pitch.
    void setType(FaderScaleType kind);
    // The caller's `count` labels (the array must stay valid while shown) in boxes `boxWidth` wide; recomputes the
    // pitch.
    void setUser(int count, const char* const* labels, int boxWidth);
    // Light text and grey lines on a dark background (the default), everything in 0xff111111 otherwise.
    void setBackgroundDark(bool dark);

    FaderScaleType getType() const { return kind; }
    int getNumSteps() const { return steps; }
    float getPitch() const { return pitch; }
    bool isBackgroundDark() const { return dark; }

    // What paint() draws at the current size.
    Drawing drawing() const;

    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    void updatePitch();

    FaderScaleType kind;
    bool dark = true;
    int steps = 6;
    float pitch = 0.0f;
    const char* const* userLabels = nullptr;
    int userCount = 0;
    int userBoxWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cfaderscale)
};
