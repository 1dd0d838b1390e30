// End-to-end tests of the mixer emulator's firmware port: the acknowledged upload as the editor sends it, the stored
// image, the silence after the reboot request, and the firmware fault knobs.
#include "e2e/emulator_harness.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace corvel::test
{
namespace
{
using namespace std::chrono;
using namespace std::chrono_literals;

constexpr int fwPort = 10018;
constexpr size_t chunk = 1024;

class EmulatorFirmware : public ::testing::Test
{
protected:
    EmulatorProcess emulator;
    UdpClient client;
    ScopedTempHome home;
    std::string imagePath;

    void startEmulator(const std::vector<std::string>& extra = {})
    {
        ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
        ASSERT_TRUE(client.valid());
        imagePath = home.folder().getChildFile("received.update").getFullPathName().toStdString();
        std::vector<std::string> options{"--firmware-out", imagePath, "--reboot-seconds", "2"};
        options.insert(options.end(), extra.begin(), extra.end());
        ASSERT_TRUE(emulator.start(nextEmulatorAddress(), options));
    }

    void send(const std::vector<char>& bytes) { client.send(emulator.address(), fwPort, bytes); }
    void send(const char* text) { send(std::vector<char>(text, text + 4)); }

    // The first byte of the emulator's reply, or 0 when none came in time; every reply must come from A:10018.
    char reply(milliseconds timeout)
    {
        auto d = client.receive(timeout);
        if (!d || d->bytes.empty())
            return 0;
        EXPECT_EQ(d->fromIp, emulator.address());
        EXPECT_EQ(d->fromPort, fwPort);
        return d->bytes[0];
    }

    // The data packet of chunk k as the editor builds it: the field keeps the previous packet's bytes past the end.
    std::vector<char> dataPacket(const std::vector<char>& image, size_t k, std::vector<char>& field)
    {
        const size_t start = k * chunk, n = std::min(chunk, image.size() - start);
        std::copy(image.begin() + static_cast<long>(start), image.begin() + static_cast<long>(start + n),
                  field.begin());
        std::vector<char> packet{'s', 'W', '*', '*'};
        const auto offset = static_cast<uint32_t>(start);
        for (int b = 0; b < 4; ++b)
            packet.push_back(static_cast<char>((offset >> (8 * b)) & 0xff));
        packet.insert(packet.end(), field.begin(), field.end());
        return packet;
    }
};

std::vector<char> testImage(size_t size)
{
    std::vector<char> image(size);
    uint32_t x = 12345;
    for (auto& c : image)
    {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return image;
}
} // namespace

TEST_F(EmulatorFirmware, StoresTheUploadedImageAndRebootsSilently)
{
    startEmulator();
    const auto image = testImage(10 * chunk + 300);
    const size_t chunks = (image.size() + chunk - 1) / chunk;

    send("us**");
    ASSERT_EQ(reply(1s), 'Y') << "hello";
    std::vector<char> field(chunk, 0);
    for (size_t k = 0; k < chunks; ++k)
    {
        const auto packet = dataPacket(image, k, field);
        ASSERT_EQ(packet.size(), 1032u);
        send(packet);
        ASSERT_EQ(reply(1s), 'Y') << "chunk " << k;
    }
    // The editor waits 500 ms plus 1 ms per 32 bytes sent for the programming step.
    const size_t sent = chunks * chunk;
    send("sUpd");
    ASSERT_EQ(reply(milliseconds(500 + sent / 32)), 'Y') << "program";

    std::ifstream in(imagePath, std::ios::binary);
    const std::vector<char> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(stored.size(), sent) << "the image is the file rounded up to whole chunks";
    EXPECT_TRUE(std::equal(image.begin(), image.end(), stored.begin()));

    // After the reboot request the mixer answers nothing for a while, then is back.
    send("ur**");
    client.send(emulator.address(), 10024, oscBytes("/status"));
    EXPECT_FALSE(client.receiveAddress("/status", 500ms)) << "answered while rebooting";
    bool back = false;
    for (int k = 0; k < 20 && !back; ++k)
    {
        client.send(emulator.address(), 10024, oscBytes("/status"));
        back = client.receiveAddress("/status", 500ms).has_value();
    }
    EXPECT_TRUE(back) << "still silent long after the reboot";
}

TEST_F(EmulatorFirmware, FaultKnobsRefuseStayQuietOrAnswerLate)
{
    startEmulator({"--command", "fw silent hello", "--command", "fw nak chunk 1"});
    const auto image = testImage(3 * chunk);
    std::vector<char> field(chunk, 0);

    send("us**");
    EXPECT_EQ(reply(700ms), 0) << "the first hello must stay unanswered";
    send("us**");
    ASSERT_EQ(reply(1s), 'Y') << "the fault lasts one hello";

    send(dataPacket(image, 0, field));
    EXPECT_EQ(reply(1s), 'Y');
    const auto second = dataPacket(image, 1, field);
    send(second);
    EXPECT_EQ(reply(1s), 'N') << "chunk 1 is refused once";
    send(second);
    EXPECT_EQ(reply(1s), 'Y');
    send(dataPacket(image, 2, field));
    EXPECT_EQ(reply(1s), 'Y');

    ASSERT_TRUE(emulator.command("fw late program"));
    const auto editorWait = milliseconds(500 + 3 * chunk / 32);
    send("sUpd");
    EXPECT_EQ(reply(editorWait), 0) << "a late answer comes after the editor stopped waiting";
    EXPECT_EQ(reply(5s), 'Y') << "but it does come";

    send(std::vector<char>(1000, 'x'));
    send("us**");
    EXPECT_EQ(reply(1s), 'Y') << "an unknown packet leaves the port working";
}
} // namespace corvel::test
