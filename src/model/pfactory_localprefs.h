// /-localprefs, the program's own preferences kept in the mixer tree: the remembered connection, the offline model,
// the GUI scale and behaviour switches, the three confirmation switches, the update rates, three user channel layers
// and the open flag and window state of sixteen windows. The state file writes the branch on its own line after the
// mixer tree, so these survive restarts; the node dump of "/" skips it. Every node below it has type code 37, which is
// how the link tells that a received value is addressed here (received values never write this branch).
// Several children share a name; they are told apart by place only: code uses the fields below, files write them by
// position, and a path lookup finds only the first of them.
// The constructors run on the GUI thread while the tree is built; the fields may then be read from any thread.
#pragma once

#include "model/pfactory.h"

// True when `node` is /-localprefs or lies below it (it or an ancestor has type code 37), so the link can refuse a
// received value addressed there. Any thread.
bool isInLocalprefs(const Cnode* node);

// One user channel layer: /-localprefs/user1, user2 or dcaspill (k = 0-2, the node id).
class Cuserchannels : public Cnode
{
public:
    static constexpr int numChannels = 40;

    explicit Cuserchannels(int k);

    Cparam* count;                // entries in use, 0-40
    Cparam* showmix;              // "OFF", "ON" (starts "ON")
    Cparam* channel[numChannels]; // strip index 0-35, 36 for an empty slot
};

// One window slot of /-localprefs/windows (k = 0-15, the node id); the History window's slot of the local tree is one
// too, with the local tree's type code.
class Cwindowstate : public Cnode
{
public:
    Cwindowstate(int k, const char* name, Tnodetype type = ntLocalprefs);

    Cparam* actpage; // the open flag, "OFF", "ON"
    Cparam* state;   // the framework's window-state text, 64 characters
};

// /-localprefs.
class Clocalprefs : public Cnode
{
public:
    static constexpr int numLayers = 3;
    static constexpr int numWindows = 16;
    static constexpr int numOnTop = 10;

    // The names of the sixteen window slots: 0 "main", 1 "setup" ... 15 "dcaspill".
    static const char* const windowNames[numWindows];

    Clocalprefs();

    Cparam* xmodel;
    Cparam* guiscale;
    Cparam* autosel[3]; // "Follow last Solo", "Channel fader move", "Exclusive Solo"
    Cparam* confirm[3]; // "General", "Overwrite/Delete", "Snapshot/Preset Load"
    Cparam* ipaddr;     // ipaddress/ipaddr: the mixer last connected
    Cparam* sendslink;
    Cparam* fdrfine;
    Cparam* updrate[2]; // "Meter 50%", "RTA 50%"
    Cparam* winrestore;
    Cparam* rtacompact;
    Cparam* snapcompact;
    Cparam* reccompact;
    Cparam* winontop[numOnTop]; // FX 1-4, Snapshot, Recorder, RTA, Buses, DCAs, User 1, User 2, DCA Spill, Main Meter
    Cparam* busnames;
    Cparam* invertmutes;
    Cparam* mousewheeloff;
    Cparam* activedca;
    Cparam* newdcacolor;                 // a signal only; its value is not used
    Cparam* ipname;                      // mixername/ipname
    Cparam* syncdir;                     // syncdirection/syncdir
    Cparam* autosync;                    // autosync/autosync
    Cparam* autoconnect;                 // autoconnect/autoconnect
    Cuserchannels* userlayer[numLayers]; // user1, user2, dcaspill
    Cwindowstate* window[numWindows];
};
