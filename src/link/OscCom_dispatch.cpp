// The receive dispatcher of the link: each datagram from the endpoint is checked (sender, size, address, OSC form)
// and then queued as a parameter message, handed on as a meter blob, queued as "node" text, or given to the
// connection logic as a discovery or status answer.
#include "link/OscCom.h"

#include "link/MyMessage.h"
#include "link/connect.h"
#include "link/netif.h"
#include "model/osc_layout.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"

#include <osc/OscException.h>
#include <osc/OscReceivedElements.h>

#include <cstring>

namespace osc
{
namespace
{
constexpr char meterPrefix[] = "meters/";
constexpr int meterPrefixLength = sizeof meterPrefix - 1;
constexpr int numMeterSlots = 10;
constexpr int maxTextLine = 512; // the text reader's line limit

bool isTextBlank(char c)
{
    return c == ' ';
}

// True for the node the local preferences live in, or any node above it (a line for such a node could reach it).
bool reachesLocalprefs(const Cnode* node)
{
    if (node == nullptr || root == nullptr)
        return false;
    if (isInLocalprefs(node))
        return true;
    for (const Cnode* n = root->localprefs; n != nullptr; n = n->getParent())
        if (n == node)
            return true;
    return false;
}

// Parses a whole datagram as one OSC message; false for a bundle or anything oscpack refuses. The layout is checked
// first, since the parser itself does not bound every argument (a huge blob size sends it past the datagram).
template <class Use> bool parseMessage(const char* data, int size, Use&& use)
{
    if (!isWellFormedOscMessage(data, size))
        return false;
    try
    {
        const ReceivedPacket packet(data, static_cast<osc_bundle_element_size_t>(size));
        if (!packet.IsMessage())
            return false;
        const ReceivedMessage message(packet);
        use(message);
        return true;
    }
    catch (const Exception&)
    {
        return false;
    }
}

// Reads exactly `count` string arguments; false when the message has another count or a non-string argument.
bool readStrings(const ReceivedMessage& m, const char** out, uint32_t count)
{
    if (m.ArgumentCount() != count)
        return false;
    auto arg = m.ArgumentsBegin();
    for (uint32_t i = 0; i < count; ++i, ++arg)
    {
        if (!arg->IsString())
            return false;
        out[i] = arg->AsString();
    }
    return true;
}

// A received text as valid UTF-8: unchanged when it is, otherwise with every byte above 127 replaced by '?'. The
// framework's text classes read past the end of a broken UTF-8 sequence, so no received text reaches them unchecked.
std::string validUtf8(const char* text)
{
    const size_t length = std::strlen(text);
    std::string out(text, length);
    if (!juce::CharPointer_UTF8::isValidString(text, static_cast<int>(length)))
        for (char& c : out)
            if (static_cast<unsigned char>(c) > 127)
                c = '?';
    return out;
}

// The meter slot of an address "meters/N" or "meters/NN"; -1 for any other form or a slot outside 0-9.
int meterSlotOf(const char* address, int length)
{
    const int digits = length - meterPrefixLength;
    if (digits < 1 || digits > 2)
        return -1;
    int slot = 0;
    for (int i = meterPrefixLength; i < length; ++i)
    {
        if (address[i] < '0' || address[i] > '9')
            return -1;
        slot = slot * 10 + (address[i] - '0');
    }
    return slot < numMeterSlots ? slot : -1;
}
} // namespace

bool isWellFormedOscMessage(const char* data, int size)
{
    return oscMessageLayoutIsValid(data, size);
}

bool addressedToLocalprefs(const char* address, int length)
{
    if (root == nullptr || address == nullptr || length < 1 || address[0] != '/')
        return false;
    return reachesLocalprefs(root->locateChild(address + 1, length - 1));
}

std::string withoutLocalprefsLines(const char* text, int length)
{
    std::string out;
    if (text == nullptr || length <= 0)
        return out;
    out.reserve(static_cast<size_t>(length) + 1);
    Cnode* current = root;
    int pos = 0;
    while (pos < length)
    {
        // One line as the text reader cuts it: up to a control character or 512 bytes.
        const int start = pos;
        while (pos < length && pos - start < maxTextLine && static_cast<unsigned char>(text[pos]) >= 32)
            ++pos;
        const int end = pos;
        while (pos < length && static_cast<unsigned char>(text[pos]) < 32)
            ++pos;

        int p = start;
        while (p < end && isTextBlank(text[p]))
            ++p;
        bool keep = true;
        if (p < end && text[p] != '#' && root != nullptr)
        {
            const int pathStart = p;
            while (p < end && !isTextBlank(text[p]))
                ++p;
            const int pathLength = p - pathStart;
            while (p < end && isTextBlank(text[p]))
                ++p;
            const bool hasValues = p < end;
            Cnode* found = nullptr;
            if (text[pathStart] == '/')
                found = root->locateChild(text + pathStart + 1, pathLength - 1);
            else if (current != nullptr)
                found = current->locateChild(text + pathStart, pathLength);
            if (!hasValues)
            {
                if (found != nullptr)
                    current = found;
            }
            else if (reachesLocalprefs(found))
                keep = false;
        }
        if (keep && end > start)
        {
            out.append(text + start, static_cast<size_t>(end - start));
            out.push_back('\n');
        }
    }
    return out;
}

void OscCom::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr || m->kind != MyMessage::datagramKind)
        return;
    dispatchDatagram(static_cast<const char*>(m->block.getData()), static_cast<int>(m->block.getSize()), m->sender,
                     m->senderPort, m->answeredRequest);
    datagramsDispatched.fetch_add(1);
}

bool OscCom::datagramArriving(const char* data, int size, const juce::String& sender, int senderPort)
{
    // Counted once it has been judged, on every path: whoever sees the count also sees the request it released.
    struct CountOnReturn
    {
        std::atomic<uint64_t>& count;
        ~CountOnReturn() { count.fetch_add(1); }
    } counted{datagramsArrived};
    if (!online.load() || !node_request_flag.load() || data == nullptr || !UdpConnection::acceptDatagramSize(size) ||
        data[0] != '/')
        return false;
    const void* nul = std::memchr(data, 0, static_cast<size_t>(size));
    if (nul == nullptr)
        return false;
    // The address first: any other datagram of a burst costs no more than this compare.
    const int addressLength = static_cast<int>(static_cast<const char*>(nul) - data);
    if (!requestIs(data, addressLength) || !isFromMixer(sender, senderPort))
        return false;
    if (!acceptsParameterMessage(data, size, data, addressLength) || !check_param_request(data))
        return false;
    if (LinkHooks* h = hooks.load())
        h->requestAnswered();
    return true;
}

Tdispatch OscCom::dispatchDatagram(const char* data, int size, const juce::String& sender, int senderPort,
                                   bool answeredOnArrival)
{
    if (data == nullptr || !UdpConnection::acceptDatagramSize(size))
        return Tdispatch::dropped;
    const void* nul = std::memchr(data, 0, static_cast<size_t>(size));
    if (nul == nullptr)
        return Tdispatch::dropped;
    const int addressLength = static_cast<int>(static_cast<const char*>(nul) - data);
    if (online.load())
    {
        if (!isFromMixer(sender, senderPort))
            return Tdispatch::dropped;
        if (LinkHooks* h = hooks.load())
            h->mixerDatagram();
        return dispatchOnline(data, size, data, addressLength, answeredOnArrival);
    }
    return dispatchOffline(data, size, data, sender);
}

bool OscCom::isFromMixer(const juce::String& sender, int senderPort) const
{
    if (senderPort != mixerPort)
        return false;
    const juce::String mixer = getRemoteIP();
    return mixer.isNotEmpty() && sender == mixer;
}

bool OscCom::acceptsParameterMessage(const char* data, int size, const char* address, int addressLength) const
{
    // The tree would read an address with an empty component, a trailing "/", a blank or a control character as
    // another one, and set a parameter the console never named.
    if (!oscAddressIsExact(address, addressLength))
        return false;
    if (!parseMessage(data, size, [](const ReceivedMessage&) {}))
        return false;
    if (syncing_to_mixer.load() && addressLength >= 4 && std::memcmp(address + addressLength - 4, "/pan", 4) == 0)
        return false;
    return !addressedToLocalprefs(address, addressLength);
}

Tdispatch OscCom::dispatchOnline(const char* data, int size, const char* address, int addressLength,
                                 bool answeredOnArrival)
{
    if (address[0] == '/')
    {
        if (!acceptsParameterMessage(data, size, address, addressLength))
            return Tdispatch::dropped;
        queueOscMessage(data, size);
        if (!answeredOnArrival && check_param_request(address))
            if (LinkHooks* h = hooks.load())
                h->requestAnswered();
        return Tdispatch::queued;
    }
    if (addressLength > meterPrefixLength && std::memcmp(address, meterPrefix, meterPrefixLength) == 0)
        return dispatchMeter(data, size, address, addressLength);
    if (std::strcmp(address, "node") == 0)
        return dispatchNode(data, size);
    return Tdispatch::dropped;
}

Tdispatch OscCom::dispatchMeter(const char* data, int size, const char* address, int addressLength)
{
    LinkHooks* h = hooks.load();
    const int slot = meterSlotOf(address, addressLength);
    if (slot >= 0)
    {
        parseMessage(data, size,
                     [&](const ReceivedMessage& m)
                     {
                         if (m.ArgumentCount() != 1 || !m.ArgumentsBegin()->IsBlob())
                             return;
                         const void* blob = nullptr;
                         osc_bundle_element_size_t blobSize = 0;
                         m.ArgumentsBegin()->AsBlob(blob, blobSize);
                         if (blob == nullptr || blobSize < 4 || blobSize > size)
                             return;
                         const auto* bytes = static_cast<const uint8_t*>(blob);
                         const int count = static_cast<int>(blobSize / 2 - 2);
                         const int32_t declared = static_cast<int32_t>(
                             static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                             (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24));
                         if (declared != count || h == nullptr)
                             return;
                         int16_t values[UdpConnection::maxDatagramSize / 2];
                         for (int i = 0; i < count; ++i)
                             values[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[4 + 2 * i]) |
                                                              (static_cast<uint16_t>(bytes[5 + 2 * i]) << 8));
                         h->meterValues(slot, values, count);
                     });
    }
    if (h != nullptr)
        h->meterDatagram();
    return Tdispatch::meter;
}

Tdispatch OscCom::dispatchNode(const char* data, int size)
{
    const char* text = nullptr;
    if (!parseMessage(data, size, [&](const ReceivedMessage& m) { readStrings(m, &text, 1); }) || text == nullptr)
        return Tdispatch::dropped;
    const int length = static_cast<int>(strnlen(text, static_cast<size_t>(data + size - text)));
    const std::string kept = withoutLocalprefsLines(text, length);
    if (!kept.empty())
        queueNodeText(kept.data(), static_cast<int>(kept.size()));
    if (check_node_request(length > 0 ? text + 1 : text))
        if (LinkHooks* h = hooks.load())
            h->requestAnswered();
    return Tdispatch::node;
}

Tdispatch OscCom::dispatchOffline(const char* data, int size, const char* address, const juce::String& sender)
{
    const bool discovery = std::strcmp(address, "/xinfo") == 0;
    const bool status = !discovery && std::strcmp(address, "/status") == 0;
    if (!discovery && !status)
        return Tdispatch::dropped;
    const char* args[4] = {};
    const uint32_t count = discovery ? 4 : 3;
    bool ok = false;
    if (!parseMessage(data, size, [&](const ReceivedMessage& m) { ok = readStrings(m, args, count); }) || !ok)
        return Tdispatch::dropped;
    // The reported address must be the sender's own, and name one host.
    const char* ip = discovery ? args[0] : args[1];
    if (!isUnicastIpv4(ip) || sender != juce::String::fromUTF8(ip))
        return Tdispatch::dropped;
    Csetnetwork* net = local != nullptr ? local->setup->network : nullptr;
    if (discovery)
    {
        if (LinkHooks* h = hooks.load())
            h->discoveryAnswer();
        if (pConnect != nullptr)
            pConnect->addIpDevice(args[0], validUtf8(args[1]).c_str(), validUtf8(args[2]).c_str(),
                                  validUtf8(args[3]).c_str());
        if (net != nullptr)
            net->status->setInt(1);
        return Tdispatch::discovery;
    }
    if (net == nullptr || net->connect->getInt() <= 0)
        return Tdispatch::dropped;
    if (pConnect != nullptr)
        pConnect->checkAndConnectDevice(args[1], validUtf8(args[2]).c_str());
    return Tdispatch::status;
}
} // namespace osc
