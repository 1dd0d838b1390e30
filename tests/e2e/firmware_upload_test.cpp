// The firmware upload against the emulator's firmware port: a 100 KB file sent from the connection page arrives
// whole and the status falls back to searching; sent directly, the 10240-byte limit, a refused chunk and the three
// tries of a silent chunk, each counted from the emulator's own log of what it received.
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
} // namespace corvel::test
