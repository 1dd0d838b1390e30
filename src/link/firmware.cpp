// The firmware upload: file check, the UDP transport aimed at the selected mixer, and the acknowledged chunk
// protocol with its retries, programming and reboot steps.
#include "link/firmware.h"

#include "link/netif.h"
#include "model/os_msg.h"
#include "model/pfactory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace
{
// Brace lists instead of string literals leave out the terminating NUL, so sizeof gives exactly
// the 4 bytes that go on the wire.
constexpr char helloPacket[] = {'u', 's', '*', '*'};
constexpr char dataTag[] = {'s', 'W', '*', '*'};
constexpr char programPacket[] = {'s', 'U', 'p', 'd'};
constexpr char rebootPacket[] = {'u', 'r', '*', '*'};
constexpr uint8_t accepted = 'Y';
constexpr int receiveBufferSize = 1500;

// The offset field is 32 bits wide, so the last chunk must start below 4 GiB.
constexpr int64_t largestFile = static_cast<int64_t>(std::numeric_limits<uint32_t>::max()) + 1;

// Shifting instead of copying memory gives the same bytes on any host: v = 1024 (0x400) becomes 00
// 04 00 00.
void putLittleEndian32(uint8_t* out, uint32_t v)
{
    for (int b = 0; b < 4; ++b)
        out[b] = static_cast<uint8_t>((v >> (8 * b)) & 0xffu);
}
} // namespace

juce::File firmwareFileFor(const juce::File& chosen)
{
    return chosen.withFileExtension(".update");
}

bool isV2FirmwareFile(const juce::File& file)
{
    const juce::String stem = file.getFileNameWithoutExtension();
    return stem.contains("V2") || stem.contains("v2");
}

// The flag must be exactly 1 for a V2 file and exactly 0 for any other file; a value such as 2
// refuses both kinds.
TfirmwareCheck checkFirmwareFile(const juce::File& file, int hwversV2)
{
    if (!file.exists())
        return TfirmwareCheck::missing;
    if (!file.existsAsFile())
        return TfirmwareCheck::notAFile;
    if (isV2FirmwareFile(file))
        return hwversV2 == 1 ? TfirmwareCheck::accepted : TfirmwareCheck::needV1File;
    return hwversV2 == 0 ? TfirmwareCheck::accepted : TfirmwareCheck::needV2File;
}

sFirmwareRefusal firmwareRefusal(TfirmwareCheck check)
{
    switch (check)
    {
        case TfirmwareCheck::missing:
            return {"Failed to open update file...", "This wasn't a valid file..."};
        case TfirmwareCheck::needV1File:
            return {"Wrong update file!", "Please use a V1 update file."};
        case TfirmwareCheck::needV2File:
            return {"Wrong update file!", "Please use a V2 update file."};
        case TfirmwareCheck::accepted:
        case TfirmwareCheck::notAFile:
            break;
    }
    return {};
}

bool firmwareAddressAccepted(const juce::String& ip)
{
    const char* text = ip.toRawUTF8();
    return parseDottedIpv4(text) && isUnicastIpv4(text);
}

// ---- CudpFirmwareTransport

CudpFirmwareTransport::CudpFirmwareTransport(const juce::String& address, int portNumber)
    : ip(address), port(portNumber)
{
}

CudpFirmwareTransport::~CudpFirmwareTransport() = default;

bool CudpFirmwareTransport::open()
{
    // The socket reaches the member only once it is bound, so a failed open leaves the member as
    // it was. Port 0 lets the system pick a free local port.
    auto s = std::make_unique<juce::DatagramSocket>(false);
    if (s->getRawSocketHandle() < 0 || !s->bindToPort(0))
        return false;
    socket = std::move(s);
    return true;
}

bool CudpFirmwareTransport::send(const void* data, int size)
{
    return socket != nullptr && socket->write(ip, port, data, size) == size;
}

int CudpFirmwareTransport::receive(uint8_t* out, int capacity)
{
    return receive(out, capacity, 0);
}

int CudpFirmwareTransport::receive(uint8_t* out, int capacity, int timeoutMs)
{
    if (socket == nullptr || socket->waitUntilReady(true, timeoutMs) != 1)
        return -1;
    uint8_t buffer[receiveBufferSize];
    juce::String sender;
    int senderPort = 0;
    const int n = socket->read(buffer, receiveBufferSize, false, sender, senderPort);
    if (n < 0)
        return -1;
    // Senders are compared as text. This works because the address check in run admits no leading
    // zeros, so an address has one spelling.
    if (sender != ip)
    {
        ++strangers;
        return -1;
    }
    // An empty datagram returns 0 and so still counts as a reply, unlike -1.
    const int count = juce::jmin(n, juce::jmax(0, capacity));
    if (count > 0)
        std::memcpy(out, buffer, static_cast<size_t>(count));
    return count;
}

// ---- CfirmwareUpload

TfirmwareResult CfirmwareUpload::run(const sJob& job, CfirmwareProgress& progress)
{
    chunks = 0;
    packets = 0;
    if (!firmwareAddressAccepted(job.ip))
        return refuse(progress, fwupdate::badAddressText, TfirmwareResult::badAddress);
    CudpFirmwareTransport transport(job.ip);
    if (!transport.open())
        return refuse(progress, fwupdate::noSocketText, TfirmwareResult::noSocket);
    return run(job, progress, transport);
}

TfirmwareResult CfirmwareUpload::run(const sJob& job, CfirmwareProgress& progress, CfirmwareTransport& transport)
{
    chunks = 0;
    packets = 0;
    owedWaitPolls = 0;
    polls = 0;
    startTicks = now();
    owed.clear();
    progress.setProgress(0.0);
    const int64_t fileSize = job.file.getSize();

    sendOwed(transport, helloPacket, sizeof helloPacket);
    Twait w = awaitReply(transport, progress, fwupdate::replyPolls);
    if (w != Twait::accepted)
        return fail(job, progress, w == Twait::cancelled ? TfirmwareResult::cancelled : TfirmwareResult::helloRefused);

    progress.setStatusMessage(fwupdate::transferringText);
    juce::FileInputStream in(job.file);
    if (!in.openedOk() || fileSize > largestFile)
        return fail(job, progress, TfirmwareResult::unreadable);

    // The packet is kept between chunks: a short last chunk leaves the previous chunk's bytes behind its data.
    std::array<uint8_t, fwupdate::packetSize> packet{};
    std::memcpy(packet.data(), dataTag, sizeof dataTag);
    int64_t sent = 0;
    for (;;)
    {
        if (progress.cancelled())
            return fail(job, progress, TfirmwareResult::cancelled);
        const int n = in.read(packet.data() + fwupdate::headerSize, fwupdate::chunkSize);
        if (n <= 0)
            break;
        putLittleEndian32(packet.data() + 4, static_cast<uint32_t>(sent));
        // sent advances by a whole chunk even when the last read was short: a file of 11000 bytes
        // ends after 11 chunks with sent = 11264. The offset above has to be written before this
        // addition, and the progress below needs its cap at 1.0.
        sent += fwupdate::chunkSize;

        // A late answer to an earlier send must not be read as this chunk's.
        w = awaitOwedReplies(transport, progress);
        if (w == Twait::cancelled)
            return fail(job, progress, TfirmwareResult::cancelled);
        if (w == Twait::refused)
            return fail(job, progress, TfirmwareResult::chunkRefused);

        ++chunks;
        // awaitOwedReplies has left w at accepted, so without this reset the loop would not send
        // the chunk at all. Only silence repeats a send: the same packet with the same offset goes
        // out again, for up to 3 x 500 polls in all.
        w = Twait::silent;
        for (int attempt = 0; attempt < fwupdate::triesPerChunk && w == Twait::silent; ++attempt)
        {
            sendOwed(transport, packet.data(), fwupdate::packetSize);
            ++packets;
            w = awaitReply(transport, progress, fwupdate::replyPolls);
        }
        // Cancel is asked for once more here, so a press during the last wait wins over a refusal
        // and over an accepting answer.
        if (w == Twait::cancelled || progress.cancelled())
            return fail(job, progress, TfirmwareResult::cancelled);
        if (w != Twait::accepted)
            return fail(job, progress, TfirmwareResult::chunkRefused);
        progress.setProgress(fileSize > 0 ? juce::jmin(1.0, static_cast<double>(sent) / static_cast<double>(fileSize))
                                          : 1.0);
    }

    // Because sent is rounded up to whole chunks, a file of 10240 bytes stops here, while one of
    // 10241 bytes gives 11264 and goes on.
    if (sent <= fwupdate::minimumSent)
        return fail(job, progress, TfirmwareResult::tooShort);
    // The answer read after "sUpd" must be the mixer's answer to it, and a refused chunk is never programmed.
    w = awaitOwedReplies(transport, progress);
    if (w == Twait::cancelled || progress.cancelled())
        return fail(job, progress, TfirmwareResult::cancelled);
    if (w == Twait::refused)
        return fail(job, progress, TfirmwareResult::chunkRefused);

    progress.setStatusMessage(fwupdate::programmingText);
    progress.setProgress(1.0);
    sendOwed(transport, programPacket, sizeof programPacket);
    pause(timings.programPauseMs);
    // The wait grows with the upload: 1 MiB sent gives 1048576 / 32 = 32768 polls. awaitReply
    // catches up with the clock before it sets its end, so the pause above is not taken out of
    // this wait.
    w = awaitReply(transport, progress, sent / fwupdate::programPollDivisor);
    if (w != Twait::accepted)
        return fail(job, progress,
                    w == Twait::cancelled ? TfirmwareResult::cancelled : TfirmwareResult::programRefused);

    // Sent without recording a debt, as no later step reads a reply.
    transport.send(rebootPacket, sizeof rebootPacket);
    progress.setStatusMessage(fwupdate::rebootText);
    pause(timings.rebootPauseMs);
    if (job.status != nullptr)
        job.status->setInt(0);
    return TfirmwareResult::done;
}

void CfirmwareUpload::sendOwed(CfirmwareTransport& transport, const void* data, int size)
{
    transport.send(data, size);
    catchUp();
    // The end is set after the count has caught up, since a lagging count would end the debt too
    // early; at poll 300 it is 2300. polls does not fall during an upload, so owed stays sorted
    // with the earliest end in front.
    owed.push_back(polls + fwupdate::owedReplyPolls);
}

// The subtraction is done in 32 unsigned bits before it is widened, so a clock that wraps still
// gives the right span: from 4294967290 to 10 is 16. A pollMs of 0 skips the step, which would
// otherwise divide by zero.
void CfirmwareUpload::catchUp()
{
    // The waits stand for times (500 polls of 1 ms is half a second): on a loaded machine a sleep of 1 ms lasts
    // longer, and a wait counted in sleeps alone would outlast the time it stands for, taking a late answer for a
    // prompt one. The count never runs behind the time passed since the upload began.
    if (timings.pollMs > 0)
        polls = std::max(polls, static_cast<int64_t>(now() - startTicks) / timings.pollMs);
}

uint32_t CfirmwareUpload::now() const
{
    return timings.clock ? timings.clock() : os_getTicks();
}

int CfirmwareUpload::readReply(CfirmwareTransport& transport, uint8_t& first)
{
    uint8_t reply[fwupdate::replyBytes] = {};
    const int n = transport.receive(reply, fwupdate::replyBytes);
    if (n < 0)
        return -1;
    // A reply can arrive with no debt left, such as a second answer to one send, and an empty
    // queue must not be popped.
    if (!owed.empty())
        owed.pop_front();
    // An empty datagram yields 0, which is not 'Y', so both waits treat it as a refusal.
    first = n > 0 ? reply[0] : 0;
    return n;
}

void CfirmwareUpload::idlePoll()
{
    pause(timings.pollMs);
    // Counting the poll itself makes the waits end even when pollMs is 0 or the clock stands
    // still. Debts are dropped last, against the updated count.
    ++polls;
    catchUp();
    while (!owed.empty() && owed.front() <= polls)
        owed.pop_front();
}

CfirmwareUpload::Twait CfirmwareUpload::awaitReply(CfirmwareTransport& transport, CfirmwareProgress& progress,
                                                   int64_t pollCount)
{
    catchUp();
    const int64_t until = polls + pollCount;
    while (polls < until)
    {
        if (progress.cancelled())
            return Twait::cancelled;
        uint8_t first = 0;
        if (readReply(transport, first) >= 0)
            return first == accepted ? Twait::accepted : Twait::refused;
        idlePoll();
    }
    return Twait::silent;
}

// This wait does not return silent: debts that run out unpaid also end in accepted, which here
// means only that the next send may go out.
CfirmwareUpload::Twait CfirmwareUpload::awaitOwedReplies(CfirmwareTransport& transport, CfirmwareProgress& progress)
{
    for (;;)
    {
        if (progress.cancelled())
            return Twait::cancelled;
        uint8_t first = 0;
        if (readReply(transport, first) >= 0)
        {
            // A second answer to one send pays no debt, but a refusal still ends the upload.
            if (first != accepted)
                return Twait::refused;
            continue;
        }
        // Tested only after a read found nothing, so datagrams already waiting are drained even
        // when no debt is left.
        if (owed.empty())
            return Twait::accepted;
        // No debt outlives the newest one's time: a poll that overshoots it counts up to that time only.
        const int64_t before = polls;
        // Taken before idlePoll, which may empty the queue. With before = 1990, lastDue = 2000 and
        // a sleep that takes polls to 2040, 10 polls are added.
        const int64_t lastDue = owed.back();
        idlePoll();
        owedWaitPolls += static_cast<int>(std::min(polls, lastDue) - before);
    }
}

// Every failure from the hello onwards ends here, cancelling included. The status is set to 0
// before the window is held, so the hold does not delay it.
TfirmwareResult CfirmwareUpload::fail(const sJob& job, CfirmwareProgress& progress, TfirmwareResult why)
{
    progress.setStatusMessage(fwupdate::failedText);
    if (job.status != nullptr)
        job.status->setInt(0);
    holdWindow(progress);
    return why;
}

TfirmwareResult CfirmwareUpload::refuse(CfirmwareProgress& progress, const char* text, TfirmwareResult why)
{
    progress.setStatusMessage(text);
    holdWindow(progress);
    return why;
}

// Short steps let Cancel end the hold soon; the default of 100 x 40 ms keeps the window for about
// 4 seconds.
void CfirmwareUpload::holdWindow(CfirmwareProgress& progress)
{
    for (int i = 0; i < timings.failureWaits && !progress.cancelled(); ++i)
        pause(timings.failureWaitMs);
}

void CfirmwareUpload::pause(int ms)
{
    if (ms > 0)
        juce::Thread::sleep(ms);
}
