// The effect units: construction of /fx/N with its type, insert switch and 64 slots, the link's seams, and the
// redefinition of the slots from the catalogue on a type change.
#include "model/pfactory_fx.h"

#include "model/pfactory_strip.h"

namespace
{
// Builds the effect units and gives their slots new value laws when the type changes. A changed
// parameter arrives in update(), which tells type from insert by id; a type change redefines the
// slots first and only then, inside a mixer scope, calls the installed hook. Both callbacks are
// shared by all units and may be null, so each is loaded once into a local before it is tested and
// called.
std::atomic<TfxOnlineQuery> onlineQuery{nullptr};
std::atomic<TfxRetypedByMixer> retypedByMixer{nullptr};

const char* const insertTexts[2] = {"OFF", "ON"};
} // namespace

void setFxOnlineQuery(TfxOnlineQuery query)
{
    onlineQuery.store(query, std::memory_order_release);
}

bool fxLinkOnline()
{
    const TfxOnlineQuery query = onlineQuery.load(std::memory_order_acquire);
    return query != nullptr && query();
}

void setFxRetypedByMixer(TfxRetypedByMixer hook)
{
    retypedByMixer.store(hook, std::memory_order_release);
}

Cfxpar::Cfxpar(int slot, int k) : Cparam("", slot + 256 * k, 0, 0, "%d")
{
    setNumberedName(k + 1, "%02d");
}

Cfxunit::Cfxunit(int unitSlot, int count, const char* const* names)
    : Cnode(unitSlot + 1, "%d", ntFxunit, unitSlot), slot(unitSlot)
{
    type = addEnum("type", typeIdBase + slot, count, names);
    insert = addEnum("insert", slot, insertTexts);
    parNode = addNode(new Cnode("par", ntFxparams, slot));
    for (int k = 0; k < numSlots; ++k)
        par[k] = parNode->addNode(new Cfxpar(slot, k));
}

Cfxunit::Cfxunit(int unitSlot) : Cfxunit(unitSlot, Cfxdsp::numAlgorithms, fxtype_txt) {}

int Cfxunit::algorithm() const
{
    return fxdsp.getAlgNum(type->getInt());
}

void Cfxunit::update(int id)
{
    // Unit 2 has type id 102 and insert id 2, so one comparison separates them.
    if (id >= typeIdBase)
    {
        redefineSlots();
        if (CmixerScope::active())
            if (const TfxRetypedByMixer hook = retypedByMixer.load(std::memory_order_acquire))
                hook(slot);
        return;
    }
    if (returnMix != nullptr)
        returnMix->update();
}

void Cfxunit::redefineSlots()
{
    std::lock_guard<std::mutex> guard(redefineLock);
    const int row = algorithm();
    const int count = fxdsp.numParams(row);
    for (int k = 0; k < count; ++k)
        fxdsp.defineParam(row, k, par[k]);
    for (int k = count; k < numSlots; ++k)
        par[k]->define(0.0f, 0.0f, 1, "0", unitNone);
    // Defaults come after the laws because each value needs its slot's new range. Online they are
    // left out, so they cannot pose as the mixer's values.
    if (!fxLinkOnline())
        for (int k = 0; k < count; ++k)
            fxdsp.setDefaultValue(row, k, par[k]);
    ablink.store(false, std::memory_order_relaxed);
}
