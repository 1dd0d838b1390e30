// The four effect units of the mixer tree, /fx/1 to /fx/4: `Cfxunit` with its "type" (the algorithm, in the mixer's
// type order), its "insert" switch and its 64 generic parameter slots `Cfxpar` /fx/N/par/01 to /64, which take the
// value law of the current algorithm from the effect catalogue whenever the type changes.
//
// Design note. A type change runs on the thread that set the type (the GUI thread for a page, the queue thread for a
// value from the mixer or a text block) while other threads may read the slots. Each slot's new law is one immutable
// record published by a single pointer store (Cparam::define / defineEnum), so a reader sees the old law or the new
// one, never a mixture, and every position-to-text lookup of the engine is bounds-checked. Two type changes at once
// are serialised, each reading the type inside the lock, so the slots always match the type stored last. The slots
// above the algorithm's count become inert: one position, the range 0 to 0, value 0, OSC argument 0.0. Offline the new
// algorithm's defaults are loaded (each notified); online the slots stay at position 0, not valid, and nothing is
// posted for them until the mixer's values arrive: the effects page asks for them after the user chose a type, once
// the type has gone to the mixer; the link asks after a type the mixer reported, told through its seam below; a
// file's type line is followed by its own values. Whether the link is online is read through a small seam that the
// link installs; until it does, the units see the link offline.
#pragma once

#include "model/dfactory.h"
#include "model/pfactory.h"

#include <atomic>
#include <mutex>

class Cchmix;

// The link's online state as the effect units read it: the link installs its query once at start; with none
// installed (or nullptr) the units see the link offline. Any thread.
using TfxOnlineQuery = bool (*)();
void setFxOnlineQuery(TfxOnlineQuery query);
bool fxLinkOnline();

// What the link does when the mixer reported a new type for unit `slot`: online the slots are then placeholders
// until the mixer's values arrive, so the link asks for them. Installed once by the link; with none (or nullptr)
// nothing happens. Called on the thread that applied the mixer's value (the queue thread), after the slots were
// redefined; never for a type the program set itself. Any thread installs.
using TfxRetypedByMixer = void (*)(int slot);
void setFxRetypedByMixer(TfxRetypedByMixer hook);

// One generic parameter slot of an effect unit: slot k (0-63) of unit `slot` is named k + 1 in two digits and has the
// id slot + 256 k. It starts as an integer parameter 0 to 0. A change of a slot never calls up to the unit, so it can
// never start the unit's type-change handling.
class Cfxpar : public Cparam
{
public:
    Cfxpar(int slot, int k);

    void update() override {}
};

// An effect unit, /fx/N with N = slot + 1. Built on the GUI thread with the tree; its fields may then be read from
// any thread.
class Cfxunit : public Cnode
{
public:
    static constexpr int numSlots = Cfxdsp::maxParams;
    // Ids of the unit's own parameters: "type" has typeIdBase + slot, "insert" the slot itself.
    static constexpr int typeIdBase = 100;

    // `names`: the `count` texts of the "type" enumeration in the mixer's type order (fxtype_txt; not copied).
    Cfxunit(int slot, int count, const char* const* names);
    // The same with the catalogue's own type names.
    explicit Cfxunit(int slot);

    // The engine calls it after one of the unit's own parameters changed, before that change's record is posted:
    // the type redefines the 64 slots (and, when the mixer reported it, tells the link's seam); the insert switch
    // runs the hook of the effect's return-strip mix. Runs on the thread that changed the parameter.
    void update(int id) override;

    // The mix of the effect's own return strip (/rtn/1 for unit 0 ... /rtn/4 for unit 3), whose hook an insert change
    // runs. The root sets it once while the tree is built; until then an insert change runs no hook.
    void setReturnMix(Cchmix* mix) { returnMix = mix; }

    // The catalogue row of the current type (-1 only for a position outside the catalogue).
    int algorithm() const;

    // The A/B link flag: while set, the effects page mirrors each change of one half of a dual algorithm onto the
    // other. Set and cleared by the effect side panel, cleared by every type change. Any thread.
    bool getAbLink() const { return ablink.load(std::memory_order_relaxed); }
    void setAbLink(bool on) { ablink.store(on, std::memory_order_relaxed); }

    int slot;
    Cparam* type;
    Cparam* insert;
    Cnode* parNode; // "par", type 21
    Cfxpar* par[numSlots];

private:
    void redefineSlots();

    std::atomic<bool> ablink{false};
    Cchmix* returnMix = nullptr;
    // Serialises type changes made on two threads at once (a choice on a page while the mixer reports another), so
    // the slots always end up defined for the type stored last.
    std::mutex redefineLock;
};
