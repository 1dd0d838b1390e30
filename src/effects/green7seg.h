// The four-digit green seven-segment readouts above the knobs of the modulation delay (`Cmoddel7seg`) and of the
// delay combinations (`Cgreen7seg`). Both draw alike (`GreenReadout`: four digit cells, three decimal points, a minus
// in the first cell); they differ only in how a value of the parameter's unit turns into a number, a point and a
// sign, which the display mode fixed at construction chooses. A readout shows a parameter through the panel's table
// like any bound widget; it takes no clicks.
#pragma once

#include "effects/fxtable.h"

class GreenReadout : public FxView
{
public:
    static constexpr int readoutWidth = 48;
    static constexpr int readoutHeight = 18;
    // The largest number four cells show.
    static constexpr int largest = 9999;
    // The decimal-point position of a whole number.
    static constexpr int noPoint = 4;

    ~GreenReadout() override = default;

    // Shows `value` (in the parameter's unit) by the mode's rule and repaints. GUI thread.
    void set(float value);
    // Binds the parameter (null: unbinds, the readout keeps what it shows) and shows it. GUI thread.
    void setParam(Cparam* p) override;
    // Shows the bound parameter's value again. GUI thread.
    void resetValue() override;

    int getMode() const { return mode; }
    int getNumber() const { return number; }
    // 1-3: the point after cell 0-2; 4: none.
    int getPoint() const { return point; }
    bool isNegative() const { return negative; }
    // The image of digit cell k (0-3, thousands to units).
    const char* digitImage(int k) const;

    void paint(juce::Graphics& g) override;

protected:
    explicit GreenReadout(int displayMode);

    // The mode's rule: sets `number` (before the limits), `point` and `negative` for `value`. Called with the number
    // at 0, the point at `noPoint` and `negative` set to `value` < 0.
    virtual void convert(float value) = 0;

    // Two decimals below 100, whole numbers from 100 on.
    void twoDecimals(float value);
    // The modes both readouts share: 2, two decimals below 100; 3, whole numbers. Any other mode leaves the number.
    void commonMode(float value);
    // `value` rounded half up, toward zero for negative values.
    static int rounded(float value);

    int mode;
    int number = 0;
    int point = noPoint;
    bool negative = false;
};

// The modulation delay's readout. Mode 1: one decimal below 100; mode 2: two decimals below 100; mode 3: whole
// numbers; any other mode shows only the sign.
class Cmoddel7seg : public GreenReadout
{
public:
    explicit Cmoddel7seg(int displayMode) : GreenReadout(displayMode) {}

protected:
    void convert(float value) override;
};

// The delay combinations' readout. Mode 0: a delay pattern as its fraction of a beat, the cross patterns with a
// minus; mode 1: Hz shown as kHz with two decimals; mode 2: two decimals below 100; mode 3: whole numbers; mode 4:
// signed whole numbers; any other mode shows only the sign.
class Cgreen7seg : public GreenReadout
{
public:
    explicit Cgreen7seg(int displayMode) : GreenReadout(displayMode) {}

protected:
    void convert(float value) override;
};
