// The local GUI-state tree, one line per schema row; start values that differ from a law's minimum are set through
// the ordinary setters after the parameter is attached (the queue does not exist yet, so nothing is posted).
#include "model/pfactory_local.h"

#include "model/pfactory_console.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"

#include <cstring>

namespace
{
// Builds the tree of interface state, each constructor creating its parameters and then setting
// the start values that differ from the minimum. The setup node also ties the network texts to the
// working copy of the preferences. When a network parameter changes, update() compares all six
// address texts with those last seen and passes only the changed ones through refreshGroup() to
// the octets. The remembered texts are shared between threads and guarded by a lock.
const char* const prePostText[] = {"PRE", "POST"};
const char* const barSpecText[] = {"BAR", "SPEC"};
const char* const visibilityText[] = {"OFF", "25%", "30%", "35%", "40%", "45%", "50%",
                                      "55%", "60%", "65%", "70%", "75%", "80%"};
const char* const quintorText[] = {"low", "lomid", "mid", "himid", "high"};

// Reads up to four decimal numbers separated by points into the octets through the clamped setter. Reading stops at
// the first number that is missing; the octets it did not reach keep their values.
void readOctets(const char* text, Cparam* const* octets)
{
    int at = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            // The point is required only between numbers, so "10.1" sets two octets and leaves the
            // other two alone.
            if (text[at] != '.')
                return;
            ++at;
        }
        if (text[at] < '0' || text[at] > '9')
            return;
        int value = 0;
        // Digits are consumed even when they no longer count, which keeps the value below 1000000
        // and the position at the next point. The octet's own limits then reduce the result to
        // 255.
        for (; text[at] >= '0' && text[at] <= '9'; ++at)
            if (value < 100000)
                value = value * 10 + (text[at] - '0');
        octets[i]->setInt(value);
    }
}
} // namespace

Csetnetwork::Csetnetwork() : Cnode("network", ntLocal, 0)
{
    connect = addInt("connect", 0, 0, 1, "%d");
    sync = addInt("sync", 0, 0, 1, "%d");
    xname = addString("xname", 0, 24);
    xmodel = addString("xmodel", 0, 16);
    version = addString("version", 0, 32);
    status = addInt("status", 0, 0, 3, "%d");
    for (Cparam*& flag : hwvers)
        flag = addInt("hwvers", 0, 0, 1, "%d");
    ipaddr = addString("ipaddr", 0, textLength);
    for (int g = 0; g < numIpGroups; ++g)
    {
        lanip[g] = addString("lanip", 0, textLength);
        isip[g] = addString("isip", 0, textLength);
    }
}

void Csetnetwork::attachWorkingCopy(Cprefs* prefs)
{
    workingCopy = prefs;
}

void Csetnetwork::update()
{
    Cprefs* copy = workingCopy;
    if (copy == nullptr)
        return;
    // The hook is not told which parameter changed, so all six texts are looked at; unchanged ones
    // return early in refreshGroup().
    for (int g = 0; g < numIpGroups; ++g)
    {
        refreshGroup(lanip[g], seenLan[g], copy->lanIp + 4 * g);
        refreshGroup(isip[g], seenIs[g], copy->isIp + 4 * g);
    }
}

void Csetnetwork::refreshGroup(Cparam* text, char* seen, Cparam* const* octets)
{
    // Has the same size as a row of the seen tables, so the whole buffer can be copied into one.
    char now[textLength + 1] = {};
    text->getString(now);
    {
        // Comparing and recording form one locked step: if two threads find the same new text,
        // only one goes on to set the octets. The inner block releases the lock before the setters
        // run.
        std::lock_guard<std::mutex> guard(seenLock);
        if (std::strcmp(now, seen) == 0)
            return;
        std::memcpy(seen, now, sizeof(now));
    }
    // Reads the private copy, so another thread changing the text meanwhile cannot alter it
    // halfway. If only the LAN mask changed, this sets octets 4 to 7 of lanIp and no others.
    readOctets(now, octets);
}

Csetupnode::Csetupnode() : Cnode("setup", ntLocal, 0)
{
    network = addNode(new Csetnetwork());
    nodedata = addInt("nodedata", 0, 0, 1, "%d");
    prefs = addNode(new Cprefs());
    // The two calls connect opposite directions: this one lets the copy write its octets to the
    // texts, the next lets changed texts reach the octets. Both nodes must exist by now.
    prefs->bindAddressTexts(network->lanip, network->isip);
    network->attachWorkingCopy(prefs);
    prefschanged = addInt("prefschanged", 0, 0, 1, "%d");
    closewindows = addInt("closewindows", 0, 0, 1, "%d");

    // Read once, at construction; later changes of the mixer's value do not reach the switches
    // through this code.
    const int midiconfig = root != nullptr && root->prefs != nullptr ? root->prefs->midiconfig->getInt() : 0;
    for (int k = 0; k < numMidiBits; ++k)
    {
        midicfg[k] = addInt("midicfg", 0, 0, 1, "%d");
        // Switch k takes bit k: a midiconfig of 5 turns on switches 0 and 2.
        midicfg[k]->setInt((midiconfig >> k) & 1);
    }
}

Cchannode::Cchannode() : Cnode("chan", ntLocal, 0)
{
    selidx = addEnum("selidx", 100, 32, ccsrtasrc);
    selidx->setInt(0);
    eqband = addInt("eqband", 0, 0, 5, "%d");
    for (int k = 0; k < numBands; ++k)
    {
        cheqgain[k] = addLin("cheqgain", k, -15.0f, 15.0f, 121, "%+5.2f", unitDb);
        // Without this the memory would start at the minimum, -15 dB. The 121 positions step by
        // 0.25 dB, which puts 0 dB at position 60.
        cheqgain[k]->setFloat(0.0f);
    }
    for (int k = 0; k < numBands; ++k)
        pastescope[k] = addInt("pastescope", k, 0, 1, "%d");
}

Croutnode::Croutnode() : Cnode("routing", ntLocal, 0)
{
    intap = addInt("intap", 0, 0, 15, "%d");
    intap->setInt(12);
    usbtap = addInt("usbtap", 0, 0, 15, "%d");
    usbtap->setInt(14);
    maintap = addInt("maintap", 0, 0, 15, "%d");
    maintap->setInt(13);
    phontap = addInt("phontap", 0, 0, 15, "%d");
    phontap->setInt(15);
    for (int k = 0; k < numScopes; ++k)
        recalscope[k] = addInt("recalscope", k, 0, 1, "%d");
    // Only the first recall item starts selected; the other five stay at 0.
    recalscope[0]->setInt(1);
    routtapsel = addInt("routtapsel", 0, 0, 11, "%d");
}

Cscenenode::Cscenenode() : Cnode("scenes", ntLocal, 0)
{
    number = addInt("number", 0, 1, 64, "%d");
    // The loop variable is a reference to the array's pointer, so the assignment fills the array
    // itself. All items start selected.
    for (Cparam*& item : scope)
    {
        item = addInt("scope", 0, 0, 1, "%d");
        item->setInt(1);
    }
}

Cgroupnode::Cgroupnode() : Cnode("groups", ntLocal, 0)
{
    for (Cparam*& group : mutegrp)
        group = addInt("mutegrp", 0, 0, 1, "%d");
    for (int k = 0; k < 2; ++k)
    {
        automix[k] = addInt("automix", 0, 0, 1, "%d");
        autolgo[k] = addInt("autolgo", 0, 0, 1, "%d");
    }
}

Cfxnode::Cfxnode(int k) : Cnode("effects", ntLocal, k)
{
    fxlayer = addInt("fxlayer", 0, 0, 3, "%d");
    for (Cparam*& button : fxbtn)
        button = addInt("fxbtn", 0, 0, 1, "%d");
    fxquintorsel = addEnum("fxquintorsel", 0, quintorText);
    fxquintorsel->setInt(0);
    fxhaldencomp_vu = addInt("fxhaldencomp_vu", 0, 0, 21, "%d");
    fxprentacomp_vu = addInt("fxprentacomp_vu", 0, 0, 31, "%d");
    fxAB = addInt("fxAB", 0, 0, 1, "%d");
}

Crtasetup::Crtasetup() : Cnode("rta", ntLocal, 0)
{
    visibility = addEnum("visibility", 0, visibilityText);
    // Position 7 is "55%", counting "OFF" as 0; inserting a text before it would change the start
    // value.
    visibility->setInt(7);
    // Eleven positions over 60 dB give steps of 6 dB; gain30 covers half the range with the same
    // count, in steps of 3 dB.
    gain = addLin("gain", 0, 0.0f, 60.0f, 11, "%.0f", unitDb);
    autogain = addEnum("autogain", 0, ccsonoff);
    autogain->setInt(1);
    source = addInt("source", 0, -1, 33, "%d");
    pos = addEnum("pos", 0, prePostText);
    mode = addEnum("mode", 0, barSpecText);
    oneq = addInt("oneq", 0, 0, 1, "%d");
    preeq = addEnum("preeq", 0, ccsonoff);
    modeeq = addEnum("modeeq", 0, barSpecText);
    srceq = addInt("srceq", 0, 0, 195, "%d");
    soloprio = addInt("soloprio", 0, 0, 195, "%d");
    rtaongeq = addInt("rtaongeq", 0, 0, 1, "%d");
    modegeq = addEnum("modegeq", 0, barSpecText);
    geqpost = addEnum("geqpost", 0, ccsonoff);
    range = addEnum("range", 0, ccsonoff);
    gain30 = addLin("gain30", 0, 0.0f, 30.0f, 11, "%.0f", unitDb);
}

Clocal::Clocal() : Cnode("local", ntLocal, 0)
{
    setup = addNode(new Csetupnode());
    chan = addNode(new Cchannode());
    routing = addNode(new Croutnode());
    scenes = addNode(new Cscenenode());
    groups = addNode(new Cgroupnode());
    for (int k = 0; k < numEffects; ++k)
        effects[k] = addNode(new Cfxnode(k));
    sendsolo = addInt("sendsolo", 0, 0, 1, "%d");
    busmaster = addInt("busmaster", 1, 0, 14, "%d");
    // Starts on LR; the minimum, 0, would select bus 1.
    busmaster->setInt(10);
    chntab = addInt("chntab", 0, -1, 9, "%d");
    chntab->setInt(-1);
    rta = addNode(new Crtasetup());
    actrecpage = addInt("actrecpage", 0, 0, 1, "%d");
    autoconnsync = addInt("autoconnsync", 0, 0, 3, "%d");
    mixersnapshot = addInt("mixersnapshot", 0, 0, 64, "%d");
    history = addNode(new Cwindowstate(Clocalprefs::numWindows, "history", ntLocal));
}
