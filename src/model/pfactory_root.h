// The root of the mixer tree, `Croot` (global `root`, path "/"), which builds the whole mixer address space in one
// pass, and `initializePfactory`, which builds both parameter trees and their paths.
//
// Design note. The root keeps a direct pointer to every top-level node and to every strip, DCA, effect unit, routing
// output and headamp, so every part of the system reaches mixer parameters through fields; paths are for OSC
// messages and text files only. The order of the root's children is fixed: every text dump and state file walks the
// children in order, so it is part of the file formats. The five branches whose names begin with "-" (-prefs,
// -stat, -snap, -action, -localprefs) come last and are never written by the node dump.
#pragma once

#include "model/pfactory.h"
#include "model/pfactory_console.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"

class Clocal;

// "/": the mixer tree.
class Croot : public Cnode
{
public:
    static constexpr int numFxUnits = 4;
    static_assert(numStrips == 32 && stripFirstReturn + numFxUnits == stripFirstBus,
                  "one return strip per effect unit");

    // Builds the complete mixer tree. GUI thread, once, before the message queue exists.
    Croot();

    // The strip table in strip index order: 0-15 /ch/01-16, 16 /rtn/aux, 17-20 /rtn/1-4, 21-26 /bus/1-6,
    // 27-30 /fxsend/1-4, 31 /lr.
    Cchannel* ch[numStrips] = {};
    Cchannel** rtn = &ch[stripAuxReturn];      // the five returns
    Cchannel** bus = &ch[stripFirstBus];       // the six buses
    Cchannel** fxsend = &ch[stripFirstFxsend]; // the four effect sends
    Cchannel* lr = nullptr;                    // entry 31 of ch
    Cdca* dca[numDcas] = {};
    Cfxunit* fx[numFxUnits] = {};
    Cheadamp* headamp[numHeadamps] = {}; // /headamp/01 to /24
    Cconfig* config = nullptr;
    // The routing outputs: main 01-02 (0-1), aux 01-06 (2-7), dremon 01-16 (8-23), usb 01-18 (24-41).
    Coutputs* outputs[numOutputs] = {};
    Cprefs* prefs = nullptr;
    Cstate* stat = nullptr;
    Caction* action = nullptr;
    Csnapshot* snap = nullptr;
    Clocalprefs* localprefs = nullptr;
};

// The mixer tree and the local GUI-state tree; set once by initializePfactory and never replaced.
extern Croot* root;
extern Clocal* local;

// Builds the mixer tree and then the local tree, each with its paths, and sets `root` and `local`. Called once by the
// main content component on the GUI thread before the message queue exists; a further call does nothing.
void initializePfactory();
