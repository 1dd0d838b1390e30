// The equaliser drag handles and their edit arithmetic.
#include "controls/filter_drag.h"

#include "controls/eq_curve.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

namespace
{
// The low cut moves this much faster than a band: its 101 positions span 20 to 400 Hz only.
constexpr float lowCutSpeed = 1.15f;

// The parameter holding the selected band's index, or null while there is no local model or
// channel; mouseDown() then selects nothing.
Cparam* eqbandParam()
{
    return local != nullptr && local->chan != nullptr ? local->chan->eqband : nullptr;
}

// Where a link to the preference is missing, the wheel counts as switched on.
bool wheelSwitchedOff()
{
    return root != nullptr && root->localprefs != nullptr && root->localprefs->mousewheeloff != nullptr &&
           root->localprefs->mousewheeloff->getInt() != 0;
}
} // namespace

int eqDragEdits(int dx, int dy, bool qModifier, sEqEdit out[2], bool& takeX, bool& takeY)
{
    int count = 0;
    takeX = dx != 0;
    // A vertical movement of one pixel is not taken, so the caller keeps its old position and slow
    // movements add up until they reach two. For dx = 3, dy = -5 the edits are frequency 3 and
    // gain -2.
    takeY = dy >= 2 || dy <= -2;
    if (takeX)
        out[count++] = {editFrequency, dx};
    if (takeY)
        out[count++] = {qModifier ? editQ : editGain, dy / 2};
    return count;
}

int eqDragPositions(float amount, float positionsPerPixel, float& carry)
{
    // With 0.4 positions per pixel, three movements of 3 pixels give 1.2, 1.4 and 1.6: one
    // position each, with 0.2, 0.4 and 0.6 carried. The carry has the sign of the movement sum and
    // stays below 1 in size.
    const float d = amount * positionsPerPixel + carry;
    const int whole = static_cast<int>(d);
    carry = d - static_cast<float>(whole);
    return whole;
}

void applyEqEdit(const sEqEditTarget& target, unsigned band, int kind, int amount, float positionsPerPixel,
                 float& carry)
{
    const bool lowCutHandle = target.strip >= 0 && target.strip < numInputs && (band == 4 || band == 5);
    if (lowCutHandle)
    {
        if (kind == editFrequency && target.hpf != nullptr)
        {
            const int steps = eqDragPositions(static_cast<float>(amount) * lowCutSpeed, positionsPerPixel, carry);
            target.hpf->setInt(target.hpf->getInt() + steps);
        }
        // Gain and Q edits of a low-cut handle end here, so they never reach the band.
        return;
    }
    Cpeqband* b = target.band;
    if (b == nullptr)
        return;
    switch (kind)
    {
        case editFrequency:
            b->f->setInt(b->f->getInt() + eqDragPositions(static_cast<float>(amount), positionsPerPixel, carry));
            break;
        case editGain:
            // Screen y grows downwards, so the amount is subtracted: dragging up by 4 pixels gives
            // -2 steps and raises the gain by 1 dB.
            b->g->setFloat(b->g->getFloat() - 0.5f * static_cast<float>(amount));
            break;
        case editQ:
            b->q->setInt(b->q->getInt() + amount);
            break;
        default:
            break;
    }
}

// The owner is used without a null test when dragging, wheeling and painting, so it must be valid
// and outlive the handle.
FilterDrag::FilterDrag(CeqCurve* ownerCurve, unsigned bandIndex) : owner(ownerCurve), band(bandIndex)
{
    setOpaque(false);
}

void FilterDrag::setSize(int size)
{
    width = size;
    height = size;
    resized();
}

void FilterDrag::resized()
{
    // This also moves the handle to 0, 0, so it has to be placed after setSize(). The call
    // re-enters resized() when the size changes, and ends there because the bounds are then equal.
    setBounds(0, 0, width, height);
}

void FilterDrag::mouseDown(const juce::MouseEvent& e)
{
    // Screen coordinates stay comparable between events even when the handle itself moves under
    // the pointer.
    lastX = e.getScreenX();
    lastY = e.getScreenY();
    if (Cparam* p = eqbandParam())
        p->setInt(static_cast<int>(band));
}

void FilterDrag::mouseDrag(const juce::MouseEvent& e)
{
    const juce::ModifierKeys mods = e.mods;
    const bool qModifier = mods.isCtrlDown() || mods.isRightButtonDown();
    const int x = e.getScreenX(), y = e.getScreenY();
    sEqEdit edits[2];
    bool takeX = false, takeY = false;
    const int count = eqDragEdits(x - lastX, y - lastY, qModifier, edits, takeX, takeY);
    if (takeX)
        lastX = x;
    if (takeY)
        lastY = y;
    for (int i = 0; i < count; ++i)
        owner->changeMouseValue(band, edits[i].kind, edits[i].amount);
}

void FilterDrag::mouseUp(const juce::MouseEvent&)
{
    lastX = 0;
    lastY = 0;
}

void FilterDrag::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheelSwitchedOff())
        return;
    // Only the direction counts: each event is one Q step, however large the delta, and a delta of
    // 0 counts as up.
    owner->changeMouseValue(band, editQ, wheel.deltaY >= 0.0f ? 1 : -1);
}

void FilterDrag::paint(juce::Graphics& g)
{
    g.setColour(owner->getFreqColour(static_cast<int>(band)));
    // The ring is 2 pixels thick, so the inset of 1 keeps its stroke inside the bounds.
    g.drawEllipse(1.0f, 1.0f, static_cast<float>(width - 2), static_cast<float>(height - 2), 2.0f);
}
