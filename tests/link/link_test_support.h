// Fixtures of the link tests: the mixer and local trees built once and put back to the connection defaults, a
// scripted stand-in for the modal boxes, recording hooks, a link whose queue side is recorded instead of queued,
// OSC packets built with oscpack, and a loopback receiver that stands in for the mixer's port.
#pragma once

#include "link/LinkDialogs.h"
#include "link/OscCom.h"
#include "link/connect.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <juce_core/juce_core.h>

#include <osc/OscOutboundPacketStream.h>

#include <functional>
#include <string>
#include <vector>

namespace linktest
{
// Builds both trees (once per process) and puts the connection state and the remembered mixer back to a first start.
inline void resetConnectionState()
{
    initializePfactory();
    Csetnetwork* n = local->setup->network;
    n->connect->setInt(0);
    n->sync->setInt(0);
    n->status->setInt(0);
    n->xname->setString("");
    n->xmodel->setString("");
    n->version->setString("");
    n->ipaddr->setString("");
    n->hwvers[0]->setInt(0);
    n->hwvers[1]->setInt(0);
    local->autoconnsync->setInt(0);
    local->mixersnapshot->setInt(0);
    root->localprefs->ipaddr->setString("");
    root->localprefs->ipname->setString("");
    root->localprefs->autosync->setInt(0);
    root->localprefs->autoconnect->setInt(0);
    root->localprefs->syncdir->setInt(0);
    Xmdl = 1;
}

// One box the link asked.
struct sAsked
{
    osc::Ticon icon;
    juce::String title, message;
    juce::StringArray buttons;
};

// Answers every box with `answer` (by default -1, dismissed) and records it.
class ScriptedDialogs : public osc::LinkDialogs
{
public:
    std::vector<sAsked> asked;
    std::function<int(const sAsked&)> answer = [](const sAsked&) { return -1; };
    int closed = 0;

    int ask(osc::Ticon icon, const juce::String& title, const juce::String& message,
            const juce::StringArray& buttons) override
    {
        asked.push_back({icon, title, message, buttons});
        return answer(asked.back());
    }
    void closeModalDialogs() override { ++closed; }
};

class RecordingHooks : public osc::LinkHooks
{
public:
    std::vector<std::pair<int, std::vector<int16_t>>> meters;
    int meterDatagrams = 0, mixerDatagrams = 0, discoveryAnswers = 0, answered = 0;
    int unsubscribed = 0, watchdogStops = 0, meterClears = 0, syncStarts = 0;
    std::function<void()> whileUnsubscribing; // runs inside unsubscribeAll

    void meterValues(int slot, const int16_t* values, int count) override
    {
        meters.emplace_back(slot, std::vector<int16_t>(values, values + count));
    }
    void meterDatagram() override { ++meterDatagrams; }
    void mixerDatagram() override { ++mixerDatagrams; }
    void discoveryAnswer() override { ++discoveryAnswers; }
    void requestAnswered() override { ++answered; }
    void unsubscribeAll() override
    {
        ++unsubscribed;
        if (whileUnsubscribing)
            whileUnsubscribing();
    }
    void stopWatchdog() override { ++watchdogStops; }
    void clearMeters() override { ++meterClears; }
    void startSynchronisation() override { ++syncStarts; }
};

// A link whose queue side is recorded: the 'O' messages and the "node" texts it would queue.
class RecordingLink : public osc::OscCom
{
public:
    using osc::OscCom::OscCom;
    std::vector<std::vector<char>> queuedMessages;
    std::vector<std::string> queuedTexts;
    // While set, each message queued is also applied to the mixer tree as the queue applies it: as of the moment it
    // is queued, judged by the link's account.
    bool applying = false;

protected:
    bool queueOscMessage(const char* message, int length) override
    {
        queuedMessages.emplace_back(message, message + length);
        if (applying && root != nullptr)
        {
            const CmixerScope console(advanceChangeClock(), &account());
            root->processOscMessage(message, length);
        }
        return true;
    }
    bool queueNodeText(const char* text, int length) override
    {
        queuedTexts.emplace_back(text, static_cast<size_t>(length));
        return true;
    }
};

// One OSC argument for packet().
struct sArg
{
    char tag;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
};
inline sArg str(std::string v)
{
    return {'s', 0, 0.0f, std::move(v)};
}
inline sArg i32(int32_t v)
{
    return {'i', v, 0.0f, {}};
}
inline sArg f32(float v)
{
    return {'f', 0, v, {}};
}
inline sArg blob(std::string bytes)
{
    return {'b', 0, 0.0f, std::move(bytes)};
}

inline std::vector<char> packet(const std::string& address, const std::vector<sArg>& args = {})
{
    std::vector<char> buffer(4096);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    p << osc::BeginMessage(address.c_str());
    for (const sArg& a : args)
    {
        if (a.tag == 'i')
            p << a.i;
        else if (a.tag == 'f')
            p << a.f;
        else if (a.tag == 's')
            p << a.s.c_str();
        else
            p << osc::Blob(a.s.data(), static_cast<osc::osc_bundle_element_size_t>(a.s.size()));
    }
    p << osc::EndMessage;
    buffer.resize(p.Size());
    return buffer;
}

// A meter blob: a little-endian count, then `values` little-endian 16-bit values.
inline std::string meterBlob(int32_t count, const std::vector<int16_t>& values)
{
    std::string b;
    for (int k = 0; k < 4; ++k)
        b.push_back(static_cast<char>((static_cast<uint32_t>(count) >> (8 * k)) & 0xff));
    for (int16_t v : values)
    {
        b.push_back(static_cast<char>(static_cast<uint16_t>(v) & 0xff));
        b.push_back(static_cast<char>(static_cast<uint16_t>(v) >> 8));
    }
    return b;
}

// A socket bound to `ip`:`port` on loopback that stands in for the mixer.
class LoopbackPeer
{
public:
    LoopbackPeer(const char* ip, int port) : socket(false), address(ip) { bound = socket.bindToPort(port, ip); }
    bool isBound() const { return bound; }
    int port() const { return socket.getBoundPort(); }

    // The next datagram within `timeoutMs`, or an empty vector; `from` gets the sender's port.
    std::vector<char> receive(int timeoutMs, int* fromPort = nullptr)
    {
        std::vector<char> data;
        if (socket.waitUntilReady(true, timeoutMs) != 1)
            return data;
        data.resize(2048);
        juce::String ip;
        int senderPort = 0;
        const int n = socket.read(data.data(), static_cast<int>(data.size()), false, ip, senderPort);
        data.resize(n > 0 ? static_cast<size_t>(n) : 0);
        if (fromPort != nullptr)
            *fromPort = senderPort;
        return data;
    }
    void sendTo(int toPort, const std::vector<char>& data)
    {
        socket.write("127.0.0.1", toPort, data.data(), static_cast<int>(data.size()));
    }

private:
    juce::DatagramSocket socket;
    std::string address;
    bool bound = false;
};
} // namespace linktest
