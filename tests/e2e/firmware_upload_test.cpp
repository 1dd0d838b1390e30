// The firmware upload against the emulator's firmware port: a 100 KB file sent from the connection page arrives
// whole and the status falls back to searching; sent directly, the 10240-byte limit, a refused chunk and the three
// tries of a silent chunk, each counted from the emulator's own log of what it received; and answers that come late
// or never, with the order of packets and answers read from that log, so each step is seen to take its own answer
// and a 5 MB upload to ask for the reboot only after programming.
#include "e2e/emulator_harness.h"

#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "link/firmware.h"
#include "link/link_test_support.h"
#include "support/TestSupport.h"
#include "utility/connectpage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace corvel::test
{
namespace
{
using Bytes = std::vector<char>;

Bytes testImage(size_t size)
{
    Bytes image(size);
    uint32_t x = 987654321u;
    for (auto& c : image)
    {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return image;
}

Bytes readFile(const juce::File& f)
{
    std::ifstream in(f.getFullPathName().toStdString(), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class NullProgress : public CfirmwareProgress
{
public:
    void setProgress(double) override {}
    void setStatusMessage(const juce::String& t) override { texts.add(t); }
    bool cancelled() override { return false; }
    juce::StringArray texts;
};

class FirmwareUploadE2E : public ::testing::Test
{
protected:
    ScopedTempHome home;
    EmulatorProcess emulator;
    juce::File received, log;

    void startEmulator(const std::vector<std::string>& extra = {})
    {
        ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
        received = home.folder().getChildFile("received.update");
        log = home.folder().getChildFile("emulator.log");
        received.deleteFile();
        log.deleteFile();
        std::vector<std::string> options{"--firmware-out",
                                         received.getFullPathName().toStdString(),
                                         "--log",
                                         log.getFullPathName().toStdString(),
                                         "--reboot-seconds",
                                         "1"};
        options.insert(options.end(), extra.begin(), extra.end());
        ASSERT_TRUE(emulator.start(nextEmulatorAddress(), options));
    }

    juce::File writeImage(const Bytes& image, const char* name)
    {
        const juce::File f = home.folder().getChildFile(name);
        f.replaceWithData(image.data(), image.size());
        return f;
    }

    // Runs one upload of `image` straight to the emulator, without the pauses after the reboot request and after a
    // failure.
    TfirmwareResult uploadDirectly(CfirmwareUpload& upload, const Bytes& image, CfirmwareProgress& progress,
                                   Cparam* status)
    {
        CfirmwareUpload::sTimings timings;
        timings.rebootPauseMs = 0;
        timings.failureWaits = 0;
        upload.setTimings(timings);
        return upload.run({writeImage(image, "fw.update"), emulator.address(), status}, progress);
    }

    // What the firmware port received, from its log: the chunk offsets in order and the count of a 4-byte command.
    // A control command first makes sure the last datagram has been handled.
    std::vector<int> chunkOffsets()
    {
        EXPECT_TRUE(emulator.command("clients"));
        std::vector<int> out;
        juce::StringArray lines;
        lines.addLines(log.loadFileAsString());
        const juce::String marker = "\"note\":\"chunk at offset ";
        for (const juce::String& l : lines)
            if (l.contains("\"dir\":\"in\"") && l.contains(marker))
                out.push_back(l.fromFirstOccurrenceOf(marker, false, false).getIntValue());
        return out;
    }
    // The firmware port's traffic in the emulator's order, from its log: each packet received ("us**", "chunk N",
    // "sUpd", "ur**"), each answer sent ("Y", "N"), and "-" where it left a packet unanswered. Anything else the
    // emulator received, on any port, appears as "other: " and its log line. A control command first makes sure the
    // last datagram has been handled.
    std::vector<std::string> firmwareTraffic()
    {
        EXPECT_TRUE(emulator.command("clients"));
        std::vector<std::string> out;
        juce::StringArray lines;
        lines.addLines(log.loadFileAsString());
        const juce::String port = juce::String("\"local\":\"") + emulator.address() + ":10018\"";
        const juce::String marker = "\"note\":\"chunk at offset ";
        for (const juce::String& l : lines)
        {
            const bool in = l.contains("\"dir\":\"in\""), fw = l.contains(port);
            if (in && fw && l.contains(marker))
                out.push_back("chunk " + std::to_string(l.fromFirstOccurrenceOf(marker, false, false).getIntValue() /
                                                        fwupdate::chunkSize));
            else if (in && fw && l.contains("\"size\":4,") &&
                     (l.contains("\"raw\":\"us**\"") || l.contains("\"raw\":\"sUpd\"") ||
                      l.contains("\"raw\":\"ur**\"")))
                out.push_back(l.fromFirstOccurrenceOf("\"raw\":\"", false, false).substring(0, 4).toStdString());
            else if (in)
                out.push_back("other: " + l.toStdString());
            else if (l.contains("\"dir\":\"out\"") && fw)
                out.push_back(l.contains("\"raw\":\"Y\"") ? "Y" : "N");
            else if (l.contains("\"detail\":\"no answer at "))
                out.push_back("-");
        }
        return out;
    }
    int commandCount(const char* command)
    {
        EXPECT_TRUE(emulator.command("clients"));
        juce::StringArray lines;
        lines.addLines(log.loadFileAsString());
        int n = 0;
        for (const juce::String& l : lines)
            n += l.contains("\"dir\":\"in\"") && l.contains(":10018\"") &&
                         l.contains(juce::String("\"raw\":\"") + command + "\"")
                     ? 1
                     : 0;
        return n;
    }
};

// The upload's progress box while it is on the desktop, or null.
juce::AlertWindow* progressBoxOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
            if (box->getName() == fwupdate::windowTitle)
                return box;
    return nullptr;
}

bool showsItsBar(const juce::AlertWindow& box)
{
    for (juce::Component* child : box.getChildren())
        if (dynamic_cast<juce::ProgressBar*>(child) != nullptr && child->isVisible())
            return true;
    return false;
}

std::vector<int> offsets(int chunks)
{
    std::vector<int> out;
    for (int k = 0; k < chunks; ++k)
        out.push_back(k * 1024);
    return out;
}

// The packets of a traffic list, without the answers.
std::vector<std::string> packetsOf(const std::vector<std::string>& traffic)
{
    std::vector<std::string> out;
    for (const std::string& e : traffic)
        if (e != "Y" && e != "N" && e != "-")
            out.push_back(e);
    return out;
}

// Every packet that starts a step (all but a chunk's resend) reached the emulator only after it had answered, or
// left unanswered, every packet before it: no answer was on its way while a new step started, and "ur**" came after
// the programming answer.
void expectEachStepAfterTheAnswersBefore(const std::vector<std::string>& traffic)
{
    int owing = 0, early = 0;
    std::string first, last;
    for (size_t k = 0; k < traffic.size(); ++k)
    {
        const std::string& e = traffic[k];
        if (e == "Y" || e == "N" || e == "-")
        {
            --owing;
            continue;
        }
        if (e != last && owing != 0 && early++ == 0)
            first = "entry " + std::to_string(k) + ", " + e;
        owing += e == "ur**" ? 0 : 1;
        last = e;
    }
    EXPECT_EQ(early, 0) << "steps that reached the emulator while it still owed answers, the first at " << first;
}

// "us**", then chunk runs as in {{0, 3}, {3, 99}} (chunks 0 to 3, then 3 again and on to 99), then `tail`.
std::vector<std::string> uploadPackets(std::initializer_list<std::pair<int, int>> runs,
                                       std::vector<std::string> tail = {})
{
    std::vector<std::string> out{"us**"};
    for (const auto& r : runs)
        for (int k = r.first; k <= r.second; ++k)
            out.push_back("chunk " + std::to_string(k));
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}
} // namespace

TEST_F(FirmwareUploadE2E, AHundredKilobyteFileFromThePageArrivesWhole)
{
    startEmulator();
    ScopedDefaultLook look;
    linktest::resetConnectionState();
    linktest::ScriptedDialogs dialogs;
    ConnectPage page(&dialogs);
    osc::OscCom link(&page);
    page.setSize(600, 340);
    page.addIpDevice(emulator.address().c_str(), "Emulator", "KD40", "1.10");
    page.setActiveDevice(0);
    local->setup->network->status->setInt(1);

    // Between uploads the box waits off the desktop; during one it shows with its bar.
    EXPECT_EQ(progressBoxOnDesktop(), nullptr);
    const Bytes image = testImage(100 * 1024);
    ASSERT_TRUE(page.startFirmwareUpdate(writeImage(image, "mixer.update")));
    const juce::AlertWindow* box = progressBoxOnDesktop();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(showsItsBar(*box));
    const uint32_t deadline = juce::Time::getMillisecondCounter() + 60000;
    while (page.isFirmwareUpdateRunning() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    ASSERT_FALSE(page.isFirmwareUpdateRunning()) << "the upload did not end";
    EXPECT_EQ(progressBoxOnDesktop(), nullptr);

    EXPECT_EQ(page.lastFirmwareResult(), TfirmwareResult::done);
    EXPECT_EQ(received.getSize(), 100 * 1024);
    EXPECT_EQ(readFile(received), image);
    EXPECT_EQ(chunkOffsets(), offsets(100));
    EXPECT_EQ(commandCount("ur**"), 1);
    EXPECT_EQ(local->setup->network->status->getInt(), 0) << "the editor searches for the mixer again";
    EXPECT_TRUE(dialogs.asked.empty());
}

TEST_F(FirmwareUploadE2E, LimitRefusalAndRetriesAsTheMixerSeesThem)
{
    struct Case
    {
        const char* what;
        size_t size;
        std::vector<std::string> options;
        TfirmwareResult result;
        std::vector<int> offsets;
        bool programmed;
    };
    auto repeat = [](std::vector<int> head, int offset, int times, std::vector<int> tail)
    {
        head.insert(head.end(), static_cast<size_t>(times), offset);
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<Case> cases = {
        {"10240 bytes", 10240, {}, TfirmwareResult::tooShort, offsets(10), false},
        {"10241 bytes", 10241, {}, TfirmwareResult::done, offsets(11), true},
        {"NAK on chunk 3",
         12 * 1024,
         {"--command", "fw nak chunk 3"},
         TfirmwareResult::chunkRefused,
         offsets(4),
         false},
        {"chunk 2 unanswered twice",
         12 * 1024,
         {"--command", "fw silent chunk 2 2"},
         TfirmwareResult::done,
         repeat({0, 1024}, 2048, 3, {3072, 4096, 5120, 6144, 7168, 8192, 9216, 10240, 11264}),
         true},
        {"chunk 2 unanswered three times",
         12 * 1024,
         {"--command", "fw silent chunk 2 3"},
         TfirmwareResult::chunkRefused,
         repeat({0, 1024}, 2048, 3, {}),
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        startEmulator(c.options);
        Cnode net("network", ntGroup, 0);
        Cparam* status = net.addInt("status", 0, 0, 3);
        status->setInt(1);
        const Bytes image = testImage(c.size);
        NullProgress progress;
        CfirmwareUpload upload;
        CfirmwareUpload::sTimings timings;
        timings.rebootPauseMs = 0;
        timings.failureWaits = 0;
        upload.setTimings(timings);

        EXPECT_EQ(upload.run({writeImage(image, "fw.update"), emulator.address(), status}, progress), c.result);
        EXPECT_EQ(chunkOffsets(), c.offsets);
        EXPECT_EQ(commandCount("sUpd"), c.programmed ? 1 : 0);
        EXPECT_EQ(commandCount("ur**"), c.programmed ? 1 : 0);
        EXPECT_EQ(status->getInt(), 0);
        EXPECT_EQ(progress.texts[progress.texts.size() - 1],
                  c.programmed ? fwupdate::rebootText : fwupdate::failedText);
        if (c.programmed)
        {
            const Bytes stored = readFile(received);
            ASSERT_EQ(stored.size(), (c.size + 1023) / 1024 * 1024);
            EXPECT_TRUE(std::equal(image.begin(), image.end(), stored.begin()));
        }
        emulator.stop();
    }
}

TEST_F(FirmwareUploadE2E, LateSilentAndRefusedAnswersCountOnlyForTheirOwnSend)
{
    struct Case
    {
        const char* what;
        size_t size;
        std::vector<std::string> options;
        TfirmwareResult result;
        std::vector<std::string> packets;
    };
    const std::vector<std::string> programmed{"sUpd", "ur**"};
    const std::vector<Case> cases = {
        {"chunk 3 answered after its resend",
         100 * 1024,
         {"--command", "fw late chunk 3"},
         TfirmwareResult::done,
         uploadPackets({{0, 3}, {3, 99}}, programmed)},
        {"chunk 3 answered after its resend, chunk 60 refused",
         100 * 1024,
         {"--command", "fw late chunk 3", "--command", "fw nak chunk 60"},
         TfirmwareResult::chunkRefused,
         uploadPackets({{0, 3}, {3, 60}})},
        {"chunk 3's first send never answered",
         100 * 1024,
         {"--command", "fw silent chunk 3"},
         TfirmwareResult::done,
         uploadPackets({{0, 3}, {3, 99}}, programmed)},
        {"hello answered late",
         12 * 1024,
         {"--command", "fw late hello"},
         TfirmwareResult::helloRefused,
         uploadPackets({})},
        {"programming answered late",
         12 * 1024,
         {"--command", "fw late program"},
         TfirmwareResult::programRefused,
         uploadPackets({{0, 11}}, {"sUpd"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        startEmulator(c.options);
        Cnode net("network", ntGroup, 0);
        Cparam* status = net.addInt("status", 0, 0, 3);
        status->setInt(1);
        const Bytes image = testImage(c.size);
        NullProgress progress;
        CfirmwareUpload upload;

        EXPECT_EQ(uploadDirectly(upload, image, progress, status), c.result);
        const std::vector<std::string> traffic = firmwareTraffic();
        EXPECT_EQ(packetsOf(traffic), c.packets);
        expectEachStepAfterTheAnswersBefore(traffic);
        EXPECT_LE(upload.owedReplyWaitPolls(), fwupdate::owedReplyPolls) << "one owed reply is awaited at most 2 s";
        EXPECT_EQ(status->getInt(), 0);
        const bool done = c.result == TfirmwareResult::done;
        EXPECT_EQ(progress.texts[progress.texts.size() - 1], done ? fwupdate::rebootText : fwupdate::failedText);
        if (done)
        {
            const Bytes stored = readFile(received);
            ASSERT_EQ(stored.size(), c.size);
            EXPECT_EQ(stored, image);
        }
        emulator.stop();
    }
}

TEST_F(FirmwareUploadE2E, AFiveMegabyteUploadWithALateAnswerRebootsOnlyAfterProgramming)
{
    // The emulator programs 5 MB in about 41 s; the late answer to chunk 3 must not stand in for that answer.
    startEmulator({"--command", "fw late chunk 3"});
    Cnode net("network", ntGroup, 0);
    Cparam* status = net.addInt("status", 0, 0, 3);
    status->setInt(1);
    const Bytes image = testImage(5u << 20);
    NullProgress progress;
    CfirmwareUpload upload;

    EXPECT_EQ(uploadDirectly(upload, image, progress, status), TfirmwareResult::done);
    const std::vector<std::string> traffic = firmwareTraffic();
    EXPECT_EQ(packetsOf(traffic), uploadPackets({{0, 3}, {3, 5119}}, {"sUpd", "ur**"}));
    expectEachStepAfterTheAnswersBefore(traffic);
    EXPECT_EQ(readFile(received), image);
    EXPECT_EQ(status->getInt(), 0);
}

} // namespace corvel::test
