// The input page on the four models: the headamp a source feeds, what each control binds per strip class and model
// (hidden controls and the hidden page included), the link images by parity, refreshing from records (the source
// rebinding the headamp, an effect type change renewing the insert picture), the insert combo after Cancel, and
// screenshots of a channel and the returns.
#include "pages/input.h"

#include "controls/controlimages.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/insertcodes.h"
#include "pages/pages_fixture.h"
#include "support/GuiTestSupport.h"

#include <map>

namespace
{
using corvel::test::at;
using corvel::test::lightPixels;
using inputpage::Control;

// The rows sit at the edges of each range. On models 0 and 1, sources 0 to 15 feed the headamp of
// the same index, while 16 and 17 count for the details page alone. Model 2 switches at source 8,
// which gives 8 + 8 = 16, and model 3 at source 4, which gives 4 + 12 = 16. Both run up to headamp
// 23, and a source beyond that returns -1.
TEST(InputPageRules, TheHeadampASourceFeedsOnEachModel)
{
    struct Case
    {
        int model, source;
        int input;   // this page
        int details; // the channel details page
    };
    const Case cases[] = {
        {0, 0, 0, 0},   {0, 15, 15, 15}, {0, 16, -1, 16}, {0, 17, -1, 17}, {0, 18, -1, -1}, {1, 16, -1, 16},
        {2, 7, 7, 7},   {2, 8, 16, 16},  {2, 15, 23, 23}, {2, 16, -1, -1}, {2, 18, -1, -1}, {3, 3, 3, 3},
        {3, 4, 16, 16}, {3, 11, 23, 23}, {3, 12, -1, -1}, {3, 15, -1, -1}, {3, 17, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " source " << c.source);
        EXPECT_EQ(inputpage::headampForSource(c.source, c.model), c.input);
        EXPECT_EQ(inputpage::detailsHeadampForSource(c.source, c.model), c.details);
    }
    // The scale changes between headamp indices 15 and 16. Indices count from 0, so index 16 is
    // the one whose parameter path reads headamp/17 in the binding table below.
    EXPECT_EQ(inputpage::gainScaleOf(15), fsGain60);
    EXPECT_EQ(inputpage::gainScaleOf(16), fsGain18);
    // The same index carries different words per model, so a source number means nothing without
    // its model. Index 12 on model 3 is "[OFF]", matching the -1 that source 12 gives above.
    EXPECT_STREQ(inputpage::sourceTable(0)[16], "LINE 17");
    EXPECT_STREQ(inputpage::sourceTable(2)[16], "USB L");
    EXPECT_STREQ(inputpage::sourceTable(3)[12], "[OFF]");
}

class InputPage : public corvel::test::PageTest
{
protected:
    std::unique_ptr<ChannelInput> page;

    void SetUp() override
    {
        PageTest::SetUp();
        // Built after the base fixture's SetUp, so that the page finds the tree and the model that
        // the base prepares. The size is that of the whole page; the pixel positions in the
        // screenshot tests are measured against it.
        page = std::make_unique<ChannelInput>(nullptr);
        page->setBounds(0, 0, 882, 333);
    }
    void TearDown() override
    {
        // The page goes before the base fixture is torn down, because its controls hold pointers
        // to parameters of the tree.
        page.reset();
        PageTest::TearDown();
    }

    using Shown = corvel::test::Shown;

    // What each control of the page binds and whether it is visible.
    std::map<Control, Shown> shown() const
    {
        // Collects parameter and visibility for all 14 controls, the hidden ones too, so a test
        // can compare the whole page at once and notice a control that stayed bound or visible by
        // mistake. A new Control needs an entry here to be covered.
        const ChannelInput& p = *page;
        return {{Control::ad, corvel::test::shownOf(p.adButton)},
                {Control::phantom, corvel::test::shownOf(p.phantomButton)},
                {Control::polarity, corvel::test::shownOf(p.polarityButton)},
                {Control::link, corvel::test::shownOf(p.linkButton)},
                {Control::usb, corvel::test::shownOf(p.usbButton)},
                {Control::lowCut, corvel::test::shownOf(p.lowCutButton)},
                {Control::insertOn, corvel::test::shownOf(p.insertButton)},
                {Control::gain, corvel::test::shownOf(p.gainFader)},
                {Control::trim, corvel::test::shownOf(p.trimFader)},
                {Control::frequency, corvel::test::shownOf(p.freqFader)},
                {Control::source, corvel::test::shownOf(p.sourceBox)},
                {Control::usbSource, corvel::test::shownOf(p.usbSourceBox)},
                {Control::insertSel, corvel::test::shownOf(p.insertBox)},
                {Control::stereoUsbSource, corvel::test::shownOf(p.stereoUsbBox)}};
    }
    // Compares the parameter pointers, so a box bound to another parameter with an equal value
    // would still fail. This also holds for a hidden fader: its box must share whatever pointer
    // the fader has. Scales are checked for visibility alone.
    void expectValueBoxesAndScalesFollowTheirFaders() const
    {
        const ChannelInput& p = *page;
        EXPECT_EQ(p.gainBox.param, p.gainFader.param);
        EXPECT_EQ(p.trimBox.param, p.trimFader.param);
        EXPECT_EQ(p.freqBox.param, p.freqFader.param);
        EXPECT_EQ(p.gainBox.isVisible(), p.gainFader.isVisible());
        EXPECT_EQ(p.trimBox.isVisible(), p.trimFader.isVisible());
        EXPECT_EQ(p.freqBox.isVisible(), p.freqFader.isVisible());
        EXPECT_EQ(p.gainScale.isVisible(), p.gainFader.isVisible());
        EXPECT_EQ(p.trimScale.isVisible(), p.trimFader.isVisible());
        EXPECT_EQ(p.freqScale.isVisible(), p.freqFader.isVisible());
    }
    juce::Image shot(const char* file) { return corvel::test::screenshot(*page, file); }
};

// One page object runs through all the rows, so each row also tests the change from the strip and
// model before it: a control bound for channel 5 has to be gone again when the aux return follows.
TEST_F(InputPage, EachStripClassAndModelBindsItsControlsAndHidesTheRest)
{
    struct Case
    {
        const char* what;
        int model, strip, source;
        // Paths in this map count from 1 while the strip, the source and the headamp index count
        // from 0.
        std::map<Control, const char*> bound; // every other control is hidden
        FaderScaleType gainScale;
    };
    const Case cases[] = {
        {"channel 1, models 0/1, INP 01",
         0,
         0,
         0,
         {{Control::ad, "ch/01/preamp/rtnsw"},
          {Control::usb, "ch/01/preamp/rtnsw"},
          {Control::phantom, "headamp/01/phantom"},
          {Control::polarity, "ch/01/preamp/invert"},
          {Control::link, "config/chlink/1-2"},
          {Control::lowCut, "ch/01/preamp/hpon"},
          {Control::insertOn, "ch/01/insert/on"},
          {Control::gain, "headamp/01/gain"},
          {Control::trim, "ch/01/preamp/rtntrim"},
          {Control::frequency, "ch/01/preamp/hpf"},
          {Control::source, "ch/01/config/insrc"},
          {Control::usbSource, "ch/01/config/rtnsrc"},
          {Control::insertSel, "ch/01/insert/sel"}},
         fsGain60},
        {"channel 4, model 1, LINE 17: no headamp",
         1,
         3,
         16,
         {{Control::ad, "ch/04/preamp/rtnsw"},
          {Control::usb, "ch/04/preamp/rtnsw"},
          {Control::polarity, "ch/04/preamp/invert"},
          {Control::link, "config/chlink/3-4"},
          {Control::lowCut, "ch/04/preamp/hpon"},
          {Control::insertOn, "ch/04/insert/on"},
          {Control::trim, "ch/04/preamp/rtntrim"},
          {Control::frequency, "ch/04/preamp/hpf"},
          {Control::source, "ch/04/config/insrc"},
          {Control::usbSource, "ch/04/config/rtnsrc"},
          {Control::insertSel, "ch/04/insert/sel"}},
         fsGain60},
        {"channel 9, model 2, INP 09: headamp 17 without phantom, no USB return",
         2,
         8,
         8,
         {{Control::polarity, "ch/09/preamp/invert"},
          {Control::link, "config/chlink/9-10"},
          {Control::lowCut, "ch/09/preamp/hpon"},
          {Control::insertOn, "ch/09/insert/on"},
          {Control::gain, "headamp/17/gain"},
          {Control::frequency, "ch/09/preamp/hpf"},
          {Control::source, "ch/09/config/insrc"},
          {Control::insertSel, "ch/09/insert/sel"}},
         fsGain18},
        {"channel 5, model 3, INP 05",
         3,
         4,
         4,
         {{Control::polarity, "ch/05/preamp/invert"},
          {Control::link, "config/chlink/5-6"},
          {Control::lowCut, "ch/05/preamp/hpon"},
          {Control::insertOn, "ch/05/insert/on"},
          {Control::gain, "headamp/17/gain"},
          {Control::frequency, "ch/05/preamp/hpf"},
          {Control::source, "ch/05/config/insrc"},
          {Control::insertSel, "ch/05/insert/sel"}},
         fsGain18},
        {"channel 5, model 3, [OFF]",
         3,
         4,
         12,
         {{Control::polarity, "ch/05/preamp/invert"},
          {Control::link, "config/chlink/5-6"},
          {Control::lowCut, "ch/05/preamp/hpon"},
          {Control::insertOn, "ch/05/insert/on"},
          {Control::frequency, "ch/05/preamp/hpf"},
          {Control::source, "ch/05/config/insrc"},
          {Control::insertSel, "ch/05/insert/sel"}},
         fsGain60},
        {"aux return, model 0",
         0,
         16,
         -1,
         {{Control::ad, "rtn/aux/preamp/rtnsw"},
          {Control::usb, "rtn/aux/preamp/rtnsw"},
          {Control::gain, "headamp/17/gain"},
          {Control::trim, "rtn/aux/preamp/rtntrim"},
          {Control::stereoUsbSource, "rtn/aux/config/rtnsrc"}},
         fsGain18},
        {"FX return 1, model 1",
         1,
         17,
         -1,
         {{Control::usb, "rtn/1/preamp/rtnsw"},
          {Control::trim, "rtn/1/preamp/rtntrim"},
          {Control::stereoUsbSource, "rtn/1/config/rtnsrc"}},
         fsGain60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The model has to be stored before setParams, which picks the bindings for the model in
        // force at that moment.
        Xmdl.store(c.model);
        // Put back to fsGain60 so that a row expecting fsGain18 passes only if its own setParams
        // sets the scale, and not because the row before left it that way.
        page->gainScale.setType(fsGain60);
        // The return rows carry -1, which means no source is written for them.
        if (c.source >= 0)
            root->ch[c.strip]->config->insrc->setInt(c.source);
        page->setParams(c.strip);
        EXPECT_TRUE(page->isVisible());
        corvel::test::expectBindings(shown(), c.bound);
        // A second check from the other side: the rule function asked directly must name the same
        // parameter that the page's control holds, hidden controls included.
        for (const auto& [control, s] : shown())
            EXPECT_EQ(inputpage::paramOf(control, c.strip, c.model), s.param);
        expectValueBoxesAndScalesFollowTheirFaders();
        // The type counts only while the scale is shown; the fsGain60 given in rows without a gain
        // fader is a filler that is never compared.
        if (page->gainScale.isVisible())
        {
            EXPECT_EQ(page->gainScale.getType(), c.gainScale);
        }
    }
}

// On models 2 and 3 the returns, here strips 16 and 20, have no input page, although models 0 and
// 1 show it for them. Buses, the main LR and the out-of-range strip 33 are tried on models 0 and
// 1.
TEST_F(InputPage, ThePageHidesForStripsItDoesNotServe)
{
    struct Case
    {
        int model, strip;
    };
    for (const Case c : {Case{2, 16}, Case{3, 20}, Case{0, 21}, Case{1, 31}, Case{0, 33}})
    {
        // Shows channel 4 first, while the model is still 0, so that the page really changes from
        // visible to hidden and has old bindings to drop.
        page->setParams(3);
        Xmdl.store(c.model);
        page->setParams(c.strip);
        EXPECT_FALSE(page->isVisible()) << c.model << "/" << c.strip;
        EXPECT_EQ(inputpage::viewOf(c.strip, c.model), inputpage::View::hidden);
        // Records for the strip shown before change nothing now.
        root->ch[3]->preamp->hpon->setInt(1);
        deliver(*page);
        EXPECT_FALSE(page->lowCutButton.getToggleState());
        // Restores the switch and then forgets the record this posts, and the model goes back to
        // 0, so the next round starts as this one did.
        root->ch[3]->preamp->hpon->setInt(0);
        forget();
        Xmdl.store(0);
    }
}

// Strips count from 0, so strip 1 is the right half of a pair and strip 0 the left. Going from 1
// to 0 on the same page shows that the image is renewed on each change of strip while the button
// keeps its place.
TEST_F(InputPage, LinkImagesFollowTheStripsParityAndTheAdButtonIsLitForTheAnalogInput)
{
    const auto normal = [](iButton& b) { return b.getNormalImage(); };
    page->setParams(1);
    EXPECT_TRUE(corvel::test::samePixels(normal(page->linkButton), controlImage("rightButtonOff_png")));
    EXPECT_EQ(page->linkButton.getBounds(), juce::Rectangle<int>(96, 234, 24, 24));
    page->setParams(0);
    EXPECT_TRUE(corvel::test::samePixels(normal(page->linkButton), controlImage("leftButtonOff_png")));
    EXPECT_EQ(page->linkButton.getBounds(), juce::Rectangle<int>(96, 234, 24, 24));

    // The AD and USB buttons are two views of the one return switch: at 0 (analog) the AD button shows its lit image.
    EXPECT_TRUE(corvel::test::samePixels(normal(page->adButton), controlImage("ADButtonOn_png")));
    EXPECT_FALSE(page->usbButton.getToggleState());
    // At 1 the USB button is lit. The AD button is toggled too, but its toggled image is the unlit
    // one, so its toggle state alone does not say that the analog input is active.
    root->ch[0]->preamp->rtnsw->setInt(1);
    deliver(*page);
    EXPECT_TRUE(page->usbButton.getToggleState());
    EXPECT_TRUE(page->adButton.getToggleState()) << "showing its second image, ADButtonOff";
    EXPECT_TRUE(corvel::test::samePixels(page->adButton.getDownImage(), controlImage("ADButtonOff_png")));

    // A click on the AD button flips the switch back.
    page->adButton.setBounds(244, 44, 24, 24);
    corvel::test::click(page->adButton);
    // Read without a deliver in between: the click writes the parameter itself at once.
    EXPECT_EQ(root->ch[0]->preamp->rtnsw->getInt(), 0);
}

TEST_F(InputPage, RecordsRefreshTheBoundControlsAndTheSourceRebindsTheHeadamp)
{
    // Source 2 feeds headamp index 2, so the gain written below belongs to the fader on show. The
    // records of this preparation are forgotten, which leaves the changes that follow as the sole
    // cause of the refresh.
    root->ch[2]->config->insrc->setInt(2);
    page->setParams(2);
    forget();

    root->headamp[2]->gain->setInt(100);
    root->ch[2]->preamp->hpf->setInt(40);
    root->ch[2]->preamp->invert->setInt(1);
    // Link switches exist per pair: strip 2 belongs to pair 2 / 2 = 1, the one with the path
    // config/chlink/3-4.
    root->config->chlink[1]->setInt(1);
    deliver(*page);
    EXPECT_EQ(page->gainFader.getValue(), 100.0);
    char gainText[64] = {};
    root->headamp[2]->gain->getString(gainText);
    // Only the beginning is compared, so the box may add something after the parameter's own text.
    EXPECT_TRUE(page->gainBox.getText().startsWith(gainText)) << page->gainBox.getText();
    EXPECT_EQ(page->freqFader.getValue(), 40.0);
    EXPECT_TRUE(page->polarityButton.getToggleState());
    EXPECT_TRUE(page->linkButton.getToggleState());

    // LINE 17 feeds no headamp: gain, its box and scale and the phantom button go; "Mic Gain" stays drawn.
    root->ch[2]->config->insrc->setInt(16);
    deliver(*page);
    EXPECT_FALSE(page->gainFader.isVisible());
    EXPECT_FALSE(page->gainBox.isVisible());
    EXPECT_FALSE(page->gainScale.isVisible());
    EXPECT_FALSE(page->phantomButton.isVisible());
    // Counts light pixels inside the rectangle where each label stands. The "Mic Gain" label is
    // expected to stay without its fader, whereas the "Phantom" label must go with its button.
    EXPECT_GT(lightPixels(corvel::test::paintComponent(*page), {230, 274, 56, 18}), 10);
    EXPECT_EQ(lightPixels(corvel::test::paintComponent(*page), {128, 110, 80, 18}), 0) << "no \"Phantom\"";

    // The strip stays the same and setParams is not called: the record of the source alone has to
    // move gain and phantom from no headamp to index 5, and bring the hidden button back.
    root->ch[2]->config->insrc->setInt(5);
    deliver(*page);
    EXPECT_EQ(page->gainFader.param, root->headamp[5]->gain);
    EXPECT_EQ(page->phantomButton.param, root->headamp[5]->phantom);
    EXPECT_TRUE(page->phantomButton.isVisible());
    EXPECT_EQ(page->sourceBox.getSelectedItemIndex(), 5);
}

TEST_F(InputPage, TheInsertNameAndPictureFollowTheSlotAndItsEffectType)
{
    // Units count from 0, so fx[1] is FX2, the unit that insert value 4 names. The effect number
    // of the first type is kept to compare with after the change.
    Cfxunit& unit = *root->fx[1];
    unit.type->setInt(3);
    const int first = unit.algorithm();
    page->setParams(6);
    // -1 stands for no insert effect; the strip has not been given a slot yet.
    EXPECT_EQ(page->getInsertEffect(), -1);
    root->ch[6]->insert->sel->setInt(4); // FX2 B
    deliver(*page);
    EXPECT_EQ(page->getInsertEffect(), first);
    EXPECT_EQ(page->insertBox.getSelectedItemIndex(), 4);

    unit.type->setInt(10);
    deliver(*page);
    EXPECT_EQ(page->getInsertEffect(), unit.algorithm());
    // Guards the line above: if both types had the same algorithm number, a page that never
    // refreshed would pass as well.
    EXPECT_NE(page->getInsertEffect(), first);

    // Another slot's type changes nothing here.
    const int shownEffect = page->getInsertEffect();
    // The unit changed here is fx[2], while the strip stays on FX2 B. Writing the same 4 to the
    // slot again must not alter the effect shown either.
    root->fx[2]->type->setInt(12);
    root->ch[6]->insert->sel->setInt(4);
    deliver(*page);
    EXPECT_EQ(page->getInsertEffect(), shownEffect);
}

TEST_F(InputPage, AfterCancelTheInsertComboShowsTheRealValueAgain)
{
    root->ch[22]->insert->sel->setInt(4); // bus 2 holds FX2 B
    page->setParams(0);
    forget();
    // The number is the answer the dialog will give: 1 acts as Cancel here and 0, further down, as
    // consent. It has to be set before the combo changes, because the question comes up during
    // that call.
    answerWith(1);
    // The synchronous notification runs the page's handler before this returns, so the results can
    // be checked straight away. One question must have been asked, the channel stays at 0, the bus
    // keeps its 4, and the combo drops the 4 that was just picked.
    page->insertBox.setSelectedItemIndex(4, juce::sendNotificationSync);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(root->ch[0]->insert->sel->getInt(), 0);
    EXPECT_EQ(page->insertBox.getSelectedItemIndex(), 0);
    EXPECT_EQ(root->ch[22]->insert->sel->getInt(), 4);

    root->fx[1]->insert->setInt(1);
    answerWith(0);
    page->insertBox.setSelectedItemIndex(4, juce::sendNotificationSync);
    deliver(*page);
    // After consent the slot moves rather than being shared: channel 1 takes 4 and bus 2 falls
    // back to 0.
    EXPECT_EQ(root->ch[0]->insert->sel->getInt(), 4);
    EXPECT_EQ(root->ch[22]->insert->sel->getInt(), 0);
    EXPECT_EQ(page->insertBox.getSelectedItemIndex(), 4);
}

TEST_F(InputPage, OnlySlot0MetersReachTheHeaderColumns)
{
    page->setParams(17);
    // Filled with -6 dB throughout, so if the page took words from slot 1 the input meter would
    // show -6 instead of resting at its floor.
    std::vector<int16_t> one(40, corvel::test::dB(-6.0f));
    sMSG r1 = meterRecord(1, one);
    page->processMessage(&r1);
    EXPECT_EQ(page->inField.getMeter().getShownValue(0), page->inField.getMeter().getFloor());
    // Words 0 and 1 are the input pair, 4 and 5 the output pair. Side 1 should therefore read -4
    // at the input and -7 at the output. The strip is 17, a stereo return, because a mono strip
    // would not show side 1.
    std::vector<int16_t> zero = {corvel::test::dB(-3), corvel::test::dB(-4), 0, 0,
                                 corvel::test::dB(-5), corvel::test::dB(-7), 0, 0};
    sMSG r0 = meterRecord(0, zero);
    page->processMessage(&r0);
    EXPECT_FLOAT_EQ(page->inField.getMeter().getShownValue(1), -4.0f);
    EXPECT_FLOAT_EQ(page->outField.getMeter().getShownValue(1), -7.0f);
}

TEST_F(InputPage, ScreenshotsOfAChannelTheAuxReturnAndAnEffectReturn)
{
    std::vector<int16_t> row = {corvel::test::dB(-8),  corvel::test::dB(-10), 0, 0,
                                corvel::test::dB(-12), corvel::test::dB(-14), 0, 0};
    // The one record is used for all three strips. It has to be processed again after each
    // setParams, since a change of strip drops the meters to their floor.
    sMSG meters = meterRecord(0, row);

    root->ch[4]->config->name->setString("Snare Top");
    root->ch[4]->config->color->setInt(1);
    root->ch[4]->preamp->hpon->setInt(1);
    // Source 4 feeds headamp index 4, so the phantom and gain values written next are those the
    // picture shows.
    root->ch[4]->config->insrc->setInt(4);
    root->headamp[4]->phantom->setInt(1);
    root->headamp[4]->gain->setInt(80);
    // Insert value 1 lies on fx[0], whose type is set here so that the effect name and picture
    // looked for below are known to be there.
    root->fx[0]->type->setInt(0);
    root->ch[4]->insert->sel->setInt(1);
    root->ch[4]->insert->on->setInt(1);
    page->setParams(4);
    page->processMessage(&meters);
    const juce::Image channel = shot("pages_input_channel.png");
    EXPECT_EQ(corvel::test::argb(channel, 90, 20), 0xff111111u) << "the channel panel";
    EXPECT_GT(lightPixels(channel, {640, 109, 150, 18}), 10) << "the insert effect's name";
    // Compares the picture's area with a plain patch in the panel colour; being different is
    // enough, so the test does not depend on which picture is drawn.
    EXPECT_FALSE(corvel::test::samePixels(channel.getClippedImage({530, 170, 240, 67}),
                                          corvel::test::blankImage(240, 67, juce::Colour(0xff111111))))
        << "its picture";

    page->setParams(16);
    page->processMessage(&meters);
    const juce::Image aux = shot("pages_input_aux_return.png");
    EXPECT_EQ(corvel::test::argb(aux, 90, 20), 0xff3e3e3eu) << "no panel left of x 180";
    EXPECT_EQ(corvel::test::argb(aux, 190, 20), 0xff111111u);
    EXPECT_TRUE(page->gainFader.isVisible());

    page->setParams(18);
    page->processMessage(&meters);
    const juce::Image fxReturn = shot("pages_input_fx_return.png");
    // The dark panel starts further right than for the aux return: x 190 is still page background
    // here and x 290 is panel.
    EXPECT_EQ(corvel::test::argb(fxReturn, 190, 20), 0xff3e3e3eu);
    EXPECT_EQ(corvel::test::argb(fxReturn, 290, 20), 0xff111111u);
    EXPECT_FALSE(page->gainFader.isVisible());

    // A bus and the main LR: the page is hidden.
    for (int strip : {23, 31})
    {
        page->setParams(strip);
        EXPECT_FALSE(page->isVisible()) << strip;
    }
}
} // namespace
