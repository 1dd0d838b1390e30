// A console's values survive the editor's state file, as a user would take them: one emulator holding random valid
// values, a mixer-to-PC pass, the state file written as at quit and loaded again as at the next start, then a
// PC-to-mixer pass to a second, fresh emulator, which ends up holding every value of the first. Nothing but the
// synchronised values and the clock changes on the second.
#include "e2e/sync_harness.h"
#include "model/application.h"
#include "model/fresh_root.h"
#include "model/logic.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>

namespace corvel::test
{
namespace
{
// The parameters of the synchronised nodes that the state file holds (those of no "-" branch), in list order.
std::vector<Cparam*> storedAndSynchronised()
{
    std::vector<Cparam*> out;
    for (int i = 0; i < syncpaths::numNodes; ++i)
        for (Cparam* p : coveredBy(syncpaths::node(i)))
            if (p->getPath()[1] != '-')
                out.push_back(p);
    return out;
}

// The control command that stores a random valid value of `p` in the emulator: a position of its law, sent as the
// editor sends one (an integer, or the position over the highest position as a float), or a short text.
std::string randomSet(const Cparam& p, std::mt19937& random)
{
    std::string command = "set " + std::string(p.getPath());
    if (p.lawType() == ntString)
    {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_.";
        const int length = std::uniform_int_distribution<int>(0, std::max(p.getMax(), 0))(random);
        std::string text;
        for (int k = 0; k < length; ++k)
            text += letters[std::uniform_int_distribution<size_t>(0, sizeof(letters) - 2)(random)];
        return command + " ,s \"" + text + "\"";
    }
    const int position = std::uniform_int_distribution<int>(p.getMin(), p.getMax())(random);
    if (p.lawType() == ntInt || p.lawType() == ntEnum)
        return command + " ,i " + std::to_string(position);
    char number[32];
    std::snprintf(number, sizeof(number), "%.9g",
                  p.getMax() > 0 ? static_cast<double>(static_cast<float>(position) / static_cast<float>(p.getMax()))
                                 : 0.0);
    return command + " ,f " + number;
}

// The addresses whose stored values differ between two dumps of the emulator.
std::vector<std::string> changedAddresses(const std::map<std::string, DumpValue>& before,
                                          const std::map<std::string, DumpValue>& after)
{
    std::vector<std::string> out;
    for (const auto& [address, value] : after)
    {
        const auto it = before.find(address);
        if (it == before.end() || it->second.tag != value.tag || it->second.number != value.number ||
            it->second.text != value.text)
            out.push_back(address);
    }
    return out;
}

class StateRoundTrip : public SyncRig
{
protected:
    // Ends the link side and the emulator, as a quit does, and resets the connection state, as a new start finds it;
    // a later startRig begins afresh with a new emulator.
    void restartRig()
    {
        SyncRig::TearDown();
        SyncRig::SetUp();
    }
};
} // namespace

TEST_F(StateRoundTrip, EveryValueOfOneMixerReachesTheNextThroughTheStateFile)
{
    ScopedTempHome home;
    state_initialize();
    startRig();
    const std::vector<Cparam*> params = storedAndSynchronised();
    ASSERT_GT(params.size(), 2800u);

    // Random values on the first mixer. The effect types stay those of the emulator's fixture, whose slots keep the
    // laws of those algorithms; the slots' values are random within them. The slots beyond an algorithm's count are
    // inert on the mixer and keep their 0.
    const auto fixture = dump();
    for (Cfxunit* u : root->fx)
        u->type->setInt(static_cast<int>(fixture.at(u->type->getPath()).number));
    std::set<std::string> inert;
    {
        std::istringstream lines(emulator.command("dump").value_or(""));
        const std::string mark = " inert";
        for (std::string line; std::getline(lines, line);)
            if (line.size() > mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0)
                inert.insert(line.substr(0, line.find(' ')));
    }
    ASSERT_FALSE(inert.empty());
    std::mt19937 random(35);
    for (const Cparam* p : params)
    {
        if (std::any_of(std::begin(root->fx), std::end(root->fx), [&](const Cfxunit* u) { return u->type == p; }) ||
            inert.count(p->getPath()) != 0)
            continue;
        const std::string command = randomSet(*p, random);
        ASSERT_TRUE(emulator.command(command).has_value()) << command;
    }
    const auto first = dump();

    // Mixer to PC.
    local->setup->network->sync->setInt(1);
    root->localprefs->syncdir->setInt(0);
    connectAndSync();
    ASSERT_EQ(progress.last().unanswered, 0);
    ASSERT_EQ(countDifferences(params, first), 0) << "the pass from the mixer";
    const std::vector<std::string> held = valuesOf(params);

    // Quit: the state file, then the link and the mixer end. The next start: every value elsewhere, then the file
    // loaded as at start.
    ASSERT_TRUE(state_saveall());
    restartRig();
    scramble(params);
    ASSERT_FALSE(init_app()) << "the state file was there";
    const std::vector<std::string> loaded = valuesOf(params);
    int lost = 0;
    for (size_t i = 0; i < params.size(); ++i)
        if (loaded[i] != held[i] && ++lost <= 10)
            ADD_FAILURE() << params[i]->getPath() << ": held " << held[i] << ", loaded " << loaded[i];
    EXPECT_EQ(lost, 0) << "values the state file did not restore";

    // PC to a second mixer, fresh from its fixture.
    local->setup->network->sync->setInt(1);
    root->localprefs->syncdir->setInt(1);
    startRig();
    const auto fresh = dump();
    connectAndSync();
    ASSERT_EQ(progress.last().unanswered, 0);
    const auto second = dump();
    EXPECT_EQ(countDifferences(params, second), 0) << "the pass to the mixer";
    int differ = 0;
    for (const Cparam* p : params)
    {
        const DumpValue &a = first.at(p->getPath()), &b = second.at(p->getPath());
        if ((a.tag != b.tag || a.number != b.number || a.text != b.text) && ++differ <= 10)
            ADD_FAILURE() << p->getPath() << ": first mixer " << a.number << " \"" << a.text << "\", second "
                          << b.number << " \"" << b.text << "\"";
    }
    EXPECT_EQ(differ, 0) << "of " << params.size() << " values";

    // Nothing else changed on the second mixer but the clock.
    std::set<std::string> synchronised;
    for (const Cparam* p : params)
        synchronised.insert(p->getPath());
    for (const std::string& address : changedAddresses(fresh, second))
        EXPECT_TRUE(synchronised.count(address) != 0 || address == "/-action/setclock") << address;
}
} // namespace corvel::test
