// The strips of the mixer tree: the section nodes a strip is made of (config, preamp, gate, dynamics with their
// side-chain filters, insert, parametric and graphic equaliser, mix with its sends, group masks, automix) and
// `Cchannel`, the strip node that assembles the sections of its kind. Every section keeps one pointer per child,
// named like the child, so controls and pages bind to parameters through fields and never look a path up.
//
// Design note. A strip is identified everywhere by its strip index: 0-15 input channels, 16 the aux return, 17-20
// the effect returns, 21-26 the buses, 27-30 the effect sends, 31 the main LR (32-35 are the DCAs of the console
// nodes). Each node and parameter inside a strip carries the strip index as its id, so a change record tells a page
// which strip it concerns; the exceptions are the graphic equaliser's bands (band index) and the side-chain filter
// nodes (strip index + 256 for the dynamics' filter). The child order of every section is the order of the mixer's
// address space and of every parameter text line, so it is part of both formats.
// All constructors run on the GUI thread while the tree is built; the fields are then read from any thread.
#pragma once

#include "model/pfactory.h"

// Text tables of the strip sections. ccsonoff is shared by every on/off switch of the mixer tree.
extern const char* const ccsonoff[2];
extern const char* const ccsinchannels[19];   // "In01".."In16", "L", "R", "OFF"
extern const char* const ccsrtnchannels[18];  // "U01".."U18"
extern const char* const ccsstrtnchannels[9]; // "U0102".."U1718"
extern const char* const ccsgmode[5];         // gate modes
extern const char* const ccskeysrc[23];       // "SELF", "Ch01".."Ch16", "Bus1".."Bus6"
extern const char* const eqtypes[9];          // side-chain filter types "LC6".."10.0"
extern const char* const ccscmode[2];         // "COMP", "EXP"
extern const char* const ccsdmode[2];         // "PEAK", "RMS"
extern const char* const ccsemode[2];         // "LIN", "LOG"
extern const char* const ccsratio[12];        // compressor ratios "1.1".."100"
extern const char* const ccsinsert[9];        // "OFF", "Fx1A".."Fx4B"
extern const char* const ccsinsertlr[5];      // "OFF", "Fx1".."Fx4"
extern const char* const ccseqtypes[6];       // equaliser band types
extern const char* const ccsgeqmode[3];       // "PEQ", "GEQ", "TEQ"
extern const char* const ccsgeqfreq[31];      // graphic equaliser band names "20".."20k"
extern const char* const ccsbustap[6];        // send taps "IN".."GRP"
extern const char* const ccsagrp[3];          // automix groups "OFF", "X", "Y"

// Strip indices and counts.
constexpr int numInputs = 16;
constexpr int stripAuxReturn = 16;
constexpr int stripFirstReturn = 17;
constexpr int stripFirstBus = 21;
constexpr int stripFirstFxsend = 27;
constexpr int stripMain = 31;
constexpr int numStrips = 32;
constexpr int stripFirstDca = 32;

// The strip kind (the type code of the strip node) of a strip index 0-31; ntRoot outside that range.
Tnodetype stripKind(int strip);
// The node name of a strip index 0-31 ("01".."16", "aux", "1".."4", "1".."6", "1".."4", "lr"); "" outside.
const char* stripName(int strip);
// The other strip of a stereo pair (input channels 2k and 2k+1, buses 21+2j and 22+2j); -1 for strips without one.
int stripPartner(int strip);

// ".../config": name, colour and input sources. Built for every strip and DCA, and on its own by the routing pages
// as a detached scratch node.
class Cchconfig : public Cnode
{
public:
    explicit Cchconfig(int strip);

    Cparam* name;   // 16 characters
    Cparam* color;  // 0-15, index into the strip colours
    Cparam* insrc;  // input channels only
    Cparam* rtnsrc; // input channels (18 mono sources) and returns (9 stereo sources) only
};

// ".../preamp": return trim and switch (strips 0-20), polarity and high-pass filter (input channels).
class Cchpreamp : public Cnode
{
public:
    explicit Cchpreamp(int strip);

    // The preamp's change hook: on strips with a return switch it runs the hook of the strip's config. Any thread.
    void update() override;

    Cparam* rtntrim;
    Cparam* rtnsw;
    Cparam* invert;
    Cparam* hpon;
    Cparam* hpf;
};

// ".../gate/filter" and ".../dyn/filter": the side-chain filter. Its changes are reported as changes of the gate or
// dynamics that holds it; its own id is strip + 256 * which (0 the gate's, 1 the dynamics'), its parameters' the strip.
class Cscfilter : public Cnode
{
public:
    Cscfilter(int strip, int which);

    Cparam* on;
    Cparam* type;
    Cparam* f;
};

// "/ch/NN/gate": the noise gate of an input channel.
class Cchgate : public Cnode
{
public:
    explicit Cchgate(int strip);

    Cparam* on;
    Cparam* mode;
    Cparam* thr;
    Cparam* range;
    Cparam* attack;
    Cparam* hold;
    Cparam* release;
    Cparam* keysrc;
    Cscfilter* filter;
};

// ".../dyn": the dynamics of an input channel, a bus or the main LR.
class Cchcomp : public Cnode
{
public:
    explicit Cchcomp(int strip);

    Cparam* on;
    Cparam* mode;
    Cparam* det;
    Cparam* env;
    Cparam* thr;
    Cparam* ratio;
    Cparam* knee;
    Cparam* mgain;
    Cparam* attack;
    Cparam* hold;
    Cparam* release;
    Cparam* mix;
    Cparam* keysrc;   // not on the main LR
    Cparam* autotime; // the child "auto"
    Cscfilter* filter;
};

// ".../insert": the effect insert of an input channel, a bus or the main LR.
class Cchinsert : public Cnode
{
public:
    explicit Cchinsert(int strip);

    Cparam* on;
    Cparam* sel; // "Fx1A".."Fx4B", on the main LR "Fx1".."Fx4"
};

// ".../eq/N": one band of the parametric equaliser, N = band + 1.
class Cpeqband : public Cnode
{
public:
    Cpeqband(int band, int strip);

    int band; // 0-5
    Cparam* type;
    Cparam* f;
    Cparam* g;
    Cparam* q;
};

// ".../eq": the parametric equaliser: 4 bands on strips 0-20, 6 bands and the equaliser mode on the buses and LR.
class Cchpeq : public Cnode
{
public:
    static constexpr int maxBands = 6;

    Cchpeq(int bands, int strip);

    int bands;
    Cparam* on;
    Cparam* mode; // strips above 20 only
    Cpeqband* band[maxBands];
};

// ".../geq": the 31-band graphic equaliser of the buses and the main LR; band k has id k.
class Cgeq : public Cnode
{
public:
    static constexpr int numBands = 31;

    explicit Cgeq(int strip);

    // The graphic equaliser's change hook: while the strip's equaliser mode is not PEQ it runs the hook of the
    // strip's eq. Any thread.
    void update() override;

    int strip;
    Cparam* band[numBands];
};

// ".../mix/NN": one send to a bus (send 0-5) or an effect send (6-9). Sends 01, 03 and 05 own the pan of their bus
// pair; on sends 02, 04 and 06 `pan` points to it; sends 07-10 have none.
class Cchsend : public Cnode
{
public:
    Cchsend(int strip, int send);

    int send; // 0-9
    Cparam* level;
    Cparam* grpon;
    Cparam* tap;
    Cparam* pan;
};

// ".../mix": on switch, fader, LR assignment, pan and the sends (ten on strips 0-20).
class Cchmix : public Cnode
{
public:
    static constexpr int maxSends = 10;

    Cchmix(int strip, int sends);

    // The mix's change hook; also called by an effect unit when its insert switch changes (on the mix of the
    // effect's return strip). It runs the hooks of the sends. Any thread.
    void update() override;

    int sends;
    Cparam* on; // OFF = muted
    Cparam* fader;
    Cparam* lr;  // strips 0-26
    Cparam* pan; // strips 0-26 and the main LR; starts at the centre
    Cchsend* send[maxSends];
};

// ".../grp": DCA and mute-group membership masks, bit n for DCA or group n + 1 (empty on the main LR).
class Cgrpmap : public Cnode
{
public:
    explicit Cgrpmap(int strip);

    // The masks' change hook (with the offline logic): posts /-stat/solo again while it is ON, then /-prefs/hardmute
    // while hard mute or DCA mute is ON, so that pages refresh their solo and mute displays; both are refresh records
    // ('I' form) that are never sent to the mixer. A strip joining an active mute group is not muted by it. Runs
    // before the mask's own record is posted. Any thread.
    void update() override;

    Cparam* dca;
    Cparam* mute;
};

// "/ch/NN/automix": the automix group and weight of an input channel.
class Cchautomix : public Cnode
{
public:
    explicit Cchautomix(int strip);

    Cparam* group;
    Cparam* weight;
};

// The strip node: builds the sections of its kind (ntChannel, ntReturn, ntBus, ntFxsend, ntMain) in the fixed order
// config, preamp, gate, dyn, insert, eq, geq, mix, grp, automix. `link` is the stereo-link switch of the strip's
// pair, set by the console configuration when it is built; null for strips without a pair.
class Cchannel : public Cnode
{
public:
    // `name` is static text (see stripName); `kind` the strip kind of `strip`.
    Cchannel(const char* name, int strip, Tnodetype kind);

    Cchconfig* config = nullptr;
    Cchpreamp* preamp = nullptr;
    Cchgate* gate = nullptr;
    Cchcomp* dyn = nullptr;
    Cchinsert* insert = nullptr;
    Cchpeq* eq = nullptr;
    Cgeq* geq = nullptr;
    Cchmix* mix = nullptr;
    Cgrpmap* grp = nullptr;
    Cchautomix* automix = nullptr;
    Cparam* link = nullptr;
};
