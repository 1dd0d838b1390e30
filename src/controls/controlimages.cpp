// Stand-in images of the manifest sizes for the resources the kit and its gallery use, drawn plainly (tracks, caps,
// film-strip knobs, two-state switches), until the embedded images are linked in. Each is drawn once and cached.
#include "controls/controlimages.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>

namespace
{
enum class Look
{
    cap,      // a fader cap or thumb
    track,    // a fader background with its slot
    knob,     // film-strip knob, frames side by side
    switchLR, // two states side by side
    switchTB, // two states stacked, off over on
    button,   // one state of an image button
};

// `frames` is read for the `knob` look alone and `on` for `button` alone; the two switch looks
// draw two halves whatever `frames` says.
struct Placeholder
{
    const char* name;
    int width, height;
    Look look;
    int frames;
    bool on;
};

// Width and height cover the whole image, with its frames or states: the 2275 by 35 knob strip
// holds 65 frames of 35 by 35, the 96 by 48 switch two states of 48 by 48. A name must match the
// requested one exactly, case included.
constexpr Placeholder placeholders[] = {
    {"mainFaderCap_png", 46, 80, Look::cap, 1, false},
    {"sendsFaderCap_png", 56, 30, Look::cap, 1, false},
    {"horFaderCap_png", 30, 48, Look::cap, 1, false},
    {"LargeFaderBackground_Geq_png", 19, 126, Look::track, 1, false},
    {"Effects_Devices_Geq_FaderCap_png", 19, 24, Look::cap, 1, false},
    {"LargeFaderBackground_HallF1F6_png", 47, 114, Look::track, 1, false},
    {"LargeFaderBackground_HallF2F5_png", 47, 114, Look::track, 1, false},
    {"LargeFaderBackground_HallF3F4_png", 47, 114, Look::track, 1, false},
    {"HallReverb_FaderCap_png", 47, 18, Look::cap, 1, false},
    {"VintRevFader_Background_Large_png", 41, 196, Look::track, 1, false},
    {"VintRevFader_Background_Medium_png", 41, 170, Look::track, 1, false},
    {"VintageReverb_RedFader_png", 25, 40, Look::cap, 1, false},
    {"VintageReverb_GreyFader_png", 23, 40, Look::cap, 1, false},
    {"PrecisionLimiter_FaderTrack_png", 20, 154, Look::track, 1, false},
    {"PrecisionLimiter_FaderCap_png", 20, 40, Look::cap, 1, false},
    {"ChorusRotary_png", 2275, 35, Look::knob, 65, false},
    {"DimC_Power_png", 96, 48, Look::switchLR, 2, false},
    {"ModulationDelay_ButtonLedRed_png", 26, 40, Look::switchTB, 2, false},
    {"_48VButtonOff_png", 24, 24, Look::button, 1, false},
    {"_48VButtonOn_png", 24, 24, Look::button, 1, true},
};

// The inset of 2 on each side leaves a clear margin, so two states drawn next to each other stay
// apart; a 24 by 24 button gets a 20 by 20 body.
void drawState(juce::Graphics& g, juce::Rectangle<float> r, bool on)
{
    g.setColour(juce::Colour(on ? 0xff63a9ffu : 0xff3a3a3au));
    g.fillRoundedRectangle(r.reduced(2.0f), 3.0f);
    g.setColour(juce::Colour(0xff8a8a8au));
    g.drawRoundedRectangle(r.reduced(2.0f), 3.0f, 1.0f);
}

juce::Image draw(const Placeholder& p)
{
    // The last argument clears the pixels to transparent; the cap, knob and state looks need this
    // because they leave margins and corners unpainted.
    juce::Image image(juce::Image::ARGB, p.width, p.height, true);
    juce::Graphics g(image);
    const auto all = image.getBounds().toFloat();
    switch (p.look)
    {
        case Look::cap:
            g.setColour(juce::Colour(0xffb8b8b8u));
            g.fillRoundedRectangle(all.reduced(1.0f), 2.0f);
            g.setColour(juce::Colour(0xff202020u));
            g.fillRect(all.withSizeKeepingCentre(all.getWidth() - 4.0f, 2.0f));
            break;
        case Look::track:
            g.setColour(juce::Colour(0xff161616u));
            g.fillRect(all);
            g.setColour(juce::Colour(0xff000000u));
            g.fillRect(all.withSizeKeepingCentre(4.0f, all.getHeight() - 8.0f));
            break;
        case Look::knob:
        {
            const float w = all.getWidth() / static_cast<float>(p.frames);
            for (int i = 0; i < p.frames; ++i)
            {
                const auto frame = juce::Rectangle<float>(w * static_cast<float>(i), 0.0f, w, all.getHeight());
                // The diameter is the shorter side of the frame less 4, 31 in a 35 by 35 frame, so
                // neighbouring discs do not touch.
                const auto disc = frame.withSizeKeepingCentre(std::min(w, frame.getHeight()) - 4.0f,
                                                              std::min(w, frame.getHeight()) - 4.0f);
                g.setColour(juce::Colour(0xff3a3a3au));
                g.fillEllipse(disc);
                // The frames sweep 270 degrees evenly, with 0 pointing up: of 65 frames, frame 0
                // lies at -135 degrees, frame 32 at 0 and frame 64 at +135. Dividing by `frames -
                // 1` requires at least two frames.
                const float angle = juce::MathConstants<float>::pi *
                                    (-0.75f + 1.5f * static_cast<float>(i) / static_cast<float>(p.frames - 1));
                const auto c = disc.getCentre();
                const float r = disc.getWidth() * 0.45f;
                g.setColour(juce::Colour(0xffededed));
                // The angle runs clockwise from the top and y grows downwards, hence sine for x
                // and minus cosine for y.
                g.drawLine(c.x, c.y, c.x + r * std::sin(angle), c.y - r * std::cos(angle), 2.0f);
            }
            break;
        }
        case Look::switchLR:
            // Off left and on right is the order `FxButton` expects with `Split::leftRight`; the
            // stacked case below, off on top, suits its constructor for a single strip.
            drawState(g, all.withWidth(all.getWidth() / 2.0f), false);
            drawState(g, all.withTrimmedLeft(all.getWidth() / 2.0f), true);
            break;
        case Look::switchTB:
            drawState(g, all.withHeight(all.getHeight() / 2.0f), false);
            drawState(g, all.withTrimmedTop(all.getHeight() / 2.0f), true);
            break;
        case Look::button:
            drawState(g, all, p.on);
            break;
    }
    return image;
}
} // namespace

juce::Image controlImage(const char* resourceName)
{
    static std::map<std::string, juce::Image> cache;
    // This test must come before the lookup, since building the `std::string` key from a null
    // pointer is undefined.
    if (resourceName == nullptr)
        return {};
    // A `juce::Image` shares its pixels by reference count, so callers receive the cached pixels,
    // and drawing into a returned image would change it for later callers too.
    if (auto found = cache.find(resourceName); found != cache.end())
        return found->second;
    for (const auto& p : placeholders)
        if (std::strcmp(p.name, resourceName) == 0)
            return cache[resourceName] = draw(p);
    return {};
}
