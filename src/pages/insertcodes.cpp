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
int stripOfSource(int index)
{
    if (index >= 1 && index <= 16)
        return index - 1;
    if (index >= 17 && index <= 22)
        return index + 4;
    return index == sourceMainLR ? mainLR : -1;
}

int sourceOfStrip(int strip)
{
    if (strip >= 0 && strip <= 15)
        return strip + 1;
    if (strip >= 21 && strip <= 26)
        return strip - 4;
    return strip == mainLR ? sourceMainLR : sourceOff;
}

int insertSource(int slot, int side, int index)
{
    if (root == nullptr || slot < 0 || slot >= Croot::numFxUnits || side < 0 || side > 1)
        return -1;
    clearHolders(codeOf(slot, side));
    const int strip = stripOfSource(index);
    if (strip < 0)
        return -1;
    if (strip == mainLR)
    {
        clearHolders(codeOf(slot, 1 - side));
        root->ch[mainLR]->insert->sel->setInt(slot + 1);
    }
    else
        root->ch[strip]->insert->sel->setInt(codeOf(slot, side));
    return strip;
}
} // namespace inserts
