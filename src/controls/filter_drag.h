// The drag handles of the equaliser curve and the arithmetic behind them: how a pointer movement becomes edits
// (horizontal: frequency; vertical: gain, or Q with Ctrl or the right button; wheel: Q), and how an edit changes the
// band and low-cut parameters of a strip, carrying the fractional frequency steps from one movement to the next.
// Everything here runs on the GUI thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CeqCurve;
class Cparam;
class Cpeqband;

// The kinds of edit a handle makes.
enum TeqEdit : int
{
    editFrequency = 1,
    editGain = 2,
    editQ = 3,
};

// One edit: its kind and signed amount (pixels for the frequency, steps for gain and Q).
struct sEqEdit
{
    int kind = 0;
    int amount = 0;
};

// The edits of one drag movement dx, dy (screen pixels since the remembered position): a frequency edit of dx when dx
// is not 0, then, when |dy| is at least 2, a gain edit (a Q edit when `qModifier`) of dy / 2 rounded towards zero.
// Writes at most two edits into `out`, returns their count and tells which coordinates to remember.
int eqDragEdits(int dx, int dy, bool qModifier, sEqEdit out[2], bool& takeX, bool& takeY);

// The parameters one edit acts on: the band of the selected strip's equaliser (null when the strip has no such band)
// and, for the input channels, the preamp's low-cut frequency.
struct sEqEditTarget
{
    int strip = -1;
    Cpeqband* band = nullptr;
    Cparam* hpf = nullptr;
};

// Whole positions of a frequency edit: amount times `positionsPerPixel` plus the carried fraction, truncated towards
// zero; the remainder stays in `carry`.
int eqDragPositions(float amount, float positionsPerPixel, float& carry);

// Applies one edit of handle `band` through the parameters, which clamp and notify. On an input channel the handles
// 4 and 5 are the low cut, which only moves in frequency (1.15 times faster); otherwise kind 1 moves the band
// frequency, kind 2 lowers the gain by half a dB per step and kind 3 adds the amount to the Q position.
void applyEqEdit(const sEqEditTarget& target, unsigned band, int kind, int amount, float positionsPerPixel,
                 float& carry);

// One circular handle of a band on the equaliser curve; created, placed and shown by its CeqCurve.
class FilterDrag : public juce::Component
{
public:
    FilterDrag(CeqCurve* owner, unsigned band);

    // Width and height become `size`; the bounds follow in resized().
    void setSize(int size);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    int lastX = 0, lastY = 0;
    int width = 0, height = 0;
    CeqCurve* owner;
    unsigned band;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilterDrag)
};
