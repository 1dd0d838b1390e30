// The mixer tree's root in its fixed top-level order, and the building of both trees with their paths.
#include "model/pfactory_root.h"

#include "model/pfactory_local.h"

#include <juce_core/juce_core.h>

Croot* root = nullptr;
Clocal* local = nullptr;

namespace
{
// The routing groups: name, first output index, number of outputs.
struct sRoutingGroup
{
    const char* name;
    int first;
    int count;
};
const sRoutingGroup routingGroups[] = {{"main", 0, 2}, {"aux", 2, 6}, {"dremon", 8, 16}, {"usb", 24, 18}};

// Makes a container of strips for the strip indices first .. first + count - 1 and stores them in the table.
Cnode* makeStrips(const char* name, int first, int count, Cchannel** table)
{
    auto* group = new Cnode(name, ntGroup, 0);
    for (int strip = first; strip < first + count; ++strip)
        table[strip] = group->addNode(new Cchannel(stripName(strip), strip, stripKind(strip)));
    return group;
}
} // namespace

Croot::Croot() : Cnode("/", ntRoot, 0)
{
    Cnode* chs = makeStrips("ch", 0, numInputs, ch);
    Cnode* rtns = makeStrips("rtn", stripAuxReturn, stripFirstBus - stripAuxReturn, ch);
    Cnode* buses = makeStrips("bus", stripFirstBus, stripFirstFxsend - stripFirstBus, ch);
    Cnode* sends = makeStrips("fxsend", stripFirstFxsend, stripMain - stripFirstFxsend, ch);

    auto* dcas = new Cnode("dca", ntGroup, 0);
    for (int n = 0; n < numDcas; ++n)
        dca[n] = dcas->addNode(new Cdca(n));

    // The configuration sets the link switch of every paired channel and bus, so it comes after the strips.
    config = new Cconfig(ch);

    add(config);
    add(chs);
    add(rtns);
    add(buses);
    add(sends);
    lr = ch[stripMain] = addNode(new Cchannel(stripName(stripMain), stripMain, ntMain));
    add(dcas);

    // Each unit's "type" lists the algorithms in the mixer's type order; an insert change runs the hook of the mix of
    // the effect's own return strip.
    Cnode* units = addNode(new Cnode("fx", ntGroup, 0));
    for (int slot = 0; slot < numFxUnits; ++slot)
    {
        fx[slot] = units->addNode(new Cfxunit(slot, Cfxdsp::numAlgorithms, fxtype_txt));
        fx[slot]->setReturnMix(ch[stripFirstReturn + slot]->mix);
    }

    Cnode* routing = addNode(new Cnode("routing", ntGroup, 0));
    int made = 0;
    for (const sRoutingGroup& g : routingGroups)
    {
        Cnode* group = routing->addNode(new Cnode(g.name, ntGroup, 0));
        for (int n = 1; n <= g.count; ++n, ++made)
        {
            const int index = g.first + n - 1;
            jassert(index == made);
            outputs[index] = group->addNode(new Coutputs(index, n));
        }
    }
    jassert(made == numOutputs);

    Cnode* headamps = addNode(new Cnode("headamp", ntGroup, 0));
    for (int n = 1; n <= numHeadamps; ++n)
        headamp[n - 1] = headamps->addNode(new Cheadamp(n));

    prefs = addNode(new Cprefs());
    stat = addNode(new Cstate());
    snap = addNode(new Csnapshot());
    action = addNode(new Caction());
    localprefs = addNode(new Clocalprefs());
}

void initializePfactory()
{
    if (root != nullptr)
        return;
    root = new Croot();
    root->createPath();
    local = new Clocal();
    local->createPath();
}
