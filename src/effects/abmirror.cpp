// Copying a changed half of a dual effect onto the other half, skipping the echoes of the mirror's own copies.
#include "effects/abmirror.h"

#include "model/pfactory_fx.h"

int FxAbMirror::partnerOf(int index, int count)
{
    if (index < 0 || index >= count || count > maxParams)
        return -1;
    const int half = count / 2;
    const int partner = index < half ? index + half : index - half;
    return partner == index ? -1 : partner;
}

void FxAbMirror::changed(Cfxunit& unit, Cnode* par)
{
    if (par == nullptr || !par->isParam())
        return;
    const int k = par->getId() / 256;
    if (k < 0 || k >= maxParams || unit.par[k] != par)
        return;
    Cfxpar* changedPar = unit.par[k];
    const int echo = written[static_cast<size_t>(k)];
    written[static_cast<size_t>(k)] = -1;
    if (echo >= 0 && changedPar->getInt() == echo)
        return;
    // A placeholder (the record of a slot a type change has just reset) is never copied.
    if (!changedPar->isValid())
        return;
    const int partner = partnerOf(k, fxdsp.numParams(unit.algorithm()));
    if (partner < 0)
        return;
    Cfxpar* other = unit.par[partner];
    const int before = other->getInt();
    other->copy(changedPar);
    if (other->getInt() != before)
        written[static_cast<size_t>(partner)] = other->getInt();
}

void FxAbMirror::forget()
{
    written = filled();
}
