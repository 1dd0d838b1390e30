// CeqCurve: the frequency response of a strip's equaliser (and of an input channel's low cut) on a logarithmic axis
// from 20 Hz to 20 kHz over +-20 dB, with one drag handle per band. The pages push the band settings in (setCoeffs,
// setHpfCoeffs, clearCoeffs, eqState) and repaint; the handles edit the selected strip's equaliser through its
// parameters, and the page redraws from the notifications.
//
// Design note. The six band slots hold one coefficient section each; an input channel's low cut takes slots 4 and 5
// (two second-order high-pass sections, 24 dB per octave). Coefficients change only when a band changes, so a repaint
// costs one sine, one cosine and one logarithm per pixel column and curve, with no allocation beyond the path.
// GUI thread only, except setFreqlines (any thread).
#pragma once

#include "controls/dspmath.h"
#include "controls/filter_drag.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CeqCurve : public juce::Component
{
public:
    enum DrawStyle
    {
        strokeOnly = 0,
        fillOnly = 1,
        fillAndStroke = 2,
    };

    static constexpr int numSlots = 6;
    static constexpr int handleSize = 40;

    // `kind` is always 0; the owner is not used.
    CeqCurve(int kind, void* owner);
    ~CeqCurve() override;

    // Colours of curve 0 (the low cut alone) and curve 1 (the equaliser), and the marker colour of band 0-5.
    void setLineColour(int curve, const juce::Colour& colour);
    void setFillColour(int curve, const juce::Colour& colour);
    void setFreqColour(int band, const juce::Colour& colour);
    juce::Colour getFreqColour(int band) const;

    // Band `band` (0-5) of strip `strip`: type position 0-5 ("LCut" ... "HCut"), frequency in Hz, gain in dB, Q.
    // Designs the band's section and sets its marker; does not repaint. Out-of-range bands or types are ignored.
    void setCoeffs(int strip, int band, int type, float freq, float gainDb, float q);
    // The low cut in slots `slot` and `slot + 1` (slope 2, the only one used: 24 dB per octave); marker `slot` gets
    // the frequency and 0 dB. Other slopes, or a slot above 4, are ignored.
    void setHpfCoeffs(int slot, int slope, float freq);
    // Makes the slot flat, with a marker gain of 0 dB.
    void clearCoeffs(int slot);
    void set_frequency(int band, float freq);
    // Selects the band and writes it to local/chan/eqband.
    void set_actfreq(int band);
    int getSelectedBand() const { return selectedBand; }
    void setDrawStyle(DrawStyle style) { drawStyle = style; }
    // 4 for the input channels and returns (handle 4 is then the low cut), 6 for the buses and the main LR.
    void setActiveSlots(int slots) { activeSlots = slots; }
    // Shows handles 0 to count - 1 and hides the others; a count above 6 is ignored. Any thread.
    void setFreqlines(int count);
    int getHandleCount() const { return handleCount; }
    FilterDrag* getHandle(int band) const
    {
        return band >= 0 && band < numSlots ? handles[static_cast<size_t>(band)].get() : nullptr;
    }

    // The edit entry of the handles: band 0-5, kind 1 frequency, 2 gain, 3 Q, and a signed amount. Acts on the
    // selected strip (local/chan/selidx) and selects the band.
    void changeMouseValue(unsigned band, int kind, int amount);

    // Twice the response in dB of the sections that paint is drawing, at `freqHz`.
    float getFrequencyResponse(float freqHz) const;

    // Positions per pixel of a frequency drag: 201 over the width.
    float getPositionsPerPixel() const { return positionsPerPixel; }

    // Which sections the two curves draw for the current eqState and strip: first and end slot, end = first for none.
    struct sCurveRange
    {
        int first = 0, end = 0;
    };
    sCurveRange lowCutCurve() const;
    sCurveRange equaliserCurve() const;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Bit 0: the strip's equaliser is on; bit 1: the input channel's low cut is on. Written by the pages.
    int eqState = 0;

    // The axes: x of a frequency (a marker frequency near 0 lies far outside on the left), frequency of an x, y of a
    // doubled-dB response and of a gain, for a display of width w and height h.
    static float xOfFrequency(float freq, float w);
    static float frequencyOfX(float x, float w);
    static float yOfResponse(float doubledDb, float h);
    static float yOfGain(float gainDb, float h);

private:
    void drawGrid(juce::Graphics& g, int w, int h) const;
    void drawCurve(juce::Graphics& g, sCurveRange range, juce::Colour line, juce::Colour fill, int w, int h);
    void drawIcon(juce::Graphics& g, const juce::Image& icon, int x) const;

    std::array<double, numSlots * eqSectionSize> sections{};
    int selectedBand = 0;
    int evalFirst = 0, evalEnd = 0; // number indices of the sections being drawn
    int channel = 0;
    float positionsPerPixel = 201.0f;
    int activeSlots = 4;
    int handleCount = 0;
    int firstHandle = 0;
    float markerFreq[8] = {};
    float markerGain[8] = {};
    juce::Colour background = juce::Colours::transparentBlack;
    juce::Colour gridColour = juce::Colours::darkgrey;
    juce::Colour lineColour[2];
    juce::Colour fillColour[2];
    juce::Colour markerColour[numSlots];
    std::array<std::unique_ptr<FilterDrag>, numSlots> handles;
    DrawStyle drawStyle = fillAndStroke;
    float strokeThickness = 1.8f;
    juce::Image lowCutIcon;
    juce::Image bandIcon[numSlots];
    juce::Path curvePath, fillPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CeqCurve)
};
