// `EffectContent`, the contract of the effect editor panels: the component in the middle of a slot's editor window
// that shows the unit's effect parameters. The effects page builds a panel for the algorithm of the slot when the
// window opens or the type changes (`makeEffectContent`), binds it with `setParams` and hands it the records that
// concern it through `processMessage`.
//
// What a panel may rely on:
//  - It is built without arguments; only `setParams(slot, layer, alg)` binds it, right after construction and again
//    after every change of the slot's `fxlayer`, with the layer already limited to the algorithm's layer count.
//  - `processMessage` is called only while the slot's window is open, with: 'N' records of op 21 for this slot's
//    effect parameters (whoever changed them), 'N' records of op 36 whose id is the slot (its local effect node), and
//    the effect meter record (meter slot 3), whose 14 values per slot `effectMeterBlock` picks out.
//  - It is not deleted when the window closes; it gets no records then, and the next opening replaces it.
// Panels draw from (0, 0); the device faces measure 753 (one 754) x 209 pixels.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class Cparam;
struct sMSG;

class EffectContent : public juce::Component
{
public:
    // The panel's place in the editor window.
    static constexpr int panelX = 50;
    static constexpr int panelY = 4;
    static constexpr int panelWidth = 758;
    static constexpr int panelHeight = 238;
    // The size of a device face.
    static constexpr int faceWidth = 753;
    static constexpr int faceHeight = 209;

    ~EffectContent() override = default;

    // One record (see above). Returns 1 when it concerned one of the panel's controls, else 0. GUI thread.
    virtual int processMessage(sMSG* msg) = 0;
    // Binds the panel to effect slot 0-3, page or side `layer` and algorithm number `alg`. GUI thread.
    virtual void setParams(int slot, int layer, int alg) = 0;
};

// The values of the effect meter record (meter slot 3) per effect slot, and the two level pairs among them.
inline constexpr int effectMeterSlot = 3;
inline constexpr int effectMeterValues = 14;
inline constexpr int effectMeterLeftPair = 0;
inline constexpr int effectMeterRightPair = 12;

// The 14 values of `slot` in an effect meter record; null for any other record or a slot outside 0-3.
const int16_t* effectMeterBlock(const sMSG* msg, int slot);
// Effect parameter `index` (0-63) of unit `slot`; null outside those ranges. GUI thread.
Cparam* effectParam(int slot, int index);
// A new panel of the class that serves algorithm `alg` (0-60); null for any other number. GUI thread.
std::unique_ptr<EffectContent> makeEffectContent(int alg);
