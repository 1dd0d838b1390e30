// The effect slots after a type change, on the real queue and link against the emulator: a type chosen in the
// chooser asks the mixer once for the new algorithm's values, after the type, and the editor and its panel then show
// the console's values; a type the mixer reports asks the same way, except during a synchronisation pass, which reads
// the values itself; A/B-Link sends nothing while the slots hold placeholders and stays off, and on the console's
// values sends only the partners of the shown half that differ, each with its partner's value.
#include "e2e/effects_page_rig.h"

#include "controls/controls_fixture.h"
#include "controls/rotarycontrol.h"
#include "effects/effectcontent.h"
#include "effects/fxinfobox.h"
#include "effects/fxpanel.h"
#include "effects/fxrackselect.h"
#include "model/pfactory_local.h"
#include "utility/preset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace corvel::test
{
namespace
{
constexpr int tap3 = 21; // "3-Tap Delay": 15 parameters
constexpr int p1a2 = 45; // "Dual Borlan EQ1": 22 parameters, side B from 11

int typeValueOf(int alg)
{
    for (int t = 0; t < Cfxdsp::numAlgorithms; ++t)
        if (fxdsp.getAlgNum(t) == alg)
            return t;
    ADD_FAILURE() << "no type value for algorithm " << alg;
    return 0;
}

std::string parAddress(int slot, int k)
{
    char address[32];
    std::snprintf(address, sizeof address, "/fx/%d/par/%02d", slot + 1, k + 1);
    return address;
}

std::string parPath(int slot)
{
    return "/fx/" + std::to_string(slot + 1) + "/par";
}

// The position a value sent or stored for `p` stands for, as the editor takes it: an 'i' argument directly, an 'f'
// argument scaled by the law's top, both clamped into the law.
int positionOf(const Cparam& p, char tag, const std::string& value)
{
    const double v = std::strtod(value.c_str(), nullptr);
    const int position =
        tag == 'i' ? static_cast<int>(v)
                   : static_cast<int>(std::trunc((static_cast<float>(p.getMax()) + 0.5f) * static_cast<float>(v)));
    return std::max(p.getMin(), std::min(p.getMax(), position));
}

juce::CallOutBox* openCallOut()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            return box;
    return nullptr;
}

class EffectsTypeValues : public EffectsPageRig
{
protected:
    void SetUp() override
    {
        EffectsPageRig::SetUp();
        savedComm = osc_comm;
        for (int s = 0; s < ChannelEffect::numSlots; ++s)
            local->effects[s]->fxlayer->setInt(0);
    }
    void TearDown() override
    {
        if (page != nullptr)
            for (int s = 0; s < ChannelEffect::numSlots; ++s)
                page->closeEffectWindow(s);
        if (host != nullptr)
            host->clearContentComponent();
        host.reset();
        osc_comm = savedComm;
        if (files != nullptr)
        {
            preset = nullptr;
            files.reset();
            directory.setAsCurrentWorkingDirectory();
        }
        EffectsPageRig::TearDown();
    }

    // Connects without a synchronisation of the parameter set (no background cycle either) and shows the page in a
    // window, as the program does; the page is the link's user.
    void connectAndShowPage()
    {
        startRig();
        connectAndSync();
        osc_comm = link.get();
        page = std::make_unique<ChannelEffect>(nullptr);
        fed = listener.records.size();
        page->setSize(989, 306);
        host = std::make_unique<juce::DocumentWindow>("host", juce::Colours::black, 0, true);
        host->setContentNonOwned(page.get(), true);
        host->setVisible(true);
        settle();
    }

    // Chooses algorithm `alg` for the slot in the chooser of its Type button, without handing the page the records
    // that follow.
    void chooseInTheChooser(int slot, int alg)
    {
        click(page->getTypeButton(slot));
        ASSERT_TRUE(pumpUntil([] { return openCallOut() != nullptr; })) << "the chooser did not open";
        juce::Component::SafePointer<juce::CallOutBox> box(openCallOut());
        Cfxrackselect* chooser = nullptr;
        for (juce::Component* c : box->getChildren())
            if ((chooser = dynamic_cast<Cfxrackselect*>(c)) != nullptr)
                break;
        ASSERT_NE(chooser, nullptr);
        const juce::MouseEvent e = mouseEventFor(*chooser);
        chooser->cellClicked(typeValueOf(alg), Cfxrackselect::nameColumn, e);
        box->dismiss();
        ASSERT_TRUE(pumpUntil([&] { return box == nullptr; }));
        ASSERT_EQ(root->fx[slot]->algorithm(), alg);
    }

    // The emulator's tag for slot k of unit `slot` (its stored answer ",T value").
    char consoleTag(int slot, int k)
    {
        const auto answer = emulator.command("get " + parAddress(slot, k));
        const size_t comma = answer ? answer->find(" ,") : std::string::npos;
        EXPECT_NE(comma, std::string::npos) << parAddress(slot, k);
        return comma == std::string::npos ? 'f' : (*answer)[comma + 2];
    }
    // The position the emulator stores for slot k of unit `slot`, read through the editor's law.
    int consolePosition(int slot, int k)
    {
        const auto answer = emulator.command("get " + parAddress(slot, k));
        const size_t comma = answer ? answer->find(" ,") : std::string::npos;
        if (comma == std::string::npos || answer->size() < comma + 5)
            return -1;
        return positionOf(*root->fx[slot]->par[k], (*answer)[comma + 2], answer->substr(comma + 4));
    }
    // The argument text that stands for position `position` of slot k of unit `slot` with the tag `tag`.
    static std::string argumentFor(const Cparam& p, char tag, int position)
    {
        if (tag == 'i')
            return std::to_string(position);
        char text[32];
        std::snprintf(text, sizeof text, "%.9g",
                      static_cast<double>(static_cast<float>(position) / static_cast<float>(p.getMax())));
        return text;
    }
    // A position of slot k that is not its placeholder 0, different from slot to slot where the law allows.
    static int distinctPosition(const Cparam& p, int k) { return p.getMax() > 0 ? 1 + (3 * k + 1) % p.getMax() : 0; }
    // Gives the console the positions for unit `slot`'s slots, silently (`set`), in the emulator's own tags.
    void giveConsole(int slot, const std::vector<int>& positions)
    {
        for (size_t k = 0; k < positions.size(); ++k)
        {
            const int i = static_cast<int>(k);
            const char tag = consoleTag(slot, i);
            const std::string line = "set " + parAddress(slot, i) + " ," + tag + " " +
                                     argumentFor(*root->fx[slot]->par[k], tag, positions[k]);
            ASSERT_TRUE(emulator.command(line).has_value()) << line;
        }
    }
    // Every slot of `positions` holds the console's value (valid, that position).
    bool editorHolds(int slot, const std::vector<int>& positions) const
    {
        for (size_t k = 0; k < positions.size(); ++k)
            if (!root->fx[slot]->par[k]->isValid() || root->fx[slot]->par[k]->getInt() != positions[k])
                return false;
        return true;
    }
    // Every knob of the slot's panel bound to one of the first slots shows its position; returns how many.
    int knobsShowing(int slot, const std::vector<int>& positions)
    {
        auto* panel = dynamic_cast<FxPanel*>(page->getPanel(slot));
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr)
            return 0;
        int knobs = 0;
        for (int row = 0; row < panel->getWidgetCount(); ++row)
        {
            auto* knob = panel->widgetAs<FxRotary>(row);
            const Cparam* bound = panel->getBound(row);
            for (size_t k = 0; k < positions.size() && knob != nullptr && bound != nullptr; ++k)
                if (bound == root->fx[slot]->par[k])
                {
                    EXPECT_EQ(static_cast<int>(knob->slider.getValue()), positions[k]) << "row " << row;
                    ++knobs;
                }
        }
        return knobs;
    }

    // Messages the editor may send while it only looks: requests, its own preferences, subscriptions and
    // keep-alives.
    static bool onlyLooks(const LoggedIn& e)
    {
        return e.tags.empty() || e.address.rfind("/-localprefs", 0) == 0 || e.address == "/batchsubscribe" ||
               e.address == "/renew" || e.address == "/unsubscribe";
    }
    // What the emulator received from index `from` of its log on.
    std::vector<LoggedIn> receivedFrom(size_t from) const
    {
        const auto all = received();
        return std::vector<LoggedIn>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    }
    int requestsFor(const std::string& path, size_t from) const
    {
        int n = 0;
        for (const auto& e : receivedFrom(from))
            n += e.address == path && e.tags.empty() ? 1 : 0;
        return n;
    }
    // Everything but looking, as "address value".
    std::vector<std::string> writesFrom(size_t from) const
    {
        std::vector<std::string> out;
        for (const auto& e : receivedFrom(from))
            if (!onlyLooks(e))
                out.push_back(e.address + " " + e.firstArg);
        return out;
    }

    std::unique_ptr<juce::DocumentWindow> host;
    osc::OscCom* savedComm = nullptr;
    // The global file manager while a test sets one; it moves the working directory, which is put back.
    std::unique_ptr<Cpreset> files;
    const juce::File directory = juce::File::getCurrentWorkingDirectory();
    ScopedDefaultLook look;
};
} // namespace

TEST_F(EffectsTypeValues, AChoiceInTheChooserAsksOnceAfterTheTypeAndThePanelShowsTheConsolesValues)
{
    constexpr int slot = 1;
    root->fx[slot]->type->setInt(typeValueOf(p1a2));
    connectAndShowPage();
    page->showEffectWindow(slot, true);
    settle();
    const size_t from = markEnd();

    chooseInTheChooser(slot, tap3);
    const int type = typeValueOf(tap3);
    ASSERT_TRUE(pumpUntil([&] { return emulator.stores("/fx/2/type", ",i " + std::to_string(type)); }))
        << "the type did not reach the mixer";
    // The console's values for the new algorithm, set after the type arrived (whatever the mixer did to its slots
    // then) and before the page learns of the change.
    const int count = fxdsp.numParams(tap3);
    std::vector<int> console;
    for (int k = 0; k < count; ++k)
        console.push_back(distinctPosition(*root->fx[slot]->par[k], k));
    giveConsole(slot, console);
    EXPECT_FALSE(editorHolds(slot, console));

    ASSERT_TRUE(pumpFeeding([&] { return editorHolds(slot, console); }))
        << "the slots kept their placeholders: their values were not asked for";
    settle();
    markEnd();
    EXPECT_EQ(requestsFor(parPath(slot), from), 1);
    EXPECT_EQ(writesFrom(from), std::vector<std::string>{"/fx/2/type " + std::to_string(type)});
    EXPECT_EQ(page->getEffectWindow(slot)->getName(), "FX 2 - 3-Tap Delay");
    EXPECT_GT(knobsShowing(slot, console), 0);
}

TEST_F(EffectsTypeValues, ATypeTheMixerReportsAsksOnceForItsValues)
{
    constexpr int slot = 1;
    root->fx[slot]->type->setInt(typeValueOf(p1a2));
    startRig();
    connectAndSync();
    // Online without the background cycle: the mixer reports a new type, and the editor asks for its values.
    const size_t from = markEnd();
    ASSERT_TRUE(emulator.command("push /fx/2/type ,i " + std::to_string(typeValueOf(tap3))).has_value());
    ASSERT_TRUE(pumpUntil([&] { return requestsFor(parPath(slot), from) > 0; }))
        << "the slots' values were not asked for";
    ASSERT_EQ(root->fx[slot]->algorithm(), tap3);
    std::vector<int> console;
    for (int k = 0; k < fxdsp.numParams(tap3); ++k)
        console.push_back(consolePosition(slot, k));
    EXPECT_TRUE(pumpUntil([&] { return editorHolds(slot, console); })) << "the console's values did not arrive";
    drainQueue();
    markEnd();
    EXPECT_EQ(requestsFor(parPath(slot), from), 1);
    EXPECT_EQ(writesFrom(from), std::vector<std::string>{});
}

TEST_F(EffectsTypeValues, AbLinkSendsNoPlaceholderAndCopiesOnlyTheShownHalfsDifferingPartners)
{
    constexpr int slot = 2;
    // The file manager, which the link switch copies the halves through.
    files = std::make_unique<Cpreset>();
    preset = files.get();
    root->fx[slot]->type->setInt(typeValueOf(tap3));
    connectAndShowPage();
    page->showEffectWindow(slot, true);
    settle();
    Cfxunit& unit = *root->fx[slot];
    Cfxinfobox& right = page->getInfoBox(slot, Cfxinfobox::rightKind);
    auto clickLink = [&]
    {
        right.getLinkSwitch()->triggerClick();
        drainMessages();
        settle();
        markEnd();
        settle();
    };

    // The values of the new algorithm have not arrived (their answer is lost): the slots hold placeholders.
    ASSERT_TRUE(emulator.command("drop " + parPath(slot) + " 1").has_value());
    chooseInTheChooser(slot, p1a2);
    settle();
    click(*right.getPageButton());
    settle();
    ASSERT_TRUE(right.isPageShown()) << "side B";
    ASSERT_EQ(right.getParamCount(), 22);
    ASSERT_FALSE(unit.par[0]->isValid());
    size_t from = markEnd();
    clickLink();
    EXPECT_EQ(writesFrom(from), std::vector<std::string>{}) << "placeholders were sent";
    EXPECT_FALSE(unit.getAbLink());
    EXPECT_FALSE(right.getLinkSwitch()->getToggleState());

    // The console's values arrive: side A differs from side B except in every third pair, and in the pairs whose
    // slot the emulator keeps in another form than the editor sends for the algorithm (it may not follow a change of
    // algorithm, and would refuse the copy).
    const int h = 11;
    std::vector<int> console(2 * h);
    for (int k = 0; k < h; ++k)
    {
        const Cparam& p = *unit.par[k];
        const bool sameForm = consoleTag(slot, k) == (p.lawType() == ntInt || p.lawType() == ntEnum ? 'i' : 'f');
        console[static_cast<size_t>(k + h)] = distinctPosition(p, k);
        console[static_cast<size_t>(k)] = k % 3 == 0 || p.getMax() < 2 || !sameForm
                                              ? console[static_cast<size_t>(k + h)]
                                              : (console[static_cast<size_t>(k + h)] + 1) % (p.getMax() + 1);
    }
    std::string push = "push " + parPath(slot) + " ,";
    std::string args;
    for (int k = 0; k < 2 * h; ++k)
    {
        const char tag = consoleTag(slot, k);
        push += tag;
        args += " " + argumentFor(*unit.par[k], tag, console[static_cast<size_t>(k)]);
    }
    ASSERT_TRUE(emulator.command(push + args).has_value());
    ASSERT_TRUE(pumpFeeding([&] { return editorHolds(slot, console); })) << "the console's values did not arrive";
    settle();

    from = markEnd();
    clickLink();
    EXPECT_TRUE(unit.getAbLink());
    EXPECT_TRUE(right.getLinkSwitch()->getToggleState());
    std::vector<std::string> expected;
    for (int k = 0; k < h; ++k)
        if (console[static_cast<size_t>(k)] != console[static_cast<size_t>(k + h)])
            expected.push_back(parAddress(slot, k));
    std::vector<std::string> sent;
    for (const auto& e : receivedFrom(from))
        if (!onlyLooks(e))
        {
            sent.push_back(e.address);
            for (int k = 0; k < h; ++k)
            {
                if (e.address != parAddress(slot, k))
                    continue;
                EXPECT_EQ(positionOf(*unit.par[k], e.tags.empty() ? 'f' : e.tags[0], e.firstArg),
                          console[static_cast<size_t>(k + h)])
                    << e.address << " does not carry its shown partner's value";
            }
        }
    EXPECT_EQ(sent, expected) << "only side A's differing slots, once each";
    EXPECT_LE(sent.size(), static_cast<size_t>(h));
    for (int k = 0; k < h; ++k)
        EXPECT_EQ(consolePosition(slot, k), consolePosition(slot, k + h)) << "pair " << k;
}
} // namespace corvel::test
