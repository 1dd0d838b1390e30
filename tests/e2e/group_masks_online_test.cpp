// The whole editor against the emulator, on the DCA and mute-group masks of channel 1 while the editor's solo
// indicator and hard mute are ON and the console's are OFF (the console switched both off without telling the
// editor): each click sends its mask and nothing else, a mask the console pushes is answered with nothing, and the
// console's solo and hard-mute state stays as it was.
#include "e2e/editor_rig.h"

#include "controls/controls_fixture.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "pages/channel.h"
#include "surface/fadersection.h"

#include <gtest/gtest.h>

namespace corvel::test
{
namespace
{
constexpr int channelTab = 1;

std::vector<std::string> textsOf(const std::vector<Received>& in)
{
    std::vector<std::string> out;
    for (const Received& r : in)
        out.push_back(r.text());
    return out;
}

class GroupMasksOnlineE2E : public EditorRig
{
};
} // namespace

TEST_F(GroupMasksOnlineE2E, MaskClicksSendOnlyTheMaskAndAConsoleMaskIsAnsweredWithNothing)
{
    openEditor();
    mc->faderSection->pageTabs->setCurrentTabIndex(channelTab, true);
    settle();
    ASSERT_NO_FATAL_FAILURE(connect());
    Cchannel& ch = *root->ch[0];
    Cparam* solo = root->stat->solo;
    Cparam* hardmute = root->prefs->hardmute;

    // The console lights its solo indicator and switches hard mute on, and says so; then it switches both off
    // without a word.
    pushFromConsole("/-stat/solo ,i 1");
    pushFromConsole("/-prefs/hardmute ,i 1");
    ASSERT_TRUE(pumpUntil([&] { return solo->getInt() == 1 && hardmute->getInt() == 1; }));
    settle();
    setOnConsole("/-stat/solo ,i 0");
    setOnConsole("/-prefs/hardmute ,i 0");
    EXPECT_EQ(textsOf(mark()), std::vector<std::string>{}) << "a console push was answered";
    ASSERT_EQ(ch.grp->mute->getInt(), 0);
    ASSERT_EQ(ch.grp->dca->getInt(), 0);

    ChannelDetails& page = *mc->faderSection->detailsPage;
    click(page.muteButtons[2]);
    settle();
    EXPECT_EQ(textsOf(mark()), std::vector<std::string>{"/ch/01/grp/mute ,i 4"});
    click(page.dcaButtons[1]);
    settle();
    EXPECT_EQ(textsOf(mark()), std::vector<std::string>{"/ch/01/grp/dca ,i 2"});
    click(page.muteButtons[2]);
    settle();
    EXPECT_EQ(textsOf(mark()), std::vector<std::string>{"/ch/01/grp/mute ,i 0"});

    // The console changes both masks: the editor shows them and sends nothing.
    pushFromConsole("/ch/01/grp/mute ,i 9");
    pushFromConsole("/ch/01/grp/dca ,i 8");
    ASSERT_TRUE(pumpUntil([&] { return ch.grp->mute->getInt() == 9 && ch.grp->dca->getInt() == 8; }));
    settle();
    EXPECT_EQ(textsOf(mark()), std::vector<std::string>{});
    EXPECT_TRUE(page.muteButtons[0].getToggleState() && page.muteButtons[3].getToggleState());
    EXPECT_TRUE(page.dcaButtons[3].getToggleState());

    EXPECT_TRUE(emulator.stores("/-stat/solo", ",i 0")) << emulator.command("get /-stat/solo").value_or("no answer");
    EXPECT_TRUE(emulator.stores("/-prefs/hardmute", ",i 0"))
        << emulator.command("get /-prefs/hardmute").value_or("no answer");
    EXPECT_EQ(solo->getInt(), 1);
    EXPECT_EQ(hardmute->getInt(), 1);
}
} // namespace corvel::test
