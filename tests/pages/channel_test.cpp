// The channel details page: the strip classes and the bind-or-hide matrix on the models (a line source's headamp on
// its own scale, "OFF" binding none), the sends by tap and bus link and in their destinations' colours as these
// change, the DCA colour rule, the group buttons, the graphs and the equaliser thumbnail following records while the
// page is hidden, the insert combos, and screenshots of a channel, a return, a bus and the main LR with their meters
// fed.
#include "pages/channel.h"

#include "controls/colours.h"
#include "controls/controlimages.h"
#include "model/pfactory_console.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/pages_fixture.h"
#include "support/GuiTestSupport.h"

#include <map>

namespace
{
using corvel::test::argb;
using corvel::test::at;
using corvel::test::dB;
using corvel::test::lightPixels;
using detailspage::Control;
using detailspage::StripClass;

// The strip index alone decides the class. The rows sit on the edges of the index ranges: 15 is
// still a channel, 16 the aux return, 17 and 20 the ends of the FX returns, 21 and 26 the ends of
// the buses. The indexes 27 and 30 between the buses and the main LR, as well as -1 and 32, must
// give none.
TEST(ChannelDetailsRules, StripClasses)
{
    const std::pair<int, StripClass> cases[] = {
        {0, StripClass::channel},   {15, StripClass::channel}, {16, StripClass::auxReturn}, {17, StripClass::fxReturn},
        {20, StripClass::fxReturn}, {21, StripClass::bus},     {26, StripClass::bus},       {27, StripClass::none},
        {30, StripClass::none},     {31, StripClass::mainLR},  {32, StripClass::none},      {-1, StripClass::none}};
    for (auto [strip, k] : cases)
        EXPECT_EQ(detailspage::classOf(strip), k) << strip;
}

// Adding 8 to a colour index swaps button and text. Colour 1 gives a red button with black text,
// colour 9 a black button with red text; 7 and 15 are the same pair in white, and 0 and 8 in grey.
TEST(ChannelDetailsRules, DcaButtonColours)
{
    struct Case
    {
        int colour;
        uint32_t buttonOn, textOn;
    };
    const Case cases[] = {{0, 0xff000000, 0xff808080}, {1, 0xfffb3333, 0xff000000}, {7, 0xffffffff, 0xff000000},
                          {8, 0xff808080, 0xff000000}, {9, 0xff000000, 0xfffb3333}, {15, 0xff000000, 0xffffffff}};
    for (const Case& c : cases)
    {
        const detailspage::DcaColours d = detailspage::dcaColoursOf(c.colour);
        EXPECT_EQ(d.buttonOn, c.buttonOn) << c.colour;
        EXPECT_EQ(d.textOn, c.textOn) << c.colour;
    }
}

// Builds a fresh page for each test and gives the tests one view of its controls. A test changes
// the parameter tree, binds with setParams, and calls deliver when the page has to see records of
// later changes.
class DetailsPage : public corvel::test::PageTest
{
protected:
    std::unique_ptr<ChannelDetails> page;

    void SetUp() override
    {
        PageTest::SetUp();
        // The page is made after the base set-up and, in TearDown, destroyed before the base tears
        // down, so it lives wholly inside what the base fixture provides.
        page = std::make_unique<ChannelDetails>(nullptr);
    }
    void TearDown() override
    {
        page.reset();
        PageTest::TearDown();
    }

    using Shown = corvel::test::Shown;
    template <class W> static Shown of(const W& w) { return corvel::test::shownOf(w); }
    // Pairs each Control key with the widget that stands for it, so that a test can compare the
    // whole page with a table of parameter paths. A control left out of this map escapes the check
    // that unlisted controls are hidden, so a new bound control needs an entry here.
    std::map<Control, Shown> shown() const
    {
        const ChannelDetails& p = *page;
        return {{Control::usb, of(p.usbButton)},
                {Control::phantom, of(p.phantomButton)},
                {Control::polarity, of(p.polarityButton)},
                {Control::link, of(p.linkButton)},
                {Control::insertOn, of(p.insertButton)},
                {Control::lowCut, of(p.lowCutButton)},
                {Control::mainLR, of(p.lrButton)},
                {Control::gain, of(p.gainFader)},
                {Control::trim, of(p.trimFader)},
                {Control::frequency, of(p.freqFader)},
                {Control::gateThreshold, of(p.gateThreshold)},
                {Control::compThreshold, of(p.compThreshold)},
                {Control::gateOn, of(p.gateButton)},
                {Control::compOn, of(p.compButton)},
                {Control::insertSel, of(p.insertBox)},
                {Control::mainInsertSel, of(p.mainInsertBox)},
                {Control::eqOn, of(p.eqButton)},
                {Control::pan, of(p.panFader)}};
    }
    // Hands one slot 0 row straight to the page, without the record queue. The meter test expects
    // -20 at the gate reduction, -12 at the output header, and -24 and -30 at the gate and
    // compressor threshold bars, so changing an entry here means changing those expectations.
    void feedSlot0()
    {
        std::vector<int16_t> row = {dB(-6), dB(-9), dB(-20), dB(-6), dB(-12), dB(-15), dB(-24), dB(-30)};
        sMSG r = meterRecord(0, row);
        page->processMessage(&r);
    }
    juce::Image shot(const char* file) { return corvel::test::screenshot(*page, file); }
};

// Each row sets model and input source, binds the strip and compares every mapped control with the
// expected path. One page serves all rows in turn, so a binding or a visible control left over
// from the row before also fails the test.
TEST_F(DetailsPage, EachStripClassAndModelBindsItsControlsAndHidesTheRest)
{
    struct Case
    {
        const char* what;
        // The source is the zero-based value for the strip's insrc parameter; -1 leaves that
        // parameter alone, as the rows for returns, buses and the main LR do.
        int model, strip, source;
        std::map<Control, const char*> bound; // every other control is hidden
        FaderScaleType gainScale;
    };
    // The fullest binding, from which the other channel rows are derived. It holds every control
    // in shown() except mainInsertSel, which belongs to the main LR.
    const std::map<Control, const char*> channel1 = {{Control::usb, "ch/01/preamp/rtnsw"},
                                                     {Control::phantom, "headamp/01/phantom"},
                                                     {Control::polarity, "ch/01/preamp/invert"},
                                                     {Control::link, "config/chlink/1-2"},
                                                     {Control::insertOn, "ch/01/insert/on"},
                                                     {Control::lowCut, "ch/01/preamp/hpon"},
                                                     {Control::mainLR, "ch/01/mix/lr"},
                                                     {Control::gain, "headamp/01/gain"},
                                                     {Control::trim, "ch/01/preamp/rtntrim"},
                                                     {Control::frequency, "ch/01/preamp/hpf"},
                                                     {Control::gateThreshold, "ch/01/gate/thr"},
                                                     {Control::compThreshold, "ch/01/dyn/thr"},
                                                     {Control::gateOn, "ch/01/gate/on"},
                                                     {Control::compOn, "ch/01/dyn/on"},
                                                     {Control::insertSel, "ch/01/insert/sel"},
                                                     {Control::eqOn, "ch/01/eq/on"},
                                                     {Control::pan, "ch/01/mix/pan"}};
    // Derives a row from a base map: first the controls in gone are erased, then the paths in
    // changed are put in. The map is taken by value, so channel1 stays intact for the next row.
    // Because of the order, a control named in both lists would end up bound.
    const auto without = [](std::map<Control, const char*> m, std::initializer_list<Control> gone,
                            std::map<Control, const char*> changed = {})
    {
        for (Control c : gone)
            m.erase(c);
        for (auto [c, path] : changed)
            m[c] = path;
        return m;
    };
    // The headamp depends on model and source together. Source 17 on model 1 gives headamp 18, the
    // plain index plus one, but source 8 on model 2 gives headamp 17. The value that means off
    // differs too: 18 on model 0 and 12 on model 3. Rows on the line scale expect fsGain18.
    const Case cases[] = {
        {"channel 1, model 0, INP 01", 0, 0, 0, channel1, fsGain60},
        {"channel 1, model 1, LINE 18: headamp 18 on the line scale, no phantom", 1, 0, 17,
         without(channel1, {Control::phantom}, {{Control::gain, "headamp/18/gain"}}), fsGain18},
        {"channel 1, model 0, OFF: no headamp", 0, 0, 18, without(channel1, {Control::phantom, Control::gain}),
         fsGain60},
        {"channel 1, model 2, INP 09", 2, 0, 8,
         without(channel1, {Control::phantom, Control::usb, Control::trim}, {{Control::gain, "headamp/17/gain"}}),
         fsGain18},
        {"channel 1, model 3, [OFF]", 3, 0, 12,
         without(channel1, {Control::phantom, Control::usb, Control::trim, Control::gain}), fsGain60},
        {"aux return, model 0",
         0,
         16,
         -1,
         {{Control::usb, "rtn/aux/preamp/rtnsw"},
          {Control::mainLR, "rtn/aux/mix/lr"},
          {Control::gain, "headamp/17/gain"},
          {Control::trim, "rtn/aux/preamp/rtntrim"},
          {Control::eqOn, "rtn/aux/eq/on"},
          {Control::pan, "rtn/aux/mix/pan"}},
         fsGain18},
        {"aux return, model 2",
         2,
         16,
         -1,
         {{Control::mainLR, "rtn/aux/mix/lr"}, {Control::eqOn, "rtn/aux/eq/on"}, {Control::pan, "rtn/aux/mix/pan"}},
         fsGain60},
        {"FX return 3, model 1",
         1,
         19,
         -1,
         {{Control::usb, "rtn/3/preamp/rtnsw"},
          {Control::mainLR, "rtn/3/mix/lr"},
          {Control::trim, "rtn/3/preamp/rtntrim"},
          {Control::eqOn, "rtn/3/eq/on"},
          {Control::pan, "rtn/3/mix/pan"}},
         fsGain60},
        {"bus 4",
         0,
         24,
         -1,
         {{Control::link, "config/buslink/3-4"},
          {Control::insertOn, "bus/4/insert/on"},
          {Control::mainLR, "bus/4/mix/lr"},
          {Control::compThreshold, "bus/4/dyn/thr"},
          {Control::compOn, "bus/4/dyn/on"},
          {Control::insertSel, "bus/4/insert/sel"},
          {Control::eqOn, "bus/4/eq/on"},
          {Control::pan, "bus/4/mix/pan"}},
         fsGain60},
        {"main LR",
         0,
         31,
         -1,
         {{Control::insertOn, "lr/insert/on"},
          {Control::compThreshold, "lr/dyn/thr"},
          {Control::compOn, "lr/dyn/on"},
          {Control::mainInsertSel, "lr/insert/sel"},
          {Control::eqOn, "lr/eq/on"},
          {Control::pan, "lr/mix/pan"}},
         fsGain60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Xmdl.store(c.model);
        // The scale type is put back before each bind, so an fsGain18 found afterwards was chosen
        // by this row and not left by an earlier one. Rows without a gain control expect the
        // fsGain60 set here.
        page->gainScale.setType(fsGain60);
        // Model and source must be in place before setParams, which picks the headamp from them;
        // no records are delivered in this loop that could correct the binding later.
        if (c.source >= 0)
            root->ch[c.strip]->config->insrc->setInt(c.source);
        page->setParams(c.strip);
        EXPECT_TRUE(page->isVisible());
        corvel::test::expectBindings(shown(), c.bound);
        // The pan box and the pan fader are two views of one parameter and must be rebound
        // together, also when there is none.
        EXPECT_EQ(page->panBox.param, page->panFader.param);
        EXPECT_EQ(page->gainScale.isVisible(), page->gainFader.isVisible());
        EXPECT_EQ(page->trimScale.isVisible(), page->trimFader.isVisible());
        EXPECT_EQ(page->freqScale.isVisible(), page->freqFader.isVisible());
        EXPECT_EQ(page->gainScale.getType(), c.gainScale);
        // The graphs and meters have no parameter of their own in the map, so their visibility is
        // checked against the class for the gate and against the threshold control for the
        // compressor.
        const StripClass k = detailspage::classOf(c.strip);
        EXPECT_EQ(page->gateGraph.isVisible(), k == StripClass::channel);
        EXPECT_EQ(page->gateMeter.isVisible(), k == StripClass::channel);
        EXPECT_EQ(page->compGraph.isVisible(), page->compThreshold.isVisible());
        EXPECT_EQ(page->compMeter.isVisible(), page->compThreshold.isVisible());
        EXPECT_EQ(page->automixX.isVisible(), k == StripClass::channel);
        // The DCA and mute buttons are there for every bound strip but the main LR, index 31.
        EXPECT_EQ(page->dcaButtons[0].isVisible(), c.strip < 31);
        EXPECT_EQ(page->muteButtons[3].isVisible(), c.strip < 31);
    }
    // An index without a strip class hides the whole page instead of leaving the last strip's
    // controls on show.
    for (int strip : {27, 30, 33})
    {
        page->setParams(strip);
        EXPECT_FALSE(page->isVisible()) << strip;
    }
}

// Left or right is counted within the strip kind, not from the raw index. Channel index 0 is a
// left side, and so is index 21, the first bus, although 21 is odd; index 22 is then the right
// side.
TEST_F(DetailsPage, LinkImagesByParityForChannelsAndBuses)
{
    const std::pair<int, const char*> cases[] = {
        {0, "leftButtonOff_png"}, {1, "rightButtonOff_png"}, {21, "leftButtonOff_png"}, {22, "rightButtonOff_png"}};
    for (auto [strip, image] : cases)
    {
        page->setParams(strip);
        EXPECT_TRUE(corvel::test::samePixels(page->linkButton.getNormalImage(), controlImage(image))) << strip;
        // Swapping the image must not move or resize the button.
        EXPECT_EQ(page->linkButton.getBounds(), juce::Rectangle<int>(98, 107, 24, 24));
    }
}

// Sends 0 to 5 go to the buses at strips 21 to 26, and sends 6 to 9 to the FX sends from strip 27
// on. So the colour of strip 21 shows up at send 0 and that of strip 27 at send 6.
TEST_F(DetailsPage, SendsShowTheirFaderInTheDestinationColourOrTheirGroupSwitchAndLinkedPairsTheirPan)
{
    Cchmix& mix = *root->ch[4]->mix;
    mix.send[2]->tap->setInt(5);             // send 3 on the sub-group tap
    root->ch[21]->config->color->setInt(2);  // bus 1 green
    root->ch[27]->config->color->setInt(12); // FX send 1: inverted blue, shown as blue
    root->config->buslink[0]->setInt(1);     // buses 1-2 linked
    page->setParams(4);

    // The rules are checked first on the plain result of sendsOf, then on the page's widgets,
    // which tells a wrong rule from a wrong display.
    const detailspage::Sends sends = detailspage::sendsOf(4);
    EXPECT_EQ(sends.level[0], mix.send[0]->level);
    EXPECT_EQ(sends.colour[0], namecolours[2]);
    EXPECT_EQ(sends.level[1], nullptr) << "the second send of a linked pair";
    EXPECT_EQ(sends.groupOn[1], nullptr);
    // A linked pair is described by its first send: pairPan is indexed by pair, and pair 0 uses
    // the pan of send 0. A pair that isn't linked has a null entry.
    EXPECT_EQ(sends.pairPan[0], mix.send[0]->pan);
    EXPECT_EQ(sends.pairPan[1], nullptr);
    // On the sub-group tap a send has no level to show, only its on switch, so level and groupOn
    // are never both set for one send.
    EXPECT_EQ(sends.level[2], nullptr);
    EXPECT_EQ(sends.groupOn[2], mix.send[2]->grpon);
    EXPECT_EQ(sends.level[6], mix.send[6]->level);
    EXPECT_EQ(sends.colour[6], namecolours[4]);

    // isVisible reads the component's own flag. It works here although the page isn't on a
    // desktop, where isShowing would be false.
    const auto visible = [](const juce::Component& c) { return c.isVisible(); };
    EXPECT_TRUE(visible(*page->sendFaders[0]));
    EXPECT_EQ(page->sendFaders[0]->findColour(juce::Slider::rotarySliderFillColourId).getARGB(), namecolours[2]);
    EXPECT_FALSE(visible(*page->sendFaders[1]));
    EXPECT_FALSE(visible(page->sendOnButtons[1]));
    EXPECT_TRUE(visible(*page->pairPanFaders[0]));
    EXPECT_EQ(page->pairPanFaders[0]->param, mix.send[0]->pan);
    EXPECT_FALSE(visible(*page->pairPanFaders[1]));
    EXPECT_FALSE(visible(*page->sendFaders[2]));
    EXPECT_TRUE(visible(page->sendOnButtons[2]));
    EXPECT_FALSE(visible(page->sendOnButtons[0]));
    for (int n = 6; n < 10; ++n)
        EXPECT_TRUE(visible(*page->sendFaders[static_cast<size_t>(n)])) << n;

    // Records of the sends refresh their controls.
    mix.send[0]->level->setInt(100);
    mix.send[2]->grpon->setInt(1);
    mix.send[0]->pan->setInt(80);
    deliver(*page);
    EXPECT_EQ(page->sendFaders[0]->getValue(), 100.0);
    EXPECT_TRUE(page->sendOnButtons[2].getToggleState());
    EXPECT_EQ(page->pairPanFaders[0]->getValue(), 80.0);

    // Buses and the main LR have no sends.
    page->setParams(22);
    for (auto& f : page->sendFaders)
        EXPECT_FALSE(visible(*f));
    EXPECT_TRUE(detailspage::sendsOf(31).level[0] == nullptr);
}

// A bus or effect send recoloured while the page shows a channel recolours the fader of the send to it at once; a send
// hidden by its pair's link stays hidden.
TEST_F(DetailsPage, ARecolouredDestinationRecoloursItsSendFaderAtOnce)
{
    Cchmix& mix = *root->ch[2]->mix;
    root->config->buslink[1]->setInt(1); // buses 3-4 linked: send 4's fader is hidden
    // The levels are raised because the pixel counts at the end look for the fill colour of these
    // two faders.
    mix.send[0]->level->setInt(120);
    mix.send[7]->level->setInt(120);
    root->ch[21]->config->color->setInt(2); // bus 1 green
    root->ch[28]->config->color->setInt(4); // FX send 2 blue
    page->setParams(2);
    deliver(*page);
    xFader& bus1 = *page->sendFaders[0];
    xFader& fx2 = *page->sendFaders[7];
    const auto fill = [](const xFader& f) { return f.findColour(juce::Slider::rotarySliderFillColourId).getARGB(); };
    // The old colour and the hidden fader are asserted first; without them the later checks could
    // pass with no change having taken place.
    ASSERT_EQ(fill(bus1), namecolours[2]);
    ASSERT_FALSE(page->sendFaders[3]->isVisible());

    root->ch[21]->config->color->setInt(5);  // magenta
    root->ch[28]->config->color->setInt(11); // inverted yellow, shown as yellow
    // Strip 24 is bus 4, the destination of the hidden send 4. Its record reaches the recolouring
    // too, which must not make that fader visible.
    root->ch[24]->config->color->setInt(1);
    deliver(*page);
    EXPECT_EQ(fill(bus1), namecolours[5]);
    EXPECT_EQ(fill(fx2), namecolours[3]);
    EXPECT_FALSE(page->sendFaders[3]->isVisible());

    const juce::Image image = corvel::test::screenshot(*page, "pages_details_send_recoloured.png");
    // Counts exact matches of the colour, so blended edge pixels fall out. That is why the new
    // colour is tested against a threshold while the old one can be required to be fully gone.
    const auto pixelsOf = [&](const xFader& f, uint32_t colour) {
        return corvel::test::countPixels(image, f.getBounds(),
                                         [colour](juce::Colour c) { return c.getARGB() == colour; });
    };
    EXPECT_GT(pixelsOf(bus1, namecolours[5]), 100) << "bus 1's send is drawn in its new colour";
    EXPECT_EQ(pixelsOf(bus1, namecolours[2]), 0) << "and nothing of the old one";
    EXPECT_GT(pixelsOf(fx2, namecolours[3]), 100);
    EXPECT_EQ(pixelsOf(fx2, namecolours[4]), 0);
}

// The DCA and mute values are bit masks with button n on bit n: dca 1 lights the first button,
// mute 0b0101 the first and third. The automix group is a plain number, with 1 for X, 2 for Y and
// 0 for neither.
TEST_F(DetailsPage, GroupButtonsShowAndWriteTheStripsMemberships)
{
    Cchannel& ch = *root->ch[7];
    ch.grp->dca->setInt(1);
    ch.grp->mute->setInt(0b0101);
    ch.automix->group->setInt(2);
    // Drops the records of the three changes above, so that the ones collected after setParams can
    // only come from the bind itself.
    forget();
    // A bind shows the memberships from the tree and posts none of them: online each record would be a write.
    page->setParams(7);
    EXPECT_TRUE(page->dcaButtons[0].getToggleState());
    EXPECT_FALSE(page->dcaButtons[1].getToggleState());
    EXPECT_TRUE(page->muteButtons[0].getToggleState());
    EXPECT_TRUE(page->muteButtons[2].getToggleState());
    EXPECT_FALSE(page->automixX.getToggleState());
    EXPECT_TRUE(page->automixY.getToggleState());
    const std::vector<sMSG> bound = posted();
    for (const Cparam* p : {ch.grp->dca, ch.grp->mute, ch.automix->group})
        EXPECT_EQ(corvel::test::recordsOf(bound, p), 0) << p->getPath();

    // The DCA buttons exclude one another: from mask 1 a click on the second gives 2, not 3, and a
    // second click on it gives 0.
    corvel::test::click(page->dcaButtons[1]);
    EXPECT_EQ(ch.grp->dca->getInt(), 2) << "a strip moves to DCA 2 only";
    corvel::test::click(page->dcaButtons[1]);
    EXPECT_EQ(ch.grp->dca->getInt(), 0);
    // Mute groups add up instead. Each click flips one bit and leaves the others: 0b0101 becomes
    // 0b0111, then clearing the first gives 0b0110.
    corvel::test::click(page->muteButtons[1]);
    EXPECT_EQ(ch.grp->mute->getInt(), 0b0111);
    corvel::test::click(page->muteButtons[0]);
    EXPECT_EQ(ch.grp->mute->getInt(), 0b0110);
    // X replaces Y, so the group goes from 2 to 1, and clicking the lit button again leaves both
    // groups.
    corvel::test::click(page->automixX);
    EXPECT_EQ(ch.automix->group->getInt(), 1);
    corvel::test::click(page->automixX);
    EXPECT_EQ(ch.automix->group->getInt(), 0);
    // After the page has handled the records of its own clicks, the buttons must agree with the
    // tree.
    deliver(*page);
    EXPECT_FALSE(page->dcaButtons[1].getToggleState());
    EXPECT_TRUE(page->muteButtons[1].getToggleState());
    EXPECT_FALSE(page->muteButtons[0].getToggleState());

    // Records of another strip's groups change nothing.
    root->ch[8]->grp->dca->setInt(8);
    deliver(*page);
    EXPECT_FALSE(page->dcaButtons[3].getToggleState());

    // A DCA colour record recolours that DCA's button, whatever strip is shown.
    page->setParams(28);
    // Index 28 has no strip class, so the page is hidden at this point, and the button must still
    // take its new colours. Colour 9 is an inverted one: black button, red text.
    root->dca[2]->config->color->setInt(9);
    deliver(*page);
    EXPECT_EQ(page->dcaButtons[2].findColour(juce::TextButton::buttonOnColourId).getARGB(), 0xff000000u);
    EXPECT_EQ(page->dcaButtons[2].findColour(juce::TextButton::textColourOnId).getARGB(), 0xfffb3333u);
}

TEST_F(DetailsPage, TheGraphsAndTheThumbnailFollowRecordsWhileThePageIsHidden)
{
    page->setParams(3);
    page->setVisible(false); // another tab is shown
    forget();
    // The pointer is read again after the delivery, so the old curve has to be copied out here;
    // comparing through the pointer alone would compare the new points with themselves.
    const float* points = page->gateGraph.getPoints();
    const std::vector<float> before(points, points + dynGraphPoints);
    Cchannel& ch = *root->ch[3];
    ch.gate->thr->setInt(ch.gate->thr->getInt() + 30);
    ch.gate->on->setInt(1);
    deliver(*page);
    EXPECT_NE(std::vector<float>(points, points + dynGraphPoints), before);
    EXPECT_FLOAT_EQ(page->gateGraph.strokeThickness, 2.2f) << "a block that is on draws the thicker line";
    EXPECT_EQ(page->gateThreshold.getValueSlider().getValue(), static_cast<double>(ch.gate->thr->getInt()));

    ch.dyn->ratio->setInt(8);
    // Copied after the ratio is set but before its record is delivered, which shows that the curve
    // changes through the record and not through the write to the tree.
    const std::vector<float> compBefore(page->compGraph.getPoints(), page->compGraph.getPoints() + dynGraphPoints);
    deliver(*page);
    EXPECT_NE(std::vector<float>(page->compGraph.getPoints(), page->compGraph.getPoints() + dynGraphPoints),
              compBefore);

    // The low cut: its switch sets the state mask, its frequency the thumbnail's low-cut slot.
    ch.preamp->hpon->setInt(1);
    deliver(*page);
    // In eqState the low cut is the bit of value 2 and the equaliser's own switch the bit of value
    // 1, so both on give 3.
    EXPECT_EQ(page->eqCurve.eqState & 2, 2);
    EXPECT_TRUE(page->lowCutButton.getToggleState());
    ch.eq->on->setInt(1);
    deliver(*page);
    EXPECT_EQ(page->eqCurve.eqState, 3);

    // A bus whose sixth band changes: the thumbnail is recomputed with all six bands.
    page->setParams(22);
    Cpeqband& six = *root->ch[22]->eq->band[5];
    root->ch[22]->eq->on->setInt(1);
    six.type->setInt(2); // PEQ
    six.f->setFloat(12000.0f);
    deliver(*page);
    // The thumbnail is painted before each reading, so that the response read is that of the
    // current band settings even when it is worked out while painting.
    corvel::test::paintComponent(page->eqCurve);
    const float flat = page->eqCurve.getFrequencyResponse(12000.0f);
    // The last step is the band's highest gain, so the response at its centre of 12 kHz must rise
    // clearly above the value read before.
    six.g->setInt(six.g->getNumSteps() - 1);
    deliver(*page);
    corvel::test::paintComponent(page->eqCurve);
    EXPECT_GT(page->eqCurve.getFrequencyResponse(12000.0f), flat + 6.0f);
    EXPECT_EQ(page->eqCurve.getHandleCount(), 0) << "the thumbnail shows no drag handles";
}

TEST_F(DetailsPage, Slot0MetersFeedTheReductionMetersThresholdBarsAndHeaders)
{
    page->setParams(2);
    feedSlot0();
    // The reduction meters show the amount of reduction above their floor: -20 in the row becomes
    // floor plus 20. The threshold bars and header meters show the level as it comes.
    EXPECT_FLOAT_EQ(page->gateMeter.getShownValue(0), page->gateMeter.getFloor() + 20.0f);
    EXPECT_FLOAT_EQ(page->compMeter.getShownValue(0), page->compMeter.getFloor() + 6.0f);
    EXPECT_FLOAT_EQ(page->gateThreshold.getShownValue(0), -24.0f);
    EXPECT_FLOAT_EQ(page->compThreshold.getShownValue(0), -30.0f);
    EXPECT_FLOAT_EQ(page->inField.getMeter().getShownValue(0), -6.0f);
    EXPECT_FLOAT_EQ(page->outField.getMeter().getShownValue(0), -12.0f);

    page->setParams(23);
    EXPECT_FLOAT_EQ(page->compMeter.getShownValue(0), page->compMeter.getFloor()) << "reset by setParams";
    feedSlot0();
    // The row still carries -20 for the gate, but with a bus bound that entry must be ignored, so
    // the meter stays at its floor.
    EXPECT_FLOAT_EQ(page->gateMeter.getShownValue(0), page->gateMeter.getFloor()) << "a bus has no gate";
    EXPECT_FLOAT_EQ(page->compMeter.getShownValue(0), page->compMeter.getFloor() + 6.0f);
}

TEST_F(DetailsPage, InsertCombosRunTheAssignmentAndShowTheRealValueAfterCancel)
{
    // All four effect slots are switched to insert use before any choice is made in the combos.
    for (int slot = 0; slot < 4; ++slot)
        root->fx[slot]->insert->setInt(1);
    // The main LR choosing FX3 while channel 5 holds FX3 A.
    root->ch[4]->insert->sel->setInt(5);
    page->setParams(31);
    answerWith(1);
    // The synchronous notification runs the combo's handler inside this call, so the question has
    // been asked and answered by the next line. Answer 1 is Cancel: the parameter stays 0 and the
    // combo must fall back to it.
    page->mainInsertBox.setSelectedItemIndex(3, juce::sendNotificationSync);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(root->ch[31]->insert->sel->getInt(), 0);
    EXPECT_EQ(page->mainInsertBox.getSelectedItemIndex(), 0);
    // Answer 0 accepts. The effect is taken from channel 5, whose selection drops to 0, and given
    // to the main LR. The combo's index 3 stands for FX3 as a whole, while the channel and bus
    // combos list sides A and B separately.
    answerWith(0);
    page->mainInsertBox.setSelectedItemIndex(3, juce::sendNotificationSync);
    deliver(*page);
    EXPECT_EQ(root->ch[4]->insert->sel->getInt(), 0);
    EXPECT_EQ(root->ch[31]->insert->sel->getInt(), 3);
    EXPECT_EQ(page->mainInsertBox.getSelectedItemIndex(), 3);

    // The bus combo only shows: Cancel leaves the bus as it was.
    page->setParams(25);
    answerWith(1);
    // The questions asked so far are cleared so that the count below covers the bus combo alone.
    dialogs.asked.clear();
    page->insertBox.setSelectedItemIndex(6, juce::sendNotificationSync); // FX3 B, held by the main LR
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(root->ch[25]->insert->sel->getInt(), 0);
    EXPECT_EQ(page->insertBox.getSelectedItemIndex(), 0);
}

TEST_F(DetailsPage, ScreenshotsOfAChannelAReturnABusAndTheMainLr)
{
    root->ch[0]->config->name->setString("Lead Vox");
    root->ch[0]->config->color->setInt(5);
    root->ch[0]->gate->on->setInt(1);
    root->ch[0]->dyn->on->setInt(1);
    root->ch[0]->eq->on->setInt(1);
    root->ch[0]->mix->send[0]->level->setInt(120);
    root->ch[0]->mix->send[6]->level->setInt(90);
    root->ch[0]->mix->send[3]->tap->setInt(5);
    page->setParams(0);
    deliver(*page);
    feedSlot0();
    const juce::Image channel = shot("pages_details_channel.png");
    // The panels stand 119 pixels apart, starting at x 82. Each is sampled 5 pixels in and low on
    // the page, where 0xff111111 means a panel was drawn and 0xff3e3e3e that the background shows
    // through.
    for (int x : {82 + 5, 201 + 5, 320 + 5, 439 + 5, 558 + 5, 677 + 5})
        EXPECT_EQ(argb(channel, x, 300), 0xff111111u) << "six panels: " << x;
    EXPECT_EQ(argb(channel, 207, 80), 0xff4b4b4bu) << "the gate graph's frame";
    // Captions are checked by counting light pixels in their area, which proves that text is drawn
    // there but not which text.
    EXPECT_GT(lightPixels(channel, {677, 64, 116, 18}), 10) << "Panorama";

    page->setParams(18);
    feedSlot0();
    const juce::Image fxReturn = shot("pages_details_fx_return.png");
    // The same page object is bound again for each picture, so a panel left over from the channel
    // would show in this column.
    EXPECT_EQ(argb(fxReturn, 201 + 5, 300), 0xff3e3e3eu) << "no gate panel";
    EXPECT_EQ(argb(fxReturn, 558 + 5, 300), 0xff111111u) << "the sends panel";

    page->setParams(21);
    feedSlot0();
    const juce::Image bus = shot("pages_details_bus.png");
    EXPECT_EQ(argb(bus, 439 + 5, 300), 0xff111111u) << "the compressor panel";
    EXPECT_EQ(argb(bus, 558 + 5, 300), 0xff3e3e3eu) << "no sends panel";
    EXPECT_GT(lightPixels(bus, {95, 112, 95, 18}), 10) << "StereoLink";

    page->setParams(31);
    feedSlot0();
    const juce::Image main = shot("pages_details_main.png");
    EXPECT_EQ(argb(main, 82 + 5, 300), 0xff111111u);
    EXPECT_FALSE(page->lrButton.isVisible());
    EXPECT_GT(lightPixels(main, {677, 64, 116, 18}), 10) << "Balance";
    // The caption has to vanish together with its button, so not one light pixel may remain in its
    // area.
    EXPECT_EQ(lightPixels(main, {699, 33, 84, 18}), 0) << "no Main Stereo";
}
} // namespace
