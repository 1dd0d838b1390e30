// The editor panel of the Prenta compressor: side indexes 0 On, 1 InGain, 2 OutGain, 3 Attack, 4 Release, 5 Ratio; the
// four knobs show 1-4, the IN button shows On, the ratio, ALL and OUT buttons show local elements the panel derives.
#include "effects/fxprentacomp.h"

#include "controls/buttoncontrol.h"
#include "effects/fxhaldencomp.h"
#include "images/ImageResources.h"
#include "model/pfactory.h"

namespace
{
constexpr int stereoAlg = 53;
constexpr double vuScale = 32.5;
constexpr int vuPositions = 32;

const FxFace faces[] = {{FxFace::anyAlgorithm, "PrentaCompressor_Background_png"}};

constexpr const char* up = "PrentaCompressor_ButtonUp_png";
constexpr const char* down = "PrentaCompressor_ButtonDown_png";

enum Row
{
    // These numbers must stay in step with the order of `widgets`: four knobs are rows 0-3, four
    // ratio buttons 4-7, then the needle at 8. Inserting a row shifts all that follow, and the
    // constructor would attach its handlers to the wrong widgets.
    firstRatioRow = 4,
    vuRow = 8,
    allRow,
    inRow,
    outRow,
};

// The ratio buttons run upwards, element 0 at y 143 and element 3 at y 44. Those on local elements
// are `display` rows, so the handlers set in the constructor do the writing. The `onIndex` switch
// has the default rule and writes its parameter itself.
const FxWidget widgets[] = {
    fxKnob(1, 89, 59, "PrentaCompressor_LevelKnob_png", 64),
    fxKnob(2, 250, 59, "PrentaCompressor_LevelKnob_png", 64),
    fxKnob(3, 402, 36, "PrentaCompressor_ThresholdKnob_png", 64),
    fxKnob(4, 402, 123, "PrentaCompressor_ThresholdKnob_png", 64),
    fxSwitch(localButton(0), 504, 143, up, down, FxBind::display),
    fxSwitch(localButton(1), 504, 110, up, down, FxBind::display),
    fxSwitch(localButton(2), 504, 77, up, down, FxBind::display),
    fxSwitch(localButton(3), 504, 44, up, down, FxBind::display),
    fxNeedle(prentaVu, 549, 76, "PrentaCompressor_VU_png", 32),
    fxSwitch(localButton(Cfxprentacomp::allButton), 682, 75, up, down, FxBind::display),
    fxSwitch(Cfxprentacomp::onIndex, 682, 108, up, down),
    fxSwitch(localButton(Cfxprentacomp::outButton), 682, 141, up, down, FxBind::display),
    fxSwitch(sideSwitch, 0, 0, "PrentaCompressor_ALegend_png", "PrentaCompressor_BLegend_png"),
};

// Writes `p` only when it holds another value.
void writeIfOther(Cparam* p, int value)
{
    // The test for an equal value keeps a click that changes nothing from sending a record.
    if (p != nullptr && p->getInt() != value)
        p->setInt(value);
}
} // namespace

Cfxprentacomp::Cfxprentacomp() : FxVuPanel(faces, {std::begin(widgets), std::end(widgets)}, vuRow, vuScale, vuPositions)
{
    for (int i = 0; i < 4; ++i)
        widgetAs<FxButton>(firstRatioRow + i)->onClick = [this, i] { ratioClicked(i); };
    widgetAs<FxButton>(allRow)->onClick = [this] { allClicked(); };
    widgetAs<FxButton>(outRow)->onClick = [this] { outClicked(); };
    // The IN button writes On itself; OUT follows at once.
    widgetAs<FxButton>(inRow)->onClick = [this] { showOut(); };
}

int Cfxprentacomp::sideFirst(int layer, int algorithm) const
{
    // Side B of an algorithm with sides starts at 6, so its ratio is parameter 11 of the unit.
    return hasSides(algorithm) && layer > 0 ? sideLength : 0;
}

void Cfxprentacomp::bindExtras()
{
    // The local elements belong to the slot, not to a side. After a side change they still hold
    // the other side's state until these two calls rewrite them.
    showRatio();
    showOut();
}

int Cfxprentacomp::parameterChanged(const void* changed)
{
    if (changed == nullptr)
        return 0;
    // Both comparisons use the shown side. A change on the hidden side returns 0 and is picked up
    // by `bindExtras` when that side is next bound.
    if (changed == sideParam(onIndex))
        showOut();
    else if (changed == sideParam(ratioIndex))
        showRatio();
    else
        return 0;
    return 1;
}

void Cfxprentacomp::paintOver(juce::Graphics& g)
{
    if (getAlgorithm() == stereoAlg)
        g.drawImageAt(corvel::getImage("PrentaCompressor_StereoLegend_png"), 0, 0);
    // Painted only: no row of the table lies at this place, so it takes no clicks.
    g.drawImageAt(corvel::getImage("PrentaCompressor_ButtonDown_png"), 682, 42);
}

// ---- the user's clicks

void Cfxprentacomp::ratioClicked(int button)
{
    Cparam* ratio = sideParam(ratioIndex);
    // Both nodes are checked before anything is toggled, so a click without them leaves buttons
    // and ratio as they were.
    if (ratio == nullptr || resolve(localButton(button)) == nullptr)
        return;
    const bool on = !elementOn(button);
    setElement(button, on);
    int lit = 0;
    // Counted after the toggle, as the count decides the case. With ratio 1, a click on button 3
    // makes two lit, so 3 is written and `showRatio` darkens button 1. From ALL, switching button
    // 2 off leaves three lit and the ratio stays; switching it on again makes four, which is ALL.
    for (int i = 0; i < 4; ++i)
        lit += elementOn(i) ? 1 : 0;
    if (lit == 4)
        writeIfOther(ratio, ratioAll);
    else if (lit == 0)
        ; // the only lit button lights again below: a ratio stays chosen
    else if (on)
        writeIfOther(ratio, button);
    else
        return; // one of ALL's buttons switched off: nothing else changes
    showRatio();
}

void Cfxprentacomp::allClicked()
{
    Cparam* ratio = sideParam(ratioIndex);
    if (ratio == nullptr || resolve(localButton(allButton)) == nullptr)
        return;
    const bool on = !elementOn(allButton);
    setElement(allButton, on);
    // Leaving ALL needs some single ratio. Value 3 is written, and `showRatio` then leaves just
    // button 3 lit.
    writeIfOther(ratio, on ? ratioAll : ratioTwenty);
    showRatio();
}

void Cfxprentacomp::outClicked()
{
    Cparam* sw = sideParam(onIndex);
    if (sw == nullptr || resolve(localButton(outButton)) == nullptr)
        return;
    const bool out = !elementOn(outButton);
    setElement(outButton, out);
    // OUT is the inverse of `On`: lighting it writes 0, clearing it writes 1.
    writeIfOther(sw, out ? 0 : 1);
    // The IN button is bound to `On` and is re-shown here at once, without waiting for the record.
    refresh(sw);
    showOut();
}

// ---- the local elements

void Cfxprentacomp::showRatio()
{
    Cparam* ratio = sideParam(ratioIndex);
    if (ratio == nullptr)
        return;
    const int r = ratio->getInt();
    const bool all = r == ratioAll;
    // Ratio 2 lights button 2 alone; ratio 4 lights all four and the ALL button.
    for (int i = 0; i < 4; ++i)
        setElement(i, r == i || all);
    setElement(allButton, all);
}

void Cfxprentacomp::showOut()
{
    if (Cparam* sw = sideParam(onIndex))
        setElement(outButton, sw->getInt() != 1);
}

void Cfxprentacomp::setElement(int element, bool on)
{
    // `setLocalButton` does nothing for an equal value, so the refresh after it is what brings the
    // button's picture in line in that case.
    setLocalButton(element, on ? 1 : 0);
    refresh(resolve(localButton(element)));
}

bool Cfxprentacomp::elementOn(int element) const
{
    const Cparam* e = resolve(localButton(element));
    return e != nullptr && e->getInt() > 0;
}
