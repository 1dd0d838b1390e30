// The whole editor against the emulator: connecting without a synchronisation (as "-i" does, and by Auto Connect
// without Auto Sync, on models without and with a recorder-less status list) leaves the console's analyser source and
// tap as they were and sends no analyser value, each time with a fresh console and a fresh home, and also when the
// console's answer to the analyser status never comes.
#include "e2e/editor_rig.h"

#include "app/Dialogs.h"
#include "model/pfactory_status.h"

#include <gtest/gtest.h>

#include <optional>

namespace corvel::test
{
namespace
{
class ConnectAnalyserE2E : public EditorRig
{
protected:
    // Closes the editor and the console of the run before and starts a fresh console (its store holds
    // /-stat/rta 31 1) with `options`, in a fresh home.
    void freshConsoleAndHome(const std::vector<std::string>& options)
    {
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        if (mc != nullptr)
        {
            osc_comm->gooffline();
            osc_comm->setDialogs(nullptr);
            mc->saveWindowsStates(false);
            window->clearContentComponent();
            mc.reset();
        }
        window.reset();
        runHome.reset();
        runHome.emplace();
        emulator.stop();
        logFile.deleteFile();
        logFile = juce::File::createTempFile(".jsonl");
        std::vector<std::string> all = {"--log", logFile.getFullPathName().toStdString()};
        all.insert(all.end(), options.begin(), options.end());
        ASSERT_TRUE(emulator.start(nextEmulatorAddress(), all));
        log = std::make_unique<ReceivedLog>(logFile);
        ASSERT_TRUE(emulator.stores("/-stat/rta", ",ii 31 1"));
        // The trees live for the whole process: the analyser values go back to a first start's.
        linktest::resetConnectionState();
        root->stat->rta->source->setInt(0);
        root->stat->rta->pos->setInt(0);
        local->rta->source->setInt(-1);
        local->rta->pos->setInt(0);
    }

    // Connects without a synchronisation, as "-i" does or as Auto Connect without Auto Sync does, and waits until the
    // connect pass has ended and everything the editor sent has arrived.
    void connectWithoutSync(bool autoConnect)
    {
        const std::string ip = emulator.address();
        root->localprefs->ipaddr->setString(ip.c_str());
        root->localprefs->ipname->setString("");
        root->localprefs->autosync->setInt(0);
        root->localprefs->autoconnect->setInt(autoConnect ? 1 : 0);
        local->autoconnsync->setInt(autoConnect ? 0 : 1);
        osc_comm->findDevice(ip.c_str());
        ASSERT_TRUE(pumpUntil([] { return osc_comm->online.load(); })) << "not connected";
        ASSERT_TRUE(pumpUntil([&] { return arrived("/-action/setclock"); })) << "the connect pass did not end";
        // The progress window closes by itself; the box that tells of unanswered requests is closed as the user would.
        endBoxShown = false;
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                auto* modal = juce::ModalComponentManager::getInstance();
                if (auto* box = dynamic_cast<juce::AlertWindow*>(modal->getModalComponent(0));
                    box != nullptr && box->getName() == OscSync::progressTitle &&
                    box != mc->progressWindow()->shownWindow())
                {
                    endBoxShown = true;
                    box->exitModalState(1);
                }
                return modal->getNumModalComponents() == 0;
            }));
        settle();
        mark();
    }

    // The analyser values the editor sent the console during the run.
    std::vector<std::string> analyserValuesSent()
    {
        std::vector<std::string> out;
        ReceivedLog whole(logFile);
        for (const Received& r : whole.readNew())
            if (r.address.rfind("/-stat/rta", 0) == 0 && !r.args.empty())
                out.push_back(r.text());
        return out;
    }

    std::optional<ScopedTempHome> runHome;
    bool endBoxShown = false;
};
} // namespace

TEST_F(ConnectAnalyserE2E, ConnectingWithoutSyncLeavesTheConsolesAnalyserAlone)
{
    for (int run = 0; run < 10; ++run)
    {
        const bool autoConnect = run % 2 == 1;
        const char* model = run % 4 < 2 ? "KD40" : "PT40";
        SCOPED_TRACE(std::string("run ") + std::to_string(run) + ", model " + model +
                     (autoConnect ? ", Auto Connect" : ", -i"));
        ASSERT_NO_FATAL_FAILURE(freshConsoleAndHome({"-m", model}));
        openEditor();
        ASSERT_NO_FATAL_FAILURE(connectWithoutSync(autoConnect));
        EXPECT_TRUE(emulator.stores("/-stat/rta", ",ii 31 1"));
        EXPECT_EQ(analyserValuesSent(), std::vector<std::string>{});
        EXPECT_FALSE(endBoxShown);
        // The pass took the console's values over.
        EXPECT_EQ(local->rta->source->getInt(), 32);
        EXPECT_EQ(local->rta->pos->getInt(), 1);
    }
}

TEST_F(ConnectAnalyserE2E, ConnectingWhileTheAnalyserStatusGoesUnansweredLeavesItAlone)
{
    ASSERT_NO_FATAL_FAILURE(freshConsoleAndHome({"-c", "drop /-stat/rta 1000"}));
    openEditor();
    ASSERT_NO_FATAL_FAILURE(connectWithoutSync(false));
    EXPECT_TRUE(endBoxShown) << "the unanswered request is reported";
    EXPECT_TRUE(emulator.stores("/-stat/rta", ",ii 31 1"));
    EXPECT_EQ(analyserValuesSent(), std::vector<std::string>{});
    // Nothing was received, so nothing was taken over.
    EXPECT_EQ(local->rta->source->getInt(), -1);
    EXPECT_EQ(local->rta->pos->getInt(), 0);
}
} // namespace corvel::test
