// The modulation delay's panel on the real queue and link against the emulator: opened right after an online type
// change, while the slot still holds placeholders, it sends the mixer nothing; the mixer's reverb type arriving later
// lights its button without an answer; a click on an LED button sends that one enumeration and nothing else, and
// after the mixer's answer that button is still the one lit.
#include "e2e/sync_harness.h"

#include "controls/buttoncontrol.h"
#include "controls/controls_fixture.h"
#include "effects/effectcontent.h"
#include "effects/fxmoddelay.h"
#include "effects/fxpanel.h"
#include "model/pfactory_local.h"

#include <gtest/gtest.h>

namespace corvel::test
{
namespace
{
constexpr int modd = 19;

class ModDelayOpenE2E : public SyncRig
{
protected:
    void SetUp() override
    {
        initializePfactory();
        SyncRig::SetUp();
        // Offline, so that choosing the modulation delay online below is a change the mixer hears of.
        root->fx[0]->type->setInt(0);
        for (Cparam* b : local->effects[0]->fxbtn)
            b->setInt(0);
    }
    void TearDown() override
    {
        panel.reset();
        SyncRig::TearDown();
    }

    // Hands the records received so far to the panel, as the effects page does while the window is open.
    void deliver()
    {
        for (; delivered < listener.records.size(); ++delivered)
        {
            sMSG r = listener.records[delivered];
            if (panel != nullptr)
                panel->processMessage(&r);
        }
    }
    // Delivers until the queue holds nothing more, then waits until a request sent last has reached the emulator:
    // whatever the program sent before it has arrived too.
    void settle()
    {
        do
            drainQueue();
        while (delivered < listener.records.size() && (deliver(), true));
        link->send_text("/xinfo");
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                const auto all = received();
                return all.size() > marks && all.back().address == "/xinfo";
            }))
            << "the marker request did not arrive";
        marks = received().size();
    }
    // The effect unit settings of slot 0 the emulator received from index `from` of its log on.
    std::vector<std::string> effectSetsFrom(size_t from) const
    {
        std::vector<std::string> out;
        const auto all = received();
        for (size_t k = from; k < all.size(); ++k)
            if (all[k].address.rfind("/fx/1/", 0) == 0 && !all[k].tags.empty())
                out.push_back(all[k].address + " " + all[k].firstArg);
        return out;
    }

    std::unique_ptr<FxPanel> panel;
    size_t delivered = 0;
    size_t marks = 0;
};
} // namespace

TEST_F(ModDelayOpenE2E, OpeningAfterAnOnlineTypeChangeSendsNothingAndAClickSendsOnlyItsEnumeration)
{
    startRig();
    connectAndSync();
    delivered = listener.records.size();
    Cfxunit& unit = *root->fx[0];
    for (int t = 0; t < Cfxdsp::numAlgorithms; ++t)
        if (fxdsp.getAlgNum(t) == modd)
            unit.type->setInt(t);
    ASSERT_EQ(unit.algorithm(), modd);
    settle();
    const size_t opened = received().size();

    ScopedDefaultLook look;
    panel.reset(dynamic_cast<FxPanel*>(makeEffectContent(modd).release()));
    ASSERT_NE(panel, nullptr);
    panel->setSize(EffectContent::panelWidth, EffectContent::panelHeight);
    panel->setParams(0, 0, modd);
    settle();
    EXPECT_EQ(effectSetsFrom(opened), std::vector<std::string>{}) << "opening the panel sent the mixer something";

    // The mixer's reverb type arrives: "HALL" lights, and nothing goes back.
    ASSERT_TRUE(emulator.command("push /fx/1/par/09 ,i 2").has_value());
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            deliver();
            return unit.par[8]->getInt() == 2;
        }))
        << "the mixer's Rtype did not arrive";
    settle();
    auto& moddelay = static_cast<Cfxmoddelay&>(*panel);
    EXPECT_EQ(moddelay.getReverbType(), 2);
    EXPECT_TRUE(panel->widgetAs<FxButton>(Cfxmoddelay::firstLed + 7)->getToggleState());
    EXPECT_EQ(effectSetsFrom(opened), std::vector<std::string>{});

    // "2/3" sends Factor alone, once, and the mixer's answer draws no reply either. After it, Factor is still at
    // "2/3", the only one of its four lights that is lit, and the reverb type still lights "HALL".
    const size_t clicked = received().size();
    click(*panel->getWidget(Cfxmoddelay::firstLed + 2));
    settle();
    awaitAnswers([&] { deliver(); });
    settle();
    EXPECT_EQ(effectSetsFrom(clicked), std::vector<std::string>{"/fx/1/par/02 2"});
    EXPECT_TRUE(emulator.stores("/fx/1/par/02", ",i 2"));
    EXPECT_EQ(unit.par[1]->getInt(), 2);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(panel->widgetAs<FxButton>(Cfxmoddelay::firstLed + b)->getToggleState(), b == 2) << "light " << b;
    EXPECT_TRUE(panel->widgetAs<FxButton>(Cfxmoddelay::firstLed + 7)->getToggleState());
    EXPECT_EQ(unit.par[8]->getInt(), 2);
}
} // namespace corvel::test
