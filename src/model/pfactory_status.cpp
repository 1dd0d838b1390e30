// The /-stat, /-snap and /-action branches of the mixer tree, one line per schema row.
#include "model/pfactory_status.h"

#include "model/pfactory_strip.h"

// Positions 0-31 equal the strip index (0 "Ch01", 16 "Aux", 21 "Bus1", 31 "LR"); only 32, "MON",
// has no strip behind it.
const char* const ccsrtasrc[33] = {"Ch01",  "Ch02",  "Ch03",  "Ch04",  "Ch05", "Ch06", "Ch07", "Ch08", "Ch09",
                                   "Ch10",  "Ch11",  "Ch12",  "Ch13",  "Ch14", "Ch15", "Ch16", "Aux",  "Fx1",
                                   "Fx2",   "Fx3",   "Fx4",   "Bus1",  "Bus2", "Bus3", "Bus4", "Bus5", "Bus6",
                                   "Send1", "Send2", "Send3", "Send4", "LR",   "MON"};

namespace
{
// Position 0 is "OFF", 1-16 are G01-G16, 17-32 are D01-D16, 33-38 are DB1-DB6 and 39 is "DLR".
const char* const keysoloText[] = {"OFF", "G01", "G02", "G03", "G04", "G05", "G06", "G07", "G08", "G09",
                                   "G10", "G11", "G12", "G13", "G14", "G15", "G16", "D01", "D02", "D03",
                                   "D04", "D05", "D06", "D07", "D08", "D09", "D10", "D11", "D12", "D13",
                                   "D14", "D15", "D16", "DB1", "DB2", "DB3", "DB4", "DB5", "DB6", "DLR"};
const char* const netmodeText[] = {"LAN", "IS", "AP"};
const char* const prePostText[] = {"PRE", "POST"};
const char* const tapeStateText[] = {"STOP", "PPAUSE", "PLAY", "RPAUSE", "REC", "FF", "REW"};
const char* const fileDirText[] = {"FILE", "DIR"};
const char* const goText[] = {"-", "GO"};
// The leading "-" puts each mode one position higher than in netmodeText: "LAN" is 1 here and 0
// there, so positions can't be copied between the two.
const char* const updnetText[] = {"-", "LAN", "IS", "AP"};

// A text dropped or added by mistake would shift every later position; this catches a wrong count,
// though not a wrong order.
static_assert(sizeof(keysoloText) / sizeof(keysoloText[0]) == 40, "40 key-solo texts");
} // namespace

Crta::Crta() : Cnode("rta", ntStat, 0)
{
    source = addEnum("source", 0, ccsrtasrc);
    pos = addEnum("pos", 0, prePostText);
}

Cnetworks::Cnetworks(int k) : Cnode(k + 1, "%02d", ntStat, 0)
{
    ssid = addString("ssid", 0, 32);
    strength = addInt("strength", 0, 0, 100, "%d");
    // Shows a percent sign and three binary digits, so 5 reads "%101".
    flags = addInt("flags", 0, 0, 7, "%%%03b");
}

Ctape::Ctape() : Cnode("tape", ntTape, 0)
{
    state = addEnum("state", 0, tapeStateText);
    file = addString("file", 1, 256);
    etime = addInt("etime", 2, 0, 35999, "%d", unitS);
    rtime = addInt("rtime", 2, -1000, 35999, "%d", unitS);
}

Cdirentry::Cdirentry(int k) : Cnode(k + 1, "%03d", ntUsb, k)
{
    type = addEnum("type", 0, fileDirText);
    name = addString("name", 0, 128);
}

Cstate::Cstate() : Cnode("-stat", ntStat, 0)
{
    solo = addEnum("solo", 0, ccsonoff);
    keysolo = addEnum("keysolo", 0, keysoloText);
    autosave = addEnum("autosave", 0, ccsonoff);
    netmode = addEnum("netmode", 0, netmodeText);
    usbmounted = addEnum("usbmounted", 1, ccsonoff);

    // Every switch starts valid, so the first real "OFF" the mixer reports posts nothing.
    Cnode* switches = addNode(new Cnode("solosw", ntSolosw, 0));
    // The switches are created unnamed and then numbered from 1, so solosw[0] is "01". The names
    // must be in place before initializePfactory calls createPath on the finished tree.
    for (int i = 0; i < numSoloSwitches; ++i)
    {
        solosw[i] = switches->addEnum("", i, ccsonoff);
        solosw[i]->setNumberedName(i + 1, "%02d");
        solosw[i]->setInt(0);
    }

    rta = addNode(new Crta());

    Cnode* seen = addNode(new Cnode("networks", ntGroup, 0));
    for (int k = 0; k < numNetworks; ++k)
        networks[k] = seen->addNode(new Cnetworks(k));

    tape = addNode(new Ctape());

    Cnode* usb = addNode(new Cnode("usb", ntUsb, 0));
    // These two come before the entries because a node's own OSC message carries just its leading
    // parameters: here path and count, stopping at the first entry.
    usbPath = usb->addString("path", 0, 256);
    usbCount = usb->addInt("count", 0, 0, numDirEntries, "%d");
    for (int k = 0; k < numDirEntries; ++k)
        usbEntry[k] = usb->addNode(new Cdirentry(k));
}

// Strips 0-20 use the switch of the same index and 21-35 the one 18 higher: strip 21 gives
// solosw[39], named "40", and strip 35 gives solosw[53]. Other indices give null, so callers must
// check the result.
Cparam* Cstate::soloSwitchOf(int strip) const
{
    if (strip < 0 || strip > 35)
        return nullptr;
    return solosw[strip <= 20 ? strip : strip + 18];
}

Csnapitem::Csnapitem(int k) : Cnode(k + 1, "%02d", ntSnap, k)
{
    name = addString("name", 1, 31);
    scope = addString("scope", 2, 59);
}

Csnapshot::Csnapshot() : Cnode("-snap", ntSnap, 0)
{
    name = addString("name", 999, 31);
    // The index starts at 1, while the three commands below also accept 0.
    index = addInt("index", 1, 1, numSlots, "%d");
    load = addInt("load", 2, 0, numSlots, "%d");
    save = addInt("save", 3, 0, numSlots, "%d");
    del = addInt("delete", 4, 0, numSlots, "%d");
    // Slot names count from 1, so slot[0] is "01".
    for (int k = 0; k < numSlots; ++k)
        slot[k] = addNode(new Csnapitem(k));
}

Caction::Caction() : Cnode("-action", ntAction, 0)
{
    initall = addEnum("initall", 0, goText);
    savestate = addEnum("savestate", 0, goText);
    clearsolo = addInt("clearsolo", 0, 0, 1, "%d");
    updnet = addEnum("updnet", 0, updnetText);
    wlanscan = addEnum("wlanscan", 0, goText);
    setclock = addString("setclock", 1, 14);
    editname = addInt("editname", 0, 0, 1, "%d");
    pastepreset = addInt("pastepreset", 0, 0, 1, "%d");
}
