// Fuzzes the application of received OSC datagrams to the complete mixer tree. The input is applied as a whole
// datagram by its own address, and (to reach the argument parsing whatever the address) its bytes after the first are
// applied straight to one node or parameter chosen by the first byte. Every message the tree then builds for that
// target must fit the link's buffer. Nothing may crash, read outside the datagram or trip a sanitizer; the program's
// own code throws nothing, so an escaping exception ends the run too.
#include "model/pfactory.h"
#include "model/pfactory_root.h"

#include <osc/OscOutboundPacketStream.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
const char* const targets[] = {
    "ch/01/config",    "ch/01/config/name",
    "ch/05/gate",      "ch/05/gate/filter/f",
    "ch/16/mix/fader", "bus/3/eq/2",
    "lr/geq",          "config/chlink",
    "config/mute/3",   "fx/1/par",
    "fx/2/type",       "-stat/solosw/40",
    "-prefs/name",     "-localprefs/guiscale",
    "headamp/01/gain",
};

std::vector<Cnode*> resolve()
{
    initializePfactory();
    std::vector<Cnode*> nodes;
    for (const char* path : targets)
        if (Cnode* n = root->locateChild(path))
            nodes.push_back(n);
    nodes.push_back(root);
    return nodes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<Cnode*> nodes = resolve();
    // A datagram is at most 1500 bytes; the copy has exactly the datagram's size, so any over-read is caught.
    const size_t length = size > 1500 ? 1500 : size;
    const std::vector<char> datagram(data, data + length);
    root->processOscMessage(datagram.data(), static_cast<int>(datagram.size()));

    if (length >= 1)
    {
        Cnode* target = nodes[data[0] % nodes.size()];
        const std::vector<char> rest(data + 1, data + length);
        target->updateFromOscMessage(rest.data(), static_cast<int>(rest.size()));

        char buffer[1500];
        target->getOscMessage(buffer, sizeof(buffer));
        osc::OutboundPacketStream stream(buffer, sizeof(buffer));
        if (target != root && target->getOscMessage(&stream) == 0)
            __builtin_trap();
    }
    return 0;
}
