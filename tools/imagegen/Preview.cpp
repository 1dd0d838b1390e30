// Composes the faceplate review picture from the drawn images and the panel data.
#include "Preview.h"
#include "Look.h"
#include "PanelData.h"

namespace imagegen
{
namespace
{
const DrawnImage* findImage(const std::vector<DrawnImage>& drawn, const juce::String& name)
{
    for (auto& d : drawn)
        if (d.entry.name == name)
            return &d;
    return nullptr;
}

// The frame of a film strip whose style and frame size match the control.
const DrawnImage* findStrip(const std::vector<DrawnImage>& drawn, const Ctl& c)
{
    for (auto& d : drawn)
        if (d.entry.recipe == "knob" && d.entry.arg("style") == c.style && d.entry.frameWidth() == (int)c.w &&
            d.entry.frameHeight() == (int)c.h)
            return &d;
    return nullptr;
}

const DrawnImage* findBySize(const std::vector<DrawnImage>& drawn, const Ctl& c, const juce::StringArray& recipes)
{
    for (auto& d : drawn)
        if (recipes.contains(d.entry.recipe) && d.entry.frameWidth() == (int)c.w && d.entry.frameHeight() == (int)c.h)
            return &d;
    return nullptr;
}

void drawFrame(juce::Graphics& g, const DrawnImage& d, int frame, int x, int y)
{
    auto f = d.entry.frame(juce::jlimit(0, d.entry.numFrames() - 1, frame));
    g.drawImage(d.image, x, y, f.getWidth(), f.getHeight(), f.getX(), f.getY(), f.getWidth(), f.getHeight());
}

void drawFader(juce::Graphics& g, const std::vector<DrawnImage>& drawn, const Ctl& c, int index)
{
    juce::String track, cap;
    int capX = 0, capY = 0;
    if ((int)c.w == 47)
    {
        const char* tracks[] = {"LargeFaderBackground_HallF1F6", "LargeFaderBackground_HallF2F5",
                                "LargeFaderBackground_HallF3F4"};
        track = tracks[juce::jmin(index, 5 - index) % 3];
        cap = "HallReverb_FaderCap";
        capY = 40;
    }
    else if ((int)c.w == 41)
    {
        track = c.h > 180 ? "VintRevFader_Background_Large" : "VintRevFader_Background_Medium";
        cap = c.h > 180 ? "VintageReverb_RedFader" : "VintageReverb_GreyFader";
        capX = c.h > 180 ? 8 : 9;
        capY = 4 + 50;
    }
    else
    {
        track = "PrecisionLimiter_FaderTrack";
        cap = "PrecisionLimiter_FaderCap";
        capY = 30 + 12 * index;
    }
    if (auto* t = findImage(drawn, track))
        drawFrame(g, *t, 0, (int)c.x, (int)c.y);
    if (auto* k = findImage(drawn, cap))
        drawFrame(g, *k, 0, (int)c.x + capX, (int)c.y + capY);
}
} // namespace

juce::Image makePanelPreview(const std::vector<DrawnImage>& drawn)
{
    std::vector<const DrawnImage*> panels;
    for (auto& d : drawn)
        if (d.entry.recipe == "panel")
            panels.push_back(&d);
    const int columns = 2, cellW = 770, cellH = 226;
    int rows = ((int)panels.size() + columns - 1) / columns;
    juce::Image sheet(juce::Image::ARGB, columns * cellW + 8, rows * cellH + 8, true, juce::SoftwareImageType());
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xff111111));
    for (size_t i = 0; i < panels.size(); ++i)
    {
        auto& p = *panels[i];
        int ox = 8 + (int)(i % columns) * cellW, oy = 8 + (int)(i / columns) * cellH;
        g.saveState();
        g.setOrigin(ox, oy);
        g.drawImageAt(p.image, 0, 0);
        if (auto* d = findDevice(p.entry.arg("device")))
        {
            int knob = 0, fader = 0;
            for (auto& c : d->ctls)
            {
                if (c.kind == 'k')
                {
                    if (auto* strip = findStrip(drawn, c))
                        drawFrame(g, *strip, (strip->entry.numFrames() * (2 + (knob++ % 5))) / 7, (int)c.x, (int)c.y);
                }
                else if (c.kind == 'f')
                    drawFader(g, drawn, c, fader++);
                else if (c.kind == 's' || c.kind == 'l')
                {
                    if (auto* s = findBySize(drawn, c, {"switch", "button", "led"}))
                        drawFrame(g, *s, (int)c.x % 2, (int)c.x, (int)c.y);
                }
                else if (c.kind == 'v')
                {
                    for (auto& s : drawn)
                        if (s.entry.recipe == "vu" && s.entry.frameWidth() == (int)c.w)
                            drawFrame(g, s, s.entry.numFrames() / 3, (int)c.x, (int)c.y);
                }
            }
        }
        printText(g, p.entry.name, juce::Rectangle<float>(0.0f, (float)p.entry.height + 1.0f, 500.0f, 12.0f),
                  palette::grey, 9.0f, false, juce::Justification::centredLeft);
        g.restoreState();
    }
    return sheet;
}
} // namespace imagegen
