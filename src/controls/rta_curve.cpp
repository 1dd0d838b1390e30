// The analyser display: band layout and scaling, the bar and spectrogram frames, peak hold and the automatic gain.
#include "controls/rta_curve.h"

#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

const char* const rtasrctxt[33] = {"Ch01",  "Ch02",  "Ch03",  "Ch04",  "Ch05", "Ch06", "Ch07", "Ch08", "Ch09",
                                   "Ch10",  "Ch11",  "Ch12",  "Ch13",  "Ch14", "Ch15", "Ch16", "Aux",  "Fx1",
                                   "Fx2",   "Fx3",   "Fx4",   "Bus1",  "Bus2", "Bus3", "Bus4", "Bus5", "Bus6",
                                   "Send1", "Send2", "Send3", "Send4", "LR",   "MON"};

bool CrtaCurve::lastup = false;

namespace
{
constexpr int initialRange = 30;
constexpr int monitorSource = 32;
constexpr uint32_t peakLineColour = 0xff80ffffu;

// Frames per second of the analyser meter records, which time the peak hold.
constexpr int framesPerSecond = 20;

// The colours run from black through blue, cyan, green and yellow to red in five runs of 50
// entries. The integer ramps stay within 0 to 255: entry 49 has blue 256 * 49 / 50 = 250, and the
// falling ramps reach 0 exactly at entries 149 and 249.
struct sPalette
{
    uint32_t colour[CrtaCurve::paletteSize];

    sPalette()
    {
        auto argb = [](int r, int g, int b) {
            return 0xB0000000u | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                   static_cast<uint32_t>(b);
        };
        for (int j = 0; j < CrtaCurve::paletteSize; ++j)
        {
            if (j < 50)
                colour[j] = argb(0, 0, 256 * j / 50);
            else if (j < 100)
                colour[j] = argb(0, 256 * (j - 50) / 50, 255);
            else if (j < 150)
                colour[j] = argb(0, 255, (38144 - 256 * j) / 50);
            else if (j < 200)
                colour[j] = argb(256 * (j - 150) / 50, 255, 0);
            else
                colour[j] = argb(255, (63744 - 256 * j) / 50, 0);
        }
        // The ramp alone would give entry 0 an alpha of 0xB0 and darken what lies behind silent
        // bands.
        colour[0] = 0;
    }
};

// The level of `v` after the offset in units of 1/32768 of 30 dB, as the mixer's meters scale it.
int64_t clipUnits(int levelWithOffset)
{
    // One palette step is 32768 of these units: -7680 (-30 dB) gives -8192000, which is -250
    // steps. The product is 64-bit so that it cannot overflow.
    return static_cast<int64_t>(levelWithOffset) * 32000 / 30;
}

// Rounds down where C++ division cuts towards zero: -1066 / 32768 gives -1, so a level just below
// full scale takes palette entry 248 instead of sharing 249.
int64_t floorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

juce::Colour withOverlay(juce::Colour c, float overlay)
{
    return c.withMultipliedAlpha(overlay);
}

const Cparam* peakholdParam()
{
    return root != nullptr && root->prefs != nullptr && root->prefs->rta != nullptr ? root->prefs->rta->peakhold
                                                                                    : nullptr;
}

const Crta* rtaSource()
{
    return root != nullptr && root->stat != nullptr ? root->stat->rta : nullptr;
}

void writeGain(int offset)
{
    if (local == nullptr || local->rta == nullptr)
        return;
    const float db = static_cast<float>(offset) / 256.0f;
    local->rta->gain->setFloat(db);
    local->rta->gain30->setFloat(db);
}

// The spectrogram's image fitted to the display: rescaled, or made blank the first time the spectrogram shows (until
// then it would be blank, and most displays never show one).
void fitSpecImage(juce::Image& image, int width, int height)
{
    const int w = std::max(1, width), h = std::max(1, height);
    image = image.isValid() ? image.rescaled(w, h, juce::Graphics::mediumResamplingQuality)
                            : juce::Image(juce::Image::ARGB, w, h, true);
}
} // namespace

CrtaCurve::CrtaCurve(void* owner)
{
    (void)owner;
    setOpaque(false);
    std::fill(std::begin(peak), std::end(peak), silentLevel);
    layoutBands(initialRange);
}

const uint32_t* CrtaCurve::palette()
{
    static const sPalette table;
    return table.colour;
}

int CrtaCurve::paletteIndex(int levelWithOffset)
{
    const int64_t index = 249 + floorDiv(clipUnits(levelWithOffset), 32768);
    return static_cast<int>(std::clamp<int64_t>(index, 0, paletteSize - 1));
}

void CrtaCurve::setCallback(short* (*source)())
{
    callback = source;
}

// The edges are a running sum cut to whole pixels, so neighbouring bands share an edge without a
// gap: a width of 250 gives 0, 2, 5, 7, 10. The range is a divisor and must not be 0.
void CrtaCurve::layoutBands(int rangeDb)
{
    const float step = static_cast<float>(getWidth()) / static_cast<float>(numBands);
    float sum = 0.0f;
    bandEdge[0] = 0;
    for (int j = 1; j <= numBands; ++j)
    {
        sum += step;
        bandEdge[j] = static_cast<int>(sum);
    }
    // At height 300 and range 30 the scale is 1280, so 1 dB (256) becomes 256 * 1280 >> 15 = 10
    // pixels.
    scale = getHeight() * 128 / rangeDb;
    offsetLimit = std::max(0, 90 - rangeDb);
}

bool CrtaCurve::setScaling(int rangeDb, bool autoGainOn, int gainDb, bool grid)
{
    if (rangeDb <= 0)
        return false;
    scaled = true;
    layoutBands(rangeDb);
    // Automatic gain that is already running keeps its offset, so applying the settings again does
    // not make the display jump; gainDb is ignored.
    if (autoGainOn && autoGain)
    {
        pause = 0;
        gridOn = grid;
        return true;
    }
    if (autoGainOn)
        autoGain = true;
    else
    {
        autoGain = false;
        offset = gainDb * 256;
    }
    // Limits both the manual gain and the offset automatic gain starts from: at range 30, a gain
    // of 70 dB is held to 60 * 256 = 15360.
    offset = std::clamp(offset, 0, offsetLimit * 256);
    pause = 0;
    gridOn = grid;
    return true;
}

void CrtaCurve::setSpecMode(bool spectrogram)
{
    specMode = spectrogram;
    if (specMode)
        fitSpecImage(specImage, getWidth(), getHeight());
}

void CrtaCurve::clearSpecImage()
{
    specImage.clear(specImage.getBounds());
}

void CrtaCurve::resized()
{
    // Once setScaling has run, a resize leaves the band edges and the scale alone; the owner has
    // to call setScaling again to fit them to the new size.
    if (!scaled)
        layoutBands(initialRange);
    if (specMode)
        fitSpecImage(specImage, getWidth(), getHeight());
}

void CrtaCurve::drawGrid(juce::Graphics& g, int w, int h) const
{
    if (!gridOn || gridColour == background)
        return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    g.setColour(gridColour);
    // A frequency f lies at ln(f / 20) / ln(1000) of the width, so 1 kHz falls at 0.566. The 10 Hz
    // line lands left of the display, and 10 kHz is drawn after the loop, which ends at 9 kHz.
    for (int c = 1; c <= 9; ++c)
        for (double decade : {10.0, 100.0, 1000.0})
            g.drawVerticalLine(static_cast<int>((std::log(decade * c) - 2.995732274) * 0.144764827 * fw), 0.0f, fh);
    g.drawVerticalLine(static_cast<int>(fw * 0.8996566661763213), 0.0f, fh);
    // The spectrogram's vertical axis is time, so the level lines belong to the bars only.
    if (specMode)
        return;
    for (int i = 1; i <= 5; ++i)
        g.drawHorizontalLine(i * h / 6, 2.0f, fw - 2.0f);
}

void CrtaCurve::drawLabels(juce::Graphics& g, int w, int h) const
{
    const Crta* rta = rtaSource();
    if (rta == nullptr)
        return;
    g.setColour(gridColour);
    g.setFont(juce::Font(h == 156 ? 12.0f : 16.0f, juce::Font::bold));
    const int source = rta->source->getInt();
    if (source == monitorSource)
    {
        g.drawText("Monitor", w - 104, 4, 100, 18, juce::Justification::centredRight, false);
        return;
    }
    if (source >= 0 && source < 33)
        g.drawText(rtasrctxt[source], w - 104, 4, 100, 18, juce::Justification::centredRight, false);
    g.drawText(rta->pos->getInt() != 0 ? "Post" : "Pre", w - 104, 20, 100, 20, juce::Justification::centredRight,
               false);
}

void CrtaCurve::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (ownBackground)
        g.fillAll(background);
    drawGrid(g, w, h);
    drawLabels(g, w, h);
    const short* v = callback != nullptr ? callback() : nullptr;
    if (v != nullptr)
    {
        // The spectrogram can be shown again from its image without new data. Drawing the bars
        // also advances the peak hold and the automatic gain, so it must happen only once per
        // record.
        if (specMode)
            paintSpectrogram(g, v);
        else if (newData)
            paintBars(g, v, h);
    }
    newData = false;
}

void CrtaCurve::paintSpectrogram(juce::Graphics& g, const short* v)
{
    if (newData && specImage.isValid())
    {
        const int iw = specImage.getWidth(), ih = specImage.getHeight();
        juce::Image::BitmapData bits(specImage, juce::Image::BitmapData::readWrite);
        for (int y = 0; y + 1 < ih; ++y)
            std::memmove(bits.getLinePointer(y), bits.getLinePointer(y + 1), static_cast<size_t>(bits.lineStride));
        const uint32_t* colours = palette();
        for (int j = 0; j < numBands; ++j)
        {
            const juce::Colour c = withOverlay(juce::Colour(colours[paletteIndex(v[j] + offset)]), overlay);
            // The edges may have been laid out for another size than the image has, so they are
            // clamped to keep the pixel writes inside it.
            const int x0 = std::clamp(bandEdge[j], 0, iw), x1 = std::clamp(bandEdge[j + 1], 0, iw);
            for (int x = x0; x < x1; ++x)
                bits.setPixelColour(x, ih - 1, c);
        }
        autoGainStep(v, true);
    }
    g.drawImageAt(specImage, 0, 0);
}

void CrtaCurve::paintBars(juce::Graphics& g, const short* v, int h)
{
    const Cparam* holdParam = peakholdParam();
    const int ph = holdParam != nullptr ? holdParam->getInt() : 0;
    const juce::Colour barColour = withOverlay(analyserColour, overlay);
    const juce::Colour lineColour = withOverlay(juce::Colour(peakLineColour), overlay);
    for (int j = 0; j < numBands; ++j)
    {
        const int l = v[j] + offset;
        int shown;
        // With the hold off the peak follows the level, and the silent level puts the line's
        // height below 0, which hides it.
        if (ph == 0)
        {
            peak[j] = l;
            shown = silentLevel;
        }
        else
        {
            if (peak[j] < l)
            {
                peak[j] = l;
                holdCount[j] = 0;
            }
            else
            {
                if (holdCount[j] < INT_MAX)
                    ++holdCount[j];
                // The hold setting is in seconds and also slows the fall: at 2 the peak stays for
                // 40 frames, then drops 25 units a frame. The count is not reset while falling,
                // only when the level exceeds the peak.
                if (peak[j] > silentLevel && holdCount[j] >= framesPerSecond * ph)
                    peak[j] -= 50 / ph;
            }
            shown = peak[j];
        }
        int t = h + static_cast<int>((static_cast<int64_t>(l) * scale) >> 15);
        int u = h + static_cast<int>((static_cast<int64_t>(shown) * scale) >> 15);
        if (u < 0)
            u = -1;
        u = std::min(u, h);

        const int x0 = bandEdge[j], bw = bandEdge[j + 1] - bandEdge[j];
        const bool bar = t > 0;
        if (bar)
        {
            t = std::min(t, h);
            g.setColour(barColour);
            g.fillRect(x0, h - t, bw, t);
        }
        // This is the height stored by the previous frame, so the line trails the peak by one
        // frame. It is drawn only where the bar does not cover it.
        const int p = peakHeight[j];
        if (p >= 0 && (p > t || !bar))
        {
            g.setColour(lineColour);
            g.drawHorizontalLine(h - p, static_cast<float>(x0), static_cast<float>(bandEdge[j + 1]));
        }
        peakHeight[j] = u;
    }
    autoGainStep(v, false);
}

void CrtaCurve::autoGainStep(const short* v, bool spectrogram)
{
    if (!autoGain)
        return;
    int mx = v[0];
    int sum = 0;
    for (int j = 0; j < numBands; ++j)
    {
        mx = std::max(mx, static_cast<int>(v[j]));
        sum += v[j];
    }
    const int avg = sum / numBands;

    // Overload is handled at once, even during a pause, by bringing the loudest band to full
    // scale: a maximum of -2560 with offset 4608 sets the offset to 2560. The test passes from 31
    // units above full scale, so this always lowers the offset or leaves it at 0.
    if (clipUnits(mx + offset) > 32767)
    {
        offset = std::max(0, -mx);
        pause = spectrogram ? 10 : 20;
        return;
    }
    const int top = offsetLimit * 256;
    if (!spectrogram)
    {
        if (pause != 0)
        {
            --pause;
            return;
        }
        // Aims at an average of -24 dB in steps of 0.25 dB. There is no dead band around the
        // target, so each change of direction starts a 20-frame pause that keeps the gain from
        // swinging back and forth.
        const bool up = avg + offset < -6144;
        if (up && offset < top)
            offset += 64;
        if (!up && offset > 0)
            offset -= 64;
        if (up != lastup)
        {
            pause = 20;
            lastup = up;
        }
        writeGain(offset);
        return;
    }
    // The spectrogram aims lower, at -28 dB, does not pause on a change of direction, and writes
    // the gain parameters during a pause too.
    if (pause != 0)
        --pause;
    else if (avg + offset < -7168)
    {
        if (offset < top)
            offset += 64;
    }
    else if (offset > 0)
        offset -= 64;
    writeGain(offset);
}
