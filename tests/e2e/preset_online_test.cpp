// Files loaded while connected to the emulator: a scene, a complete channel preset and a routing file, saved offline
// from values the mixer does not hold, are loaded through the file manager once online. Afterwards the editor's tree
// holds each file's values, the emulator holds the tree's, and the values the emulator was sent are only those the
// file changed.
#include "e2e/emulator_harness.h"
#include "e2e/sync_harness.h"

#include "app/MainComponent.h"
#include "model/fresh_root.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "support/TestSupport.h"
#include "utility/file_dialogs_fixture.h"
#include "utility/preset.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace corvel::test
{
namespace
{
template <class F> void forEachStored(Cnode& node, F&& f)
{
    for (Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
    {
        if (c->isParam())
            f(*static_cast<Cparam*>(c));
        else if (c->getName()[0] != '-')
            forEachStored(*c, f);
    }
}

// The parameters a scene file holds: the mixer tree without its "-" branches.
std::vector<Cparam*> sceneParams()
{
    std::vector<Cparam*> out;
    forEachStored(*root, [&out](Cparam& p) { out.push_back(&p); });
    return out;
}

// The position of each parameter, or its text.
std::vector<std::string> values(const std::vector<Cparam*>& params)
{
    std::vector<std::string> out;
    for (const Cparam* p : params)
        out.push_back(p->lawType() == ntString ? std::string(p->getStringRef()) : std::to_string(p->getInt()));
    return out;
}

std::string readFile(const juce::File& file)
{
    return file.loadFileAsString().toStdString();
}

void setMax(const char* path)
{
    Cparam* p = static_cast<Cparam*>(root->locateChild(path));
    ASSERT_NE(p, nullptr) << path;
    p->setInt(p->getMax());
}

void setPosition(const char* path, int position)
{
    Cparam* p = static_cast<Cparam*>(root->locateChild(path));
    ASSERT_NE(p, nullptr) << path;
    p->setInt(position);
}

class PresetOnline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(insideSandbox()) << "this test opens sockets and runs only inside tools/netns-run";
        ASSERT_TRUE(emulator.start(nextEmulatorAddress(), {"--log", logFile.getFullPathName().toStdString()}));
        mc = std::make_unique<MainContentComponent>(&window);
    }

    void TearDown() override
    {
        if (osc_comm != nullptr)
            osc_comm->gooffline();
        mc.reset();
        EXPECT_EQ(emulator.stop(), 0);
    }

    void connect()
    {
        const std::string ip = emulator.address();
        root->localprefs->ipaddr->setString(ip.c_str());
        root->localprefs->ipname->setString("");
        root->localprefs->syncdir->setInt(0);
        local->autoconnsync->setInt(2); // connect, and take every value from the mixer
        osc_comm->findDevice(ip.c_str());
        ASSERT_TRUE(pumpUntil([] { return osc_comm->online.load(); })) << "not connected";
        const std::vector<Cparam*> params = sceneParams();
        ASSERT_TRUE(pumpUntil([&] { return differences(params, false) == 0; }, 60000))
            << "the pass did not bring the mixer's values";
        // The synchronisation's progress window is modal and closes when the pass has ended.
        ASSERT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    }

    // The parameters of `params` whose value differs from the emulator's; the first few are named when `report`.
    int differences(const std::vector<Cparam*>& params, bool report)
    {
        const auto text = emulator.command("dump");
        if (!text)
            return -1;
        return countDiffering(params, parseDump(*text), report);
    }

    // The emulator's log from byte `from` on.
    std::string logFrom(juce::int64 from) const
    {
        juce::FileInputStream in(logFile);
        if (!in.openedOk() || !in.setPosition(from))
            return {};
        return in.readEntireStreamAsString().toStdString();
    }

    // The addresses of the parameters the emulator was sent values for, from byte `from` of its log on; `end`
    // becomes the log's length. A request sent last marks the end, so everything sent before it has been logged.
    std::set<std::string> valuesReceived(juce::int64 from, juce::int64& end)
    {
        osc_comm->send_text("/xinfo");
        const std::string received = "\"dir\":\"in\",";
        std::string text;
        EXPECT_TRUE(pumpUntil(
            [&]
            {
                text = logFrom(from);
                for (size_t at = text.find("\"addr\":\"/xinfo\""); at != std::string::npos;
                     at = text.find("\"addr\":\"/xinfo\"", at + 1))
                {
                    const size_t start = text.rfind('\n', at);
                    if (text.find(received, start == std::string::npos ? 0 : start) < at)
                        return true;
                }
                return false;
            }))
            << "the marker request did not arrive";
        std::set<std::string> out;
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line))
        {
            if (line.find(received) == std::string::npos)
                continue;
            const juce::var e = juce::JSON::parse(juce::String(line));
            const std::string address = e["addr"].toString().toStdString();
            const juce::var args = e["args"];
            if (!args.isArray() || args.size() == 0 || address.size() < 2)
                continue;
            Cnode* n = root->locateChild(address.c_str() + 1);
            if (n != nullptr && n->isParam())
                out.insert(address);
        }
        end = from + static_cast<juce::int64>(text.size());
        return out;
    }

    // Loads a file through `load` and waits until the editor's tree holds it (`holds`) and the emulator holds the
    // tree; then every value the emulator was sent belongs to a parameter the load changed.
    void loadOnline(const char* label, const std::function<void()>& load, const std::function<bool()>& holds)
    {
        SCOPED_TRACE(label);
        const std::vector<Cparam*> params = sceneParams();
        const std::vector<std::string> before = values(params);
        juce::int64 end = 0;
        valuesReceived(logFile.getSize(), end);
        load();
        ASSERT_TRUE(pumpUntil(holds)) << "the editor did not take the file";
        EXPECT_TRUE(pumpUntil([&] { return differences(params, false) == 0; }));
        EXPECT_EQ(differences(params, true), 0);

        const std::vector<std::string> after = values(params);
        std::set<std::string> changed;
        for (size_t k = 0; k < params.size(); ++k)
            if (before[k] != after[k])
                changed.insert(params[k]->getPath());
        const std::set<std::string> sent = valuesReceived(end, end);
        EXPECT_FALSE(sent.empty());
        RecordProperty(std::string(label) + " values sent", static_cast<int>(sent.size()));
        RecordProperty(std::string(label) + " values changed", static_cast<int>(changed.size()));
        for (const std::string& address : sent)
            EXPECT_EQ(changed.count(address), 1u) << address << " was sent without being changed by the file";
    }

    ScopedTempHome home;
    juce::File logFile{home.folder().getChildFile("emulator.jsonl")};
    EmulatorProcess emulator;
    juce::DocumentWindow window{"main", juce::Colours::black, 0, false};
    std::unique_ptr<MainContentComponent> mc;
    ScriptedFileDialogs files;
};
} // namespace

TEST_F(PresetOnline, ASceneAChannelPresetAndARoutingFileLoadedOnlineReachTheMixer)
{
    // Offline: the effect types the emulator's store has, then values the store does not have.
    for (int k = 1; k <= 4; ++k)
    {
        const std::string address = "/fx/" + std::to_string(k) + "/type";
        const auto answer = emulator.command("get " + address);
        ASSERT_TRUE(answer.has_value());
        const size_t at = answer->find(",i ");
        ASSERT_NE(at, std::string::npos) << *answer;
        setPosition(address.c_str() + 1, std::stoi(answer->substr(at + 3)));
    }
    root->ch[0]->config->name->setString("Kick");
    setMax("ch/01/mix/fader");
    setPosition("ch/03/mix/pan", 80);
    setMax("bus/2/eq/5/g");
    setPosition("lr/mix/pan", 20);
    setPosition("routing/aux/03/src", 12);
    setMax("headamp/05/gain");
    setPosition("dca/2/on", 0);
    const juce::File scene = home.folder().getChildFile("show.scn");
    files.answerWith(scene);
    preset->saveScene("");
    const std::string sceneText = readFile(scene);
    ASSERT_FALSE(sceneText.empty());

    root->ch[5]->config->name->setString("Lead");
    setPosition("ch/06/config/color", 5);
    setMax("ch/06/gate/thr");
    setMax("ch/06/eq/2/g");
    setMax("ch/06/mix/fader");
    setPosition("ch/06/mix/pan", 30);
    setMax("ch/06/mix/03/level");
    local->chan->selidx->setInt(5);
    const juce::File channel = home.folder().getChildFile("lead.chn");
    files.answerWith(channel);
    preset->savePreset(1, "Save complete channel preset...");
    const std::string channelText = readFile(channel);
    ASSERT_FALSE(channelText.empty());

    setPosition("ch/02/config/insrc", 5);
    setPosition("rtn/aux/config/rtnsrc", 3);
    setPosition("routing/usb/04/src", 7);
    setPosition("routing/dremon/02/pos", 1);
    setPosition("routing/main/01/src", 2);
    const juce::File routing = home.folder().getChildFile("routing.scn");
    files.answerWith(routing);
    preset->saveRouting("");
    const std::string routingText = readFile(routing);
    ASSERT_FALSE(routingText.empty());

    connect();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(dumpOf(*root), sceneText) << "the mixer's values replaced the offline ones";

    files.answerWith(scene);
    loadOnline(
        "scene", [] { preset->loadScene(); }, [&] { return dumpOf(*root) == sceneText; });

    // The preset onto channel 9; the tree's own kind-1 text of that channel is then the file's.
    const juce::File check = home.folder().getChildFile("check.chn");
    const auto channelHolds = [&]
    {
        check.deleteFile();
        files.answerWith(check);
        preset->savePreset(1, "t");
        return readFile(check) == channelText;
    };
    local->chan->selidx->setInt(8);
    ASSERT_FALSE(channelHolds());
    files.answerWith(channel);
    loadOnline(
        "channel preset", [] { preset->loadPreset(0); }, channelHolds);

    for (Cparam* scope : local->routing->recalscope)
        scope->setInt(1);
    const juce::File checkRouting = home.folder().getChildFile("check.scn");
    const auto routingHolds = [&]
    {
        checkRouting.deleteFile();
        files.answerWith(checkRouting);
        preset->saveRouting("");
        return readFile(checkRouting) == routingText;
    };
    ASSERT_FALSE(routingHolds());
    files.answerWith(routing);
    loadOnline(
        "routing file", [] { preset->loadRouting(); }, routingHolds);
}
} // namespace corvel::test
