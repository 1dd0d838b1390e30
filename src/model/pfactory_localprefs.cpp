// The /-localprefs branch, one line per schema row, in the child order that the state file's line for it follows.
#include "model/pfactory_localprefs.h"

#include "model/pfactory_strip.h"

namespace
{
const char* const invertText[] = {"NORM", "INV"};
const char* const layerNames[Clocalprefs::numLayers] = {"user1", "user2", "dcaspill"};
} // namespace

// Slot k takes text k as its node name and sits at window[k], so reordering the texts would tie a
// stored window state to a different window. A shorter list would still compile and leave null
// names at the end.
const char* const Clocalprefs::windowNames[numWindows] = {"main",  "setup", "rout",  "snap",    "rec", "rta",
                                                          "buses", "dcas",  "usr1",  "usr2",    "fx1", "fx2",
                                                          "fx3",   "fx4",   "meter", "dcaspill"};

// Climbs from the node towards the root until a container has the branch's type. A parameter's own
// type is passed over, so its container decides; a null node gives false.
bool isInLocalprefs(const Cnode* node)
{
    for (; node != nullptr; node = node->getParent())
        if (!node->isParam() && node->getType() == ntLocalprefs)
            return true;
    return false;
}

Cuserchannels::Cuserchannels(int k) : Cnode(layerNames[k], ntLocalprefs, k)
{
    count = addInt("count", k, 0, numChannels, "%d");
    showmix = addEnum("showmix", 0, ccsonoff);
    for (int i = 0; i < numChannels; ++i)
        channel[i] = addInt("channel", k, 0, 36, "%d");
    showmix->setInt(1);
}

Cwindowstate::Cwindowstate(int k, const char* slotName, Tnodetype type) : Cnode(slotName, type, k)
{
    actpage = addEnum("actpage", 0, ccsonoff);
    state = addString("state", 0, 64);
    state->setString("");
}

Clocalprefs::Clocalprefs() : Cnode("-localprefs", ntLocalprefs, 0)
{
    xmodel = addInt("xmodel", 0, 0, 3, "%d");
    // 25001 points over 0.5 to 3.0 are 0.0001 apart, finer than the three decimals shown.
    guiscale = addLin("guiscale", 0, 0.5f, 3.0f, 25001, "%5.3f");
    sendslink = addEnum("sendslink", 0, ccsonoff);
    fdrfine = addEnum("fdrfine", 0, ccsonoff);
    winrestore = addEnum("winrestore", 0, ccsonoff);
    rtacompact = addEnum("rtacompact", 0, ccsonoff);
    reccompact = addEnum("reccompact", 0, ccsonoff);
    snapcompact = addEnum("snapcompact", 0, ccsonoff);
    for (int i = 0; i < numOnTop; ++i)
        winontop[i] = addEnum("winontop", 0, ccsonoff);
    // The two names alternate in the child order: autosel[0], confirm[0], autosel[1] and so on.
    // Splitting this into two loops would move the values to other positions in the state file.
    for (int i = 0; i < 3; ++i)
    {
        autosel[i] = addEnum("autosel", 0, ccsonoff);
        confirm[i] = addEnum("confirm", 0, ccsonoff);
    }
    for (int i = 0; i < 2; ++i)
        updrate[i] = addEnum("updrate", 0, ccsonoff);
    busnames = addEnum("busnames", 0, ccsonoff);
    invertmutes = addEnum("invertmutes", 0, invertText);
    mousewheeloff = addEnum("mousewheeloff", 0, ccsonoff);
    activedca = addInt("activedca", 0, 0, 3, "%d");
    newdcacolor = addEnum("newdcacolor", 0, ccsonoff);

    for (int k = 0; k < numLayers; ++k)
        userlayer[k] = addNode(new Cuserchannels(k));

    // The container's id is 16, one past the slot ids 0-15, so it differs from each slot although
    // they share a type code.
    Cnode* windows = addNode(new Cnode("windows", ntLocalprefs, numWindows));
    for (int k = 0; k < numWindows; ++k)
        window[k] = windows->addNode(new Cwindowstate(k, windowNames[k]));

    // From here on each field holds the parameter inside a container of its own; the container
    // itself is reached as the parameter's parent.
    ipaddr = addNode(new Cnode("ipaddress", ntLocalprefs, 0))->addString("ipaddr", 0, 16);
    ipname = addNode(new Cnode("mixername", ntLocalprefs, 0))->addString("ipname", 0, 24);
    syncdir = addNode(new Cnode("syncdirection", ntLocalprefs, 0))->addInt("syncdir", 0, 0, 1, "%d");
    autosync = addNode(new Cnode("autosync", ntLocalprefs, 0))->addEnum("autosync", 0, ccsonoff);
    autoconnect = addNode(new Cnode("autoconnect", ntLocalprefs, 0))->addEnum("autoconnect", 0, ccsonoff);

    busnames->setInt(1);
    sendslink->setInt(1);
    guiscale->setFloat(1.0f);
}
