// Test harness for the mixer emulator: starts the built emulator as a child process with its control channel on a
// pipe, and a small scripted UDP client that builds and parses OSC with oscpack. Every wait is bounded.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvel::test
{
// One OSC argument as the client sees it.
struct OscArg
{
    char tag = 'i';
    int32_t i = 0;
    float f = 0.0f;
    std::string s; // string text, or the bytes of a blob

    static OscArg ofInt(int32_t v) { return {'i', v, 0.0f, {}}; }
    static OscArg ofFloat(float v) { return {'f', 0, v, {}}; }
    static OscArg ofString(std::string v) { return {'s', 0, 0.0f, std::move(v)}; }
};

struct OscMessage
{
    std::string address;
    std::string tags;
    std::vector<OscArg> args;
};

std::vector<char> oscBytes(const std::string& address, const std::vector<OscArg>& args = {});
// Parses one OSC message; nullopt for anything oscpack refuses (bundles included).
std::optional<OscMessage> parseOsc(const std::vector<char>& bytes);

struct Datagram
{
    std::vector<char> bytes;
    std::string fromIp;
    int fromPort = 0;
};

// A UDP socket on 127.0.0.1 with an ephemeral port.
class UdpClient
{
public:
    UdpClient();
    ~UdpClient();
    bool valid() const { return fd >= 0; }

    void send(const std::string& ip, int port, const std::vector<char>& bytes);
    std::optional<Datagram> receive(std::chrono::milliseconds timeout);
    // Waits for the first OSC message whose address is `address`, dropping others; nullopt on time-out.
    std::optional<OscMessage> receiveAddress(const std::string& address, std::chrono::milliseconds timeout,
                                             Datagram* raw = nullptr);

private:
    int fd = -1;
};

// The emulator as a child process. Its standard input is the control channel; closing it ends the emulator.
class EmulatorProcess
{
public:
    EmulatorProcess() = default;
    ~EmulatorProcess();

    // Starts the emulator on `address` with extra options and waits (bounded) for its "ready" line.
    bool start(const std::string& address, const std::vector<std::string>& options = {});
    // Runs one control command; returns its output lines, or nullopt when it answered with an error.
    std::optional<std::string> command(const std::string& line);
    // True when the emulator's stored answer for `address` (its "get" text) contains `text`.
    bool stores(const std::string& address, const std::string& text);
    // Closes the control channel and waits for a clean exit; returns the exit status (-1 when it had to be killed).
    int stop();

    const std::string& address() const { return addr; }

private:
    int pid = -1, toChild = -1, fromChild = -1;
    std::string addr, pendingOutput;
    std::optional<std::string> readLine(std::chrono::milliseconds timeout);
};

// A fresh loopback address for each emulator a test starts: 127.0.0.2, .3, ...
std::string nextEmulatorAddress();
} // namespace corvel::test
