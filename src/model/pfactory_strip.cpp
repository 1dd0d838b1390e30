// The strip sections and the strip node: one schema row per line, in the mixer's child order, with the choices by
// strip index made in the constructors.
#include "model/pfactory_strip.h"

// Builds the parameter subtree of one mixer strip. `Cchannel` chooses the sections from the strip
// kind, and each section's constructor adds its own children, so the order of the add calls is the
// child order that text lines are read and written by. The strip index passed down decides, by
// range tests against the strip constants, which children exist; a pointer to a child the strip
// lacks is null and must be tested before use. The text tables supply the choices of the
// enumerated parameters.
const char* const ccsonoff[2] = {"OFF", "ON"};
const char* const ccsinchannels[19] = {"In01", "In02", "In03", "In04", "In05", "In06", "In07", "In08", "In09", "In10",
                                       "In11", "In12", "In13", "In14", "In15", "In16", "L",    "R",    "OFF"};
const char* const ccsrtnchannels[18] = {"U01", "U02", "U03", "U04", "U05", "U06", "U07", "U08", "U09",
                                        "U10", "U11", "U12", "U13", "U14", "U15", "U16", "U17", "U18"};
const char* const ccsstrtnchannels[9] = {"U0102", "U0304", "U0506", "U0708", "U0910",
                                         "U1112", "U1314", "U1516", "U1718"};
const char* const ccsgmode[5] = {"EXP2", "EXP3", "EXP4", "GATE", "DUCK"};
const char* const ccskeysrc[23] = {"SELF", "Ch01", "Ch02", "Ch03", "Ch04", "Ch05", "Ch06", "Ch07",
                                   "Ch08", "Ch09", "Ch10", "Ch11", "Ch12", "Ch13", "Ch14", "Ch15",
                                   "Ch16", "Bus1", "Bus2", "Bus3", "Bus4", "Bus5", "Bus6"};
const char* const eqtypes[9] = {"LC6", "LC12", "HC6", "HC12", "1.0", "2.0", "3.0", "5.0", "10.0"};
const char* const ccscmode[2] = {"COMP", "EXP"};
const char* const ccsdmode[2] = {"PEAK", "RMS"};
const char* const ccsemode[2] = {"LIN", "LOG"};
const char* const ccsratio[12] = {"1.1", "1.3", "1.5", "2.0", "2.5", "3.0", "4.0", "5.0", "7.0", "10", "20", "100"};
const char* const ccsinsert[9] = {"OFF", "Fx1A", "Fx1B", "Fx2A", "Fx2B", "Fx3A", "Fx3B", "Fx4A", "Fx4B"};
const char* const ccsinsertlr[5] = {"OFF", "Fx1", "Fx2", "Fx3", "Fx4"};
const char* const ccseqtypes[6] = {"LCut", "LShv", "PEQ", "VEQ", "HShv", "HCut"};
const char* const ccsgeqmode[3] = {"PEQ", "GEQ", "TEQ"};
const char* const ccsgeqfreq[31] = {"20",   "25",  "31.5", "40",  "50",  "63",  "80",   "100",  "125", "160", "200",
                                    "250",  "315", "400",  "500", "630", "800", "1k",   "1k25", "1k6", "2k",  "2k5",
                                    "3k15", "4k",  "5k",   "6k3", "8k",  "10k", "12k5", "16k",  "20k"};
// "GRP" must stay last: the effect sends pass a count of 5 over this same table, which leaves out
// exactly the final entry.
const char* const ccsbustap[6] = {"IN", "PREEQ", "POSTEQ", "PRE", "POST", "GRP"};
const char* const ccsagrp[3] = {"OFF", "X", "Y"};

namespace
{
// The send taps of the effect sends 07-10: the bus taps without "GRP".
constexpr int fxsendTapCount = 5;
// Sends 0-5 feed the six buses; the pan of each bus pair belongs to its first send.
constexpr int busSends = 6;

// Indexed by strip. Names repeat between kinds, for example "1" at 17, 21 and 27, so a name
// identifies a strip only together with its parent node.
const char* const stripNames[numStrips] = {"01", "02", "03", "04", "05", "06",  "07", "08", "09", "10", "11",
                                           "12", "13", "14", "15", "16", "aux", "1",  "2",  "3",  "4",  "1",
                                           "2",  "3",  "4",  "5",  "6",  "1",   "2",  "3",  "4",  "lr"};
} // namespace

Tnodetype stripKind(int strip)
{
    if (strip < 0 || strip >= numStrips)
        return ntRoot;
    // From here each test relies on the earlier ones having ruled out the lower indices, so their
    // order matters: strip 18 fails this one, passes the next and is a return, as is the aux at
    // 16.
    if (strip < numInputs)
        return ntChannel;
    if (strip < stripFirstBus)
        return ntReturn;
    if (strip < stripFirstFxsend)
        return ntBus;
    if (strip < stripMain)
        return ntFxsend;
    return ntMain;
}

// DCA indices 32-35 also get the empty text, as they lie past the table.
const char* stripName(int strip)
{
    return strip >= 0 && strip < numStrips ? stripNames[strip] : "";
}

int stripPartner(int strip)
{
    // Flipping the lowest bit swaps an even index with the odd one above it: 4 gives 5 and 5 gives
    // 4.
    if (strip >= 0 && strip < numInputs)
        return strip ^ 1;
    // Bus pairs start at the odd index 21, so the index is shifted down before the flip and back
    // after it: 21 becomes 20, 21, then 22. A plain flip would pair 21 with return strip 20.
    if (strip >= stripFirstBus && strip < stripFirstFxsend)
        return ((strip - 1) ^ 1) + 1;
    return -1;
}

Cchconfig::Cchconfig(int strip) : Cnode("config", ntConfig, strip)
{
    name = addString("name", strip, 16, Tlink::nolink);
    color = addInt("color", strip, 0, 15, "%d");
    // Buses, effect sends, the main LR and the DCAs match neither branch below and keep both
    // sources null.
    insrc = nullptr;
    rtnsrc = nullptr;
    if (strip < numInputs)
    {
        insrc = addEnum("insrc", strip, ccsinchannels, Tlink::nolink);
        rtnsrc = addEnum("rtnsrc", strip, ccsrtnchannels, Tlink::nolink);
    }
    else if (strip < stripFirstBus)
        rtnsrc = addEnum("rtnsrc", strip, ccsstrtnchannels);
}

Cchpreamp::Cchpreamp(int strip) : Cnode("preamp", ntPreamp, strip)
{
    rtntrim = rtnsw = invert = hpon = hpf = nullptr;
    // The two ranges nest: strip 3 passes both tests and gets all five parameters, strip 18 only
    // the trim and the switch.
    if (strip < stripFirstBus)
    {
        // 145 positions over 36 dB give steps of 0.25 dB, finer than the one decimal displayed.
        rtntrim = addLin("rtntrim", strip, -18.0f, 18.0f, 145, "%+.1f", unitDb);
        rtnsw = addEnum("rtnsw", strip, ccsonoff);
    }
    if (strip < numInputs)
    {
        invert = addEnum("invert", strip, ccsonoff);
        hpon = addEnum("hpon", strip, ccsonoff);
        hpf = addLog("hpf", strip, 20.0f, 400.0f, 101, "%3f", unitHz);
    }
}

// The dynamics filter of strip 5 gets id 261; the remainder by 256 is the strip and the quotient
// tells which section holds it.
Cscfilter::Cscfilter(int strip, int which) : Cnode("filter", ntScfilter, strip + 256 * which)
{
    enableParentNotification();
    on = addEnum("on", strip, ccsonoff);
    type = addEnum("type", strip, eqtypes);
    f = addLog("f", strip, 20.0f, 20000.0f, 201, "%k1f", unitHz);
}

Cchgate::Cchgate(int strip) : Cnode("gate", ntGate, strip)
{
    on = addEnum("on", strip, ccsonoff);
    mode = addEnum("mode", strip, ccsgmode);
    thr = addLin("thr", strip, -80.0f, 0.0f, 161, "%.1f", unitDb);
    range = addLin("range", strip, 3.0f, 60.0f, 58, "%.1f", unitDb);
    attack = addLin("attack", strip, 0.0f, 120.0f, 121, "%.0f", unitMs);
    // A logarithmic range cannot start at zero, hence the lower end of 0.02 ms.
    hold = addLog("hold", strip, 0.02f, 2000.0f, 101, "%4.2f", unitMs);
    release = addLog("release", strip, 5.0f, 4000.0f, 101, "%.0f", unitMs);
    keysrc = addEnum("keysrc", strip, ccskeysrc, Tlink::nolink);
    // Keep the child node after all parameters. The text writer ends its line at a node and starts
    // the next run without placeholders, so a parameter added behind the filter would be read back
    // into `on`.
    filter = addNode(new Cscfilter(strip, 0));
}

Cchcomp::Cchcomp(int strip) : Cnode("dyn", ntDyn, strip)
{
    on = addEnum("on", strip, ccsonoff);
    mode = addEnum("mode", strip, ccscmode);
    det = addEnum("det", strip, ccsdmode);
    env = addEnum("env", strip, ccsemode);
    thr = addLin("thr", strip, -60.0f, 0.0f, 121, "%.1f", unitDb);
    ratio = addEnum("ratio", strip, ccsratio);
    knee = addLin("knee", strip, 0.0f, 5.0f, 6, "%1f");
    mgain = addLin("mgain", strip, 0.0f, 24.0f, 49, "%4.2f", unitDb);
    attack = addLin("attack", strip, 0.0f, 120.0f, 121, "%.0f", unitMs);
    hold = addLog("hold", strip, 0.02f, 2000.0f, 101, "%4.2f", unitMs);
    release = addLog("release", strip, 5.0f, 4000.0f, 101, "%.0f", unitMs);
    mix = addLin("mix", strip, 0.0f, 100.0f, 51, "%.0f", unitPercent);
    // Without this child on the main LR, `auto` is the 13th value of the text line there and the
    // 14th on other strips.
    keysrc = strip < stripMain ? addEnum("keysrc", strip, ccskeysrc, Tlink::nolink) : nullptr;
    autotime = addEnum("auto", strip, ccsonoff);
    filter = addNode(new Cscfilter(strip, 1));
}

Cchinsert::Cchinsert(int strip) : Cnode("insert", ntInsert, strip)
{
    on = addEnum("on", strip, ccsonoff);
    // The same position means different things in the two tables: 2 is "Fx2" on the main LR but
    // "Fx1B" elsewhere, so positions must not be copied between them.
    sel = strip == stripMain ? addEnum("sel", strip, ccsinsertlr, Tlink::nolink)
                             : addEnum("sel", strip, ccsinsert, Tlink::nolink);
}

// The node name counts from 1 while `band` counts from 0: band 0 is node "1".
Cpeqband::Cpeqband(int bandIndex, int strip) : Cnode(bandIndex + 1, "%d", ntEqband, strip), band(bandIndex)
{
    type = addEnum("type", strip, ccseqtypes);
    f = addLog("f", strip, 20.0f, 20000.0f, 201, "%k1f", unitHz);
    g = addLin("g", strip, -15.0f, 15.0f, 121, "%+5.2f", unitDb);
    // The range runs downwards: position 0 is 10, the narrowest band, and position 71 is 0.3, the
    // widest.
    q = addLog("q", strip, 10.0f, 0.3f, 72, "%3.1f");
}

Cchpeq::Cchpeq(int bandCount, int strip) : Cnode("eq", ntEq, strip)
{
    // Clamped so that `bands` is a valid loop bound for the `band` array; a request for 9 gives 6.
    bands = bandCount < 0 ? 0 : (bandCount > maxBands ? maxBands : bandCount);
    on = addEnum("on", strip, ccsonoff);
    mode = strip >= stripFirstBus ? addEnum("mode", strip, ccsgeqmode) : nullptr;
    // Runs over the whole array so that unused entries become null: with 4 bands, entries 4 and 5.
    for (int b = 0; b < maxBands; ++b)
        band[b] = b < bands ? addNode(new Cpeqband(b, strip)) : nullptr;
}

// The band parameters carry the band index as id, so the strip has to be kept in the `strip`
// field.
Cgeq::Cgeq(int stripIndex) : Cnode("geq", ntGeq, stripIndex), strip(stripIndex)
{
    for (int b = 0; b < numBands; ++b)
        band[b] = addLin(ccsgeqfreq[b], b, -15.0f, 15.0f, 61, "%.1f");
}

Cchsend::Cchsend(int strip, int sendIndex) : Cnode(sendIndex + 1, "%02d", ntSend, strip), send(sendIndex)
{
    level = addLevel("level", strip, 161);
    grpon = addEnum("grpon", strip, ccsonoff);
    tap = sendIndex < busSends ? addEnum("tap", strip, ccsbustap) : addEnum("tap", strip, fxsendTapCount, ccsbustap);
    // Only send indices 0, 2 and 4 create a pan. Indices 1, 3 and 5 leave here with null and get
    // theirs from `Cchmix`.
    pan = sendIndex < busSends && sendIndex % 2 == 0
              ? addLin("pan", strip, -100.0f, 100.0f, 101, "%+f", unitNone, Tlink::nolink)
              : nullptr;
}

Cchmix::Cchmix(int strip, int sendCount) : Cnode("mix", ntMix, strip)
{
    sends = sendCount < 0 ? 0 : (sendCount > maxSends ? maxSends : sendCount);
    on = addEnum("on", strip, ccsonoff);
    fader = addFader("fader", strip, 1024);
    lr = strip < stripFirstFxsend ? addEnum("lr", strip, ccsonoff) : nullptr;
    if (strip < stripFirstFxsend)
        pan = addLin("pan", strip, -100.0f, 100.0f, 101, "%+f", unitNone, Tlink::nolink);
    else if (strip == stripMain)
        pan = addLin("pan", strip, -100.0f, 100.0f, 101, "%+f", unitNone);
    else
        pan = nullptr;
    for (int s = 0; s < maxSends; ++s)
        send[s] = s < sends ? addNode(new Cchsend(strip, s)) : nullptr;
    // Sends 1, 3 and 5 borrow the pan of the send before them. It stays a child of that send
    // alone, so it appears once in the tree and its text. The test against `sends` keeps the loop
    // off null entries when there are no sends.
    for (int s = 1; s < sends && s < busSends; s += 2)
        send[s]->pan = send[s - 1]->pan;
    // The centre is stored without a change record: the node is still being built, so nothing may yet be told
    // about it, and a record would send the queue thread walking a parent chain that is still being linked.
    if (pan != nullptr)
        pan->storePosition(pan->law().positionFor(0.0f));
}

// Stops at `sends` because later entries are null; a mix built with no sends does nothing here.
void Cchmix::update()
{
    for (int s = 0; s < sends; ++s)
        send[s]->update();
}

// The node shares type code ntMix with `Cchmix`, so a type test alone cannot tell the two apart.
Cgrpmap::Cgrpmap(int strip) : Cnode("grp", ntMix, strip)
{
    dca = mute = nullptr;
    if (strip < stripMain)
    {
        // Membership of DCA 1 and 3 sets bits 0 and 2, value 5, written as a literal percent sign
        // and four binary digits: "%0101".
        dca = addInt("dca", strip, 0, 15, "%%%04b");
        mute = addInt("mute", strip, 0, 15, "%%%04b");
    }
}

Cchautomix::Cchautomix(int strip) : Cnode("automix", ntAutomix, strip)
{
    group = addEnum("group", strip, ccsagrp);
    weight = addLin("weight", strip, -12.0f, 12.0f, 49, "%+5.1f", unitDb);
}

// `kind` alone selects the sections and is not checked against `strip`, while the sections test
// `strip` themselves, so the two must agree as `stripKind` gives them.
Cchannel::Cchannel(const char* name, int strip, Tnodetype kind) : Cnode(name, kind, strip)
{
    const bool input = kind == ntChannel;
    const bool inputSide = input || kind == ntReturn;
    const bool busSide = kind == ntBus || kind == ntMain;

    config = addNode(new Cchconfig(strip));
    if (inputSide)
        preamp = addNode(new Cchpreamp(strip));
    if (input)
        gate = addNode(new Cchgate(strip));
    // Effect sends match none of the groups and end up with config, mix and grp only.
    if (input || busSide)
    {
        dyn = addNode(new Cchcomp(strip));
        insert = addNode(new Cchinsert(strip));
    }
    if (inputSide)
    {
        eq = addNode(new Cchpeq(4, strip));
        mix = addNode(new Cchmix(strip, Cchmix::maxSends));
    }
    else if (busSide)
    {
        eq = addNode(new Cchpeq(Cchpeq::maxBands, strip));
        geq = addNode(new Cgeq(strip));
        // Buses and the main LR get a mix without sends, so all its `send` entries are null.
        mix = addNode(new Cchmix(strip, 0));
    }
    else
        mix = addNode(new Cchmix(strip, 0));
    grp = addNode(new Cgrpmap(strip));
    if (input)
        automix = addNode(new Cchautomix(strip));
}
