// The firmware upload against a scripted mixer: the packets of every chunk (offsets, data, the short last chunk's
// left-over bytes), the 10240-byte limit, refusals and silence at each step, the three tries of a chunk, answers
// that come late, twice or never and must each count only for the send they answer, cancelling, the status texts
// and the status parameter; the check of a chosen file; the refused addresses; and the socket's rule that only the
// mixer's own address is heard.
#include "link/firmware.h"

#include "model/pfactory.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

std::string tagOf(const Bytes& b)
{
    return std::string(b.begin(), b.begin() + std::min<size_t>(4, b.size()));
}

uint32_t offsetOf(const Bytes& b)
{
    return static_cast<uint32_t>(b[4]) | static_cast<uint32_t>(b[5]) << 8 | static_cast<uint32_t>(b[6]) << 16 |
           static_cast<uint32_t>(b[7]) << 24;
}

// One answer of the mixer: its first byte, and how many empty polls after the send it can first be read.
struct Answer
{
    uint8_t byte = 'Y';
    int64_t delay = 0;
};

// A mixer that answers every step with 'Y' at once unless told otherwise. Time is counted in the polls that find no
// answer waiting, so an answer can come late, twice or never.
class ScriptedMixer : public CfirmwareTransport
{
public:
    bool silentHello = false;
    uint8_t helloAnswer = 'Y';
    int nakChunk = -1;    // answers 'N' to this chunk
    int silentChunk = -1; // leaves this chunk unanswered ...
    int silentTimes = 0;  // ... this many times
    bool silentProgram = false;
    uint8_t programAnswer = 'Y';
    // The answers to single sends, over the above: script["chunk 3"][1] answers the second send of chunk 3 (the
    // steps are "hello", "chunk N" and "program"); an empty list leaves that send unanswered.
    std::map<std::string, std::vector<std::vector<Answer>>> script;
    std::function<void(const Bytes&)> onSend; // runs after each datagram is recorded
    std::function<void()> onIdlePoll;         // runs on each poll that finds no answer

    std::vector<Bytes> sent;
    std::vector<size_t> inFlightAtSend; // for each send: the answers already sent by the mixer and not yet read
    int64_t clock = 0;                  // polls that found no answer

    bool send(const void* data, int size) override
    {
        const auto* p = static_cast<const uint8_t*>(data);
        sent.emplace_back(p, p + size);
        inFlightAtSend.push_back(inFlight.size());
        const Bytes& b = sent.back();
        const std::string step = stepOf(b);
        std::vector<Answer> answers = defaultAnswers(b);
        const int nth = sendsOfStep[step]++;
        const auto scripted = script.find(step);
        if (scripted != script.end() && nth < static_cast<int>(scripted->second.size()))
            answers = scripted->second[static_cast<size_t>(nth)];
        for (const Answer& a : answers)
            inFlight.emplace(clock + a.delay, Bytes{a.byte});
        if (onSend)
            onSend(b);
        return true;
    }

    int receive(uint8_t* out, int capacity) override
    {
        if (inFlight.empty() || inFlight.begin()->first > clock)
        {
            ++clock;
            if (onIdlePoll)
                onIdlePoll();
            return -1;
        }
        const Bytes r = inFlight.begin()->second;
        inFlight.erase(inFlight.begin());
        const int n = std::min(capacity, static_cast<int>(r.size()));
        std::copy(r.begin(), r.begin() + n, out);
        return n;
    }

    std::vector<Bytes> packets(const std::string& tag) const
    {
        std::vector<Bytes> out;
        for (const auto& b : sent)
            if (tagOf(b) == tag)
                out.push_back(b);
        return out;
    }
    std::vector<std::string> tags() const
    {
        std::vector<std::string> out;
        for (const auto& b : sent)
            out.push_back(tagOf(b));
        return out;
    }
    // What was sent, each chunk named by its number: "us**", "chunk 0", ..., "sUpd", "ur**".
    std::vector<std::string> steps() const
    {
        std::vector<std::string> out;
        for (const auto& b : sent)
            out.push_back(tagOf(b) == "sW**" ? stepOf(b) : tagOf(b));
        return out;
    }

private:
    static std::string stepOf(const Bytes& b)
    {
        const std::string tag = tagOf(b);
        if (tag == "us**")
            return "hello";
        if (tag == "sW**")
            return "chunk " + std::to_string(offsetOf(b) / fwupdate::chunkSize);
        if (tag == "sUpd")
            return "program";
        return tag;
    }

    std::vector<Answer> defaultAnswers(const Bytes& b)
    {
        const std::string tag = tagOf(b);
        if (tag == "us**")
            return silentHello ? std::vector<Answer>{} : std::vector<Answer>{{helloAnswer}};
        if (tag == "sW**")
        {
            const int chunk = static_cast<int>(offsetOf(b) / fwupdate::chunkSize);
            if (chunk == silentChunk && silentTimes > 0)
            {
                --silentTimes;
                return {};
            }
            return {{static_cast<uint8_t>(chunk == nakChunk ? 'N' : 'Y')}};
        }
        if (tag == "sUpd")
            return silentProgram ? std::vector<Answer>{} : std::vector<Answer>{{programAnswer}};
        return {};
    }

    std::multimap<int64_t, Bytes> inFlight; // by the poll from which each can be read; equal times in sending order
    std::map<std::string, int> sendsOfStep;
};

class RecordingProgress : public CfirmwareProgress
{
public:
    std::vector<std::string> texts;
    double last = -1.0;
    bool cancel = false;

    void setProgress(double p) override { last = p; }
    void setStatusMessage(const juce::String& t) override { texts.push_back(t.toStdString()); }
    bool cancelled() override { return cancel; }
};

class FirmwareUpload : public ::testing::Test
{
protected:
    corvel::test::ScopedTempHome home;
    Cnode net{"network", ntGroup, 0};
    Cparam* status = net.addInt("status", 0, 0, 3);
    ScriptedMixer mixer;
    RecordingProgress progress;
    CfirmwareUpload upload;

    void SetUp() override
    {
        status->setInt(1);
        CfirmwareUpload::sTimings fast;
        fast.pollMs = 0;
        fast.programPauseMs = 0;
        fast.rebootPauseMs = 0;
        fast.failureWaits = 0;
        upload.setTimings(fast);
    }

    // A file of `size` bytes of a fixed pseudo-random pattern.
    Bytes writeImage(int64_t size, const juce::String& name = "fw.update")
    {
        Bytes image(static_cast<size_t>(size));
        uint32_t x = 2463534242u;
        for (auto& c : image)
        {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            c = static_cast<uint8_t>(x);
        }
        file = home.folder().getChildFile(name);
        file.replaceWithData(image.data(), image.size());
        return image;
    }

    TfirmwareResult run() { return upload.run({file, "127.0.0.9", status}, progress, mixer); }

    juce::File file;
};

TEST_F(FirmwareUpload, SendsEveryChunkAtItsOffsetAndTheShortLastOneOverThePreviousBytes)
{
    // 10241 bytes: eleven chunks, the last a full packet whose one new byte stands before the tenth chunk's rest.
    const Bytes image = writeImage(10241);
    ASSERT_EQ(run(), TfirmwareResult::done);

    EXPECT_EQ(mixer.tags(), (std::vector<std::string>{"us**", "sW**", "sW**", "sW**", "sW**", "sW**", "sW**", "sW**",
                                                      "sW**", "sW**", "sW**", "sW**", "sUpd", "ur**"}));
    const auto data = mixer.packets("sW**");
    ASSERT_EQ(data.size(), 11u);
    for (size_t k = 0; k < data.size(); ++k)
    {
        ASSERT_EQ(data[k].size(), 1032u) << "chunk " << k;
        EXPECT_EQ(offsetOf(data[k]), k * 1024) << "chunk " << k;
    }
    for (size_t k = 0; k < 10; ++k)
        EXPECT_TRUE(std::equal(data[k].begin() + 8, data[k].end(), image.begin() + static_cast<long>(k * 1024)))
            << "chunk " << k;
    EXPECT_EQ(data[10][8], image[10240]);
    EXPECT_TRUE(std::equal(data[10].begin() + 9, data[10].end(), data[9].begin() + 9))
        << "the rest of the last packet keeps the previous packet's bytes";
    for (const char* t : {"us**", "sUpd", "ur**"})
        EXPECT_EQ(mixer.packets(t).front().size(), 4u) << t;

    EXPECT_EQ(progress.texts,
              (std::vector<std::string>{fwupdate::transferringText, fwupdate::programmingText, fwupdate::rebootText}));
    EXPECT_DOUBLE_EQ(progress.last, 1.0);
    EXPECT_EQ(status->getInt(), 0) << "a new search starts after the reboot";
    EXPECT_EQ(upload.chunksSent(), 11);
}

TEST_F(FirmwareUpload, AFileOfAtMostTenKilobytesFailsWithoutProgramming)
{
    for (int64_t size : {int64_t{10240}, int64_t{1}})
    {
        SCOPED_TRACE(size);
        mixer.sent.clear();
        progress.texts.clear();
        status->setInt(1);
        writeImage(size);
        EXPECT_EQ(run(), TfirmwareResult::tooShort);
        EXPECT_EQ(mixer.packets("sW**").size(), static_cast<size_t>((size + 1023) / 1024));
        EXPECT_TRUE(mixer.packets("sUpd").empty());
        EXPECT_TRUE(mixer.packets("ur**").empty());
        EXPECT_EQ(progress.texts.back(), fwupdate::failedText);
        EXPECT_EQ(status->getInt(), 0);
    }
}

TEST_F(FirmwareUpload, ARefusedOrSilentStepEndsTheUploadThere)
{
    struct Case
    {
        const char* what;
        std::function<void(ScriptedMixer&)> fault;
        TfirmwareResult result;
        std::vector<std::string> tags; // what was sent, runs of chunks counted
    };
    const std::vector<std::string> hello{"us**"};
    auto chunksThen = [](int chunks, std::vector<std::string> tail)
    {
        std::vector<std::string> t{"us**"};
        t.insert(t.end(), static_cast<size_t>(chunks), "sW**");
        t.insert(t.end(), tail.begin(), tail.end());
        return t;
    };
    const std::vector<Case> cases = {
        {"hello refused", [](ScriptedMixer& m) { m.helloAnswer = 'N'; }, TfirmwareResult::helloRefused, hello},
        {"hello silent", [](ScriptedMixer& m) { m.silentHello = true; }, TfirmwareResult::helloRefused, hello},
        {"NAK on chunk 4, never retried", [](ScriptedMixer& m) { m.nakChunk = 4; }, TfirmwareResult::chunkRefused,
         chunksThen(5, {})},
        {"chunk 2 silent twice: the third try passes",
         [](ScriptedMixer& m)
         {
             m.silentChunk = 2;
             m.silentTimes = 2;
         },
         TfirmwareResult::done, chunksThen(13 + 2, {"sUpd", "ur**"})},
        {"chunk 2 silent three times: no fourth try",
         [](ScriptedMixer& m)
         {
             m.silentChunk = 2;
             m.silentTimes = 3;
         },
         TfirmwareResult::chunkRefused, chunksThen(2 + 3, {})},
        {"program refused", [](ScriptedMixer& m) { m.programAnswer = 'N'; }, TfirmwareResult::programRefused,
         chunksThen(13, {"sUpd"})},
        {"program silent", [](ScriptedMixer& m) { m.silentProgram = true; }, TfirmwareResult::programRefused,
         chunksThen(13, {"sUpd"})},
    };
    writeImage(13 * 1024);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mixer = ScriptedMixer();
        c.fault(mixer);
        progress.texts.clear();
        status->setInt(1);
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(mixer.tags(), c.tags);
        EXPECT_EQ(status->getInt(), 0);
        if (c.result != TfirmwareResult::done)
        {
            EXPECT_EQ(progress.texts.back(), fwupdate::failedText);
        }
    }
    mixer = ScriptedMixer();
    mixer.silentChunk = 2;
    mixer.silentTimes = 2;
    ASSERT_EQ(run(), TfirmwareResult::done);
    const auto data = mixer.packets("sW**");
    EXPECT_EQ(offsetOf(data[2]), 2048u);
    EXPECT_EQ(data[2], data[3]);
    EXPECT_EQ(data[3], data[4]) << "a resend is the same packet";
    EXPECT_EQ(upload.chunksSent(), 13);
    EXPECT_EQ(upload.dataPacketsSent(), 15);
}

TEST_F(FirmwareUpload, CancelSendsNothingMoreAndNeverProgrammes)
{
    writeImage(20 * 1024);
    mixer.onSend = [this](const Bytes& b)
    {
        if (tagOf(b) == "sW**" && offsetOf(b) == 5 * 1024)
            progress.cancel = true;
    };
    EXPECT_EQ(run(), TfirmwareResult::cancelled);
    EXPECT_EQ(mixer.packets("sW**").size(), 6u);
    EXPECT_TRUE(mixer.packets("sUpd").empty());
    EXPECT_EQ(progress.texts.back(), fwupdate::failedText);
    EXPECT_EQ(status->getInt(), 0);

    // Cancelled after the last chunk's answer: still no "sUpd".
    mixer = ScriptedMixer();
    progress.cancel = false;
    writeImage(11 * 1024);
    mixer.onSend = [this](const Bytes& b)
    {
        if (tagOf(b) == "sW**" && offsetOf(b) == 10 * 1024)
            progress.cancel = true;
    };
    EXPECT_EQ(run(), TfirmwareResult::cancelled);
    EXPECT_TRUE(mixer.packets("sUpd").empty());
}

// Chunk runs as "chunk N" steps: {{0, 3}, {3, 12}} is chunks 0 to 3, then 3 again and on to 12.
std::vector<std::string> chunkSteps(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<std::string> out;
    for (const auto& r : runs)
        for (int k = r.first; k <= r.second; ++k)
            out.push_back("chunk " + std::to_string(k));
    return out;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every send that starts a step (all but a chunk's resend) went out when no answer of the mixer was on its way, so
// each step read its own answer.
void expectNothingInFlightAtANewStep(const ScriptedMixer& m)
{
    for (size_t k = 0; k < m.sent.size(); ++k)
    {
        if (k == 0 || m.sent[k] != m.sent[k - 1])
        {
            EXPECT_EQ(m.inFlightAtSend[k], 0u) << "send " << k << ": " << m.steps()[k];
        }
    }
}

TEST_F(FirmwareUpload, EachAnswerCountsOnlyForTheSendItAnswers)
{
    // 13 chunks: the program step polls 13 * 1024 / 32 = 416 times.
    struct Case
    {
        const char* what;
        std::map<std::string, std::vector<std::vector<Answer>>> script;
        TfirmwareResult result;
        std::vector<std::string> steps;
        int owedWaitPolls; // after the step is decided, until the late answers are in or their time is over
    };
    const std::vector<std::string> hello{"us**"}, programmed{"sUpd", "ur**"};
    const std::vector<Case> cases = {
        {"chunk 3's first answer comes after its resend was answered",
         {{"chunk 3", {{{'Y', 1500}}, {{'Y', 0}}}}},
         TfirmwareResult::done,
         hello + chunkSteps({{0, 3}, {3, 12}}) + programmed,
         1000},
        {"chunk 3's first send is never answered: one reply stays owed for 2000 polls",
         {{"chunk 3", {{}, {{'Y', 0}}}}},
         TfirmwareResult::done,
         hello + chunkSteps({{0, 3}, {3, 12}}) + programmed,
         fwupdate::owedReplyPolls},
        {"every try of chunk 3 is answered late: the first answer decides, the others are awaited",
         {{"chunk 3", {{{'Y', 1200}}, {{'Y', 1200}}, {{'Y', 1200}}}}},
         TfirmwareResult::done,
         hello + chunkSteps({{0, 3}, {3, 3}, {3, 12}}) + programmed,
         1000},
        {"chunk 3 is answered twice at once",
         {{"chunk 3", {{{'Y', 0}, {'Y', 0}}}}},
         TfirmwareResult::done,
         hello + chunkSteps({{0, 12}}) + programmed,
         0},
        {"the last chunk's late answer is not taken for the programming answer",
         {{"chunk 12", {{{'Y', 1500}}, {{'Y', 0}}}}, {"program", {{{'Y', 300}}}}},
         TfirmwareResult::done,
         hello + chunkSteps({{0, 12}, {12, 12}}) + programmed,
         1000},
        {"a late 'N' behind the resend's 'Y' ends the upload before the next chunk",
         {{"chunk 3", {{{'N', 1500}}, {{'Y', 0}}}}},
         TfirmwareResult::chunkRefused,
         hello + chunkSteps({{0, 3}, {3, 3}}),
         1000},
        {"a late 'Y' decides chunk 3, the resend's 'N' behind it still ends the upload",
         {{"chunk 3", {{{'Y', 700}}, {{'N', 300}}}}},
         TfirmwareResult::chunkRefused,
         hello + chunkSteps({{0, 3}, {3, 3}}),
         100},
        {"after chunk 3's late answer, chunk 9's 'N' ends the upload at chunk 9",
         {{"chunk 3", {{{'Y', 1500}}, {{'Y', 0}}}}, {"chunk 9", {{{'N', 0}}}}},
         TfirmwareResult::chunkRefused,
         hello + chunkSteps({{0, 3}, {3, 9}}),
         1000},
        {"a late hello answer does not count", {{"hello", {{{'Y', 600}}}}}, TfirmwareResult::helloRefused, hello, 0},
        {"a late programming answer does not count: no reboot",
         {{"program", {{{'Y', 500}}}}},
         TfirmwareResult::programRefused,
         hello + chunkSteps({{0, 12}}) + std::vector<std::string>{"sUpd"},
         0},
    };
    writeImage(13 * 1024);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mixer = ScriptedMixer();
        mixer.script = c.script;
        progress.texts.clear();
        status->setInt(1);
        EXPECT_EQ(run(), c.result);
        EXPECT_EQ(mixer.steps(), c.steps);
        expectNothingInFlightAtANewStep(mixer);
        EXPECT_EQ(upload.owedReplyWaitPolls(), c.owedWaitPolls);
        EXPECT_EQ(progress.texts.back(),
                  c.result == TfirmwareResult::done ? fwupdate::rebootText : fwupdate::failedText);
        EXPECT_EQ(status->getInt(), 0);
    }
}

TEST_F(FirmwareUpload, CancelEndsTheWaitForAnOwedReplyAtOnce)
{
    writeImage(13 * 1024);
    mixer.script = {{"chunk 3", {{}, {{'Y', 0}}}}};
    int64_t silentSendAt = -1;
    int pollsAfterCancel = 0;
    mixer.onSend = [&](const Bytes& b)
    {
        if (silentSendAt < 0 && tagOf(b) == "sW**" && offsetOf(b) == 3 * 1024)
            silentSendAt = mixer.clock;
    };
    mixer.onIdlePoll = [&]
    {
        if (progress.cancel)
            ++pollsAfterCancel;
        else if (silentSendAt >= 0 && mixer.clock == silentSendAt + 700)
            progress.cancel = true;
    };
    EXPECT_EQ(run(), TfirmwareResult::cancelled);
    EXPECT_EQ(mixer.steps(), std::vector<std::string>{"us**"} + chunkSteps({{0, 3}, {3, 3}}));
    EXPECT_EQ(pollsAfterCancel, 0);
    EXPECT_EQ(progress.texts.back(), fwupdate::failedText);
    EXPECT_EQ(status->getInt(), 0);
}

TEST_F(FirmwareUpload, AWaitLastsItsTimeWhenEachPollTakesLongerThanItsSleep)
{
    // 500 polls of 1 ms stand for half a second. Counted in polls alone, polls of 5 ms would wait 2.5 s, and the
    // answer that comes 1.5 s late would be taken for the first send's: chunk 3 would go out once.
    // The upload reads a clock on which every poll that finds nothing lasts 5 ms; the first send of chunk 3 is
    // answered 1.5 s (300 such polls) after it.
    constexpr uint32_t pollLastsMs = 5;
    writeImage(12 * 1024);
    mixer.script["chunk 3"] = {{{'Y', 300}}};
    CfirmwareUpload::sTimings timings;
    timings.programPauseMs = 0;
    timings.rebootPauseMs = 0;
    timings.failureWaits = 0;
    timings.clock = [this] { return static_cast<uint32_t>(mixer.clock) * pollLastsMs; };
    upload.setTimings(timings);
    EXPECT_EQ(upload.run({file, "127.0.0.9", status}, progress, mixer), TfirmwareResult::done);
    const std::vector<std::string> hello{"us**"}, programmed{"sUpd", "ur**"};
    EXPECT_EQ(mixer.steps(), hello + chunkSteps({{0, 3}, {3, 11}}) + programmed);
    EXPECT_LE(upload.owedReplyWaitPolls(), fwupdate::owedReplyPolls);
}

TEST_F(FirmwareUpload, RefusesEveryAddressButOneHostsBeforeOpeningASocket)
{
    writeImage(11 * 1024);
    for (const char* ip : {"010.0.0.1", "255.255.255.255", "224.0.0.1", "0.0.0.0", "192.168.1", "mixer.local", "",
                           "1.2.3.4 ", "256.1.1.1"})
    {
        SCOPED_TRACE(ip);
        progress.texts.clear();
        status->setInt(1);
        EXPECT_FALSE(firmwareAddressAccepted(ip));
        EXPECT_EQ(upload.run({file, ip, status}, progress), TfirmwareResult::badAddress);
        EXPECT_EQ(progress.texts, std::vector<std::string>{fwupdate::badAddressText});
        EXPECT_EQ(status->getInt(), 1) << "nothing was sent, so the link is left as it was";
    }
    EXPECT_TRUE(firmwareAddressAccepted("192.168.1.20"));
    EXPECT_TRUE(firmwareAddressAccepted("127.0.0.9"));
}

TEST(FirmwareFile, ChoiceAndGenerationCheck)
{
    corvel::test::ScopedTempHome home;
    const juce::File dir = home.folder();
    EXPECT_EQ(firmwareFileFor(dir.getChildFile("fw.bin")), dir.getChildFile("fw.update"));
    EXPECT_EQ(firmwareFileFor(dir.getChildFile("fw")), dir.getChildFile("fw.update"));

    for (const char* name : {"mixer.update", "mixer_v2.update", "MIXER-V2.update"})
        ASSERT_TRUE(dir.getChildFile(name).replaceWithText("x"));
    ASSERT_TRUE(dir.getChildFile("folder.update").createDirectory());

    struct Case
    {
        const char* chosen;
        int hwversV2;
        TfirmwareCheck check;
    };
    const Case cases[] = {
        {"mixer.update", 0, TfirmwareCheck::accepted},    {"mixer.update", 1, TfirmwareCheck::needV2File},
        {"mixer_v2.update", 1, TfirmwareCheck::accepted}, {"mixer_v2.update", 0, TfirmwareCheck::needV1File},
        {"MIXER-V2.update", 1, TfirmwareCheck::accepted}, {"mixer_v2.bin", 1, TfirmwareCheck::accepted},
        {"fw.bin", 0, TfirmwareCheck::missing},           {"folder.update", 0, TfirmwareCheck::notAFile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkFirmwareFile(firmwareFileFor(dir.getChildFile(c.chosen)), c.hwversV2), c.check) << c.chosen;

    EXPECT_STREQ(firmwareRefusal(TfirmwareCheck::missing).title, "Failed to open update file...");
    EXPECT_STREQ(firmwareRefusal(TfirmwareCheck::missing).message, "This wasn't a valid file...");
    EXPECT_STREQ(firmwareRefusal(TfirmwareCheck::needV1File).message, "Please use a V1 update file.");
    EXPECT_STREQ(firmwareRefusal(TfirmwareCheck::needV2File).title, "Wrong update file!");
    EXPECT_STREQ(firmwareRefusal(TfirmwareCheck::needV2File).message, "Please use a V2 update file.");
}

TEST(FirmwareSocket, HearsOnlyTheMixersAddress)
{
    ASSERT_TRUE(corvel::test::insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
    juce::DatagramSocket mixerSocket, stranger;
    ASSERT_TRUE(mixerSocket.bindToPort(0, "127.0.0.7"));
    ASSERT_TRUE(stranger.bindToPort(0, "127.0.0.8"));
    CudpFirmwareTransport transport("127.0.0.7", mixerSocket.getBoundPort());
    ASSERT_TRUE(transport.open());

    ASSERT_TRUE(transport.send("us**", 4));
    ASSERT_EQ(mixerSocket.waitUntilReady(true, 2000), 1);
    char hello[8] = {};
    juce::String from;
    int fromPort = 0;
    ASSERT_EQ(mixerSocket.read(hello, sizeof hello, false, from, fromPort), 4);
    EXPECT_EQ(std::string(hello, 4), "us**");

    // Another host's 'Y' is read and thrown away; the mixer's own answer counts.
    ASSERT_EQ(stranger.write(from, fromPort, "Y", 1), 1);
    uint8_t reply[4] = {};
    for (int k = 0; k < 20 && transport.discarded() == 0; ++k)
        EXPECT_EQ(transport.receive(reply, 4, 100), -1);
    EXPECT_EQ(transport.discarded(), 1);
    ASSERT_EQ(mixerSocket.write(from, fromPort, "Yes!", 4), 4);
    EXPECT_EQ(transport.receive(reply, 4, 2000), 4);
    EXPECT_EQ(reply[0], 'Y');
}
} // namespace
