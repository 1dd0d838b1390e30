// CrtaCurve: the real-time analyser display, 100 bands from 20 Hz to 20 kHz on a logarithmic axis, drawn as bars with
// falling peak-hold lines or as a scrolling spectrogram, with an optional automatic gain that keeps the spectrum in
// view. The page installs a callback returning its latest 100 band levels (1/256 dB, 0 = full scale), sets `newData`
// when it has copied a meter record and repaints; every paint consumes the new data once.
//
// Design note. Levels, the gain offset and peaks stay in the mixer's 1/256 dB integers throughout; a bar of level l
// is H + (l * scale >> 15) pixels high, scale = H * 128 / range. The spectrogram scrolls its image up by one row per
// frame and writes the newest row at the bottom instead of redrawing the history. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// The 33 analyser source labels "Ch01" ... "LR", "MON".
extern const char* const rtasrctxt[33];

class CrtaCurve : public juce::Component
{
public:
    static constexpr int numBands = 100;
    static constexpr int paletteSize = 250;
    static constexpr int silentLevel = -51200; // -200 dB

    // The owner is not used.
    explicit CrtaCurve(void* owner);

    // The source of the band levels: a function returning 100 levels, band 0 the lowest.
    void setCallback(short* (*callback)());

    // Range in dB of the display height (the pages use 30, 35, 44, 60), automatic gain on, the manual gain in dB and
    // the grid. Lays the bands out for the current size. A range of 0 or less is refused (returns false).
    bool setScaling(int rangeDb, bool autoGain, int gainDb, bool grid);
    void setSpecMode(bool spectrogram);
    void setOverlay(float alpha) { overlay = alpha; }
    // A display that stands alone (the analyser window) fills its background itself and is opaque, so a new frame
    // repaints the display only and not the page behind it. Over an equaliser curve it stays transparent.
    void setOwnBackground(bool on)
    {
        ownBackground = on;
        setOpaque(on);
    }
    void clearSpecImage();

    void resized() override;
    void paint(juce::Graphics& g) override;

    // Set by the page when new levels are in its buffer; cleared by every paint.
    bool newData = false;

    // The spectrogram palette entry of a level after the offset: 249 at full scale, 0 (transparent) 30 dB lower.
    static int paletteIndex(int levelWithOffset);
    // The palette: 250 colours with alpha 0xB0, blue through green to red; entry 0 fully transparent.
    static const uint32_t* palette();

    // State, for the pages and tests.
    int getOffset() const { return offset; }
    int getPause() const { return pause; }
    int getOffsetLimit() const { return offsetLimit; }
    int getScale() const { return scale; }
    bool isAutoGain() const { return autoGain; }
    float getOverlay() const { return overlay; }
    int getPeak(int band) const { return band >= 0 && band < numBands ? peak[band] : silentLevel; }
    int getBandEdge(int edge) const { return edge >= 0 && edge <= numBands ? bandEdge[edge] : 0; }
    const juce::Image& getSpecImage() const { return specImage; }

private:
    void layoutBands(int rangeDb);
    void drawGrid(juce::Graphics& g, int w, int h) const;
    void drawLabels(juce::Graphics& g, int w, int h) const;
    void paintSpectrogram(juce::Graphics& g, const short* v);
    void paintBars(juce::Graphics& g, const short* v, int h);
    void autoGainStep(const short* v, bool spectrogram);

    short* (*callback)() = nullptr;
    juce::Colour background = juce::Colours::black;
    bool ownBackground = false;
    juce::Colour gridColour = juce::Colours::darkgrey;
    juce::Colour analyserColour = juce::Colour(0xff00a0ffu);
    juce::Image specImage;
    int bandEdge[numBands + 1] = {};
    int peak[numBands];
    int peakHeight[numBands] = {};
    int holdCount[numBands] = {};
    int scale = 0;
    int offset = 4608;
    int pause = 0;
    int offsetLimit = 60;
    float overlay = 1.0f;
    bool autoGain = false;
    bool specMode = false;
    bool gridOn = false;
    bool scaled = false; // setScaling has been called; until then the bands follow the size at a range of 30 dB

    // The direction of the last automatic gain step in bar mode, shared by every analyser.
    static bool lastup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CrtaCurve)
};
