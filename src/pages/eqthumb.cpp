// The equaliser thumbnail of a strip.
#include "pages/eqthumb.h"

#include "controls/eq_curve.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

// Copies a strip's equaliser bands, low cut and switch states from the root tree into the caller's
// curve.
void loadEqThumbnail(CeqCurve& curve, int strip)
{
    if (root == nullptr || strip < 0 || strip > 31 || root->ch[strip]->eq == nullptr)
        return;
    const Cchannel& ch = *root->ch[strip];
    const Cchpeq& eq = *ch.eq;
    const bool input = strip < numInputs;
    // Each slot is set or cleared, so bands of the strip shown before cannot linger.
    for (int k = 0; k < CeqCurve::numSlots; ++k)
    {
        const Cpeqband* b = k < eq.bands ? eq.band[k] : nullptr;
        if (b != nullptr)
            curve.setCoeffs(strip, k, b->type->getInt(), b->f->getFloat(), b->g->getFloat(), b->q->getFloat());
        else
            curve.clearCoeffs(k);
    }
    // Has to follow the loop, which clears slot 4 on a four-band strip.
    if (input)
        curve.setHpfCoeffs(4, 2, ch.preamp->hpf->getFloat());
    // With both switches on, an input channel gives 1 + 2 = 3.
    curve.eqState = eq.on->getInt() + (input ? 2 * ch.preamp->hpon->getInt() : 0);
    curve.repaint();
}
