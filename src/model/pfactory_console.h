// The console-wide nodes of the mixer tree: the four DCA groups, the console configuration /config (stereo-link
// switches, link options, monitor and solo, automix switches, mute groups), the routing outputs, the headamps and the
// mixer preferences /-prefs with the analyser preferences. `Cprefs` is also built as the local tree's working copy of
// the preferences, which the network setup pages edit; its four IP operations move the address octets between that
// copy and the dotted address texts of the local network node.
// The constructors run on the GUI thread while the tree is built; the fields are then read from any thread.
#pragma once

#include "model/pfactory.h"
#include "model/pfactory_strip.h"

// Text tables of the console nodes.
extern const char* const ccssrc[15];    // monitor sources
extern const char* const ccsmode[2];    // "PFL", "AFL"
extern const char* const lnkstr[8];     // names of the link switches "1-2".."15-16"
extern const char* const ccs1_6[6];     // "1".."6"
extern const char* const ccssrc1[11];   // sources of the main outputs
extern const char* const ccssrc2[56];   // sources of the aux, dremon and (first 38) usb outputs
extern const char* const ccsouttap[11]; // output taps "AIN".."POST"
extern const char* const ccspeak[9];    // analyser peak hold "OFF", "1s".."8s"
extern const char* const ccsclkr[2];    // "48K", "44K1"
extern const char* const ccsusbm[2];    // "18x18", "2x2"
extern const char* const ccsdhcp[3];    // "STATIC", "DHCP", "DHCPS"
extern const char* const ccssec[5];     // "OPEN", "WEP", "WPA", "WPA2", "WPA3"
extern const char* const ccsip_n[3];    // address groups "addr", "mask", "gateway"
extern const char* const ccsip_i[4];    // octets "0".."3"

constexpr int numDcas = 4;
constexpr int numMuteGroups = 4;
constexpr int numChannelLinks = 8;
constexpr int numBusLinks = 3;
constexpr int numOutputs = 42;
constexpr int numHeadamps = 24;

// "/dca/N", N = n + 1: a DCA group, strip index 32 + n.
class Cdca : public Cnode
{
public:
    explicit Cdca(int n);

    // The DCA's change hook: runs the hook of the mix of every strip 0-30 assigned to this DCA. Any thread.
    void update() override;

    Cparam* on;
    Cparam* fader;
    Cchconfig* config; // name and colour
};

// "/config/solo": monitor and solo settings. Ids follow the mixer's numbering and have gaps.
class Csolo : public Cnode
{
public:
    Csolo();

    Cparam* level;
    Cparam* source;
    Cparam* sourcetrim;
    Cparam* chmode;
    Cparam* busmode;
    Cparam* dimatt;
    Cparam* dim;
    Cparam* mono;
    Cparam* mute;
    Cparam* dimpfl;
};

// "/config": the console configuration. A change of a link switch is posted as {'N', 22, first strip of the pair,
// the switch}, of a mute-group switch as {'N', 19, group 0-3, the switch}.
class Cconfig : public Cnode
{
public:
    // `strips` is the root's table of 32 strips (entries may be null while it is being built): the `link` field of
    // every input channel and bus of a pair is set to the pair's switch. Null builds the node alone.
    explicit Cconfig(Cchannel** strips);

    Cparam* chlink[numChannelLinks]; // "1-2".."15-16", pair k = channels 2k and 2k+1
    Cparam* buslink[numBusLinks];    // "1-2", "3-4", "5-6", pair j = strips 21+2j and 22+2j
    Cparam* linkPreamp;
    Cparam* linkEq;
    Cparam* linkDyn;
    Cparam* linkFdrmute;
    Csolo* solo;
    Cparam* amixEnableX;
    Cparam* amixEnableY;
    Cparam* amixLockX;
    Cparam* amixLockY;
    Cparam* mute[numMuteGroups];
};

// "/routing/<group>/NN": one routing output; `index` 0-41 is its place in the root's output table (main 0-1, aux
// 2-7, dremon 8-23, usb 24-41) and its id, `number` its name.
class Coutputs : public Cnode
{
public:
    Coutputs(int index, int number);

    Cparam* src;
    Cparam* pos; // not on the main outputs
};

// "/headamp/NN", n = 1-24.
class Cheadamp : public Cnode
{
public:
    explicit Cheadamp(int n);

    Cparam* gain;
    Cparam* phantom; // headamps 1-16 only
};

// "/-prefs/rta": analyser preferences.
class Crtaprefs : public Cnode
{
public:
    Crtaprefs();

    Cparam* det;
    Cparam* decay;
    Cparam* peakhold;
};

// "/-prefs": the mixer preferences; also the local tree's working copy (local/setup/-prefs).
class Cprefs : public Cnode
{
public:
    static constexpr int numIpGroups = 3; // address, mask, gateway
    static constexpr int numIpOctets = numIpGroups * 4;

    Cprefs();

    // The working copy's address texts: the three "lanip" and the three "isip" strings (address, mask, gateway) of
    // the local network node, which the IP operations below write and read. The local tree binds them once when it
    // is built; until then the operations do nothing. GUI thread, while the tree is built.
    void bindAddressTexts(Cparam* const lanip[numIpGroups], Cparam* const isip[numIpGroups]);

    // Write the octets of each group as "a.b.c.d" into the group's address text. Any thread.
    void setLocal_lanip();
    void setLocal_isip();
    // Read each group's address text back into its four octets through the clamped setter: "10.0.0.300" gives 10, 0,
    // 0, 255. Reading stops at the first number that is missing (no digit where one is due, or no point between
    // two numbers); the octets it did not reach keep their values. Any thread.
    void getLocal_lanip();
    void getLocal_isip();

    Cparam* clockrate;
    Cparam* ponmute;
    Cparam* usbifcmode;
    Cparam* midiconfig;
    Cparam* name;
    Cparam* playnext;
    Cparam* hardmute;
    Cparam* dcamute;
    Cparam* lanMode;
    Cparam* lanIp[numIpOctets]; // addr 0-3, mask 0-3, gateway 0-3
    Cparam* apSecurity;
    Cparam* apSsid;
    Cparam* apKey;
    Cparam* apChannel;
    Cparam* isSecurity;
    Cparam* isSsid;
    Cparam* isKey;
    Cparam* isMode;
    Cparam* isIp[numIpOctets]; // addr 0-3, mask 0-3, gateway 0-3
    Crtaprefs* rta;

private:
    Cparam* lanipText[numIpGroups] = {};
    Cparam* isipText[numIpGroups] = {};
};
