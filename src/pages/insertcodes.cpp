// Insert codes over the strips of the mixer tree.
#include "pages/insertcodes.h"

#include "model/pfactory_fx.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

namespace inserts
{
bool hasInsert(int strip)
{
    return (strip >= 0 && strip <= 15) || (strip >= 21 && strip <= 26) || strip == mainLR;
}

int insertSlotOf(int strip)
{
    if (root == nullptr || !hasInsert(strip))
        return -1;
    const int v = root->ch[strip]->insert->sel->getInt();
    if (strip == mainLR)
        return v >= 1 ? v - 1 : -1;
    return slotOfCode(v);
}

int insertAlgorithmOf(int strip)
{
    const int slot = insertSlotOf(strip);
    if (slot < 0 || slot >= Croot::numFxUnits)
        return -1;
    return root->fx[slot]->algorithm();
}

std::vector<int> holdersOf(int code)
{
    std::vector<int> strips;
    if (root == nullptr || code < 1)
        return strips;
    for (int s = 0; s < 32; ++s)
        if (s != mainLR && hasInsert(s) && root->ch[s]->insert->sel->getInt() == code)
            strips.push_back(s);
    if (root->ch[mainLR]->insert->sel->getInt() == slotOfCode(code) + 1)
        strips.push_back(mainLR);
    return strips;
}

void clearHolders(int code)
{
    for (int s : holdersOf(code))
        root->ch[s]->insert->sel->setInt(0);
}
} // namespace inserts
