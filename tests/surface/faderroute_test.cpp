// The fader section's record hub as a table: for a record, the bank copy, the selected strip and the shown tab, the
// pages and strips that get the record in order, and the section's own reactions.
#include "surface/faderroute.h"

#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "model/record_sink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using faderroute::Hop;

// Each text is the enumerator's own spelling, and the expected strings in the tables below are
// built from these texts, so a renamed hop has to change here and in the rows that list it. The
// returned pointers are string literals and stay valid for the whole run.
const char* hopName(Hop h)
{
    // The switch has no default label, which lets a compiler that checks enum switches warn when a
    // new Hop has no case here.
    switch (h)
    {
        case Hop::strip:
            return "strip";
        case Hop::allStrips:
            return "allStrips";
        case Hop::mixer:
            return "mixer";
        case Hop::details:
            return "details";
        case Hop::input:
            return "input";
        case Hop::gate:
            return "gate";
        case Hop::eq:
            return "eq";
        case Hop::comp:
            return "comp";
        case Hop::sends:
            return "sends";
        case Hop::output:
            return "output";
        case Hop::effect:
            return "effect";
        case Hop::meterPage:
            return "meterPage";
        case Hop::renotifySelection:
            return "renotifySelection";
        case Hop::renotifyDcaColour:
            return "renotifyDcaColour";
        case Hop::openNameEditor:
            return "openNameEditor";
        case Hop::followBank:
            return "followBank";
        case Hop::bindShownPage:
            return "bindShownPage";
        case Hop::subscribeSelection:
            return "subscribeSelection";
        case Hop::repaintSection:
            return "repaintSection";
        case Hop::repaintStrips:
            return "repaintStrips";
        case Hop::tabChange:
            return "tabChange";
        case Hop::updateTitle:
            return "updateTitle";
        case Hop::bringToFront:
            return "bringToFront";
        case Hop::relayoutFaders:
            return "relayoutFaders";
        case Hop::relayoutTabs:
            return "relayoutTabs";
        case Hop::stripLevels:
            return "stripLevels";
        case Hop::stripAutomixLevels:
            return "stripAutomixLevels";
    }
    // Reached only by a value that matches no case; the "?" then shows up in the compared text and
    // the row fails visibly.
    return "?";
}

// "details, strip 5, input": the steps in order, a strip or tab argument after the name.
std::string describe(const faderroute::Route& route)
{
    std::string out;
    for (const faderroute::Step& s : route)
    {
        // The separator goes before every step but the first, so a route of one step has no comma
        // and an empty route stays "", which the meter table uses to say that nobody gets the
        // record.
        out += out.empty() ? "" : ", ";
        out += hopName(s.hop);
        // Only these two hops print their argument. Both keep it in the `strip` field: for
        // Hop::strip it is the strip index, for Hop::bindShownPage the tab, so a selection on tab
        // 3 reads "bindShownPage 3".
        if (s.hop == Hop::strip || s.hop == Hop::bindShownPage)
            out += " " + std::to_string(s.strip);
    }
    return out;
}

// The change record the tree posts for `p` (its real node type and id).
sMSG changeOf(Cparam* p)
{
    // The sink is created before notify() so that it catches the record, and it lives only for
    // this call. Whatever was posted earlier, for instance by a setInt() just before, is not in
    // it, so the count of one below covers the notify() alone.
    corvel::test::RecordingSink sink;
    p->notify();
    const auto records = sink.take();
    EXPECT_EQ(records.size(), 1u);
    // EXPECT_EQ does not stop the test, so an empty list still gets here; calling back() on it
    // would be undefined, hence the blank record.
    return records.empty() ? sMSG{} : records.back();
}

// One row of the two change-record tables. The whole route is compared as a single text, so a
// missing, extra or reordered step fails the row.
struct RouteCase
{
    const char* what;
    // A function rather than a finished record: the value is set and the record made when the loop
    // reaches the row, not while the table is being built. Otherwise rows that write the same
    // parameter, such as editname at 1 and then 0, would all have run before the first route was
    // computed.
    std::function<sMSG()> record;
    // Handed to routeRecord as plain arguments, so a row can name a bank, selection or tab without
    // setting it in the tree.
    int bank, selidx, tab;
    std::string expected;
};

// The model is reached through the globals `root` and `local`, so a value written by a row
// outlasts that row.
class FaderRoute : public testing::Test
{
protected:
    void SetUp() override { initializePfactory(); }
    void TearDown() override
    {
        // These are the three parameters that the withValue rows write. The connection rows, for
        // example, end with status at 1, which must not carry over into another test.
        local->setup->network->status->setInt(0);
        local->setup->network->sync->setInt(0);
        root->action->editname->setInt(0);
    }
};
} // namespace

TEST_F(FaderRoute, ChangeRecordsReachPagesAndStripsInOrder)
{
    // Indices count from 0. Row names with "strip" use the index itself, while channels, buses,
    // sends and DCAs are named from 1: ch(3) with send[2] is "send 3 of channel 4", and ch(22) is
    // bus 2.
    auto ch = [](int s) { return root->ch[s]; };
    // The inner lambda copies the pointer, because it is called long after this helper has
    // returned.
    auto change = [](Cparam* p) { return [p] { return changeOf(p); }; };
    auto withValue = [](Cparam* p, int v)
    {
        return [p, v]
        {
            // The value has to be in place before the record is made and routed, since the route
            // can depend on it: editname at 1 opens the name editor, at 0 it adds nothing after
            // "details".
            p->setInt(v);
            return changeOf(p);
        };
    };
    // Several rows come in pairs that differ in one input. Bus 3 is strip 21 + 2 = 23, so its
    // colour repaints the strips under bank 2 but not under bank 10; FX send 2 is 28 = 21 + 7 and
    // does so under bank 7. Strip steps stop at index 20: solo switch 21 (index 20) reaches "strip
    // 20", switch 25 (index 24) no strip.
    const RouteCase cases[] = {
        {"name of the selected strip 5", change(ch(5)->config->name), 10, 5, 0,
         "details, strip 5, input, mixer, renotifySelection"},
        {"colour of strip 5, strip 3 selected", change(ch(5)->config->color), 10, 3, 0,
         "details, strip 5, input, mixer"},
        {"name of the selected bus 2", change(ch(22)->config->name), 10, 22, 0,
         "details, output, sends, mixer, renotifySelection"},
        {"colour of DCA 2", change(root->dca[1]->config->color), 10, 0, 0,
         "details, output, sends, mixer, renotifyDcaColour"},
        {"name of DCA 2", change(root->dca[1]->config->name), 10, 0, 0, "details, output, sends, mixer"},
        {"colour of bus 3 while its sends are on the faders", change(ch(23)->config->color), 2, 0, 0,
         "details, output, sends, mixer, repaintStrips"},
        {"colour of bus 3 under the LR bank", change(ch(23)->config->color), 10, 0, 0, "details, output, sends, mixer"},
        {"colour of FX send 2 under bank FX 2", change(ch(28)->config->color), 7, 0, 0,
         "details, output, sends, mixer, repaintStrips"},
        {"preamp", change(ch(2)->preamp->hpon), 10, 0, 0, "details, mixer, input, eq"},
        {"gate", change(ch(2)->gate->thr), 10, 0, 0, "details, mixer, gate"},
        {"gate filter (reported as the gate)", change(ch(2)->gate->filter->f), 10, 0, 0, "details, mixer, gate"},
        {"dynamics", change(ch(2)->dyn->ratio), 10, 0, 0, "details, mixer, comp"},
        {"insert", change(ch(2)->insert->sel), 10, 0, 0, "details, effect, mixer, input, eq"},
        {"side-chain filter record", [] { return corvel::test::makeRecord('N', ntScfilter, 2, nullptr); }, 10, 0, 0,
         "details, gate, comp"},
        {"eq", change(ch(2)->eq->on), 10, 0, 0, "details, mixer, eq"},
        {"eq band", change(ch(2)->eq->band[1]->g), 10, 0, 0, "details, mixer, eq"},
        {"geq band", change(ch(22)->geq->band[3]), 10, 0, 0, "details, mixer, eq"},
        {"send 3 of channel 4 under bank 2", change(ch(3)->mix->send[2]->level), 2, 0, 0,
         "details, strip 3, mixer, sends"},
        {"send 3 of channel 4 under bank 1", change(ch(3)->mix->send[2]->level), 1, 0, 0, "details, mixer, sends"},
        {"send tap under the bank of the send", change(ch(3)->mix->send[2]->tap), 2, 0, 0, "details, mixer, sends"},
        {"pan of strip 4", change(ch(4)->mix->pan), 10, 0, 0, "details, strip 4, mixer, output"},
        {"fader of strip 4", change(ch(4)->mix->fader), 10, 0, 0, "details, strip 4, output"},
        {"DCA mask of strip 6", change(ch(6)->grp->dca), 10, 0, 0, "details, strip 6, output"},
        {"fader of bus 1", change(ch(21)->mix->fader), 10, 0, 0, "details, output"},
        {"automix group", change(ch(7)->automix->group), 10, 0, 0, "details, strip 7, output"},
        {"DCA on", change(root->dca[0]->on), 10, 0, 0, "details, allStrips, output"},
        {"mute group", change(root->config->mute[1]), 10, 0, 0, "details, allStrips, output"},
        {"hard mute", change(root->prefs->hardmute), 10, 0, 0, "details, allStrips, output"},
        {"automix enable", change(root->config->amixEnableY), 10, 0, 0, "details, allStrips, output"},
        {"effect type", change(root->fx[1]->type), 10, 0, 0, "details, effect, input"},
        {"effect parameter", change(root->fx[1]->par[0]), 10, 0, 0, "details, effect"},
        {"channel link 3-4", change(root->config->chlink[1]), 10, 0, 0, "details, input, mixer"},
        {"bus link 1-2", change(root->config->buslink[0]), 10, 0, 0, "details, mixer"},
        {"headamp", change(root->headamp[3]->gain), 10, 0, 0, "details, mixer, input"},
        {"solo switch 1", change(root->stat->solosw[0]), 10, 0, 0, "details, strip 0"},
        {"solo switch 21", change(root->stat->solosw[20]), 10, 0, 0, "details, strip 20"},
        {"solo switch 25 belongs to no strip", change(root->stat->solosw[24]), 10, 0, 0, "details"},
        {"name editor asked for", withValue(root->action->editname, 1), 10, 0, 0, "details, openNameEditor"},
        {"name editor trigger back at 0", withValue(root->action->editname, 0), 10, 0, 0, "details"},
        {"clear solo", change(root->action->clearsolo), 10, 0, 0, "details"},
        {"status", change(root->stat->usbmounted), 10, 0, 0, "details, eq"},
        {"snapshot", change(root->snap->index), 10, 0, 0, "details"},
    };
    for (const RouteCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe(faderroute::routeRecord(c.record(), c.bank, c.selidx, c.tab)), c.expected);
    }
}

// The selection record is tried on five tabs: 3 and 7 bind the shown page before the strips are
// told, while 0, 8 and 9 have no such step. Records from `local` end with the effect page; those
// from the preferences do not.
TEST_F(FaderRoute, LocalAndPreferenceBranches)
{
    auto change = [](Cparam* p) { return [p] { return changeOf(p); }; };
    auto withValue = [](Cparam* p, int v)
    {
        return [p, v]
        {
            p->setInt(v);
            return changeOf(p);
        };
    };
    Csetnetwork* net = local->setup->network;
    Clocalprefs* prefs = root->localprefs;
    // Rows that depend on a value set it themselves, so they don't rely on the row before: status
    // 2 adds the tab change, status 1 only updates the title.
    const RouteCase cases[] = {
        {"master bank", change(local->busmaster), 10, 0, 0, "details, followBank, effect"},
        {"selection on the Gate tab", change(local->chan->selidx), 10, 0, 3,
         "details, bindShownPage 3, allStrips, subscribeSelection, repaintSection, effect"},
        {"selection on the Main tab", change(local->chan->selidx), 10, 0, 7,
         "details, bindShownPage 7, allStrips, subscribeSelection, repaintSection, effect"},
        {"selection on the Mixer tab", change(local->chan->selidx), 10, 0, 0,
         "details, allStrips, subscribeSelection, repaintSection, effect"},
        {"selection on the FX tab", change(local->chan->selidx), 10, 0, 8,
         "details, allStrips, subscribeSelection, repaintSection, effect"},
        {"selection on the Meter tab", change(local->chan->selidx), 10, 0, 9,
         "details, allStrips, subscribeSelection, repaintSection, effect"},
        {"connected", withValue(net->status, 2), 10, 0, 0, "details, tabChange, updateTitle, effect"},
        {"disconnected", withValue(net->status, 1), 10, 0, 0, "details, updateTitle, effect"},
        {"synchronising", withValue(net->sync, 1), 10, 0, 0, "details, bringToFront, effect"},
        {"synchronised", withValue(net->sync, 0), 10, 0, 0, "details, effect"},
        {"another local record on the EQ tab", change(local->chan->eqband), 10, 0, 4, "details, eq, effect"},
        {"another local record on the Gate tab", change(local->chan->eqband), 10, 0, 3, "details, effect"},
        {"an effect's local switch", change(local->effects[2]->fxbtn[1]), 10, 0, 0, "details, effect"},
        {"fine fader drag", change(prefs->fdrfine), 10, 0, 0, "details, sends, allStrips"},
        {"inverted mutes", change(prefs->invertmutes), 10, 0, 0, "details, sends, allStrips"},
        {"new DCA colour", change(prefs->newdcacolor), 10, 0, 0, "details, sends, allStrips"},
        {"mouse wheel off", change(prefs->mousewheeloff), 10, 0, 0, "details, sends, relayoutFaders, relayoutTabs"},
        {"GUI scale", change(prefs->guiscale), 10, 0, 0, "details, sends"},
    };
    for (const RouteCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe(faderroute::routeRecord(c.record(), c.bank, c.selidx, c.tab)), c.expected);
    }
}

// A meter route joins two parts, the receivers of the slot and then the page of the shown tab.
// Nothing removes duplicates: slot 7 on tab 7 lists "output" once for the slot and once more for
// the tab.
TEST_F(FaderRoute, MetersBySlotThenByTabAndTheTickToTheEffectsPage)
{
    // All zeros and shared by the cases, as the expected routes differ by slot and tab alone.
    static const int16_t row[100] = {};
    struct Case
    {
        int slot, tab;
        std::string expected;
    };
    // Slot 3 shows the split: on tab 8 the route is "effect", on tab 3 "gate" follows it. Tab -1
    // matches no page, so slot 0 then reaches nobody.
    const Case cases[] = {
        {1, 0, "stripLevels"},
        {1, 1, "stripLevels, details"},
        {7, 7, "output, stripAutomixLevels, output"},
        {7, 0, "output, stripAutomixLevels"},
        {6, 2, "mixer, input"},
        {3, 8, "effect"},
        {3, 3, "effect, gate"},
        {0, 4, "eq"},
        {0, 5, "comp"},
        {0, 6, "sends"},
        {2, 9, "meterPage"},
        {5, 9, "meterPage"},
        {8, 0, ""},
        {4, 8, ""},
        {0, -1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " tab " << c.tab);
        EXPECT_EQ(describe(faderroute::routeRecord(makeMeterRecord(c.slot, row), 10, 0, c.tab)), c.expected);
    }
    // Tab 4 is the EQ tab, yet the tick goes to the effects page and not to the page shown.
    EXPECT_EQ(describe(faderroute::routeRecord(makeTickRecord(), 10, 0, 4)), "effect");
    // These kinds get an empty route, without even the "details" step that starts each
    // change-record route in the tables above.
    for (char kind : {'Z', 'X', 'I', 'L'})
        EXPECT_EQ(describe(faderroute::routeRecord(corvel::test::makeRecord(kind, ntConfig, 3, nullptr), 10, 0, 1)), "")
            << kind;
}
