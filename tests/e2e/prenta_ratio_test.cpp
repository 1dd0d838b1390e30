// The Prenta compressor's panel on the real queue and link against the emulator: opening its editor after a type
// change (the slot still holding zeros), the mixer switching the ratio to ALL and back and the effect off and on, and
// the dual algorithm's side switch send the mixer no ratio and no On: the panel's ratio, ALL and OUT buttons follow
// locally. Only a click on a ratio or ALL button sends the ratio, and after the mixer's answer its button stays lit.
#include "e2e/effects_page_rig.h"

#include "controls/controls_fixture.h"
#include "effects/fxpanel.h"
#include "effects/fxprentacomp.h"
#include "model/pfactory_local.h"

namespace corvel::test
{
namespace
{
constexpr int prn = 53;
constexpr int prn2 = 54;

class PrentaRatioE2E : public EffectsPageRig
{
protected:
    // The mixer changes enumeration `index` of the first unit to `position` and tells the editor; waits until the
    // tree holds it and the page has had the records.
    void mixerSets(int index, int position)
    {
        Cparam* p = root->fx[0]->par[index];
        ASSERT_EQ(p->lawType(), ntEnum);
        char command[64];
        std::snprintf(command, sizeof command, "push /fx/1/par/%02d ,i %d", index + 1, position);
        ASSERT_TRUE(emulator.command(command));
        ASSERT_TRUE(pumpFeeding([&] { return p->getInt() == position; })) << command;
        settle();
    }
    // The effect parameters the emulator received from index `from` on, as "address value".
    std::vector<std::string> effectSetsFrom(size_t from) const
    {
        const std::vector<LoggedIn> all = received();
        std::vector<std::string> out;
        for (size_t k = from; k < all.size(); ++k)
            if (all[k].address.rfind("/fx/1/par/", 0) == 0 && !all[k].tags.empty())
                out.push_back(all[k].address + " " + all[k].firstArg);
        return out;
    }
    FxButton* buttonAt(int x, int y) const
    {
        auto* panel = dynamic_cast<FxPanel*>(page->getPanel(0));
        for (int row = 0; panel != nullptr && row < panel->getWidgetCount(); ++row)
            if (panel->getWidget(row)->getPosition() == juce::Point<int>(x, y))
                return panel->widgetAs<FxButton>(row);
        return nullptr;
    }
};
} // namespace

TEST_F(PrentaRatioE2E, TheMixersRatioAndOnAndASideSwitchAreNeverSentBack)
{
    startRig();
    ScopedDefaultLook look;
    connectAndSync();
    page = std::make_unique<ChannelEffect>(nullptr);
    page->setSize(989, 306);
    fed = listener.records.size();
    local->effects[0]->fxlayer->setInt(0);
    setAlgorithm(prn);
    const size_t before = markEnd();

    // The editor opens on the slot as the type change left it, then the mixer's values come in.
    page->showEffectWindow(0, true);
    settle();
    ASSERT_NE(buttonAt(682, 75), nullptr) << "no Prenta panel";
    mixerSets(0, 1);
    for (int ratio : {Cfxprentacomp::ratioAll, 1, Cfxprentacomp::ratioAll, 2})
        mixerSets(5, ratio);
    mixerSets(0, 0);
    EXPECT_TRUE(buttonAt(682, 141)->getToggleState()) << "OUT lit";
    mixerSets(0, 1);
    EXPECT_TRUE(buttonAt(504, 77)->getToggleState()) << "12 lit";
    EXPECT_FALSE(buttonAt(682, 75)->getToggleState()) << "ALL dark";

    // The dual compressor: side A at ALL, side B at 8, switched over and back by its side button.
    setAlgorithm(prn2);
    mixerSets(5, Cfxprentacomp::ratioAll);
    mixerSets(11, 1);
    mixerSets(6, 1);
    for (int k = 0; k < 2; ++k)
    {
        click(*buttonAt(0, 0));
        settle();
    }
    EXPECT_EQ(root->fx[0]->par[5]->getInt(), Cfxprentacomp::ratioAll);
    markEnd();
    EXPECT_EQ(effectSetsFrom(before), std::vector<std::string>{});

    // A user's click is what sends a ratio: ALL switched off on side A selects "20".
    const size_t clicked = markEnd();
    click(*buttonAt(682, 75));
    settle();
    ASSERT_TRUE(pumpUntil([&] { return !effectSetsFrom(clicked).empty(); })) << "the click's ratio never arrived";
    settle();
    markEnd();
    const std::vector<std::string> sent = effectSetsFrom(clicked);
    EXPECT_EQ(sent, std::vector<std::string>{"/fx/1/par/06 3"}) << "\"20\" as the enumeration's index";
    EXPECT_TRUE(dialogs.asked.empty());

    // After the mixer's answer the ratio is still "20": its button alone lit, ALL dark, and nothing more sent.
    awaitAnswers([&] { feed(); });
    settle();
    EXPECT_TRUE(emulator.stores("/fx/1/par/06", ",i 3"));
    EXPECT_EQ(root->fx[0]->par[5]->getInt(), 3);
    const int ratioRows[] = {143, 110, 77, 44};
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(buttonAt(504, ratioRows[b])->getToggleState(), b == 3) << "ratio button " << b;
    EXPECT_FALSE(buttonAt(682, 75)->getToggleState()) << "ALL dark";
    markEnd();
    EXPECT_EQ(effectSetsFrom(clicked), sent);
}
} // namespace corvel::test
