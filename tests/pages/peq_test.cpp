// The parametric equaliser page: what each strip class shows and binds, the columns a 4-band strip leaves unbound,
// records for a strip with fewer bands, band power with its parked gains, band selection, RESET, the analyser
// overlay's reactions and subscriptions, and a drawing of a channel and a bus with analyser data.
#include "pages/peq.h"

#include "controls/colours.h"
#include "model/logic.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_strip.h"
#include "pages/eq_fixture.h"
#include "pages/pagelook.h"
#include "support/GuiTestSupport.h"

namespace
{
using corvel::test::argb;
using corvel::test::click;

// Drives the equaliser page as a user and the mixer would, then checks the widgets, the tree and
// the questions asked. show() selects a strip, binds the page and pumps its records; setGain() and
// pressPower() make a change and pump again, so a test reads a settled state. Some state outlives
// a bind: the page's parked gains, and the selected band in local->chan. The tests rely on this by
// binding one page to several strips in turn, so the order of their calls is part of what they
// check.
class ChannelPeqPage : public corvel::test::EqPageOf<ChannelPeq>
{
protected:
    ChannelPeq::Widgets& w() { return page->widgets(); }

    // Shows `strip` as the EQ tab does after the selection moved there (the fader section takes the selection
    // record), with its bands of type "PEQ".
    void show(int strip, bool peqTypes = true)
    {
        local->chan->selidx->setInt(strip);
        // The strip must have an equaliser, since the loop runs over its bands. The types are
        // rewritten on each such call, so a test that needs another type sets it after show() or
        // passes false.
        for (int b = 0; peqTypes && b < root->ch[strip]->eq->bands; ++b)
            band(strip, b)->type->setInt(2);
        // Everything posted so far is dropped, the selection record too, so the page learns of
        // earlier changes through the bind. A test that needs their records handled must deliver
        // them first.
        forget();
        page->setParams(strip);
        page->initeq();
        deliver(*page);
    }
    static Cpeqband* band(int strip, int b) { return root->ch[strip]->eq->band[b]; }
    static float gainOf(int strip, int b) { return band(strip, b)->g->getFloat(); }
    // Sets a band's gain from outside the page (the mixer, a load) and hands the page the records.
    void setGain(int strip, int b, float dBValue)
    {
        band(strip, b)->g->setFloat(dBValue);
        deliver(*page);
    }
    bool powerOn(int b) { return w().powerButton[static_cast<size_t>(b)].getToggleState(); }
    void pressPower(int b)
    {
        click(w().powerButton[static_cast<size_t>(b)]);
        deliver(*page);
    }
};

TEST_F(ChannelPeqPage, EveryStripClassGetsItsBandsLowCutAndModeSelector)
{
    struct Case
    {
        int strip, bands;
        bool lowCut, mode;
        int handles;
        uint32_t handle4;
        const char* buttons[4];
    };
    // Handles are the bands plus one for the low cut: strip 3 has 4 + 1 = 5, and its handle 4 is
    // the low cut, while on strip 22 handle 4 is the fifth band. Strip 0 follows the six-band
    // strips to check that the same page also goes back from six bands to four.
    const Case cases[] = {
        {3, 4, true, false, 5, eqcol_lc, {"Low", "LoMid", "HiMid", "High"}},
        {17, 4, false, false, 4, eqcol_lc, {"Low", "LoMid", "HiMid", "High"}},
        {22, 6, false, true, 6, eqcol6[4], {"Low", "Low2", "LoMid", "HiMid"}},
        {31, 6, false, true, 6, eqcol6[4], {"Low", "Low2", "LoMid", "HiMid"}},
        {0, 4, true, false, 5, eqcol_lc, {"Low", "LoMid", "HiMid", "High"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strip);
        show(c.strip);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->getStrip(), c.strip);
        EXPECT_EQ(page->getBandCount(), c.bands);
        EXPECT_EQ(w().inField.getStrip(), c.strip);
        EXPECT_EQ(w().outField.getStrip(), c.strip);
        EXPECT_EQ(w().lowCutButton.isVisible(), c.lowCut);
        EXPECT_EQ(w().lowCutBox.isVisible(), c.lowCut);
        EXPECT_EQ(w().lowCutBox.param, c.lowCut ? root->ch[c.strip]->preamp->hpf : nullptr);
        EXPECT_EQ(w().modeSelector.isVisible(), c.mode);
        EXPECT_EQ(w().modeSelector.param, c.mode ? root->ch[c.strip]->eq->mode : nullptr);
        EXPECT_EQ(w().curve.getHandleCount(), c.handles);
        // Strip 17 has four bands and no low cut, so its handles end at 3 and there is no handle 4
        // to compare.
        if (c.strip < 16 || c.strip > 20)
        {
            EXPECT_EQ(w().curve.getFreqColour(4).getARGB(), c.handle4);
        }
        EXPECT_EQ(w().eqButton.param, root->ch[c.strip]->eq->on);
        for (int i = 0; i < 6; ++i)
        {
            const size_t k = static_cast<size_t>(i);
            EXPECT_EQ(w().bandButton[k]->isVisible(), i < c.bands) << i;
            EXPECT_EQ(w().typeBox[k].param, i < c.bands ? band(c.strip, i)->type : nullptr) << i;
            EXPECT_EQ(w().qBox[k].param, i < c.bands ? band(c.strip, i)->q : nullptr) << i;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w().bandButton[static_cast<size_t>(i)]->getButtonText(), juce::String(c.buttons[i]));
        EXPECT_EQ(w().powerButton[4].isVisible(), c.bands == 6);
        EXPECT_EQ(w().powerButton[5].isVisible(), c.bands == 6);
    }
}

TEST_F(ChannelPeqPage, StripsWithoutAnEqualiserHideThePage)
{
    show(22);
    for (int strip : {27, 30, 32})
    {
        page->setParams(strip);
        page->initeq();
        EXPECT_FALSE(page->isVisible()) << strip;
    }
}

TEST_F(ChannelPeqPage, FourBandStripsLeaveColumnsFourAndFiveUnboundAndHidden)
{
    show(22);
    // Band 5 exists on the bus and not on channel 3, so the next bind has to give up the
    // selection.
    local->chan->eqband->setInt(5);
    deliver(*page);
    ASSERT_EQ(w().sliders[0]->param, band(22, 5)->g);

    show(3);
    for (size_t k : {size_t(4), size_t(5)})
    {
        for (xTextbox* box : {&w().gainBox[k], &w().freqBox[k], &w().qBox[k]})
        {
            EXPECT_EQ(box->param, nullptr);
            EXPECT_FALSE(box->isVisible());
        }
        EXPECT_EQ(w().typeBox[k].param, nullptr);
        EXPECT_FALSE(w().typeBox[k].isVisible());
    }
    // The two fallbacks differ: a bind to a strip without the selected band goes to band 0, while
    // a selection record past the end, below, goes to the last band, 3. Both write the result back
    // to eqband.
    EXPECT_EQ(page->getSelectedBand(), 0) << "a band the channel lacks starts it at its first band";
    EXPECT_EQ(local->chan->eqband->getInt(), 0);
    EXPECT_EQ(w().sliders[0]->param, band(3, 0)->g) << "the sliders follow the channel at once";

    // A selection of band 4 or 5 (the low-cut handle, say) selects band 3 and writes it back.
    local->chan->eqband->setInt(4);
    deliver(*page);
    EXPECT_EQ(page->getSelectedBand(), 3);
    EXPECT_EQ(local->chan->eqband->getInt(), 3);
    EXPECT_EQ(w().sliders[2]->param, band(3, 3)->q);

    // Text typed into a hidden column edits nothing.
    const int before = band(22, 4)->g->getInt();
    // Column 4 was last bound to band 4 of bus 22, so that is where a stale binding would write.
    // textChanged() is called by hand because setText with false sends no notification.
    w().gainBox[4].setText("+9", false);
    w().gainBox[4].textChanged();
    EXPECT_EQ(band(22, 4)->g->getInt(), before);
}

TEST_F(ChannelPeqPage, ARecordForAStripWithFewerBandsNeverReachesAMissingBand)
{
    show(22);
    // The selection moves to channel 3 while another tab is shown: the page is not rebound.
    local->chan->selidx->setInt(3);
    // Dropping the selection record leaves the page on bus 22 while the selection already says 3,
    // the state in which the two could be mixed up.
    forget();
    for (int b = 0; b < 4; ++b)
        band(3, b)->g->setFloat(4.0f);
    // Records of both strips arrive in one go. A page that went by band number alone would put the
    // channel's 4.0 into the bus columns, or look for a fifth band on the channel.
    band(22, 4)->g->setFloat(-6.0f);
    deliver(*page);
    EXPECT_EQ(page->getStrip(), 22);
    EXPECT_EQ(page->getBandCount(), 6);
    EXPECT_TRUE(w().gainBox[4].getText().contains("-6")) << "the bus's own band still refreshes";
    EXPECT_FALSE(w().gainBox[0].getText().contains("4.0")) << "the channel's records leave the bus columns alone";

    show(3);
    EXPECT_EQ(page->getBandCount(), 4);
    EXPECT_TRUE(w().gainBox[0].getText().contains("4.0"));
}

TEST_F(ChannelPeqPage, BandPowerParksTheGainAndRestoresIt)
{
    show(22);
    setGain(22, 1, 6.0f);
    ASSERT_TRUE(powerOn(1));

    // Switching off moves the gain into cheqgain and writes 0 dB to the band; switching on moves
    // it back and clears the store. Here the +6 dB goes out and returns.
    pressPower(1);
    EXPECT_FLOAT_EQ(gainOf(22, 1), 0.0f);
    EXPECT_FALSE(powerOn(1));
    EXPECT_FLOAT_EQ(local->chan->cheqgain[1]->getFloat(), 6.0f);

    pressPower(1);
    EXPECT_FLOAT_EQ(gainOf(22, 1), 6.0f);
    EXPECT_TRUE(powerOn(1));
    EXPECT_FLOAT_EQ(local->chan->cheqgain[1]->getFloat(), 0.0f);

    // A band already at 0 dB: nothing to park.
    setGain(22, 2, 0.0f);
    pressPower(2);
    EXPECT_FLOAT_EQ(gainOf(22, 2), 0.0f);
    EXPECT_TRUE(powerOn(2));
    EXPECT_EQ(page->parkedGains().parked(22, 2, 60, 60), -1);
}

TEST_F(ChannelPeqPage, AParkedGainSurvivesAStripChangeAndAnotherSetUp)
{
    show(3);
    setGain(3, 2, -4.5f);
    pressPower(2);
    ASSERT_FALSE(powerOn(2));

    // Parked gains are kept per strip and band: band 2 of strip 5 is on, and going back to strip 3
    // finds its -4.5 dB again, in cheqgain too.
    show(5);
    EXPECT_TRUE(powerOn(2)) << "strip 5 has nothing parked";
    show(3);
    EXPECT_FALSE(powerOn(2)) << "the band of strip 3 still stands parked";
    EXPECT_FLOAT_EQ(local->chan->cheqgain[2]->getFloat(), -4.5f);

    // The selection record (as after closing the analyser window) sets the page up again without losing it.
    local->chan->selidx->notify();
    deliver(*page);
    EXPECT_FALSE(powerOn(2));

    pressPower(2);
    EXPECT_FLOAT_EQ(gainOf(3, 2), -4.5f);
    EXPECT_TRUE(powerOn(2));
}

TEST_F(ChannelPeqPage, AGainSetFromElsewhereVoidsTheParkedGain)
{
    show(3);
    setGain(3, 0, 6.0f);
    pressPower(0);
    ASSERT_FALSE(powerOn(0));

    setGain(3, 0, 2.0f); // the mixer
    EXPECT_TRUE(powerOn(0));
    // At 0 dB a band looks the same whether it is parked or simply flat; the parked gain tells
    // them apart. The press must find none and leave the gain at 0.
    setGain(3, 0, 0.0f);
    pressPower(0);
    EXPECT_FLOAT_EQ(gainOf(3, 0), 0.0f) << "the +6 dB set aside before +2 dB does not come back";

    // The same for a strip not shown: its records still void the parked gain.
    setGain(3, 1, 3.0f);
    pressPower(1);
    show(7);
    // setGain() delivers after each write, so the page handles the first record while the gain
    // stands at 1.0. One delivery after both writes would find 0 dB, the value that parking itself
    // left.
    setGain(3, 1, 1.0f);
    setGain(3, 1, 0.0f);
    show(3);
    EXPECT_TRUE(powerOn(1));
    pressPower(1);
    EXPECT_FLOAT_EQ(gainOf(3, 1), 0.0f);
}

TEST_F(ChannelPeqPage, PowerButtonsFollowGainChangesByTypeAndResetDropsTheParkedGains)
{
    show(3);
    // Set after show(), which would turn it back into PEQ.
    band(3, 0)->type->setInt(0); // LCut
    setGain(3, 1, 5.0f);
    pressPower(1);
    ASSERT_FALSE(powerOn(1));
    // Forced off without a notification, so the on state checked later must come from the record
    // of the cut band.
    w().powerButton[0].setToggleState(false, juce::dontSendNotification);

    // A record of a band makes the page settle its button again: the PEQ band at 0 dB with a gain
    // still parked stays off, while the cut band turns on.
    band(3, 1)->f->setInt(50); // a change that leaves the PEQ band at exactly 0 dB
    band(3, 0)->f->setInt(50); // any change of a cut band
    deliver(*page);
    EXPECT_FALSE(powerOn(1));
    EXPECT_TRUE(powerOn(0));

    root->localprefs->confirm[0]->setInt(0);
    click(w().resetButton);
    deliver(*page);
    EXPECT_TRUE(dialogs.asked.empty()) << "no question with the General confirmation off";
    EXPECT_TRUE(powerOn(1));
    EXPECT_EQ(page->parkedGains().parked(3, 1, 60, 60), -1);
    EXPECT_EQ(band(3, 0)->type->getStringRef(), std::string("PEQ"));
    EXPECT_NEAR(band(3, 0)->f->getFloat(), 125.0f, 3.0f);
}

TEST_F(ChannelPeqPage, ResetAsksFirstAndActsOnTheStripItAskedAbout)
{
    root->localprefs->confirm[0]->setInt(1);
    show(22);
    setGain(22, 0, 9.0f);
    setGain(5, 0, 9.0f);

    // The answer is an index into the buttons: 1 is Cancel, 0 is Ok.
    answerWith(1);
    click(w().resetButton);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::question);
    EXPECT_EQ(dialogs.asked[0].title, juce::String("Reset all bands and "));
    EXPECT_EQ(dialogs.asked[0].message, juce::String("lose current settings?"));
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Ok", "Cancel"}));
    EXPECT_FLOAT_EQ(gainOf(22, 0), 9.0f) << "Cancel changes nothing";

    // The selection moves on while the box is open; Ok resets the bus that was asked about, with its six bands.
    dialogs.answer = [this](const linktest::sAsked&)
    {
        // show() runs inside the question, so the page is already bound to channel 5 when Ok comes
        // back. The reset has to hold on to the strip it asked about. Band 0 as LShv is the bus
        // default; a channel's band 0 returns to PEQ.
        show(5);
        return 0;
    };
    click(w().resetButton);
    deliver(*page);
    EXPECT_FLOAT_EQ(gainOf(22, 0), 0.0f);
    EXPECT_EQ(band(22, 0)->type->getStringRef(), std::string("LShv"));
    EXPECT_NEAR(band(22, 4)->f->getFloat(), 5000.0f, 100.0f);
    EXPECT_FLOAT_EQ(gainOf(5, 0), 9.0f);

    // No dialogs counts as Cancel.
    link->setDialogs(nullptr);
    setGain(22, 0, 9.0f);
    show(22);
    click(w().resetButton);
    EXPECT_FLOAT_EQ(gainOf(22, 0), 9.0f);
}

TEST_F(ChannelPeqPage, SelectingABandColoursItsBoxesAndBindsTheSliders)
{
    show(22);
    click(*w().bandButton[4]);
    deliver(*page);
    EXPECT_EQ(page->getSelectedBand(), 4);
    EXPECT_EQ(w().curve.getSelectedBand(), 4);
    EXPECT_TRUE(w().bandButton[4]->getToggleState());
    EXPECT_FALSE(w().bandButton[0]->getToggleState());
    EXPECT_EQ(w().sliders[0]->param, band(22, 4)->g);
    EXPECT_EQ(w().sliders[1]->param, band(22, 4)->f);
    EXPECT_EQ(w().sliders[2]->param, band(22, 4)->q);
    EXPECT_EQ(w().sliders[0]->findColour(juce::Slider::rotarySliderFillColourId).getARGB(), eqcol6[4]);
    EXPECT_EQ(w().freqBox[4].findColour(juce::TextEditor::textColourId).getARGB(), pagelook::active);
    EXPECT_EQ(w().freqBox[1].findColour(juce::TextEditor::textColourId).getARGB(), pagelook::text);

    // A slider move edits the selected band; its record refreshes the column.
    w().sliders[0]->setValue(90, true);
    deliver(*page);
    EXPECT_FLOAT_EQ(gainOf(22, 4), 7.5f);
    EXPECT_TRUE(w().gainBox[4].getText().contains("7.5"));
}

TEST_F(ChannelPeqPage, DraggingAHandleEditsTheSelectedStripAndTheRecordsRedrawThePage)
{
    show(22);
    const float before = gainOf(22, 2);
    // Screen y grows downwards, so -12 raises the gain, at 0.5 dB a pixel: 12 * 0.5 = 6 dB.
    w().curve.changeMouseValue(2, 2, -12); // 12 pixels up
    deliver(*page);
    EXPECT_FLOAT_EQ(gainOf(22, 2), before + 6.0f);
    EXPECT_EQ(page->getSelectedBand(), 2);
    EXPECT_EQ(w().sliders[0]->param, band(22, 2)->g);
    char text[64] = {};
    band(22, 2)->g->getString(text);
    EXPECT_EQ(w().gainBox[2].getText(), juce::String(text));
}

TEST_F(ChannelPeqPage, TheOverlayFollowsItsSwitchWithSubscriptionsAndTheSelectedStrip)
{
    local->chntab->setInt(eqoverlay::eqTab);
    local->rta->source->setInt(5);
    // Two sources are in play: the user's choice in local, and the one in root->stat, which the
    // overlay takes over while it is on. The distinct values 5 and 30 show which one is written or
    // restored.
    root->stat->rta->source->setInt(30);
    show(7);
    EXPECT_FALSE(w().rta.isVisible());
    EXPECT_TRUE(subscriptions().empty()) << "no subscription while the overlay is off";
    EXPECT_EQ(root->stat->rta->source->getInt(), 30) << "untouched";

    local->rta->oneq->setInt(1);
    deliver(*page);
    EXPECT_TRUE(w().rta.isVisible());
    // Each read of subscriptions() yields the requests since the read before. The lone +4 after
    // show(9) therefore also shows that the Pre switch requested nothing.
    EXPECT_EQ(subscriptions(), std::vector<std::string>({"+4"}));
    EXPECT_EQ(root->stat->rta->source->getInt(), 7);
    EXPECT_EQ(root->stat->rta->pos->getInt(), 1) << "post-EQ while Pre is off";

    local->rta->preeq->setInt(1);
    deliver(*page);
    EXPECT_EQ(root->stat->rta->pos->getInt(), 0);
    EXPECT_TRUE(w().preButton.getToggleState());

    // A new selection while on screen moves the analysed strip at once and subscribes again.
    show(9);
    EXPECT_EQ(root->stat->rta->source->getInt(), 9);
    EXPECT_EQ(subscriptions(), std::vector<std::string>({"+4"}));

    local->rta->visibility->setInt(12);
    local->rta->modeeq->setInt(1);
    deliver(*page);
    EXPECT_FLOAT_EQ(w().rta.getOverlay(), 0.75f);
    EXPECT_TRUE(w().specButton.getToggleState());

    local->rta->oneq->setInt(0);
    deliver(*page);
    EXPECT_FALSE(w().rta.isVisible());
    EXPECT_EQ(subscriptions(), std::vector<std::string>({"-4"}));
    // The old 30 is not put back. The source comes from the local choice, which counts one higher:
    // 5 there is 4 here.
    EXPECT_EQ(root->stat->rta->source->getInt(), 4) << "back to the user's analyser source";
}

TEST_F(ChannelPeqPage, BandDataIsTakenWhetherTheOverlayIsOnOrOff)
{
    show(3);
    std::vector<int16_t> row = bandRow(-2.0f);
    sMSG record = meterRecord(eqoverlay::rtaSlot, row);
    page->processMessage(&record);
    EXPECT_EQ(ChannelPeq::getrtacurve()[10], row[10]);
    EXPECT_TRUE(w().rta.newData);

    local->rta->oneq->setInt(1);
    deliver(*page);
    // Switching the overlay on sets it up anew, so bands taken before are gone, and a meter record
    // meant to be seen must come after that.
    EXPECT_EQ(ChannelPeq::getrtacurve()[10], eqoverlay::noData) << "a set-up clears the bands";
}

TEST_F(ChannelPeqPage, DrawsAChannelAndABusOverTheAnalyser)
{
    local->chntab->setInt(eqoverlay::eqTab);
    local->rta->oneq->setInt(1);
    local->rta->autogain->setInt(0);
    struct Shot
    {
        int strip;
        const char* file;
    };
    for (const Shot& shot : {Shot{3, "peq_channel.png"}, Shot{22, "peq_bus.png"}})
    {
        SCOPED_TRACE(shot.strip);
        loadIniteqfile(shot.strip, root->ch[shot.strip]->eq->bands);
        band(shot.strip, 1)->g->setFloat(6.0f);
        band(shot.strip, 2)->g->setFloat(-4.0f);
        if (shot.strip < 16)
        {
            root->ch[shot.strip]->preamp->hpon->setInt(1);
            root->ch[shot.strip]->preamp->hpf->setFloat(80.0f);
        }
        root->ch[shot.strip]->eq->on->setInt(1);
        // Passing false keeps the band types that loadIniteqfile left, which show() would
        // otherwise all turn into PEQ.
        show(shot.strip, false);
        page->setBounds(0, 0, 880, 332);
        std::vector<int16_t> row = bandRow(-6.0f);
        sMSG record = meterRecord(eqoverlay::rtaSlot, row);
        // Handed over after show(), because the set-up with the overlay on clears the band data.
        page->processMessage(&record);
        const juce::Image image = page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
        ASSERT_TRUE(corvel::test::saveArtefactPng(image, shot.file));

        EXPECT_EQ(argb(image, 84, 100), pagelook::panel);
        EXPECT_EQ(argb(image, 88, 100), pagelook::frame);
        // The band outlines stand left of the columns of a 4-band strip only.
        EXPECT_EQ(argb(image, 216, 250), shot.strip < 16 ? eqcol6[0] : pagelook::panel);
        // The loudest bands reach the bottom of the display as analyser bars.
        const juce::Colour bar = image.getPixelAt(93, 186);
        EXPECT_TRUE(bar.getBlue() > 0x50 && bar.getRed() < 0x30) << std::hex << bar.getARGB();
    }
}
} // namespace
