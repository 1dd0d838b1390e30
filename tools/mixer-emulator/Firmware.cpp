// The firmware port of the emulated mixer: hello, 1 KB chunks at their offsets, programming and reboot, each
// acknowledged with "Y" unless a firmware fault says otherwise. The image is written to a file when programmed.
#include "Emulator.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace emu
{
namespace
{
// Plays the receiving end of a firmware upload, one datagram for each call of receiveFirmware. A
// hello empties the image, data packets fill it by offset, the program request writes it to a
// file, and the reboot request sets silentUntil, which firePending obeys too. An upload needs its
// hello first, or bytes of the previous image remain. Hello, chunk and program go through the
// local step function, which asks fwFault for a matching fault before doing the work and answers
// through fwReply.
constexpr size_t chunkSize = 1024;
constexpr size_t packetSize = 8 + chunkSize;
constexpr size_t imageLimit = 64u << 20; // far above any firmware image; larger offsets are refused
constexpr int lateMs = 1500;             // past the editor's 500 polls of 1 ms for a hello or a chunk
} // namespace

bool Emulator::fwFault(const std::string& step, int chunk, std::string& kind)
{
    // The first match in list order wins and uses up one of its times, so a fault with times 2
    // hits two steps and then lets them pass. A negative f.chunk matches any chunk; hello and
    // program pass -1, so only such faults can hit them.
    for (auto& f : fwFaults)
        if (f.times > 0 && f.step == step && (f.chunk < 0 || f.chunk == chunk))
        {
            --f.times;
            kind = f.kind;
            return true;
        }
    return false;
}

// The note is logged at once, even when the answer itself waits in the queue for its delay.
void Emulator::fwReply(const Endpoint& to, char answer, Ms delay, const std::string& note)
{
    if (!note.empty())
        log.event("firmware", note);
    sendRaw(fwFd, fwLocal, to, std::vector<char>{answer}, delay);
}

void Emulator::receiveFirmware()
{
    static char buf[65536];
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    const ssize_t got = recvfrom(fwFd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&sa), &len);
    if (got < 0)
        return;
    const Endpoint peer{ntohl(sa.sin_addr.s_addr), ntohs(sa.sin_port)};
    const size_t n = static_cast<size_t>(got);
    const Ms now = nowMs();
    if (silent(now))
    {
        log.datagram("in", fwLocal, peer, buf, n, "ignored: silent");
        return;
    }
    std::string note;
    if (n >= 8 && std::memcmp(buf, "sW**", 4) == 0)
    {
        // The offset is little endian: bytes 00 04 00 00 give 1024. Going through unsigned char
        // keeps a byte above 7F from spreading its sign into the higher bits.
        const uint32_t offset = static_cast<uint32_t>(static_cast<unsigned char>(buf[4])) |
                                static_cast<uint32_t>(static_cast<unsigned char>(buf[5])) << 8 |
                                static_cast<uint32_t>(static_cast<unsigned char>(buf[6])) << 16 |
                                static_cast<uint32_t>(static_cast<unsigned char>(buf[7])) << 24;
        note = "chunk at offset " + std::to_string(offset);
    }
    log.datagram("in", fwLocal, peer, buf, n, note);

    std::string kind;
    // Runs one acknowledged step: a fault may refuse it, leave it unanswered or answer it after `late` ms.
    auto step = [&](const std::string& name, int chunk, Ms delay, Ms late, const std::function<void()>& accept)
    {
        // For nak and silent, accept is not called, so the image is unchanged and a repeated
        // packet finds it as before. Any other kind does the work and changes only when the answer
        // leaves.
        if (fwFault(name, chunk, kind))
        {
            if (kind == "nak")
                return fwReply(peer, 'N', 0, "NAK at " + name);
            if (kind == "silent")
                return log.event("firmware", "no answer at " + name);
            accept();
            return fwReply(peer, 'Y', late, "late answer at " + name);
        }
        accept();
        fwReply(peer, 'Y', delay, "");
    };

    if (n >= 4 && std::memcmp(buf, "us**", 4) == 0)
    {
        step("hello", -1, 0, lateMs,
             [&]
             {
                 image.clear();
                 imageSize = 0;
             });
        return;
    }
    if (n >= 4 && std::memcmp(buf, "sW**", 4) == 0)
    {
        const uint32_t offset = static_cast<uint32_t>(static_cast<unsigned char>(buf[4])) |
                                static_cast<uint32_t>(static_cast<unsigned char>(buf[5])) << 8 |
                                static_cast<uint32_t>(static_cast<unsigned char>(buf[6])) << 16 |
                                static_cast<uint32_t>(static_cast<unsigned char>(buf[7])) << 24;
        // Only packets of exactly 1032 bytes are taken, so a shorter last piece must come padded.
        // The highest offset accepted is 67107840, whose chunk ends right at the limit. The
        // refusal comes before step and uses up no fault.
        if (n != packetSize || offset > imageLimit - chunkSize)
            return fwReply(peer, 'N', 0,
                           "refused a data packet of " + std::to_string(n) + " bytes at offset " +
                               std::to_string(offset));
        step("chunk", static_cast<int>(offset / chunkSize), 0, lateMs,
             [&]
             {
                 // Chunks may come in any order or twice. A first chunk at offset 2048 grows the
                 // image to 3072 bytes with zeros in front; a repeated one overwrites its place,
                 // and imageSize stays at the highest end reached.
                 if (image.size() < offset + chunkSize)
                     image.resize(offset + chunkSize);
                 std::memcpy(image.data() + offset, buf + 8, chunkSize);
                 imageSize = std::max(imageSize, static_cast<size_t>(offset) + chunkSize);
             });
        return;
    }
    if (n >= 4 && std::memcmp(buf, "sUpd", 4) == 0)
    {
        // For 131072 bytes and the default programMs of 100 the answer comes after 1124 ms, and a
        // late one after 500 + 4096 + 1500 = 6096 ms.
        const Ms delay = opt.programMs + static_cast<Ms>(imageSize / 128);
        const Ms editorWait = 500 + static_cast<Ms>(imageSize / 32);
        step("program", -1, delay, editorWait + lateMs,
             [&]
             {
                 // The write happens when the request arrives; only the answer waits for the
                 // delay.
                 FILE* f = std::fopen(opt.firmwareOut.c_str(), "wb");
                 const bool ok = f != nullptr && std::fwrite(image.data(), 1, imageSize, f) == imageSize;
                 if (f != nullptr)
                     std::fclose(f);
                 log.event("firmware", (ok ? "wrote " : "could not write ") + std::to_string(imageSize) + " bytes to " +
                                           opt.firmwareOut);
             });
        return;
    }
    if (n >= 4 && std::memcmp(buf, "ur**", 4) == 0)
    {
        // A reboot request gets no answer. With 3.0 seconds the silence ends 3000 ms after this
        // packet, and queued answers that fall due before then are lost.
        silentUntil = now + static_cast<Ms>(opt.rebootSeconds * 1000.0);
        char text[64];
        std::snprintf(text, sizeof text, "rebooting: silent for %g s", opt.rebootSeconds);
        log.event("firmware", text);
        return;
    }
    log.event("firmware", "unknown packet of " + std::to_string(n) + " bytes");
}
} // namespace emu
