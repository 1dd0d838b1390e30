// A test fixture that drives the mixer emulator from a scripted OSC client on loopback: one emulator on a fresh
// address, a client, requests that wait for their answer, and a /status barrier that collects what came before it.
#pragma once

#include "e2e/emulator_harness.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace corvel::test
{
class EmulatorClientTest : public ::testing::Test
{
protected:
    static constexpr int oscPort = 10024;

    EmulatorProcess emulator;
    UdpClient client;

    // Starts the emulator on a fresh loopback address; refuses to go on outside the loopback-only sandbox.
    void startEmulator(const std::vector<std::string>& options = {})
    {
        ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
        ASSERT_TRUE(client.valid());
        ASSERT_TRUE(emulator.start(nextEmulatorAddress(), options));
    }

    void send(UdpClient& from, const std::string& address, const std::vector<OscArg>& args = {})
    {
        from.send(emulator.address(), oscPort, oscBytes(address, args));
    }

    // Sends a request from the client and waits for the answer with the same address, which must come from the
    // emulator's port.
    std::optional<OscMessage> ask(const std::string& address, const std::vector<OscArg>& args = {})
    {
        send(client, address, args);
        Datagram raw;
        auto m = client.receiveAddress(address, std::chrono::seconds(2), &raw);
        if (m)
        {
            EXPECT_EQ(raw.fromIp, emulator.address()) << address;
            EXPECT_EQ(raw.fromPort, oscPort) << address;
        }
        return m;
    }

    // Everything `from` receives up to the answer of a /status barrier; the emulator handles datagrams in order, so
    // whatever it answered before the barrier is in the list.
    std::vector<OscMessage> untilBarrier(UdpClient& from)
    {
        send(from, "/status");
        std::vector<OscMessage> seen;
        while (auto d = from.receive(std::chrono::seconds(2)))
        {
            auto m = parseOsc(d->bytes);
            if (m && m->address == "/status")
                return seen;
            if (m)
                seen.push_back(*m);
        }
        ADD_FAILURE() << "no answer to the /status barrier";
        return seen;
    }
};
} // namespace corvel::test
