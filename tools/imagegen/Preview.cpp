// Composes the faceplate review picture from the drawn images and the panel data.
#include "Preview.h"
#include "Look.h"
#include "PanelData.h"

namespace imagegen
{
namespace
{
// Searches in list order, so the first of two equal names wins. The pointer refers into the
// caller's vector and holds only while that vector is left unchanged; null means no match, and the
// callers then leave that piece out.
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

// Matches on recipe and frame size but not on style, so the first fitting image in the list is
// used, whatever its look. The order of the recipe names sets no priority.
const DrawnImage* findBySize(const std::vector<DrawnImage>& drawn, const Ctl& c, const juce::StringArray& recipes)
{
    for (auto& d : drawn)
        if (recipes.contains(d.entry.recipe) && d.entry.frameWidth() == (int)c.w && d.entry.frameHeight() == (int)c.h)
            return &d;
    return nullptr;
}

void drawFrame(juce::Graphics& g, const DrawnImage& d, int frame, int x, int y)
{
    // Clamping lets callers pass a rough frame number: on a two-frame switch 5 becomes 1, and a
    // single image shows frame 0.
    auto f = d.entry.frame(juce::jlimit(0, d.entry.numFrames() - 1, frame));
    g.drawImage(d.image, x, y, f.getWidth(), f.getHeight(), f.getX(), f.getY(), f.getWidth(), f.getHeight());
}

// The control's width selects the family of track and cap. The cap goes on after the track, at an
// offset from the control's corner, and index is the fader's place within its panel.
void drawFader(juce::Graphics& g, const std::vector<DrawnImage>& drawn, const Ctl& c, int index)
{
    juce::String track, cap;
    int capX = 0, capY = 0;
    if ((int)c.w == 47)
    {
        const char* tracks[] = {"LargeFaderBackground_HallF1F6", "LargeFaderBackground_HallF2F5",
                                "LargeFaderBackground_HallF3F4"};
        // Mirrors six faders about the middle: indices 0 to 5 select tracks 0, 1, 2, 2, 1, 0.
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
// The two panels that paint their own faceplate, painted here from their pieces as they do it.
void drawGeqPanel(juce::Graphics& g, const std::vector<DrawnImage>& drawn)
{
    auto at = [&](const char* name, int x, int y)
    {
        if (auto* d = findImage(drawn, name))
            g.drawImageAt(d->image, x, y);
    };
    g.setColour(juce::Colour(0xffededed));
    g.drawRect(0, 0, 753, 209);
    g.drawRect(1, 1, 751, 2);
    g.setColour(juce::Colour(0xff161718));
    // Covers rows 3 to 207, which keeps the light edge visible in rows 0 to 2 at the top and in
    // row 208 at the bottom.
    g.fillRect(1, 3, 751, 205);
    for (auto [x, y] : {std::pair{3, 52}, {3, 142}, {733, 52}, {733, 142}})
        at("Fx_ContentArea_GeqScrew", x, y);
    at("Fx_ContentArea_GeqFreqScale", 39, 168);
    at("Fx_ContentArea_GeqMaster", 704, 166);
    for (int x : {31, 685, 696, 698, 719, 721})
        at("Fx_ContentArea_GeqFaderlines2px", x, 40);
    for (int k = 0; k < 32; ++k)
        at("Fx_ContentArea_GeqFaderlines2px", 33 + 21 * k, 40);
    at("Fx_ContentArea_DualGeq", 290, 9);
    at("Fx_ContentArea_A", 33, 9);
    for (int j = 0; j < 32; ++j)
    {
        // The first 31 faders stand 21 px apart, from x 35 to 665; the last one stands apart at
        // 700.
        int x = j < 31 ? 35 + 21 * j : 700;
        at("LargeFaderBackground_Geq", x, 40);
        // The sine lays the caps out in a wave. The offset stays between 11 and 91, so the caps
        // sit between y 51 and 131.
        at("Effects_Devices_Geq_FaderCap", x, 40 + (int)(51 + 40 * std::sin((float)j * 0.45f)));
    }
}

void drawVintageRoomPanel(juce::Graphics& g, const std::vector<DrawnImage>& drawn)
{
    auto at = [&](const juce::String& name, int x, int y)
    {
        if (auto* d = findImage(drawn, name))
            g.drawImageAt(d->image, x, y);
    };
    g.setColour(juce::Colour(0xffededed));
    g.drawRect(0, 0, 753, 209);
    g.drawRect(1, 1, 751, 2);
    g.setColour(juce::Colour(0xff23262e));
    g.fillRect(1, 2, 751, 205);
    for (auto [x, y] : {std::pair{4, 52}, {4, 142}, {730, 52}, {730, 142}})
        at("Fx_ContentArea_VintRoomScrew", x, y);
    at("Fx_ContentArea_VintRoomMeters", 28, 8);
    for (int x : {160, 443, 584})
        at("Fx_ContentArea_VintRoomParaframe", x, 8);
    at("Fx_ContentArea_VintRoomKnobL", 314, 14);
    const char* labels[] = {"RevDelay", "Time", "RoomSize", "Density", "LowCut",   "HighCut",
                            "Low",      "High", "ErLevel",  "Level",   "ErDelayL", "ErDelayR"};
    const int cols[] = {181, 463, 605}, labelCols[] = {204, 486, 628}, rows[] = {20, 67, 114, 161};
    for (int i = 0; i < 12; ++i)
    {
        // The labels fill column by column, four to each: index 5, HighCut, lands in column 1, row
        // 1.
        int col = i / 4, row = i % 4;
        at(juce::String("Fx_ContentArea_") + labels[i], labelCols[col], rows[row] + 27);
        const char* digits[] = {"none", "1", "2", "5"};
        for (int k = 0; k < 4; ++k)
            at(juce::String("Fx_ContentArea_7Seg_") + digits[k], cols[col] + 20 * k, rows[row]);
        // Of the three points only the second is lit. It sits 35 px in, between the digits at 20
        // and 40, so each display reads 1.25.
        for (int p = 1; p <= 3; ++p)
            at(p == 2 ? "Fx_ContentArea_7Seg_dot" : "Fx_ContentArea_7Seg_dotoff", cols[col] + 15 + 20 * (p - 1),
               rows[row] + 20);
        at("Effect_SI_units_ms", cols[col] + 80, rows[row] + 10);
    }
    // These x positions equal the well positions 25, 44, 76 and 95 of the vroommeters plate in
    // RecipesText.cpp, plus the 28 px at which the meter image is placed above. Moving either side
    // alone would put the lights outside their wells.
    for (int m : {53, 72, 104, 123})
        for (int j = 0; j < 20; ++j)
        {
            g.setColour(j > 6 ? juce::Colour(0xffff0000) : juce::Colour(0xff4d0000));
            g.fillRect(m, 44 + 7 * j, 15, 3);
        }
}
} // namespace

juce::Image makePanelPreview(const std::vector<DrawnImage>& drawn)
{
    std::vector<const DrawnImage*> panels;
    for (auto& d : drawn)
        if (d.entry.recipe == "panel")
            panels.push_back(&d);
    const int columns = 2, cellW = 770, cellH = 226;
    // Rounds up, with two cells added for the self-painted panels: five panels need seven cells,
    // so (5 + 2 + 1) / 2 = 4 rows.
    int rows = ((int)panels.size() + 2 + columns - 1) / columns;
    juce::Image sheet(juce::Image::ARGB, columns * cellW + 8, rows * cellH + 8, true, juce::SoftwareImageType());
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xff111111));
    for (size_t i = 0; i < panels.size(); ++i)
    {
        auto& p = *panels[i];
        int ox = 8 + (int)(i % columns) * cellW, oy = 8 + (int)(i / columns) * cellH;
        // setOrigin moves relative to the current origin, so without the matching restoreState
        // each cell's offset would add to the one before.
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
                    // Spreads the knobs over the middle of their travel, from 2/7 to 6/7 of the
                    // strip: 70 frames give 20, 30, 40, 50, 60, then 20 again. The counter
                    // advances only when a strip was found.
                    if (auto* strip = findStrip(drawn, c))
                        drawFrame(g, *strip, (strip->entry.numFrames() * (2 + (knob++ % 5))) / 7, (int)c.x, (int)c.y);
                }
                else if (c.kind == 'f')
                    drawFader(g, drawn, c, fader++);
                else if (c.kind == 's' || c.kind == 'l')
                {
                    // An odd x picks frame 1 and an even x frame 0, which mixes lit and unlit
                    // controls yet gives the same picture on every run.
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
    for (int extra = 0; extra < 2; ++extra)
    {
        auto i = panels.size() + (size_t)extra;
        g.saveState();
        g.setOrigin(8 + (int)(i % columns) * cellW, 8 + (int)(i / columns) * cellH);
        extra == 0 ? drawGeqPanel(g, drawn) : drawVintageRoomPanel(g, drawn);
        g.restoreState();
    }
    return sheet;
}
} // namespace imagegen
