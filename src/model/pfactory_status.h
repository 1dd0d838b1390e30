// The three branches of the mixer tree that mirror the mixer's own state rather than its audio settings: /-stat
// (solo state and the 54 solo switches, analyser source, wireless networks seen, USB recorder state and the USB
// stick's directory), /-snap (the 64 snapshot slots and the load, save and delete triggers) and /-action (one-shot
// requests sent to the mixer). Their names begin with "-", so the node dump of "/" never writes them.
// Every node class keeps a pointer to each child it makes, so pages bind to the parameters without a path lookup.
// The constructors run on the GUI thread while the tree is built; the fields may then be read from any thread.
#pragma once

#include "model/pfactory.h"

// The 33 analyser sources "Ch01" ... "LR", "MON"; the local strip selection uses the first 32.
extern const char* const ccsrtasrc[33];

// /-stat/rta: the analyser source the mixer measures.
class Crta : public Cnode
{
public:
    Crta();

    Cparam* source; // "Ch01" ... "LR", "MON"
    Cparam* pos;    // "PRE", "POST"
};

// /-stat/networks/01 to /10: one wireless network seen by the mixer (k = 0-9).
class Cnetworks : public Cnode
{
public:
    explicit Cnetworks(int k);

    Cparam* ssid;     // 32 characters
    Cparam* strength; // 0-100
    Cparam* flags;    // three bits, written "%bbb"
};

// /-stat/tape: the USB recorder.
class Ctape : public Cnode
{
public:
    Ctape();

    Cparam* state; // "STOP", "PPAUSE", "PLAY", "RPAUSE", "REC", "FF", "REW"
    Cparam* file;  // 256 characters
    Cparam* etime; // elapsed seconds, 0-35999
    Cparam* rtime; // remaining seconds, -1000-35999 (starts at -1000)
};

// /-stat/usb/001 to /200: one entry of the USB stick's directory (k = 0-199, the node id).
class Cdirentry : public Cnode
{
public:
    explicit Cdirentry(int k);

    Cparam* type; // "FILE", "DIR"
    Cparam* name; // 128 characters
};

// /-stat: what the mixer reports about itself.
class Cstate : public Cnode
{
public:
    static constexpr int numSoloSwitches = 54;
    static constexpr int numNetworks = 10;
    static constexpr int numDirEntries = 200;

    Cstate();

    // The solo switch of strip index 0-35 (switch i for strips 0-20, i + 18 from 21 on); null outside that range.
    Cparam* soloSwitchOf(int strip) const;

    Cparam* solo;       // on while any solo switch is on
    Cparam* keysolo;    // "OFF", "G01".."G16", "D01".."D16", "DB1".."DB6", "DLR"
    Cparam* autosave;   // "OFF", "ON"
    Cparam* netmode;    // "LAN", "IS", "AP"
    Cparam* usbmounted; // a USB stick is present
    Cparam* solosw[numSoloSwitches];
    Crta* rta;
    Cnetworks* networks[numNetworks];
    Ctape* tape;
    Cparam* usbPath;  // usb/path: the directory shown, 256 characters
    Cparam* usbCount; // usb/count: the number of valid entries, 0-200
    Cdirentry* usbEntry[numDirEntries];
};

// /-snap/01 to /64: one snapshot slot (k = 0-63, the node id).
class Csnapitem : public Cnode
{
public:
    explicit Csnapitem(int k);

    Cparam* name;  // 31 characters
    Cparam* scope; // 59 characters, one "+" or "-" per scope item
};

// /-snap: the current snapshot, the load, save and delete triggers (slot 1-64, 0 idle) and the 64 slots.
class Csnapshot : public Cnode
{
public:
    static constexpr int numSlots = 64;

    Csnapshot();

    Cparam* name;  // 31 characters
    Cparam* index; // the current snapshot, 1-64
    Cparam* load;
    Cparam* save;
    Cparam* del; // the "delete" trigger
    Csnapitem* slot[numSlots];
};

// /-action: requests written by the pages and then sent explicitly, since rewriting a held value posts nothing.
class Caction : public Cnode
{
public:
    Caction();

    Cparam* initall;     // "-", "GO"
    Cparam* savestate;   // "-", "GO"
    Cparam* clearsolo;   // 0-1
    Cparam* updnet;      // "-", "LAN", "IS", "AP"
    Cparam* wlanscan;    // "-", "GO"
    Cparam* setclock;    // 14 digits of local date and time
    Cparam* editname;    // 0-1
    Cparam* pastepreset; // 0-1
};
