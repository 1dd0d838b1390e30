// The local GUI-state tree "local": the state of the program's own user interface that several parts share and
// follow through change notifications (connection state, a working copy of the mixer preferences, the selected strip
// and band, paste, recall and snapshot scopes, effect editor states, master bank, current page tab, analyser settings,
// the command line's requests and the History window's place). Its paths begin with "local", so no change is ever sent
// to the mixer, and it is written to no file but for the History window's place, which the state file keeps on a
// comment line of its own (state_saveall): every other value starts each run from what the constructors leave.
// Every node has type code 36 except the working copy of the preferences, which keeps the codes of /-prefs. Several
// children share a name; code reaches them through the fields, and a path lookup finds only the first of them.
// The constructors run on the GUI thread while the tree is built; the fields may then be read from any thread.
#pragma once

#include "model/pfactory.h"

#include <mutex>

class Cprefs;
class Cwindowstate;

// local/setup/network: the connection state and the six dotted address texts of the working copy.
class Csetnetwork : public Cnode
{
public:
    static constexpr int numIpGroups = 3; // address, mask, gateway

    Csetnetwork();

    // Runs after any parameter of this node changed, on the changing thread. It reads into the working copy's octets
    // only the address text that changed since it last looked, so refreshing the copy from /-prefs (octets first,
    // then the six texts one by one) never overwrites fresh octets with a stale text. Does nothing until the working
    // copy is attached.
    void update() override;

    // The working copy whose octets follow the address texts; set once while the setup node is built.
    void attachWorkingCopy(Cprefs* prefs);

    Cparam* connect;
    Cparam* sync;
    Cparam* xname;
    Cparam* xmodel;
    Cparam* version;
    Cparam* status;    // 0 searching, 1 disconnected, 2 connected, 3 connection error
    Cparam* hwvers[2]; // 1 = hardware version 2; 1 = the W variant
    Cparam* ipaddr;
    Cparam* lanip[numIpGroups]; // LAN address, mask, gateway as dotted texts
    Cparam* isip[numIpGroups];  // the same of the wireless client

private:
    static constexpr int textLength = 16;

    // Reads the text into the octets of its group when it differs from the text last read.
    void refreshGroup(Cparam* text, char* seen, Cparam* const* octets);

    Cprefs* workingCopy = nullptr;
    std::mutex seenLock; // guards the two tables below, never held while a parameter is set
    char seenLan[numIpGroups][textLength + 1] = {};
    char seenIs[numIpGroups][textLength + 1] = {};
};

// local/setup.
class Csetupnode : public Cnode
{
public:
    static constexpr int numMidiBits = 7;

    // The seven "midicfg" switches start as the bits of the mixer tree's /-prefs/midiconfig (0 without a mixer tree).
    Csetupnode();

    Csetnetwork* network;
    Cparam* nodedata;
    Cprefs* prefs; // the working copy "-prefs" of the mixer preferences
    Cparam* prefschanged;
    Cparam* closewindows;
    Cparam* midicfg[numMidiBits];
};

// local/chan: strip selection, equaliser band, the band switches' gain memories and the paste scope.
class Cchannode : public Cnode
{
public:
    static constexpr int numBands = 6;

    Cchannode();

    Cparam* selidx; // strip index 0-31 by the first 32 analyser-source texts; id 100
    Cparam* eqband;
    Cparam* cheqgain[numBands];   // -15..+15 dB
    Cparam* pastescope[numBands]; // Config, Input, Gate, EQ, Comp, Sends/Out
};

// local/routing: the routing pages' tap markers, the routing-preset recall scope and the tap choice.
class Croutnode : public Cnode
{
public:
    static constexpr int numScopes = 6;

    Croutnode();

    Cparam* intap;
    Cparam* usbtap;
    Cparam* maintap;
    Cparam* phontap;
    Cparam* recalscope[numScopes]; // Input, USB Returns, USB Sends, Quillo, Aux Out, Main Out
    Cparam* routtapsel;
};

// local/scenes: the snapshot number shown and the 59 snapshot scope items.
class Cscenenode : public Cnode
{
public:
    static constexpr int numScopes = 59;

    Cscenenode();

    Cparam* number;
    Cparam* scope[numScopes];
};

// local/groups: four mute-group switches and two automix pairs.
class Cgroupnode : public Cnode
{
public:
    Cgroupnode();

    Cparam* mutegrp[4];
    Cparam* automix[2];
    Cparam* autolgo[2];
};

// local/effects (four nodes of that name, k = 0-3 the node id): the editor state of one effect unit.
class Cfxnode : public Cnode
{
public:
    static constexpr int numButtons = 8;

    explicit Cfxnode(int k);

    Cparam* fxlayer;
    Cparam* fxbtn[numButtons];
    Cparam* fxquintorsel; // "low", "lomid", "mid", "himid", "high"
    Cparam* fxhaldencomp_vu;
    Cparam* fxprentacomp_vu;
    Cparam* fxAB;
};

// local/rta: the analyser settings of the analyser page and of the equaliser pages' overlays.
class Crtasetup : public Cnode
{
public:
    Crtasetup();

    Cparam* visibility;
    Cparam* gain;
    Cparam* autogain;
    Cparam* source; // -1 none yet, 0 follows the selected strip, n analyser source n - 1
    Cparam* pos;
    Cparam* mode;
    Cparam* oneq;
    Cparam* preeq;
    Cparam* modeeq;
    Cparam* srceq;
    Cparam* soloprio;
    Cparam* rtaongeq;
    Cparam* modegeq;
    Cparam* geqpost;
    Cparam* range;
    Cparam* gain30;
};

// "local", the root of the local tree (global `local`).
class Clocal : public Cnode
{
public:
    static constexpr int numEffects = 4;

    Clocal();

    Csetupnode* setup;
    Cchannode* chan;
    Croutnode* routing;
    Cscenenode* scenes;
    Cgroupnode* groups;
    Cfxnode* effects[numEffects];
    Cparam* sendsolo;
    Cparam* busmaster; // 0-5 bus 1-6, 6-9 effect send 1-4, 10 LR, 11-14 DCA 1-4
    Cparam* chntab;    // current tab of the channel page area, -1 for none
    Crtasetup* rta;
    Cparam* actrecpage;
    Cparam* autoconnsync;  // 1 connect, 2 connect and sync from the mixer, 3 connect and sync to the mixer
    Cparam* mixersnapshot; // snapshot to load after connecting, 0 none
    Cwindowstate* history; // the History window: open flag and window state, kept in the state file
};
