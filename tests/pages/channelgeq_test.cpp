// The graphic equaliser page: which strips it accepts and what it binds, the refresh from records, RESET with its
// question, the double click back to 0 dB, and the analyser overlay with its subscriptions and source.
#include "pages/geq.h"

#include "model/pfactory_localprefs.h"
#include "model/pfactory_strip.h"
#include "pages/eq_fixture.h"

namespace
{
using corvel::test::click;

// Fixes the page at 880 by 332 once the base SetUp has run, so the pixel sizes and positions
// compared in the tests are all taken at this one size.
class ChannelGeqPage : public corvel::test::EqPageOf<ChannelGeq>
{
protected:
    void SetUp() override
    {
        EqPageOf::SetUp();
        page->setBounds(0, 0, 880, 332);
    }

    ChannelGeq::Widgets& w() { return page->widgets(); }
    static Cparam* bandOf(int strip, int j) { return root->ch[strip]->geq->band[j]; }
    int indexOf(juce::Component& c) { return page->getIndexOfChildComponent(&c); }
    // JUCE paints children in index order, so a higher child index lies further in front. A single
    // fader with a lower index than the analyser is enough for false.
    bool fadersInFront()
    {
        for (auto& f : w().faders)
            if (indexOf(*f) < indexOf(w().rta))
                return false;
        return true;
    }
};

TEST_F(ChannelGeqPage, TakesOnlyTheBusesAndTheMainLr)
{
    // 23 has to stay last: the loop over refused strips below expects the page to still show the
    // strip bound at the end of this one.
    for (int strip : {21, 26, 31, 23})
    {
        SCOPED_TRACE(strip);
        page->setParams(strip);
        EXPECT_EQ(page->getStrip(), strip);
        for (int j = 0; j < ChannelGeq::numBands; ++j)
            ASSERT_EQ(w().faders[static_cast<size_t>(j)]->param, bandOf(strip, j)) << j;
        EXPECT_EQ(w().eqButton.param, root->ch[strip]->eq->on);
        EXPECT_EQ(w().modeSelector.param, root->ch[strip]->eq->mode);
        EXPECT_EQ(w().inField.getStrip(), strip);
        EXPECT_EQ(w().outField.getStrip(), strip);
    }
    // 20, 27, 30 and 32 sit right beside the accepted strips 21 to 26 and 31, so a limit that is
    // off by one shows up here. A refused strip leaves the earlier strip and its fader bindings in
    // place instead of clearing them.
    for (int strip : {0, 15, 20, 27, 30, 32, -1})
    {
        page->setParams(strip);
        EXPECT_EQ(page->getStrip(), 23) << strip;
        EXPECT_EQ(w().faders[0]->param, bandOf(23, 0)) << strip;
    }
}

TEST_F(ChannelGeqPage, RecordsOfTheBoundStripRefreshTheirWidgets)
{
    page->setParams(24);
    bandOf(24, 5)->setInt(50);
    bandOf(25, 6)->setInt(10);
    root->ch[24]->eq->on->setInt(1);
    root->ch[24]->eq->mode->setInt(2);
    deliver(*page);
    // The offset counts down from the top value 60: 50 lies 10 steps below it, and 10 * 102 / 60
    // puts the cap at 17.
    EXPECT_EQ(w().faders[5]->getCapOffset(), juce::roundToInt((60 - 50) * 102.0f / 60.0f));
    EXPECT_EQ(w().faders[6]->slider.getValue(), bandOf(24, 6)->getInt()) << "another bus's band leaves it";
    EXPECT_TRUE(w().eqButton.getToggleState());
    EXPECT_TRUE(w().modeSelector.getButton(2)->getToggleState());
}

TEST_F(ChannelGeqPage, ResetAsksAndReturnsEveryBandOfTheAskedStripToZeroDb)
{
    root->localprefs->confirm[0]->setInt(1);
    page->setParams(22);
    for (int j = 0; j < ChannelGeq::numBands; ++j)
    {
        bandOf(22, j)->setInt(j * 2);
        bandOf(23, j)->setInt(5);
    }

    // The answer is an index into the button list, so 1 is Cancel and the 0 returned further down
    // is Ok.
    answerWith(1);
    click(w().resetButton);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::question);
    EXPECT_EQ(dialogs.asked[0].title, juce::String("Reset GEQ and lose"));
    EXPECT_EQ(dialogs.asked[0].message, juce::String("current settings?"));
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Ok", "Cancel"}));
    EXPECT_EQ(bandOf(22, 7)->getInt(), 14) << "Cancel changes nothing";

    // Ok after the page moved on to another bus: the bus asked about is reset.
    dialogs.answer = [this](const linktest::sAsked&)
    {
        page->setParams(23);
        return 0;
    };
    click(w().resetButton);
    for (int j = 0; j < ChannelGeq::numBands; ++j)
    {
        ASSERT_EQ(bandOf(22, j)->getInt(), 30) << j;
        ASSERT_EQ(bandOf(23, j)->getInt(), 5) << j;
    }

    // The page still shows 23 since the callback moved it there, so this unasked reset takes the
    // bands of 23 from 5 to 30.
    root->localprefs->confirm[0]->setInt(0);
    dialogs.asked.clear();
    click(w().resetButton);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(bandOf(23, 0)->getInt(), 30);
}

TEST_F(ChannelGeqPage, ADoubleClickReturnsABandToZeroDbAndDraggingWritesIt)
{
    page->setParams(26);
    FxFader& fader = *w().faders[12];
    EXPECT_EQ(fader.getWidth(), 19);
    EXPECT_EQ(fader.getHeight(), 126);
    fader.slider.setValue(55, true);
    EXPECT_EQ(bandOf(26, 12)->getInt(), 55);
    fader.slider.mouseDoubleClick(corvel::test::mouseEventFor(fader.slider));
    EXPECT_EQ(bandOf(26, 12)->getInt(), 30);
    EXPECT_FLOAT_EQ(bandOf(26, 12)->getFloat(), 0.0f);
}

TEST_F(ChannelGeqPage, TheOverlayFollowsItsSwitchesInFrontOfTheFaders)
{
    local->chntab->setInt(eqoverlay::eqTab);
    local->chan->selidx->setInt(25);
    local->rta->source->setInt(3);
    page->setParams(25);
    EXPECT_FALSE(w().rta.isVisible());
    EXPECT_TRUE(subscriptions().empty());

    local->rta->rtaongeq->setInt(1);
    local->rta->geqpost->setInt(1);
    deliver(*page);
    EXPECT_TRUE(w().rta.isVisible());
    EXPECT_EQ(w().rta.getBounds(), juce::Rectangle<int>(106, 32, 651, 126));
    EXPECT_TRUE(fadersInFront());
    // Each call hands back only what was sent since the call before. The check at the end
    // therefore sees "-4" alone, which also shows that the switches changed in between caused no
    // second subscription.
    EXPECT_EQ(subscriptions(), std::vector<std::string>({"+4"}));
    EXPECT_EQ(root->stat->rta->source->getInt(), 25);
    EXPECT_EQ(root->stat->rta->pos->getInt(), 1);
    EXPECT_TRUE(w().rtaButton.getToggleState());
    EXPECT_TRUE(w().postButton.getToggleState());
    EXPECT_EQ(w().rta.getScale(), 126 * 128 / eqoverlay::geqSpanDb);

    // Keeping the source: only the tap follows the page.
    local->rta->srceq->setInt(1);
    // Source 9 is neither the shown strip nor the user's choice, so finding it unchanged after the
    // delivery shows that the page did not write the source while it still moved the tap to 0.
    root->stat->rta->source->setInt(9);
    local->rta->geqpost->setInt(0);
    deliver(*page);
    EXPECT_EQ(root->stat->rta->source->getInt(), 9);
    EXPECT_EQ(root->stat->rta->pos->getInt(), 0);

    local->rta->modegeq->setInt(1);
    deliver(*page);
    EXPECT_TRUE(w().specButton.getToggleState());
    EXPECT_TRUE(fadersInFront());

    local->rta->rtaongeq->setInt(0);
    deliver(*page);
    EXPECT_FALSE(w().rta.isVisible());
    EXPECT_EQ(subscriptions(), std::vector<std::string>({"-4"}));
    // The local source 3 comes back as 2: the value in stat is one lower than the user's setting.
    EXPECT_EQ(root->stat->rta->source->getInt(), 2) << "the user's analyser source";
}

TEST_F(ChannelGeqPage, WithTheOverlayOffSoloPriorityMovesTheAnalyserToTheMonitor)
{
    local->chntab->setInt(eqoverlay::eqTab);
    local->rta->soloprio->setInt(1);
    page->setParams(21);
    root->stat->solo->setInt(1);
    deliver(*page);
    EXPECT_EQ(root->stat->rta->source->getInt(), eqoverlay::monitorSource);

    // With its overlay on and on screen the page keeps the selected strip.
    local->chan->selidx->setInt(21);
    local->rta->rtaongeq->setInt(1);
    deliver(*page);
    // Solo goes off and on again so the page meets a new solo change while its overlay is up; this
    // time the source has to stay at the selected strip 21.
    root->stat->solo->setInt(0);
    root->stat->solo->setInt(1);
    deliver(*page);
    EXPECT_EQ(root->stat->rta->source->getInt(), 21);
}
} // namespace
