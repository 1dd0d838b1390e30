// The console nodes: one schema row per line in the mixer's child order, the custom change records of the link and
// mute-group switches, and the IP operations of the preferences' working copy.
#include "model/pfactory_console.h"

#include "model/strings.h"

// Builds the console-wide nodes, each constructor attaching its parameters in child order and
// keeping typed pointers to them. The text tables supply the enumerations: a text's place in its
// table is the parameter's value, so reordering a table changes what stored and received numbers
// mean. For the network addresses, twelve octet parameters per interface are created first and the
// dotted text parameters are bound later. After that the set operations carry octets to texts and
// the get operations carry texts back to octets.
const char* const ccssrc[15] = {"OFF",  "LR",   "LRPFL", "LRAFL", "AUX",   "U1718", "Bus1", "Bus2",
                                "Bus3", "Bus4", "Bus5",  "Bus6",  "Bus12", "Bus34", "Bus56"};
const char* const ccsmode[2] = {"PFL", "AFL"};
const char* const lnkstr[8] = {"1-2", "3-4", "5-6", "7-8", "9-10", "11-12", "13-14", "15-16"};
const char* const ccs1_6[6] = {"1", "2", "3", "4", "5", "6"};
const char* const ccssrc1[11] = {"LR",    "MON",   "U0102", "U0304", "U0506", "U0708",
                                 "U0910", "U1112", "U1314", "U1516", "U1718"};
const char* const ccssrc2[56] = {
    "Ch01", "Ch02", "Ch03", "Ch04", "Ch05",  "Ch06",  "Ch07",  "Ch08",  "Ch09", "Ch10", "Ch11", "Ch12", "Ch13", "Ch14",
    "Ch15", "Ch16", "AuxL", "AuxR", "Fx1L",  "Fx1R",  "Fx2L",  "Fx2R",  "Fx3L", "Fx3R", "Fx4L", "Fx4R", "Bus1", "Bus2",
    "Bus3", "Bus4", "Bus5", "Bus6", "Send1", "Send2", "Send3", "Send4", "L",    "R",    "U01",  "U02",  "U03",  "U04",
    "U05",  "U06",  "U07",  "U08",  "U09",   "U10",   "U11",   "U12",   "U13",  "U14",  "U15",  "U16",  "U17",  "U18"};
const char* const ccsouttap[11] = {"AIN",    "AIN+M",    "IN",  "IN+M",  "PREEQ", "PREEQ+M",
                                   "POSTEQ", "POSTEQ+M", "PRE", "PRE+M", "POST"};
const char* const ccspeak[9] = {"OFF", "1s", "2s", "3s", "4s", "5s", "6s", "7s", "8s"};
const char* const ccsclkr[2] = {"48K", "44K1"};
const char* const ccsusbm[2] = {"18x18", "2x2"};
const char* const ccsdhcp[3] = {"STATIC", "DHCP", "DHCPS"};
const char* const ccssec[5] = {"OPEN", "WEP", "WPA", "WPA2", "WPA3"};
const char* const ccsip_n[3] = {"addr", "mask", "gateway"};
const char* const ccsip_i[4] = {"0", "1", "2", "3"};

namespace
{
// The usb outputs offer the sources up to "R", without the USB returns.
constexpr int usbSourceCount = 38;
// The access point offers the securities up to "WPA2"; the wireless client mode has no "DHCPS".
constexpr int apSecurityCount = 4;
constexpr int isModeCount = 2;
// This bound and the next are compared with the zero-based output index, not with the number in
// the node's name.
constexpr int firstAuxOutput = 2;
constexpr int firstUsbOutput = 24;
// Compared with the one-based headamp number, so 16 still has phantom power and 17 is the first
// without it.
constexpr int firstHeadampWithoutPhantom = 17;

// Builds a "lan" or "is" address block: the groups "addr", "mask", "gateway" of four octets each.
void addAddressGroups(Cnode* parent, Cparam* octets[Cprefs::numIpOctets])
{
    for (int g = 0; g < Cprefs::numIpGroups; ++g)
    {
        Cnode* group = parent->addNode(new Cnode(ccsip_n[g], ntPrefs, 0));
        // The octets lie flat, four per group: the second octet of the mask (g = 1, i = 1) is
        // entry 5 and the last of the gateway is entry 11. The limits 0 to 255 given here are the
        // ones the address reader relies on for clamping.
        for (int i = 0; i < 4; ++i)
            octets[4 * g + i] = group->addInt(ccsip_i[i], 0, 0, 255, "%d");
    }
}

// Writes the four octets of each group as dotted text into the group's address text.
void writeAddressTexts(Cparam* const octets[Cprefs::numIpOctets], Cparam* const texts[Cprefs::numIpGroups])
{
    for (int g = 0; g < Cprefs::numIpGroups; ++g)
    {
        // Each text is tested on its own, so unbound groups are skipped while bound ones are still
        // written.
        if (texts[g] == nullptr)
            continue;
        char text[32];
        const int n = myspf(text, "%d.%d.%d.%d", octets[4 * g]->getInt(), octets[4 * g + 1]->getInt(),
                            octets[4 * g + 2]->getInt(), octets[4 * g + 3]->getInt());
        // Setting a bound text can run Csetnetwork::update(), which reads a changed text back into
        // the same octets. The text was just made from them, so they keep their values.
        texts[g]->setString(text, n);
    }
}

// Reads one dotted address into four octets, each through the clamped setter, stopping at the first number that is
// missing; the octets not reached keep their values.
void readAddress(const char* text, Cparam* const octets[4])
{
    // Longer digit runs are capped here: every such value clamps to 255 anyway.
    constexpr int cap = 100000;
    int at = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            // A point is demanded only before the second to fourth numbers. "192.168.7" therefore
            // sets three octets and returns here for the fourth.
            if (text[at] != '.')
                return;
            ++at;
        }
        // The digit is checked before anything is stored, so in "10..5" only the first octet is
        // set, and an empty text sets none.
        if (text[at] < '0' || text[at] > '9')
            return;
        int value = 0;
        // Digits beyond the cap are still stepped over, so the following point is found. The last
        // addition starts from at most 99999, which keeps the value at or below 999999 and rules
        // out integer overflow.
        for (; text[at] >= '0' && text[at] <= '9'; ++at)
            if (value < cap)
                value = value * 10 + (text[at] - '0');
        // Each octet is stored as soon as its number ends, so an address that breaks off later is
        // applied in part. Text after the fourth number is ignored.
        octets[i]->setInt(value);
    }
}

void readAddressTexts(Cparam* const octets[Cprefs::numIpOctets], Cparam* const texts[Cprefs::numIpGroups])
{
    for (int g = 0; g < Cprefs::numIpGroups; ++g)
    {
        const Cparam* t = texts[g];
        char text[64];
        // getString() is given no buffer size, so the parameter's maximum is checked first. A
        // maximum of 63 characters plus the terminator just fills the buffer; longer string
        // parameters are skipped.
        if (t == nullptr || t->lawType() != ntString || t->getMax() >= static_cast<int>(sizeof(text)))
            continue;
        t->getString(text);
        readAddress(text, octets + 4 * g);
    }
}
} // namespace

// The name counts from 1 and the strip index from stripFirstDca: n = 2 gives node "3" on strip 34.
Cdca::Cdca(int n) : Cnode(n + 1, "%1d", ntDca, stripFirstDca + n)
{
    const int strip = stripFirstDca + n;
    on = addEnum("on", strip, ccsonoff);
    fader = addFader("fader", strip, 1024);
    config = addNode(new Cchconfig(strip));
}

Csolo::Csolo() : Cnode("solo", ntSolo, 0)
{
    level = addLevel("level", 0, 161);
    source = addEnum("source", 1, ccssrc);
    // The count includes both ends of the range: 73 positions over 36 dB give steps of 0.5 dB, and
    // the 41 positions of dimatt over 40 dB give steps of 1 dB.
    sourcetrim = addLin("sourcetrim", 2, -18.0f, 18.0f, 73, "%.1f", unitDb);
    chmode = addEnum("chmode", 3, ccsmode);
    busmode = addEnum("busmode", 4, ccsmode);
    dimatt = addLin("dimatt", 9, -40.0f, 0.0f, 41, "%f", unitDb);
    dim = addEnum("dim", 10, ccsonoff);
    mono = addEnum("mono", 11, ccsonoff);
    mute = addEnum("mute", 15, ccsonoff);
    dimpfl = addEnum("dimpfl", 16, ccsonoff);
}

Cconfig::Cconfig(Cchannel** strips) : Cnode("config", ntGroup, 0)
{
    // Gives a strip a pointer to its pair's switch, so both strips of a pair read the same
    // parameter. A strip absent from the table at this moment is passed over.
    auto linkStrip = [strips](int strip, Cparam* pair)
    {
        if (strips != nullptr && strips[strip] != nullptr)
            strips[strip]->link = pair;
    };

    Cnode* chlinks = new Cnode("chlink", ntLink, 0);
    for (int k = 0; k < numChannelLinks; ++k)
    {
        // Pair k = 3 is named "7-8" and covers the zero-based strips 6 and 7.
        const int first = 2 * k;
        chlink[k] = chlinks->addEnum(lnkstr[k], first, ccsonoff);
        // The record carries the first strip, not the pair number: for k = 3 a receiver gets 6.
        // The switch pointer travels with it, so the receiver can read the state directly.
        chlink[k]->overrideNotification('N', ntLink, static_cast<unsigned short>(first), chlink[k]);
        linkStrip(first, chlink[k]);
        linkStrip(first + 1, chlink[k]);
    }
    Cnode* buslinks = new Cnode("buslink", ntLink, 3);
    for (int j = 0; j < numBusLinks; ++j)
    {
        // Bus pairs reuse the first three link names: j = 1 is "3-4" and covers strips 23 and 24.
        const int first = stripFirstBus + 2 * j;
        buslink[j] = buslinks->addEnum(lnkstr[j], first, ccsonoff);
        buslink[j]->overrideNotification('N', ntLink, static_cast<unsigned short>(first), buslink[j]);
        linkStrip(first, buslink[j]);
        linkStrip(first + 1, buslink[j]);
    }
    // Attaching both link nodes here, before the nodes that follow, fixes their place at the head
    // of the child order.
    add(chlinks);
    add(buslinks);

    Cnode* linkcfg = addNode(new Cnode("linkcfg", ntLinkcfg, 0));
    linkPreamp = linkcfg->addEnum("preamp", 0, ccsonoff);
    linkEq = linkcfg->addEnum("eq", 1, ccsonoff);
    linkDyn = linkcfg->addEnum("dyn", 2, ccsonoff);
    linkFdrmute = linkcfg->addEnum("fdrmute", 3, ccsonoff);

    solo = addNode(new Csolo());

    Cnode* amixenable = addNode(new Cnode("amixenable", ntAmix, 0));
    // X and Y have the same id, here and in amixlock, so an id alone cannot tell them apart.
    amixEnableX = amixenable->addEnum("X", 1, ccsonoff);
    amixEnableY = amixenable->addEnum("Y", 1, ccsonoff);
    Cnode* amixlock = addNode(new Cnode("amixlock", ntAmix, 0));
    amixLockX = amixlock->addEnum("X", 1, ccsonoff);
    amixLockY = amixlock->addEnum("Y", 1, ccsonoff);

    Cnode* mutes = addNode(new Cnode("mute", ntMutegroup, 0));
    for (int g = 0; g < numMuteGroups; ++g)
    {
        mute[g] = mutes->addEnum(ccs1_6[g], g, ccsonoff);
        // The record holds the zero-based group, while the node name counts from 1: group "4" is
        // reported as 3.
        mute[g]->overrideNotification('N', ntMutegroup, static_cast<unsigned short>(g), mute[g]);
    }
}

Coutputs::Coutputs(int index, int number) : Cnode(number, "%02d", ntRouting, index)
{
    // The index selects the source list: 0 and 1 use ccssrc1, 2 to 23 all of ccssrc2, and from 24
    // on a shortened ccssrc2. The same number thus means different sources: 1 is "MON" on a main
    // output but "Ch02" on the others.
    if (index < firstAuxOutput)
        src = addEnum("src", index, ccssrc1);
    else if (index < firstUsbOutput)
        src = addEnum("src", index, ccssrc2);
    else
        src = addEnum("src", index, usbSourceCount, ccssrc2);
    // Code that walks all outputs must test this pointer, which is null for index 0 and 1.
    pos = index >= firstAuxOutput ? addEnum("pos", index, ccsouttap) : nullptr;
}

Cheadamp::Cheadamp(int n) : Cnode(n, "%02d", ntHeadamp, n)
{
    if (n < firstHeadampWithoutPhantom)
    {
        // Both gain laws step by 0.5 dB: 72 dB over 144 steps here, 32 dB over 64 steps below. The
        // same position still means the same gain in both, up to the end of the shorter range.
        gain = addLin("gain", n, -12.0f, 60.0f, 145, "%+.1f", unitDb);
        phantom = addEnum("phantom", n, ccsonoff);
    }
    else
    {
        gain = addLin("gain", n, -12.0f, 20.0f, 65, "%+.1f", unitDb);
        phantom = nullptr;
    }
}

Crtaprefs::Crtaprefs() : Cnode("rta", ntGroup, 0)
{
    det = addEnum("det", 0, ccsdmode);
    // The range spans six doublings in 18 steps, so three steps double the decay time.
    decay = addLog("decay", 0, 0.25f, 16.0f, 19, "%.2f", unitS);
    peakhold = addEnum("peakhold", 0, ccspeak);
}

Cprefs::Cprefs() : Cnode("-prefs", ntPrefs, 0)
{
    clockrate = addEnum("clockrate", 1, ccsclkr);
    ponmute = addEnum("ponmute", 2, ccsonoff);
    usbifcmode = addEnum("usbifcmode", 3, ccsusbm);
    // Seven bits shown as a percent sign and seven binary digits: 5 reads %0000101.
    midiconfig = addInt("midiconfig", 4, 0, 127, "%%%07b");
    name = addString("name", 0, 24);
    playnext = addEnum("playnext", 0, ccsonoff);
    hardmute = addEnum("hardmute", 0, ccsonoff);
    dcamute = addEnum("dcamute", 0, ccsonoff);

    Cnode* lan = addNode(new Cnode("lan", ntPrefs, 0));
    lanMode = lan->addEnum("mode", 0, ccsdhcp);
    addAddressGroups(lan, lanIp);

    Cnode* ap = addNode(new Cnode("ap", ntPrefs, 0));
    apSecurity = ap->addEnum("security", 0, apSecurityCount, ccssec);
    apSsid = ap->addString("ssid", 0, 32);
    apKey = ap->addString("key", 0, 64);
    apChannel = ap->addInt("channel", 0, 1, 11, "%d");

    Cnode* is = addNode(new Cnode("is", ntPrefs, 0));
    isSecurity = is->addEnum("security", 0, ccssec);
    isSsid = is->addString("ssid", 0, 32);
    isKey = is->addString("key", 0, 64);
    isMode = is->addEnum("mode", 0, isModeCount, ccsdhcp);
    addAddressGroups(is, isIp);

    rta = addNode(new Crtaprefs());
}

void Cprefs::bindAddressTexts(Cparam* const lanip[numIpGroups], Cparam* const isip[numIpGroups])
{
    for (int g = 0; g < numIpGroups; ++g)
    {
        // A null array unbinds its three texts, after which the address operations skip them.
        lanipText[g] = lanip != nullptr ? lanip[g] : nullptr;
        isipText[g] = isip != nullptr ? isip[g] : nullptr;
    }
}

void Cprefs::setLocal_lanip()
{
    writeAddressTexts(lanIp, lanipText);
}

void Cprefs::setLocal_isip()
{
    writeAddressTexts(isIp, isipText);
}

// The reverse of setLocal_lanip(): texts to octets. An incomplete text changes only the octets it
// supplies.
void Cprefs::getLocal_lanip()
{
    readAddressTexts(lanIp, lanipText);
}

void Cprefs::getLocal_isip()
{
    readAddressTexts(isIp, isipText);
}
