// The rows of an effect panel's widget table. A row says which parameter a widget shows (a reference that the panel
// resolves against its slot, shown side and algorithm each time it is bound), which kit widget it is with its image
// and frames, where its top-left corner stands, and the rule by which it is bound or hidden. `FxPanel` (fxpanel.h)
// builds the widgets of its table, binds them in `setParams`, refreshes every widget bound to a changed parameter and
// mirrors enumerations into the slot's local `fxbtn` switches (`FxMirror`). Everything here is plain data.
#pragma once

#include "controls/fadercontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class Cparam;

// Where a widget's parameter comes from.
enum class FxSource : std::uint8_t
{
    none,       // no parameter: the panel drives the widget itself (LEDs it lights, click areas)
    unit,       // effect parameter `index` of the slot, whatever side is shown
    side,       // effect parameter `index` of the shown side: the panel's first index of the side plus `index`
    computed,   // effect parameter `function(index, layer, alg)`; -1 where the algorithm or layer has none
    fxbtn,      // element `index` (0-7) of the slot's local `fxbtn`
    fxlayer,    // the slot's local `fxlayer`, on algorithms with sides only (a side switch)
    haldenVu,   // the slot's local `fxhaldencomp_vu`
    prentaVu,   // the slot's local `fxprentacomp_vu`
    quintorSel, // the slot's local `fxquintorsel`
};

// The effect parameter index of row argument `arg` on `layer` of algorithm `alg`, or -1 for none.
using FxIndexFunction = int (*)(int arg, int layer, int alg);

struct FxRef
{
    FxSource source = FxSource::none;
    int index = 0;
    FxIndexFunction function = nullptr;

    constexpr FxRef() = default;
    // A plain number is an index on the shown side (side A, or the only side, starts at index 0 unless the panel
    // says otherwise).
    constexpr FxRef(int sideIndex) : source(FxSource::side), index(sideIndex) {}
    constexpr FxRef(FxSource from, int i, FxIndexFunction f = nullptr) : source(from), index(i), function(f) {}
};

// Effect parameter `index` whatever the side.
constexpr FxRef unitParam(int index)
{
    return {FxSource::unit, index};
}
// The effect parameter that `f` gives for `arg`, the layer and the algorithm.
constexpr FxRef computedParam(FxIndexFunction f, int arg)
{
    return {FxSource::computed, arg, f};
}
// Element `element` of the slot's local `fxbtn`.
constexpr FxRef localButton(int element)
{
    return {FxSource::fxbtn, element};
}
inline constexpr FxRef noParam{};
inline constexpr FxRef sideSwitch{FxSource::fxlayer, 0};
inline constexpr FxRef haldenVu{FxSource::haldenVu, 0};
inline constexpr FxRef prentaVu{FxSource::prentaVu, 0};
inline constexpr FxRef quintorBand{FxSource::quintorSel, 0};

// The kit widget a row builds.
enum class FxKind : std::uint8_t
{
    knob,          // FxRotary: film strip `image` of `frames` frames; stepped knobs: frame = value × step + offset
    needle,        // FxRotary that only shows its parameter (a needle meter: no drag)
    fader,         // FxFader of skin `skin`, built for positions 0 to `highest` (its parameter's range once bound)
    button,        // FxButton: `image` off, `image2` on
    stackedButton, // FxButton: one image, upper half off, lower half on
    splitButton,   // FxButton: one image, left half off, right half on
    clickArea,     // jButton of w × h, firing on mouse down; its clicks reach the panel's `clicked`
    view,          // a panel-made `FxView` of w × h (readouts), made by `make(arg)`
};

// When a row's widget is bound, and what happens where it cannot be.
enum class FxBind : std::uint8_t
{
    hideSingle, // bound when the parameter has more than one position, else hidden and unbound
    keepSingle, // bound when the parameter has more than one position, else left as it was (never hidden)
    always,     // bound without a position test; hidden only where there is no such parameter
    display,    // bound for display only (no click, no drag), without a position test; hidden where there is none
};

// A widget made by its panel that the table binds and refreshes like a kit widget: a readout.
class FxView : public juce::Component
{
public:
    Cparam* param = nullptr;
    // Binds (null: unbinds) and shows the parameter. GUI thread.
    virtual void setParam(Cparam* p) = 0;
    // Shows the bound parameter again. GUI thread.
    virtual void resetValue() = 0;
};
using FxViewMaker = std::unique_ptr<FxView> (*)(int arg);

struct FxWidget
{
    FxKind kind = FxKind::knob;
    FxRef ref;
    FxBind rule = FxBind::keepSingle;
    int x = 0, y = 0;
    const char* image = nullptr;  // film strip, switch image or off image (resource names)
    const char* image2 = nullptr; // on image of a two-image switch
    int frames = 1;               // knobs
    int step = 1, offset = 0;     // stepped knobs
    FadType skin = fadHidden;     // faders
    int highest = 0;              // faders: the highest position until bound
    int w = 0, h = 0;             // click areas and views
    FxViewMaker make = nullptr;   // views
    int arg = 0;                  // views: the argument of `make`
};

// The part every row has: kind, reference, place and rule.
constexpr FxWidget fxRow(FxKind kind, FxRef ref, int x, int y, FxBind rule)
{
    FxWidget w;
    w.kind = kind;
    w.ref = ref;
    w.rule = rule;
    w.x = x;
    w.y = y;
    return w;
}
constexpr FxWidget fxKnob(FxRef ref, int x, int y, const char* strip, int frames, FxBind rule = FxBind::keepSingle)
{
    FxWidget w = fxRow(FxKind::knob, ref, x, y, rule);
    w.image = strip;
    w.frames = frames;
    return w;
}
// A knob whose frame is value × step + offset (a frame table of a stepped selector).
constexpr FxWidget fxSteppedKnob(FxRef ref, int x, int y, const char* strip, int frames, int step, int offset,
                                 FxBind rule = FxBind::keepSingle)
{
    FxWidget w = fxKnob(ref, x, y, strip, frames, rule);
    w.step = step;
    w.offset = offset;
    return w;
}
constexpr FxWidget fxNeedle(FxRef ref, int x, int y, const char* strip, int frames)
{
    FxWidget w = fxKnob(ref, x, y, strip, frames, FxBind::display);
    w.kind = FxKind::needle;
    return w;
}
constexpr FxWidget fxFader(FxRef ref, int x, int y, FadType skin, int highest, FxBind rule = FxBind::keepSingle)
{
    FxWidget w = fxRow(FxKind::fader, ref, x, y, rule);
    w.skin = skin;
    w.highest = highest;
    return w;
}
constexpr FxWidget fxSwitch(FxRef ref, int x, int y, const char* off, const char* on, FxBind rule = FxBind::always)
{
    FxWidget w = fxRow(FxKind::button, ref, x, y, rule);
    w.image = off;
    w.image2 = on;
    return w;
}
constexpr FxWidget fxStackedSwitch(FxRef ref, int x, int y, const char* image, FxBind rule = FxBind::always)
{
    FxWidget w = fxRow(FxKind::stackedButton, ref, x, y, rule);
    w.image = image;
    return w;
}
constexpr FxWidget fxSplitSwitch(FxRef ref, int x, int y, const char* image, FxBind rule = FxBind::always)
{
    FxWidget w = fxRow(FxKind::splitButton, ref, x, y, rule);
    w.image = image;
    return w;
}
constexpr FxWidget fxClickArea(int x, int y, int width, int height)
{
    FxWidget w = fxRow(FxKind::clickArea, noParam, x, y, FxBind::always);
    w.w = width;
    w.h = height;
    return w;
}
constexpr FxWidget fxView(FxRef ref, int x, int y, int width, int height, FxViewMaker make, int arg,
                          FxBind rule = FxBind::keepSingle)
{
    FxWidget w = fxRow(FxKind::view, ref, x, y, rule);
    w.w = width;
    w.h = height;
    w.make = make;
    w.arg = arg;
    return w;
}

// An enumeration shown through the slot's local `fxbtn` elements, whose switches are the panel's buttons.
enum class FxMirrorKind : std::uint8_t
{
    radio,  // element firstButton + j is on exactly while the enumeration is at value j (j < count)
    toggle, // one element, on while the parameter is above 0
};

struct FxMirror
{
    FxRef parameter;
    int firstButton = 0;
    int count = 1;
    FxMirrorKind kind = FxMirrorKind::radio;
};

constexpr FxMirror fxRadioGroup(FxRef enumeration, int firstButton, int count)
{
    return {enumeration, firstButton, count, FxMirrorKind::radio};
}
constexpr FxMirror fxToggleMirror(FxRef parameter, int button)
{
    return {parameter, button, 1, FxMirrorKind::toggle};
}
