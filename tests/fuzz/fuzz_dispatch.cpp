// Fuzzes the link's receive dispatcher with raw datagrams. The first byte chooses the link's state (online or
// offline, syncing to the mixer or not, a connection requested or not), the sender (the connected mixer, another
// host, or the address the datagram itself reports), whether the datagram answers a request older than a value the
// editor sent, and the port it came from (the mixer's, or another program's on the same host); the rest is the
// datagram. What the dispatcher would queue is applied to the mixer tree at once, as the
// queue thread would apply it. Nothing may crash or trip a sanitizer, and the editor's own preferences (/-localprefs)
// must never change; online, nothing from another port of the mixer's host may be queued.
#include "link/OscCom.h"
#include "link/connect.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* mixerIp = "127.0.0.2";

// The dispatcher with its queue side applied straight to the tree.
class ApplyingLink : public osc::OscCom
{
public:
    using osc::OscCom::OscCom;
    int queued = 0; // messages and texts queued so far

protected:
    bool queueOscMessage(const char* message, int length) override
    {
        ++queued;
        const CmixerScope fromMixer(advanceChangeClock(), &account());
        root->processOscMessage(message, length);
        return true;
    }
    bool queueNodeText(const char* text, int length) override
    {
        ++queued;
        const CmixerScope fromMixer(advanceChangeClock(), &account());
        return root->loadFromRcFile(text, length, Ttextsource::mixer);
    }
};

std::string localprefsText()
{
    static std::vector<char> buffer(65536);
    const int n = root->localprefs->getAllParams(buffer.data(), 0, 1, static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<size_t>(n));
}

struct World
{
    World()
    {
        juce::MessageManager::getInstance();
        initializePfactory();
        link = new ApplyingLink(&page);
        link->findDevice(mixerIp);
        prefs = localprefsText();
    }

    ConnectionLogic page;
    ApplyingLink* link = nullptr; // lives for the whole run
    std::string prefs;
};

// The address text a discovery or status answer reports, so the fuzzer can reach the paths behind the sender check.
std::string reportedAddress(const char* data, size_t size)
{
    for (size_t i = 0; i + 4 <= size; ++i)
        if (data[i] >= '0' && data[i] <= '9')
        {
            size_t end = i;
            while (end < size && data[end] != '\0' && end - i < 15)
                ++end;
            return std::string(data + i, end - i);
        }
    return {};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const char* datagram = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    world.link->online = (mode & 1) != 0;
    world.link->syncing_to_mixer = (mode & 2) != 0;
    local->setup->network->connect->setInt((mode & 4) != 0 ? 1 : 0);
    std::string sender = mixerIp;
    const int senderPort = (mode & 64) != 0 ? osc::OscCom::mixerPort + 1 : osc::OscCom::mixerPort;
    if ((mode & 24) == 8)
        sender = "127.0.0.250";
    else if ((mode & 24) == 16)
        sender = reportedAddress(datagram, length);

    // An older answer: the datagram's own address was asked for and the editor then sent the first parameter it
    // sets, so the dispatcher leaves that one alone and hands the rest on one by one.
    if ((mode & 32) != 0 && world.link->online.load() && length > 0 && datagram[0] == '/')
        if (const void* nul = std::memchr(datagram, 0, std::min<size_t>(length, 120)))
        {
            const std::string address(datagram, static_cast<size_t>(static_cast<const char*>(nul) - datagram));
            if (Cnode* n = root->locateChild(address.c_str() + 1))
                if (Cnode* first = n->isParam() ? n : n->firstChild(); first != nullptr && first->isParam())
                {
                    world.link->send_node_request(address.c_str());
                    world.link->sendParam(static_cast<Cparam*>(first));
                }
        }

    // The dispatcher sees the datagram in storage of exactly its size, so a read past it is caught.
    std::vector<char> copy(datagram, datagram + length);
    const int queuedBefore = world.link->queued;
    const bool online = world.link->online.load();
    world.link->dispatchDatagram(copy.data(), static_cast<int>(copy.size()), juce::String(sender), senderPort);
    if (online && senderPort != osc::OscCom::mixerPort && world.link->queued != queuedBefore)
        __builtin_trap(); // another program on the mixer's host was heard

    if (localprefsText() != world.prefs)
        __builtin_trap(); // a received value reached the editor's own preferences
    // Discovery answers from ever new addresses grow the device list; start it afresh now and then.
    if (world.page.getRowCount() > 256)
        world.page.rescan_devices();
    return 0;
}
