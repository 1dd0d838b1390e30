// The fader section's record hub: the op table of change records, the meter slots, the tick, and the local and
// preferences branches.
#include "surface/faderroute.h"

#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"

namespace faderroute
{
namespace
{
constexpr int lastSurfaceStrip = 20;
constexpr int lastChannelBank = 9; // banks 0-9 put a send on the input faders
constexpr int eqTab = 4;

// Callers use this as the bounds check before indexing root->ch or adding a Hop::strip step, so a
// negative id must fail too.
bool isSurfaceStrip(int id)
{
    return id >= 0 && id <= lastSurfaceStrip;
}

// The send level on strip `id` (0-20) that the bank puts on its fader.
bool isBankSendLevel(const void* ptr, int id, int bank)
{
    // The range checks come before any indexing. With bank 3 and strip 5, only the address of
    // root->ch[5]->mix->send[3]->level matches; with bank 10 or above nothing does.
    if (root == nullptr || !isSurfaceStrip(id) || bank < 0 || bank > lastChannelBank)
        return false;
    // A strip may have no mix node or fewer sends than the bank number, so both are tested before
    // the send is read.
    const Cchmix* mix = root->ch[id]->mix;
    return mix != nullptr && bank < mix->sends && mix->send[bank] != nullptr && ptr == mix->send[bank]->level;
}

// The colour of the bus or effect send whose send the input faders show.
bool isBankColour(const void* ptr, int bank)
{
    return root != nullptr && bank >= 0 && bank <= lastChannelBank &&
           ptr == root->ch[stripFirstBus + bank]->config->color;
}

// The branches exclude one another, so the EQ step is added only for a parameter that none of the
// earlier ones claims. A selection change on tab 4, for instance, rebinds the EQ page through
// bindShownPage and adds no eq step.
void routeLocal(Route& r, const void* ptr, int tab)
{
    Csetnetwork* network = local->setup->network;
    if (ptr == local->busmaster)
        r.add(Hop::followBank);
    else if (ptr == local->chan->selidx)
    {
        // Only tabs 1 to 7 have pages bound to the selected strip. Rebinding comes first, so the
        // page already points at the new strip when the later steps run.
        if (tab >= 1 && tab <= 7)
            r.add(Hop::bindShownPage, tab);
        r.add(Hop::allStrips);
        r.add(Hop::subscribeSelection);
        r.add(Hop::repaintSection);
    }
    else if (ptr == network->status)
    {
        // At status 2 the tab-change handler binds the shown page again and renews its meter
        // requests. The title is rebuilt for every status value.
        if (network->status->getInt() == 2)
            r.add(Hop::tabChange);
        r.add(Hop::updateTitle);
    }
    else if (ptr == network->sync)
    {
        if (network->sync->getInt() != 0)
            r.add(Hop::bringToFront);
    }
    else if (tab == eqTab)
        r.add(Hop::eq);
    // The effects page gets every local record, after whatever the branches above added.
    r.add(Hop::effect);
}

void routeLocalprefs(Route& r, const void* ptr)
{
    const Clocalprefs* prefs = root->localprefs;
    r.add(Hop::sends);
    if (ptr == prefs->fdrfine || ptr == prefs->invertmutes || ptr == prefs->newdcacolor)
        r.add(Hop::allStrips);
    else if (ptr == prefs->mousewheeloff)
    {
        r.add(Hop::relayoutFaders);
        r.add(Hop::relayoutTabs);
    }
}

// A strip on the surface and a bus or DCA take separate paths. Either way, a change to the
// selected strip re-notifies the selection last, or before the colour steps.
void routeConfig(Route& r, const void* ptr, int id, int bank, int selidx)
{
    if (isSurfaceStrip(id))
    {
        r.add(Hop::strip, id);
        r.add(Hop::input);
        r.add(Hop::mixer);
        if (id == selidx)
            r.add(Hop::renotifySelection);
        // Returning here keeps ids 0 to 20 away from the output and sends pages and from the
        // colour checks below.
        return;
    }
    r.add(Hop::output);
    r.add(Hop::sends);
    r.add(Hop::mixer);
    if (id == selidx)
        r.add(Hop::renotifySelection);
    // The range test guards the index: id 33 with stripFirstDca at 32 compares against the colour
    // of root->dca[1].
    if (id >= stripFirstDca && id < stripFirstDca + numDcas && ptr == root->dca[id - stripFirstDca]->config->color)
        r.add(Hop::renotifyDcaColour);
    // The parameter address alone decides here, so a bus colour counts only while its sends are on
    // the faders.
    if (isBankColour(ptr, bank))
        r.add(Hop::repaintStrips);
}

// The details page is first for every change record, even one whose op has no case below. The
// order of the add calls is the order in which the section carries the steps out.
void routeChange(Route& r, const sMSG& msg, int bank, int selidx, int tab)
{
    const void* ptr = msg.ptr;
    const int id = msg.id;
    r.add(Hop::details);
    switch (msg.op)
    {
        case ntConfig:
            routeConfig(r, ptr, id, bank, selidx);
            break;
        case ntPreamp:
            r.add(Hop::mixer);
            r.add(Hop::input);
            r.add(Hop::eq);
            break;
        case ntGate:
            r.add(Hop::mixer);
            r.add(Hop::gate);
            break;
        case ntDyn:
            r.add(Hop::mixer);
            r.add(Hop::comp);
            break;
        case ntInsert:
            r.add(Hop::effect);
            r.add(Hop::mixer);
            r.add(Hop::input);
            r.add(Hop::eq);
            break;
        case ntScfilter:
            r.add(Hop::gate);
            r.add(Hop::comp);
            break;
        case ntEq:
        case ntEqband:
        case ntGeq:
            r.add(Hop::mixer);
            r.add(Hop::eq);
            break;
        case ntSend:
            // A strip shows one send at a time, so it gets the record only if this is the send on
            // its fader. The mixer and sends pages get it regardless.
            if (isBankSendLevel(ptr, id, bank))
                r.add(Hop::strip, id);
            r.add(Hop::mixer);
            r.add(Hop::sends);
            break;
        case ntMix:
        case ntAutomix:
            if (isSurfaceStrip(id))
            {
                r.add(Hop::strip, id);
                // Among mix parameters, only pan concerns the mixer page here. The null test is
                // needed because a strip may have no mix node.
                if (root->ch[id]->mix != nullptr && ptr == root->ch[id]->mix->pan)
                    r.add(Hop::mixer);
            }
            r.add(Hop::output);
            break;
        // These settings are not tied to one strip, so the id is ignored and all strips get the
        // record.
        case ntDca:
        case ntMutegroup:
        case ntPrefs:
        case ntAmix:
            r.add(Hop::allStrips);
            r.add(Hop::output);
            break;
        case ntFxunit:
            // The input page shows the type of an effect inserted on the strip, so it follows a type change too.
            r.add(Hop::effect);
            r.add(Hop::input);
            break;
        case ntFxparams:
            r.add(Hop::effect);
            break;
        case ntLink:
            if (id >= 0 && id < numInputs)
                r.add(Hop::input);
            r.add(Hop::mixer);
            break;
        case ntHeadamp:
            r.add(Hop::mixer);
            r.add(Hop::input);
            break;
        case ntSolosw:
            // The strip is found by the address of its solo switch, not by msg.id. A switch beyond
            // strip 20 matches nothing and leaves only the details step.
            for (int j = 0; j <= lastSurfaceStrip; ++j)
                if (ptr == root->stat->solosw[j])
                    r.add(Hop::strip, j);
            break;
        case ntAction:
            // Opening the editor sets this trigger back to 0, so a record carrying 0 must not open
            // it again.
            if (ptr == root->action->editname && root->action->editname->getInt() != 0)
                r.add(Hop::openNameEditor);
            break;
        case ntStat:
            r.add(Hop::eq);
            break;
        case ntLocal:
            routeLocal(r, ptr, tab);
            break;
        case ntLocalprefs:
            routeLocalprefs(r, ptr);
            break;
        default:
            break;
    }
}

// The slot decides the first steps and the shown tab adds one more. Slot 1 on tab 4 gives
// stripLevels, then eq; slot 8 on tab 3 gives only gate.
void routeMeter(Route& r, int slot, int tab)
{
    switch (slot)
    {
        case 1:
            r.add(Hop::stripLevels);
            break;
        case 7:
            r.add(Hop::output);
            r.add(Hop::stripAutomixLevels);
            break;
        case 6:
            r.add(Hop::mixer);
            break;
        case 3:
            r.add(Hop::effect);
            break;
        default:
            break;
    }
    // Then the page of the shown tab; the mixer overview (tab 0) and the effects page (tab 8) take no meters by tab.
    struct sByTab
    {
        int tab;
        Hop page;
    };
    static constexpr sByTab byTab[] = {{1, Hop::details}, {2, Hop::input}, {3, Hop::gate},   {4, Hop::eq},
                                       {5, Hop::comp},    {6, Hop::sends}, {7, Hop::output}, {9, Hop::meterPage}};
    // The shown page gets meter records of every slot, so it has to pick out its own by id.
    for (const sByTab& t : byTab)
        if (t.tab == tab)
            r.add(t.page);
}
} // namespace

// Once 12 steps are held, further ones are dropped without notice. That keeps count within the
// array and end() valid, but a longer route needs a larger capacity.
void Route::add(Hop hop, int strip)
{
    if (count < capacity)
        steps[static_cast<size_t>(count++)] = Step{hop, strip};
}

Route routeRecord(const sMSG& msg, int bank, int selidx, int tab)
{
    Route r;
    // The helpers above dereference root and local freely and rely on this check. An empty route
    // makes the section do nothing.
    if (root == nullptr || local == nullptr)
        return r;
    if (isMeterRecord(msg))
        routeMeter(r, msg.id, tab);
    else if (isTickRecord(msg))
        r.add(Hop::effect);
    else if (msg.kind == 'N')
        routeChange(r, msg, bank, selidx, tab);
    return r;
}
} // namespace faderroute
