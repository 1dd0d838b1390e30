// A scratch mixer tree for the schema tests: the strips, DCAs, /config, /routing, /headamp and /-prefs built with
// their own constructors under a plain "/" node, in the root's child order, with paths. It stands in for the full
// root so that the strip and console nodes can be tested on their own.
#pragma once

#include "model/pfactory_console.h"
#include "model/pfactory_strip.h"

#include <memory>

namespace corvel::test
{
struct ScratchMixer
{
    std::unique_ptr<Cnode> root;
    Cchannel* strip[numStrips] = {};
    Cdca* dca[numDcas] = {};
    Cconfig* config = nullptr;
    Coutputs* outputs[numOutputs] = {};
    Cheadamp* headamp[numHeadamps] = {};
    Cprefs* prefs = nullptr;

    Cparam* param(const char* path) const
    {
        Cnode* n = root->locateChild(path);
        return n != nullptr && n->isParam() ? static_cast<Cparam*>(n) : nullptr;
    }
    Cnode* node(const char* path) const { return root->locateChild(path); }
};

inline std::unique_ptr<ScratchMixer> makeScratchMixer()
{
    auto m = std::make_unique<ScratchMixer>();
    m->root = std::make_unique<Cnode>("/", ntRoot, 0);

    const char* const containers[] = {"ch", "rtn", "bus", "fxsend"};
    const int firstStrip[] = {0, stripAuxReturn, stripFirstBus, stripFirstFxsend, stripMain};
    Cnode* groups[4];
    for (int g = 0; g < 4; ++g)
    {
        groups[g] = new Cnode(containers[g], ntGroup, 0);
        for (int s = firstStrip[g]; s < firstStrip[g + 1]; ++s)
            m->strip[s] = groups[g]->addNode(new Cchannel(stripName(s), s, stripKind(s)));
    }
    m->config = m->root->addNode(new Cconfig(m->strip));
    for (Cnode* g : groups)
        m->root->add(g);
    m->strip[stripMain] = m->root->addNode(new Cchannel(stripName(stripMain), stripMain, ntMain));

    Cnode* dcas = m->root->addNode(new Cnode("dca", ntGroup, 0));
    for (int n = 0; n < numDcas; ++n)
        m->dca[n] = dcas->addNode(new Cdca(n));

    Cnode* routing = m->root->addNode(new Cnode("routing", ntGroup, 0));
    const char* const outputGroups[] = {"main", "aux", "dremon", "usb"};
    const int groupSize[] = {2, 6, 16, 18};
    int index = 0;
    for (int g = 0; g < 4; ++g)
    {
        Cnode* group = routing->addNode(new Cnode(outputGroups[g], ntGroup, 0));
        for (int n = 1; n <= groupSize[g]; ++n, ++index)
            m->outputs[index] = group->addNode(new Coutputs(index, n));
    }

    Cnode* headamps = m->root->addNode(new Cnode("headamp", ntGroup, 0));
    for (int n = 1; n <= numHeadamps; ++n)
        m->headamp[n - 1] = headamps->addNode(new Cheadamp(n));

    m->prefs = m->root->addNode(new Cprefs());
    m->root->createPath();
    return m;
}
} // namespace corvel::test
