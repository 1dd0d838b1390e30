// Faceplate data of the effect panels: control positions and captions, as the panels place their widgets.
#include "PanelData.h"

#include <map>

namespace imagegen
{
namespace
{
using C = std::vector<Ctl>;

// Square knob: s is used for both width and height. Like the other one-letter helpers below, it
// fills a Ctl in the fixed order kind, x, y, w, h, label, style, and leaves the later fields at
// their defaults.
Ctl K(float x, float y, float s, const char* label, const char* style)
{
    return {'k', x, y, s, s, label, style};
}
Ctl K2(float x, float y, float w, float h, const char* label, const char* style)
{
    return {'k', x, y, w, h, label, style};
}
Ctl S(float x, float y, float w, float h, const char* label)
{
    return {'s', x, y, w, h, label};
}
Ctl L(float x, float y, float w, float h, const char* label)
{
    return {'l', x, y, w, h, label};
}
// The text goes into the slot that holds the label for the other kinds. Style is "caption" unless
// the call names another, such as "small" or "tiny".
Ctl T(float x, float y, float w, float h, const char* text, const char* style = "caption")
{
    return {'t', x, y, w, h, text, style};
}
Ctl B(float x, float y, float w, float h, const char* heading)
{
    return {'b', x, y, w, h, heading};
}

// Knobs in a row: labels separated by "|", left edges x0 + i * dx (truncated).
void row(C& c, const char* labels, float x0, float dx, float y, float w, float h, const char* style)
{
    // Empty tokens are kept and still count towards i, so an empty label such as the middle one in
    // "A||B" leaves a gap in the row instead of closing it up.
    auto names = juce::StringArray::fromTokens(labels, "|", "");
    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            c.push_back({'k', std::floor(x0 + dx * (float)i), y, w, h, names[i], style});
}

// Fourteen controls when first5 really holds five labels. The effect knobs start at 44 and step by
// 68, the last one spanning 316 to 370, just inside the first box, which ends at 374. A sixth
// label would run into the chamber half.
C chamberKnobs(const char* first5)
{
    C c;
    row(c, first5, 44, 68, 128, 54, 47, "plate");
    c.push_back(K2(44, 28, 54, 47, "BALANCE", "plate"));
    row(c, "PRE DELAY|DECAY|SIZE|DAMP", 452, 68, 128, 54, 47, "plate");
    c.push_back(K2(380, 28, 54, 47, "LO CUT", "plate"));
    c.push_back(K2(451, 28, 54, 47, "MIX", "plate"));
    // The two headings must stay the last two controls, in this order: the delay variant in
    // makeDevices finds this one by counting back from the end and renames it.
    c.push_back(B(28, 23, 346, 181, "MODULATION"));
    c.push_back(B(378, 23, 350, 181, "CHAMBER"));
    return c;
}

// Both rows share the columns 167, 244, 321, 398, 475 and 552, so a knob sits exactly under its
// partner. A shorter bottom list, as the chorus passes, leaves the last column empty below.
C chorusKnobs(const char* top, const char* bottom)
{
    C c;
    row(c, top, 167, 77, 43, 35, 35, "chorus");
    row(c, bottom, 167, 77, 137, 35, 35, "chorus");
    return c;
}

// The argument is the label at index 10, counted from zero, which places it at floor(37 + 572.73)
// = 609. It also decides the heading of the second box.
C dualFx(const char* tenth)
{
    C c;
    juce::String labels = "TIME|PATTERN|FEED HC|FEEDBACK|X-FEED|BALANCE|SPEED|DEPTH|DELAY|PHASE|";
    labels << tenth << "|MIX";
    // The raw pointer is borrowed from labels, which outlives the call; row copies the tokens out
    // of it.
    row(c, labels.toRawUTF8(), 37, 57.273f, 120, 44, 44, "combo");
    // One 'r' box above each knob except MIX, which is why the loop stops at 11 of the 12 columns.
    // Each starts 2 pixels left of its 44-wide knob and is 48 wide, so it overhangs by 2 on both
    // sides. The start and step must follow those of the row above.
    for (int k = 0; k < 11; ++k)
        c.push_back({'r', std::floor(35 + 57.273f * (float)k), 70, 48, 18, ""});
    c.push_back(B(28, 58, 342, 144, "DELAY"));
    // The conversion to juce::String makes this a comparison of text instead of pointers. Every
    // value other than "WAVE" gives the FLANGER heading.
    c.push_back(B(374, 58, 350, 144, juce::String(tenth) == "WAVE" ? "CHORUS" : "FLANGER"));
    return c;
}

C ampKnobs(bool dual)
{
    C c;
    // The half-pixel step is truncated per knob, giving 83, 143, 204, 264 and so on to 506. The
    // gaps alternate between 60 and 61, and the last knob ends at 560, short of the CABINET switch
    // at 578.
    row(c, "PRE AMP|BUZZ|PUNCH|CRUNCH|DRIVE|LEVEL|LOW|HIGH", 83, 60.5f, 50, 54, 54, "amp");
    c.push_back(S(578, 50, 40, 54, "CABINET"));
    c.push_back({'g', 20, 128, 713, 70, ""});
    // The extra switch is appended last, so the controls common to both variants keep the same
    // indices.
    if (dual)
        c.push_back(S(658, 20, 60, 24, "SIDE"));
    return c;
}

C tubeKnobs(bool dual)
{
    C c;
    row(c, "DRIVE|EVEN HARM|ODD HARM|GAIN", 125, 75, 38, 60, 60, "tube");
    row(c, "LO CUT|HI CUT", 500, 75, 38, 60, 60, "tube");
    // The tone row starts at 350 with the same step of 75 as the filter row, so its third and
    // fourth knobs, at 500 and 575, line up under LO CUT and HI CUT.
    row(c, "LO GAIN|LO FREQ|HI GAIN|HI FREQ", 350, 75, 131, 60, 60, "tube");
    c.push_back(B(116, 10, 308, 108, "TUBE"));
    c.push_back(B(490, 10, 156, 108, "FILTER"));
    c.push_back(B(340, 124, 308, 82, "TONE"));
    if (dual)
        c.push_back(S(40, 14, 60, 24, "SIDE"));
    return c;
}

C enhancerKnobs(bool dual)
{
    C c;
    if (dual)
    {
        c.push_back(K(151, 47, 56, "OUT GAIN", "enhancer"));
        // The dual unit has no SPREAD knob. Its band knobs start at 287 = 151 + 2 * 68, the third
        // column of the stereo row, so they keep the same places in both variants and only the
        // second column stays empty.
        row(c, "BASS GAIN|BASS FREQ|MID GAIN|MID Q|HI GAIN|HI FREQ", 287, 68, 47, 56, 56, "enhancer");
        c.push_back(S(48, 48, 44, 40, "SIDE"));
    }
    else
        row(c, "OUT GAIN|SPREAD|BASS GAIN|BASS FREQ|MID GAIN|MID Q|HI GAIN|HI FREQ", 151, 68, 47, 56, 56, "enhancer");
    c.push_back(S(99, 55, 36, 40, ""));
    return c;
}

C exciterKnobs(bool dual)
{
    C c;
    row(c, "TUNE|PEAK|ZERO FILL|TIMBRE|HARMONICS|MIX", 174, 87, 38, 64, 64, "exciter");
    c.push_back(S(100, 50, 40, 40, ""));
    if (dual)
        c.push_back(S(44, 46, 48, 40, "SIDE"));
    return c;
}

// The controls common to both program equalizers. They come first in the list, and each device
// appends its own knobs after them.
C borlanBase()
{
    C c;
    c.push_back(L(100, 147, 36, 36, "POWER"));
    c.push_back({'p', 0, 0, 64, 32, ""});
    return c;
}

std::map<juce::String, Device> makeDevices()
{
    std::map<juce::String, Device> d;
    // The list is taken by value and moved into the map, so a caller's c is copied and stays
    // intact. The key is stored twice, as map key and inside the Device, and a repeated key would
    // replace the earlier device. Screws are off unless the last argument turns them on.
    auto add = [&](const char* key, const char* title, const char* sub, juce::uint32 tint, C ctls, bool screws = false)
    { d[key] = Device{key, title, sub, juce::Colour(tint), screws, std::move(ctls)}; };
    // One tint per effect family, as alpha, red, green, blue with full alpha. Devices that should
    // stand apart from their family pass their own value to add instead.
    const juce::uint32 reverb = 0xff3a5a8a, delay = 0xff2f7a78, modulation = 0xff6a4a8a, pitch = 0xff4a7a4a,
                       amp = 0xff8a3a30, dyn = 0xff8a7440, eq = 0xff5a6470, enh = 0xff8a5a2a, img = 0xff2a6a80;

    {
        C c;
        // Whole-pixel columns with gaps alternating between 130 and 131, the same as truncating 26
        // + 130.5 * i.
        const float xs[] = {26, 156, 287, 417, 548, 678};
        for (auto x : xs)
            c.push_back({'f', x, 60, 47, 114, ""});
        const char* types[] = {"HALL", "AMBIENCE", "RICH PLATE", "ROOM", "CHAMBER"};
        // Five buttons at 8, 139, 270, 401 and 532, each 120 wide with a gap of 11.
        for (int t = 0; t < 5; ++t)
            c.push_back({'s', 8.0f + 131.0f * (float)t, 175, 120, 26, types[t], "typebutton"});
        c.push_back({'t', 9, 28, 735, 13, "", "reserved"});
        // This one faceplate serves five rack rows: Hall, Chamber, Room, Rich Plate and Ambience
        // all name the key "hall", so a change here shows in each of them.
        add("hall", "STUDIO REVERB", "ALGORITHMIC SPACES", reverb, c);
    }
    {
        C c;
        row(c, "PRE DELAY|DECAY|SIZE|DAMPING|DIFFUSION", 46, 61, 128, 54, 47, "plate");
        c.push_back(K2(46, 30, 54, 47, "LEVEL", "plate"));
        // 351 is 46 + 5 * 61, so this row continues the grid of the first one and the eleven knobs
        // are evenly spaced. LEVEL stands above the first column.
        row(c, "LO CUT|HI CUT|BASS MULT|CROSSOVER|MOD DEPTH|MOD SPEED", 351, 61, 128, 54, 47, "plate");
        add("plate", "PLATE REVERB", "", reverb, c);
    }
    {
        C c;
        const float xs[] = {81, 154, 228, 301, 375, 449, 522, 596, 669};
        const char* names[] = {"PRE DELAY", "DECAY",       "ATTACK",      "DENSITY",  "SPREAD",
                               "LO CUT",    "HI SHV FREQ", "HI SHV GAIN", "DIFFUSION"};
        // Positions and labels are paired by index, and the count is written out. Adding a knob
        // means extending both arrays and the bound together.
        for (int i = 0; i < 9; ++i)
            c.push_back(K2(xs[i], 130, 55, 50, names[i], "reverse"));
        c.push_back(K2(81, 30, 55, 50, "LEVEL", "reverse"));
        add("gated", "GATED REVERB", "", reverb, c);
    }
    {
        C c;
        // The lower row begins one column further right than on the gated reverb, so nothing sits
        // below LEVEL at x 81.
        const float xs[] = {154, 227, 301, 374, 448, 522, 595, 669};
        const char* names[] = {"PRE DELAY", "DECAY",  "RISE",        "DIFFUSION",
                               "SPREAD",    "LO CUT", "HI SHV FREQ", "HI SHV GAIN"};
        for (int i = 0; i < 8; ++i)
            c.push_back(K2(xs[i], 130, 55, 50, names[i], "reverse"));
        c.push_back(K2(81, 30, 55, 50, "LEVEL", "reverse"));
        add("reverse", "REVERSE REVERB", "", reverb, c);
    }
    add("chorusChamber", "CHORUS + CHAMBER", "", modulation, chamberKnobs("SPEED|DEPTH|DELAY|PHASE|WAVE"));
    add("flangerChamber", "FLANGER + CHAMBER", "", modulation, chamberKnobs("SPEED|DEPTH|DELAY|PHASE|FEED"));
    {
        auto c = chamberKnobs("TIME|PATTERN|FEED HC|FEEDBACK|X-FEED");
        // Of the fourteen controls, index 12 is the box headed MODULATION and index 13 is CHAMBER.
        // Only the heading changes; the box keeps its place around the five delay knobs.
        c[c.size() - 2].label = "DELAY";
        add("delayChamber", "DELAY + CHAMBER", "", delay, c);
    }
    add("chorus", "STEREO CHORUS", "", modulation,
        chorusKnobs("SPEED|WIDTH L|WIDTH R|DELAY L|DELAY R|MIX", "LO CUT|HI CUT|PHASE|WAVE|SPREAD"));
    add("flanger", "STEREO FLANGER", "", modulation,
        chorusKnobs("SPEED|WIDTH L|WIDTH R|DELAY L|DELAY R|MIX", "LO CUT|HI CUT|PHASE|FEED LC|FEED HC|FEED"));
    add("phaser", "STEREO PHASER", "", modulation,
        chorusKnobs("SPEED|DEPTH|RESONANCE|BASE|STAGES|MIX", "WAVE|PHASE|ENV MOD|ATTACK|HOLD|RELEASE"));
    {
        C c;
        // The first fader is taller than the three that follow, but all end at y 206: 10 + 196 and
        // 36 + 170.
        c.push_back({'f', 159, 10, 41, 196, ""});
        const float fx[] = {289, 438, 587};
        for (auto x : fx)
            c.push_back({'f', x, 36, 41, 170, ""});
        // The last number is the count of labels in the list, 16 here and 13 and 4 for the ladders
        // below, and has to change with the list. The empty braces skip the field that holds
        // position labels on the stepped knobs.
        c.push_back({'m',
                     143,
                     10,
                     9,
                     190,
                     "4.3|3.8|3.5|3.2|2.9|2.7|2.4|2.1|1.9|1.7|1.4|1.1|0.9|0.7|0.5|0.4",
                     "ladder",
                     {},
                     16});
        c.push_back({'m', 204, 28, 9, 154, "115|105|95|85|75|65|55|45|35|25|15|5|-5", "ladder", {}, 13});
        // Ladders come in pairs, one on each side of a fader: 274 and 334 flank the fader that
        // spans 289 to 330. The left and right scales follow the order of the two names in the
        // caption underneath, such as LO MULT / LO CUT.
        const float lx[] = {274, 334, 424, 484, 574, 634};
        const char* ladders[] = {"1.75|1.25|.75|.5",   "350|125|30|10", ".75|.4|.3|.25",
                                 "16k4|13k8|11k8|10k", "88|63|38|13",   "+8|0|-8|-16"};
        for (int i = 0; i < 6; ++i)
            c.push_back({'m', lx[i], 69, 9, 118, ladders[i], "ladder29", {}, 4});
        c.push_back(L(37, 60, 9, 9, "0"));
        c.push_back(L(37, 72, 9, 9, "-6"));
        c.push_back(L(37, 84, 9, 9, "-12"));
        c.push_back(L(37, 37, 9, 9, "VINTAGE"));
        c.push_back(L(37, 107, 9, 9, "MONO"));
        c.push_back(L(37, 119, 9, 9, "STEREO"));
        c.push_back(T(12, 142, 100, 12, "INPUT  -  OUTPUT", "small"));
        c.push_back(T(140, 196, 90, 12, "DECAY / PRE DLY", "tiny"));
        c.push_back(T(270, 196, 90, 12, "LO MULT / LO CUT", "tiny"));
        c.push_back(T(420, 196, 90, 12, "HI MULT / HI CUT", "tiny"));
        c.push_back(T(570, 196, 90, 12, "MOD / LEVEL", "tiny"));
        add("vintageReverb", "VINTAGE REVERB", "", 0xff6a5a40, c, true);
    }
    {
        C c;
        // Each group lists its top knob first, then the lower left and lower right ones.
        const char* groups[4][3] = {{"TIME", "GAIN", "PAN"},
                                    {"FEEDBACK", "LO CUT", "HI CUT"},
                                    {"FACTOR A", "GAIN A", "PAN A"},
                                    {"FACTOR B", "GAIN B", "PAN B"}};
        const char* heads[] = {"MAIN TAP", "FEEDBACK", "TAP A", "TAP B"};
        for (int g = 0; g < 4; ++g)
        {
            // Left edge of a group: 131, 282, 433 and 584. The lower pair spans l to l + 131 and
            // the top knob is centred at l + 66, almost exactly above their middle. The box adds 6
            // on each side, 143 in all, which leaves 8 between neighbouring groups.
            float l = 131.0f + 151.0f * (float)g;
            c.push_back(K(l + 38, 49, 56, groups[g][0], "delay"));
            c.push_back(K(l, 129, 56, groups[g][1], "delay"));
            c.push_back(K(l + 75, 129, 56, groups[g][2], "delay"));
            c.push_back(B(l - 6, 30, 143, 174, heads[g]));
        }
        c.push_back(S(242, 50, 28, 14, "X-FEED"));
        c.push_back(S(242, 70, 28, 14, "MONO"));
        c.push_back(S(56, 140, 28, 14, "DRY"));
        add("tap3", "3-TAP DELAY", "", delay, c);
    }
    {
        C c;
        row(c, "TIME|FEEDBACK|SPREAD|FACTOR A|FACTOR B|FACTOR C", 152, 100, 49, 56, 56, "delay");
        // Same start and step as the row above, so FACTOR A at 452 stands directly over GAIN A,
        // and likewise for B and C.
        row(c, "GAIN|LO CUT|HI CUT|GAIN A|GAIN B|GAIN C", 152, 100, 129, 56, 56, "delay");
        c.push_back(S(49, 78, 28, 14, "X-FEED"));
        c.push_back(S(49, 94, 28, 14, "MONO"));
        c.push_back(S(49, 120, 28, 14, "DRY"));
        add("tap4", "RHYTHM DELAY", "", delay, c);
    }
    {
        C c;
        c.push_back(K(111, 55, 52, "MIX", "delay"));
        c.push_back(K(185, 55, 52, "TIME", "delay"));
        row(c, "FACTOR L|FACTOR R|OFFSET", 453, 94, 55, 52, 52, "delay");
        c.push_back(K(111, 123, 52, "LO CUT", "delay"));
        c.push_back(K(185, 123, 52, "HI CUT", "delay"));
        row(c, "FEED LC|FEED L|FEED R|FEED HC", 435, 74, 123, 52, 52, "delay");
        // Fills the space between the left knobs, which end at 237, and the right ones, which
        // begin at 435.
        c.push_back({'p', 254, 57, 150, 110, "MODE"});
        add("stereoDelay", "STEREO DELAY", "", delay, c);
    }
    {
        C c;
        // Steps of 73 or 74 hold a group together, and the two jumps of 116 divide the row into
        // four delay, two modulation and two reverb knobs.
        const std::pair<float, const char*> knobs[] = {{48, "TIME"},     {121, "FEEDBACK"}, {195, "FEED LC"},
                                                       {268, "FEED HC"}, {384, "DEPTH"},    {457, "SPEED"},
                                                       {573, "DECAY"},   {646, "DAMP"}};
        for (auto& [x, n] : knobs)
            c.push_back(K2(x, 130, 55, 50, n, "reverse"));
        c.push_back(K2(86, 30, 55, 50, "BALANCE", "reverse"));
        c.push_back(K2(610, 30, 55, 50, "MIX", "reverse"));
        const char* f[] = {"1", "1/2", "2/3", "3/2"};
        // This row and the next form a grid of four columns at 170, 202, 234 and 266, with buttons
        // 26 wide and 6 apart. The style "inside" is shared by both rows.
        for (int i = 0; i < 4; ++i)
            c.push_back({'s', 170.0f + 32.0f * (float)i, 25, 26, 20, f[i], "inside"});
        const char* r[] = {"SER", "AMB", "CLUB", "HALL"};
        for (int i = 0; i < 4; ++i)
            c.push_back({'s', 170.0f + 32.0f * (float)i, 57, 26, 20, r[i], "inside"});
        c.push_back({'r', 342, 62, 48, 18, "DELAY"});
        c.push_back({'r', 422, 62, 48, 18, "SPEED"});
        c.push_back({'r', 496, 62, 48, 18, "DECAY"});
        // An empty text in the style "reserved" describes an area without printing a caption.
        // Other devices below use the same form.
        c.push_back({'t', 493, 43, 100, 16, "", "reserved"});
        add("modDelay", "MODULATION DELAY", "", delay, c);
    }
    add("delayChorus", "DELAY + CHORUS", "", delay, dualFx("WAVE"));
    add("delayFlanger", "DELAY + FLANGER", "", delay, dualFx("FEED"));
    {
        C c;
        row(c, "SEMITONE|CENT|DELAY|LO CUT|HI CUT", 106, 61, 128, 54, 47, "plate");
        c.push_back(K2(44, 30, 54, 47, "MIX", "plate"));
        add("stereoPitch", "STEREO PITCH SHIFTER", "", pitch, c);
    }
    {
        C c;
        row(c, "SEMI 1|CENT 1|DELAY 1|GAIN 1|PAN 1", 157, 99, 24, 60, 60, "pitch");
        // The second voice repeats the first one's columns 96 pixels lower. MIX and HI CUT belong
        // to both voices and stand outside the rows, at the right and left.
        row(c, "SEMI 2|CENT 2|DELAY 2|GAIN 2|PAN 2", 157, 99, 120, 60, 60, "pitch");
        c.push_back(K(650, 81, 60, "MIX", "pitch"));
        c.push_back(K(57, 81, 60, "HI CUT", "pitch"));
        add("dualPitch", "DUAL PITCH SHIFTER", "", pitch, c);
    }
    {
        C c;
        row(c, "LO SPEED|HI SPEED|ACCEL|DISTANCE|BALANCE|MIX", 154, 76, 74, 56, 56, "rotary");
        c.push_back(S(176, 165, 40, 30, "SLOW"));
        c.push_back(S(252, 165, 40, 30, "FAST"));
        c.push_back(S(365, 165, 40, 30, "STOP"));
        add("rotary", "ROTARY SPEAKER", "", 0xff7a5a3a, c);
    }
    {
        C c;
        row(c, "SPEED|PHASE|WAVE|DEPTH", 167, 77, 43, 56, 56, "tremolo");
        row(c, "ENV SPEED|ENV DEPTH|ATTACK|HOLD|RELEASE", 167, 77, 138, 56, 56, "tremolo");
        add("tremolo", "TREMOLO / PANNER", "", modulation, c);
    }
    {
        C c;
        row(c, "SPEED|DEPTH|RESONANCE|BASE|MODE|MIX", 58, 99, 44, 60, 60, "mood");
        row(c, "WAVE|PHASE|ENV MOD|ATTACK|RELEASE|DRIVE", 58, 99, 127, 60, 60, "mood");
        // The switch has no label of its own; the lights just left and right of it carry the names
        // 2P and 4P of its two sides.
        c.push_back(S(642, 110, 40, 30, ""));
        c.push_back(S(642, 164, 40, 30, "SIDE CHAIN"));
        c.push_back(L(630, 114, 10, 10, "2P"));
        c.push_back(L(688, 114, 10, 10, "4P"));
        c.push_back(L(688, 168, 10, 10, ""));
        add("mood", "MOOD FILTER", "", 0xff8a3a6a, c);
    }
    {
        C c;
        for (int r = 0; r < 2; ++r)
        {
            // The two sections use identical labels and offsets, and only y tells them apart. The
            // switch (30 high, from y + 8) and the selector (48 high, from y - 1) share the centre
            // line y + 23, which is 67 for the first section.
            float y = r == 0 ? 44.0f : 130.0f;
            c.push_back(S(166, y + 8.0f, 30, 30, "ON"));
            // Three positions counted from 0, each given as position:label, so position 1 is
            // marked MID.
            c.push_back({'k', 343, y - 1.0f, 40, 48, "RANGE", "selector", "0:LO|1:MID|2:HI", 3});
            c.push_back(K(254, y, 56, "DRY", "suboct"));
            c.push_back(K(394, y, 56, "OCTAVE 1", "suboct"));
            c.push_back(K(464, y, 56, "OCTAVE 2", "suboct"));
        }
        c.push_back({'t', 200, 50, 48, 40, "", "reserved"});
        c.push_back({'t', 200, 136, 48, 40, "", "reserved"});
        add("subOctaver", "SUB OCTAVER", "", 0xff3a4a8a, c);
    }
    {
        C c;
        row(c, "ATTACK|SUSTAIN|OUT GAIN", 140, 80, 37, 64, 64, "wave");
        // Channel B is channel A moved right by 326, for the knobs (140 to 466) as well as the box
        // (128 to 454). Move both when changing one.
        row(c, "ATTACK|SUSTAIN|OUT GAIN", 466, 80, 37, 64, 64, "wave");
        c.push_back(B(128, 18, 254, 120, "CHANNEL A"));
        c.push_back(B(454, 18, 254, 120, "CHANNEL B"));
        add("waveDesigner", "WAVE DESIGNER", "TRANSIENT SHAPER", 0xff7a6a30, c);
    }
    {
        C c;
        c.push_back(S(638, 48, 48, 48, "POWER"));
        c.push_back(S(97, 28, 56, 44, "MONO / ST"));
        c.push_back(S(97, 83, 56, 44, "DRY"));
        // OFF sits one step of 32 before the first numbered button at 193, so the five buttons
        // form an even row.
        c.push_back(S(161, 28, 28, 40, "OFF"));
        const char* n[] = {"1", "2", "3", "4"};
        for (int i = 0; i < 4; ++i)
            c.push_back(S(193.0f + 32.0f * (float)i, 28, 28, 40, n[i]));
        add("dimc", "DIMENSIONAL CHORUS", "", 0xff3a6a8a, c, true);
    }
    add("guitarAmp", "GUITAR AMP", "", amp, ampKnobs(false));
    add("dualGuitarAmp", "DUAL GUITAR AMP", "", amp, ampKnobs(true));
    add("tubeStage", "TUBE STAGE", "", amp, tubeKnobs(false));
    add("dualTubeStage", "DUAL TUBE STAGE", "", amp, tubeKnobs(true));
    add("enhancer", "STEREO ENHANCER", "", enh, enhancerKnobs(false));
    add("dualEnhancer", "DUAL ENHANCER", "", enh, enhancerKnobs(true));
    add("exciter", "STEREO EXCITER", "", enh, exciterKnobs(false));
    add("dualExciter", "DUAL EXCITER", "", enh, exciterKnobs(true));
    {
        C c;
        row(c, "BALANCE|MONO PAN|STEREO PAN|SHV GAIN|SHV FREQ|SHV Q|OUT GAIN", 103, 87, 50, 64, 64, "imager");
        // Added with an empty control list: the faceplate has only its title and tint here. Four
        // rack rows, the graphic and the Veltro equalizers, share it.
        add("geq", "GRAPHIC EQ", "", eq, {});
        add("imager", "STEREO IMAGER", "", img, c);
    }
    {
        C c;
        row(c, "MIX|ATTACK|RELEASE|SBC SPEED|X-OVER|RATIO", 80, 71, 27, 46, 46, "quintor");
        // The lower knobs reuse columns 0, 1, 4 and 5 of the upper row (80, 151, 364, 435).
        // Columns 2 and 3 are left free for the four small lights at 218 and the tall BAND light
        // at 280.
        c.push_back(K(80, 121, 46, "THRESHOLD", "quintor"));
        c.push_back(K(151, 121, 46, "GAIN", "quintor"));
        c.push_back(K(364, 121, 46, "BAND THR", "quintor"));
        c.push_back(K(435, 121, 46, "BAND GAIN", "quintor"));
        c.push_back(L(268, 68, 10, 10, "AUTO"));
        c.push_back(L(411, 164, 10, 10, "LOCK"));
        const char* leds[] = {"SBC", "48 dB", "SOLO", "BYPASS"};
        for (int i = 0; i < 4; ++i)
            c.push_back({'l', 218, 123.0f + 13.0f * (float)i, 22, 11, leds[i], "right"});
        c.push_back({'l', 280, 118, 13, 65, "BAND", "above"});
        // Five strips at 517, 556, 595, 634 and 673. Together with the flat strip below them they
        // lie inside the reserved area, which spans 506 to 696 across and 12 to 202 down.
        for (int k = 0; k < 5; ++k)
            c.push_back({'m', 517.0f + 39.0f * (float)k, 36, 13, 126, ""});
        c.push_back({'m', 519, 174, 166, 6, ""});
        c.push_back({'t', 506, 12, 190, 190, "", "reserved"});
        c.push_back({'p', 0, 88, 64, 32, ""});
        add("quintor", "QUINTOR", "FIVE-BAND COMPRESSOR", dyn, c);
    }
    {
        C c;
        c.push_back(K(89, 59, 88, "INPUT", "prentaBig"));
        c.push_back(K(250, 59, 88, "OUTPUT", "prentaBig"));
        c.push_back(K(402, 36, 72, "ATTACK", "prentaSmall"));
        c.push_back(K(402, 123, 72, "RELEASE", "prentaSmall"));
        const char* ratios[] = {"4", "8", "12", "20"};
        // The values fall while the ratios rise, so 4 is the lowest button and 20 the topmost, 33
        // pixels apart. The list order is therefore bottom to top.
        const float ys[] = {143, 110, 77, 44};
        for (int i = 0; i < 4; ++i)
            c.push_back({'s', 504, ys[i], 36, 28, ratios[i], "left"});
        c.push_back({'v', 549, 76, 124, 90, "GAIN REDUCTION"});
        c.push_back({'s', 682, 75, 36, 28, "ALL", "inside"});
        c.push_back({'s', 682, 108, 36, 28, "IN", "inside"});
        c.push_back({'s', 682, 141, 36, 28, "OUT", "inside"});
        c.push_back({'t', 682, 42, 36, 28, "", "reserved"});
        c.push_back({'p', 0, 0, 64, 32, ""});
        c.push_back(T(496, 18, 52, 14, "RATIO", "small"));
        add("prenta", "PRENTA", "LIMITING AMPLIFIER", 0xff202226, c, true);
    }
    {
        C c;
        c.push_back(K(307, 52, 96, "INPUT", "haldenBig"));
        c.push_back(K(435, 52, 96, "THRESHOLD", "haldenBig"));
        // Positions count from 0 but the printed numbers from 1: position 0 reads 1 and position 5
        // reads 6, six in all.
        c.push_back({'k', 545, 48, 80, 80, "TIME CONSTANT", "haldenTime", "0:1|1:2|2:3|3:4|4:5|5:6", 6});
        c.push_back(K(408, 160, 44, "DC BIAS", "haldenBias"));
        c.push_back(K(537, 160, 44, "BALANCE", "haldenBias"));
        c.push_back(K(651, 56, 64, "OUTPUT", "haldenSmall"));
        c.push_back({'v', 145, 61, 140, 96, "GAIN REDUCTION"});
        c.push_back(S(62, 80, 32, 48, "POWER"));
        c.push_back({'p', 18, 8, 40, 24, ""});
        c.push_back({'t', 22, 164, 120, 37, "", "reserved"});
        add("halden", "HALDEN", "VARIABLE-MU COMPRESSOR", 0xff3a4650, c, true);
    }
    {
        C c;
        c.push_back(K(192, 103, 72, "GAIN", "dunmor"));
        c.push_back(K(520, 103, 72, "PEAK REDUCTION", "dunmor"));
        c.push_back(K(594, 36, 72, "OUTPUT", "dunmor"));
        // The three devices with a 'v' control, this one, halden and prenta, are also the ones
        // whose rack rows carry the letter 'v'.
        c.push_back({'v', 334, 72, 170, 100, "GAIN REDUCTION"});
        c.push_back(S(99, 128, 32, 48, "ON"));
        c.push_back(S(642, 128, 32, 48, "COMP / LIM"));
        c.push_back({'p', 74, 68, 96, 28, ""});
        c.push_back({'t', 74, 10, 96, 28, "", "reserved"});
        add("dunmor", "DUNMOR", "OPTICAL LEVELER", 0xff4a4c52, c, true);
    }
    {
        auto c = borlanBase();
        c.push_back(K(84, 25, 80, "GAIN", "borlanRound"));
        c.push_back(K(182, 25, 80, "LOW BOOST", "borlanRound"));
        c.push_back(K(282, 25, 80, "LOW ATTEN", "borlanRound"));
        c.push_back(K(355, 124, 80, "BANDWIDTH", "borlanRound"));
        c.push_back(K(428, 25, 80, "HIGH BOOST", "borlanRound"));
        c.push_back(K(528, 25, 80, "HIGH ATTEN", "borlanRound"));
        // The knob has 51 positions, 0 to 50, but only some are marked: position 16 reads 20 and
        // position 34 reads 100. The marks lie symmetrically about the middle position 25, as do
        // those of HIGH FREQ.
        c.push_back({'k', 230, 122, 72, 72, "LOW FREQ", "chicken", "16:20|22:30|28:60|34:100", 51});
        c.push_back({'k', 476, 122, 72, 72, "HIGH FREQ", "chicken", "7:3k|13:4k|19:5k|25:8k|31:10k|37:12k|43:16k", 51});
        c.push_back({'k', 646, 27, 64, 64, "ATTEN SEL", "attsel", "0:5k|1:10k|2:20k", 3});
        c.push_back(S(164, 137, 40, 56, ""));
        c.push_back(S(650, 129, 40, 56, "TRANSFORMER"));
        add("borlan1", "BORLAN EQ1", "PROGRAM EQUALIZER", 0xff2a3550, c, true);
    }
    {
        auto c = borlanBase();
        c.push_back(K(91, 26, 80, "GAIN", "borlanRound"));
        c.push_back({'k', 237, 23, 72, 72, "LOW FREQ", "chicken", "13:200|19:300|25:500|31:700|37:1k", 51});
        c.push_back(K(240, 125, 80, "LOW BOOST", "borlanRound"));
        // Here the marks are 10 positions apart and use the whole travel from 0 to 50, unlike the
        // low and high selectors, whose marks cover 13 to 37.
        c.push_back({'k', 353, 23, 72, 72, "MID FREQ", "chicken", "0:200|10:500|20:1k|30:2k|40:4k|50:7k", 51});
        c.push_back(K(356, 125, 80, "MID CUT", "borlanRound"));
        c.push_back({'k', 469, 23, 72, 72, "HIGH FREQ", "chicken", "13:1k5|19:2k|25:3k|31:4k|37:5k", 51});
        c.push_back(K(472, 125, 80, "HIGH BOOST", "borlanRound"));
        c.push_back(S(157, 138, 40, 56, ""));
        c.push_back(S(652, 130, 40, 56, "TRANSFORMER"));
        add("borlan5", "BORLAN EQ5", "MID-RANGE EQUALIZER", 0xff2a3550, c, true);
    }
    {
        C c;
        c.push_back(K(108, 50, 56, "LOW", "deesser"));
        c.push_back(K(266, 50, 56, "HIGH", "deesser"));
        c.push_back(K(448, 50, 56, "LOW", "deesser"));
        c.push_back(K(604, 50, 56, "HIGH", "deesser"));
        // The unlabelled pieces stand 27 pixels to either side of a MALE switch: 167 and 221
        // around 194, then 507 and 561 around 534.
        const float ind[] = {167, 221, 507, 561};
        for (auto x : ind)
            c.push_back(S(x, 80, 24, 20, ""));
        c.push_back(S(194, 80, 24, 20, "MALE"));
        c.push_back(S(534, 80, 24, 20, "MALE"));
        c.push_back(S(366, 80, 24, 20, ""));
        const float arcs[] = {77, 282, 417, 622};
        // Even entries belong to a LOW knob and reach out past its left edge; odd ones belong to a
        // HIGH knob, reach past its right edge and take the mirrored style.
        for (int i = 0; i < 4; ++i)
            c.push_back({'m', arcs[i], 64, 50, 50, "", i % 2 == 0 ? "arc" : "arcmirror"});
        c.push_back({'t', 339, 7, 76, 16, "", "reserved"});
        c.push_back({'t', 327, 106, 100, 18, "", "reserved"});
        c.push_back({'t', 187, 62, 34, 7, "", "reserved"});
        c.push_back({'t', 527, 62, 34, 7, "", "reserved"});
        c.push_back({'t', 350, 67, 54, 12, "", "reserved"});
        add("deesser", "DE-ESSER", "", 0xff4a6a3a, c);
    }
    {
        C c;
        const char* n[] = {"INPUT", "OUTPUT", "SQUEEZE", "KNEE", "ATTACK", "RELEASE"};
        // The wide step from 262 to 417 makes room for the L and R strips. Their middle, x 355, is
        // also the middle of the GAIN REDUCTION caption below.
        const float xs[] = {181, 262, 417, 493, 569, 645};
        for (int i = 0; i < 6; ++i)
            c.push_back({'f', xs[i], 27, 20, 154, n[i]});
        c.push_back(S(97, 58, 44, 36, "ST LINK"));
        c.push_back(S(97, 136, 44, 36, "AUTO GAIN"));
        c.push_back({'m', 336, 34, 11, 101, "L"});
        c.push_back({'m', 363, 34, 11, 101, "R"});
        c.push_back(T(322, 140, 66, 12, "GAIN REDUCTION", "tiny"));
        add("limiter", "PRECISION LIMITER", "", dyn, c);
    }
    {
        C c;
        row(c, "LO CONTOUR|PROCESS|GAIN", 141, 83, 44, 64, 64, "sabrex");
        // The second channel is offset by 296 throughout: knobs 141 to 437, switches 100 to 396
        // and boxes 90 to 386.
        row(c, "LO CONTOUR|PROCESS|GAIN", 437, 83, 44, 64, 64, "sabrex");
        c.push_back(S(100, 32, 32, 32, ""));
        c.push_back(S(396, 32, 32, 32, ""));
        c.push_back(B(90, 16, 290, 176, "CHANNEL A"));
        c.push_back(B(386, 16, 290, 176, "CHANNEL B"));
        add("sabrex", "SABREX", "PSYCHOACOUSTIC ENHANCER", enh, c);
    }
    {
        C c;
        row(c, "ST SPREAD|LMF SPREAD|BALANCE|CNTR DIST|GAIN", 186, 87, 57, 64, 64, "imager");
        c.push_back(S(106, 23, 40, 30, "ON"));
        c.push_back(S(106, 74, 40, 30, "IN M/S"));
        c.push_back(S(633, 74, 40, 30, "OUT M/S"));
        // The bound is inclusive, giving eleven sockets from x 304 to 444, each 12 wide with 2
        // between them.
        for (int l = 0; l <= 10; ++l)
            c.push_back({'l', 304.0f + 14.0f * (float)l, 23, 12, 16, "", "socket"});
        add("marlow", "MARLOW", "STEREO IMAGER", img, c);
    }
    return d;
}
} // namespace

// The map is built on the first call and never changed afterwards, so the returned pointer stays
// valid until the program exits. An unknown key gives nullptr, which callers have to check for.
const Device* findDevice(const juce::String& key)
{
    static const auto devices = makeDevices();
    auto it = devices.find(key);
    return it != devices.end() ? &it->second : nullptr;
}

// Returns a reference to one table built on first use, so callers can keep it without copying.
const std::vector<RackRow>& rackRows()
{
    // The third field must match a key passed to add in makeDevices. A misspelt one still compiles
    // and only shows up as a nullptr from findDevice. Several rows may share a device while
    // differing in the last letter: Vintage Room has 'd' and Vintage Reverb 'f', both on
    // "vintageReverb".
    static const std::vector<RackRow> rows = {
        {"Hall Reverb", "HALL", "hall", 'f'},
        {"Chamber Reverb", "CHAM", "hall", 'f'},
        {"Room Reverb", "ROOM", "hall", 'f'},
        {"Rich Plate Reverb", "RPLT", "hall", 'f'},
        {"Plate Reverb", "PLAT", "plate", 'k'},
        {"Ambience", "AMBI", "hall", 'f'},
        {"Gated Reverb", "GATE", "gated", 'k'},
        {"Reverse Reverb", "RVRS", "reverse", 'k'},
        {"Vintage Room", "VRM", "vintageReverb", 'd'},
        {"Vintage Reverb", "VREV", "vintageReverb", 'f'},
        {"Stereo Chorus", "CRS", "chorus", 'k'},
        {"Stereo Flanger", "FLNG", "flanger", 'k'},
        {"Stereo Pitch Shifter", "PIT", "stereoPitch", 'k'},
        {"Dual Pitch Shifter", "PIT2", "dualPitch", 'k'},
        {"Chorus + Chamber", "CR/R", "chorusChamber", 'k'},
        {"Flanger + Chamber", "FL/R", "flangerChamber", 'k'},
        {"Delay + Chamber", "D/RV", "delayChamber", 'k'},
        {"Delay + Chorus", "D/CR", "delayChorus", 'd'},
        {"Delay + Flanger", "D/FL", "delayFlanger", 'd'},
        {"Modulation Delay", "MODD", "modDelay", 'd'},
        {"Stereo Delay", "DLY", "stereoDelay", 'k'},
        {"3-Tap Delay", "3TAP", "tap3", 'k'},
        {"Rhythm Delay", "4TAP", "tap4", 'k'},
        {"Stereo Graphic EQ", "GEQ", "geq", 'g'},
        {"Dual Graphic EQ", "GEQ2", "geq", 'g'},
        {"Stereo VeltroEQ", "TEQ", "geq", 'g'},
        {"Dual VeltroEQ", "TEQ2", "geq", 'g'},
        {"Stereo Phaser", "PHAS", "phaser", 'k'},
        {"Rotary Speaker", "ROTA", "rotary", 'k'},
        {"Wave Designer", "WAVD", "waveDesigner", 'k'},
        {"Precision Limiter", "LIM", "limiter", 'f'},
        {"Stereo Enhancer", "ENH", "enhancer", 'k'},
        {"Dual Enhancer", "ENH2", "dualEnhancer", 'k'},
        {"Stereo Exciter", "EXC", "exciter", 'k'},
        {"Dual Exciter", "EXC2", "dualExciter", 'k'},
        {"Stereo Guitar Amp", "AMP", "guitarAmp", 'k'},
        {"Dual Guitar Amp", "AMP2", "dualGuitarAmp", 'k'},
        {"Stereo Tube Stage", "DRV", "tubeStage", 'k'},
        {"Dual Tube Stage", "DRV2", "dualTubeStage", 'k'},
        {"Stereo Imager", "IMG", "imager", 'k'},
        {"Tremolo / Panner", "PAN", "tremolo", 'k'},
        {"Mood Filter", "FILT", "mood", 'k'},
        {"Stereo DeEsser", "DES", "deesser", 'k'},
        {"Dual DeEsser", "DES2", "deesser", 'k'},
        {"Stereo Borlan EQ1", "P1A", "borlan1", 'k'},
        {"Dual Borlan EQ1", "P1A2", "borlan1", 'k'},
        {"Stereo Borlan EQ5", "PQ5", "borlan5", 'k'},
        {"Dual Borlan EQ5", "PQ5S", "borlan5", 'k'},
        {"Stereo Halden Compressor", "HLD", "halden", 'v'},
        {"M/S Halden Compressor", "HLD1M", "halden", 'v'},
        {"Dual Halden Compressor", "HLD2", "halden", 'v'},
        {"Stereo Dunmor Compressor", "DNM", "dunmor", 'v'},
        {"Dual Dunmor Compressor", "DNM2", "dunmor", 'v'},
        {"Stereo Prenta Compressor", "PRN", "prenta", 'v'},
        {"Dual Prenta Compressor", "PRN2", "prenta", 'v'},
        {"Sabrex", "SBR", "sabrex", 'k'},
        {"Marlow", "MRL", "marlow", 'k'},
        {"Suboctaver", "SUB", "subOctaver", 'k'},
        {"Dimensional Chorus", "DIMC", "dimc", 'k'},
        {"Stereo Quintor", "KWB", "quintor", 'k'},
        {"Dual Quintor", "KWB2", "quintor", 'k'},
    };
    return rows;
}
} // namespace imagegen
