// The mixer-strip column: which widgets each strip range gets, where the gain comes from on each model, how the send
// rows show (faders, subgroup "On" buttons, pair pans) and follow links, taps and bus colours, the thumbnails' looks
// and the EQ state mask, the slot-6 meter values, and what clicks on the display-only switches do.
#include "surface/mixerstrip.h"

#include "controls/buttoncontrol.h"
#include "controls/colours.h"
#include "controls/dyngraph.h"
#include "controls/eq_curve.h"
#include "controls/fadercontrol.h"
#include "controls/gradmetercontrol.h"
#include "controls/textbox.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/geq.h"
#include "pages/pages_fixture.h"
#include "surface/mixerstrip_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using mixerstrip::GainSource;
using mixerstrip::SendRow;

using corvel::test::clickWith;
using corvel::test::ctrlLeft;
using corvel::test::leftButton;
using corvel::test::rightButton;

// The colour is read through the slider's rotary fill id and returned as ARGB, so a test can
// compare it directly with the integer constants and `namecolours` entries.
juce::uint32 barColour(const xFader& f)
{
    return f.findColour(juce::Slider::rotarySliderFillColourId).getARGB();
}

juce::uint32 onColour(const xButton& b)
{
    return b.findColour(juce::TextButton::buttonOnColourId).getARGB();
}

// Keeps the columns a test has built and plays the part of the message loop for them: `column()`
// builds and binds one, `set()` changes a parameter and delivers the resulting records. A
// parameter changed with a bare `setInt()` or a model changed with `Xmdl.store()` bypasses that
// delivery, so a test that needs the column to notice must use `set()` or call `setParams()`
// itself.
class MixerStripTest : public corvel::test::PageTest
{
protected:
    // Builds a column at its full size and binds it to the parameters as they stand now, so the
    // model and any starting values have to be in place before the call. The column stays in
    // `columns` and receives the records of each later `set()`, including those meant for other
    // strips.
    MixerStrip& column(int strip)
    {
        columns.push_back(std::make_unique<MixerStrip>(nullptr, strip));
        // The reference stays good when later calls grow the vector, because the vector moves the
        // owning pointers and not the strips they own.
        MixerStrip& c = *columns.back();
        c.setBounds(0, 0, MixerStrip::stripWidth, MixerStrip::mixerHeight);
        c.setParams();
        forget();
        return c;
    }
    // Sets a parameter and hands the records it posts to every column built so far.
    void set(Cparam* p, int v)
    {
        p->setInt(v);
        // Taking repeats until a batch comes back empty, since a column may post further records
        // while it handles one. Those go round to all the columns too, so the state has settled
        // when `set()` returns. A handler that posted a record on every pass would keep this loop
        // from ending.
        for (auto records = sink->take(); !records.empty(); records = sink->take())
            for (sMSG& r : records)
                for (auto& c : columns)
                    c->processMessage(&r);
    }

    std::vector<std::unique_ptr<MixerStrip>> columns;
};
} // namespace

TEST(MixerStripRules, WidgetsPerStripRange)
{
    struct Case
    {
        int strip;
        bool gain, input, sends, comp, eq, geq;
    };
    // The cases sit on the edges of the ranges: 0 and 15, 16 alone, 17 and 20, 21 and 26, 27 and
    // 30, 31 alone, then 32 and 36. Strip 16 differs from 17 by its gain, and 31 has the same
    // widgets as 21 to 26 although the empty strips 27 to 30 lie between them.
    const Case cases[] = {
        {0, true, true, true, true, true, false},       {15, true, true, true, true, true, false},
        {16, true, false, true, false, true, false},    {17, false, false, true, false, true, false},
        {20, false, false, true, false, true, false},   {21, false, false, false, true, true, true},
        {26, false, false, false, true, true, true},    {27, false, false, false, false, false, false},
        {30, false, false, false, false, false, false}, {31, false, false, false, true, true, true},
        {32, false, false, false, false, false, false}, {36, false, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strip);
        const mixerstrip::Widgets w = mixerstrip::widgetsOf(c.strip);
        EXPECT_EQ(w.gain, c.gain);
        EXPECT_EQ(w.input, c.input);
        EXPECT_EQ(w.sends, c.sends);
        EXPECT_EQ(w.comp, c.comp);
        EXPECT_EQ(w.eq, c.eq);
        EXPECT_EQ(w.geq, c.geq);
    }
}

TEST(MixerStripRules, GainSourceOnEveryModel)
{
    struct Case
    {
        // `insrc` is -1 for strips 16 and 17, where the expected result rests on the strip, the
        // model and the return switch.
        int strip, model, insrc;
        bool rtnsw;
        GainSource::Kind kind;
        // -1 when no headamp belongs to the source. It can be set while the gain is the USB trim:
        // strip 5 on model 1 with source 5 expects the trim for the fader but headamp 5 for the
        // phantom.
        int headamp;
        bool phantom;
    };
    const Case cases[] = {
        // Models 0 and 1: the source is the headamp, unless the USB return switch is on; the phantom still follows.
        {0, 0, 0, false, GainSource::headampGain, 0, true},
        {5, 1, 5, true, GainSource::usbTrim, 5, true},
        {7, 0, 15, false, GainSource::headampGain, 15, true},
        {0, 0, 16, false, GainSource::hidden, -1, false},
        {0, 1, 16, true, GainSource::usbTrim, -1, false},
        // Model 2: sources 8-15 are headamps 16-23, which have no phantom; rtnsw is not consulted.
        {3, 2, 7, true, GainSource::headampGain, 7, true},
        {3, 2, 12, false, GainSource::headampGain, 20, false},
        {3, 2, 15, true, GainSource::headampGain, 23, false},
        {3, 2, 16, false, GainSource::hidden, -1, false},
        // Model 3: sources 4-11 are headamps 16-23.
        {1, 3, 3, false, GainSource::headampGain, 3, true},
        {1, 3, 4, true, GainSource::headampGain, 16, false},
        {1, 3, 11, false, GainSource::headampGain, 23, false},
        {1, 3, 12, false, GainSource::hidden, -1, false},
        // The aux return: the USB trim or headamp 16 on models 0/1, nothing on 2/3.
        {16, 0, -1, false, GainSource::headampGain, 16, false},
        {16, 1, -1, true, GainSource::usbTrim, -1, false},
        {16, 2, -1, false, GainSource::hidden, -1, false},
        {16, 3, -1, true, GainSource::hidden, -1, false},
        {17, 0, -1, false, GainSource::hidden, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "strip " << c.strip << " model " << c.model << " insrc " << c.insrc
                                        << " rtnsw " << c.rtnsw);
        const GainSource g = mixerstrip::gainSourceOf(c.strip, c.model, c.insrc, c.rtnsw);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.headamp, c.headamp);
        EXPECT_EQ(g.phantom, c.phantom);
    }
}

TEST(MixerStripRules, SendRowsEqMaskMetersAndTabs)
{
    struct Row
    {
        int k, tap;
        bool linked;
        SendRow row;
    };
    // Links and taps matter in rows 0 to 5 here. In an odd row the link wins over the tap, so row
    // 1 with tap 5 is an On button unlinked and a pair pan linked. The even row of a linked pair
    // keeps its own control, as row 0 shows. Tap 4 still gives a fader, and rows 6 and 9 stay
    // faders whatever the tap.
    for (const Row& r :
         {Row{0, 0, false, SendRow::fader}, Row{0, 5, false, SendRow::onButton}, Row{0, 5, true, SendRow::onButton},
          Row{1, 5, false, SendRow::onButton}, Row{1, 5, true, SendRow::pairPan}, Row{1, 0, true, SendRow::pairPan},
          Row{2, 4, false, SendRow::fader}, Row{5, 2, true, SendRow::pairPan}, Row{6, 5, true, SendRow::fader},
          Row{9, 5, false, SendRow::fader}})
        EXPECT_EQ(mixerstrip::sendRowOf(r.k, r.tap, r.linked), r.row) << "row " << r.k << " tap " << r.tap;

    // Bit 0 stands for the EQ and bit 1 for the low cut, so 2 is the low cut alone and 3 is both.
    EXPECT_EQ(mixerstrip::eqStateMask(3, false, true), 2) << "the low cut lights bit 1 while the EQ is off";
    EXPECT_EQ(mixerstrip::eqStateMask(3, true, true), 3);
    EXPECT_EQ(mixerstrip::eqStateMask(18, true, true), 1) << "returns have no low cut";
    EXPECT_EQ(mixerstrip::eqStateMask(21, false, false), 0);

    struct Meter
    {
        int strip, gate, comp;
    };
    // Gate indexes equal the strip number for 0 to 15. Compressor indexes follow on: 16 + strip
    // for the inputs, so 15 gives 31, then 32 + (strip - 21) for the buses, so 26 gives 37, and 38
    // for strip 31. -1 means the strip has no such meter.
    for (const Meter& m : {Meter{0, 0, 16}, Meter{15, 15, 31}, Meter{16, -1, -1}, Meter{20, -1, -1}, Meter{21, -1, 32},
                           Meter{26, -1, 37}, Meter{27, -1, -1}, Meter{31, -1, 38}, Meter{36, -1, -1}})
    {
        EXPECT_EQ(mixerstrip::slot6IndexesOf(m.strip).gate, m.gate) << m.strip;
        EXPECT_EQ(mixerstrip::slot6IndexesOf(m.strip).comp, m.comp) << m.strip;
    }

    using mixerstrip::Switch;
    for (auto [s, tab] : {std::pair{Switch::polarity, 2},
                          {Switch::phantom, 2},
                          {Switch::link, 2},
                          {Switch::gate, 3},
                          {Switch::eq, 4},
                          {Switch::comp, 5}})
        EXPECT_EQ(mixerstrip::tabOf(s), tab);
}

TEST_F(MixerStripTest, GainFaderFollowsModelSourceAndReturnSwitch)
{
    // The model has to be stored before the column is built, because binding reads it. On model 2
    // source 12 maps to headamp 12 + 8 = 20.
    Xmdl.store(2);
    set(root->ch[3]->config->insrc, 12);
    MixerStrip& c3 = column(3);
    EXPECT_EQ(c3.getGainFader()->param, root->headamp[20]->gain);
    EXPECT_EQ(c3.getGainBox()->param, root->headamp[20]->gain) << "the box shows the fader's parameter";
    EXPECT_EQ(barColour(*c3.getGainFader()), mixerstrip::headampColour);
    EXPECT_FALSE(c3.getPhantomButton()->isEnabled()) << "headamps 17-24 have no phantom power";

    Xmdl.store(0);
    set(root->ch[0]->config->insrc, 16);
    MixerStrip& c0 = column(0);
    // Source 16 is past the headamp sources on model 0 and the return switch is off, so there is
    // nothing to bind and the widgets hide without being destroyed; the next `insrc` change brings
    // the fader back.
    EXPECT_FALSE(c0.getGainFader()->isVisible());
    EXPECT_FALSE(c0.getGainBox()->isVisible());
    EXPECT_FALSE(c0.getPhantomButton()->isEnabled());
    set(root->ch[0]->config->insrc, 2);
    EXPECT_TRUE(c0.getGainFader()->isVisible()) << "an insrc change re-binds the column";
    EXPECT_EQ(c0.getGainFader()->param, root->headamp[2]->gain);

    Xmdl.store(1);
    set(root->ch[5]->config->insrc, 5);
    set(root->ch[5]->preamp->rtnsw, 1);
    MixerStrip& c5 = column(5);
    EXPECT_EQ(c5.getGainFader()->param, root->ch[5]->preamp->rtntrim);
    EXPECT_EQ(barColour(*c5.getGainFader()), mixerstrip::usbTrimColour);
    EXPECT_EQ(c5.getPhantomButton()->param, root->headamp[5]->phantom) << "the phantom follows the headamp";
    set(root->ch[5]->preamp->rtnsw, 0);
    EXPECT_EQ(c5.getGainFader()->param, root->headamp[5]->gain);
    EXPECT_EQ(barColour(*c5.getGainFader()), mixerstrip::headampColour);

    // The text is taken before the change, so the check below needs a starting gain that reads
    // differently from 40.
    const juce::String shownBefore = c5.getGainBox()->getText();
    set(root->headamp[5]->gain, 40);
    EXPECT_EQ(static_cast<int>(c5.getGainFader()->getValue()), 40) << "a headamp record refreshes the fader";
    EXPECT_NE(c5.getGainBox()->getText(), shownBefore) << "and the box";

    // Strip 16 has no input section, so its phantom button is never built and the getter gives
    // null, whereas an input strip without phantom has a disabled button.
    MixerStrip& aux = column(16);
    EXPECT_EQ(aux.getGainFader()->param, root->headamp[16]->gain);
    EXPECT_EQ(aux.getPhantomButton(), nullptr);
    Xmdl.store(3);
    // Storing the model posts no record through `set()`, so the column must be told to bind again.
    aux.setParams();
    EXPECT_FALSE(aux.getGainFader()->isVisible()) << "no aux-return gain on the small models";
}

TEST_F(MixerStripTest, PhantomShowsOffOnceUnbound)
{
    set(root->headamp[0]->phantom, 1);
    set(root->ch[0]->config->insrc, 0);
    // Both values were set before the column existed, so the lit state comes from binding and not
    // from a record.
    MixerStrip& c = column(0);
    EXPECT_TRUE(c.getPhantomButton()->getToggleState());
    EXPECT_TRUE(c.getPhantomButton()->isEnabled());
    set(root->ch[0]->config->insrc, 17);
    // Source 17 has no headamp on this model. The headamp's own phantom parameter is still 1, so
    // the button has to be cleared when it loses its parameter; otherwise it would show the old
    // state.
    EXPECT_EQ(c.getPhantomButton()->param, nullptr);
    EXPECT_FALSE(c.getPhantomButton()->getToggleState()) << "an unbound phantom button does not stay lit";
    EXPECT_FALSE(c.getPhantomButton()->isEnabled());
}

TEST_F(MixerStripTest, SendRowsFollowLinksTapsAndBusColours)
{
    MixerStrip& c0 = column(0);
    // Two columns with different strips hear the same records, which shows that links and bus
    // colours act on both while taps and levels act on their own strip.
    MixerStrip& c20 = column(20);
    for (MixerStrip* c : {&c0, &c20})
        for (int k = 0; k < MixerStrip::numSends; ++k)
        {
            EXPECT_EQ(c->getSendFader(k)->param, root->ch[c->getStrip()]->mix->send[k]->level);
            EXPECT_TRUE(c->getSendFader(k)->isVisible());
        }

    set(root->config->buslink[0], 1);
    // `buslink[0]` joins sends 0 and 1. Row 1 gives up its fader for the pan, which is bound to
    // the pan of the first send of the pair, not the second.
    for (MixerStrip* c : {&c0, &c20})
    {
        SCOPED_TRACE(c->getStrip());
        EXPECT_FALSE(c->getSendFader(1)->isVisible());
        EXPECT_FALSE(c->getOnButton(1)->isVisible());
        EXPECT_TRUE(c->getPairPan(0)->isVisible());
        EXPECT_EQ(c->getPairPan(0)->param, root->ch[c->getStrip()]->mix->send[0]->pan);
        EXPECT_EQ(c->getPairPan(0)->getY(), c->getSendFader(1)->getY()) << "the pair pan sits in the second row";
        EXPECT_FALSE(c->getPairPan(1)->isVisible());
    }
    set(root->ch[0]->mix->send[1]->tap, 5);
    set(root->config->buslink[0], 0);
    // The tap of send 1 was changed while the pair was linked, when the pan hid its effect.
    // Unlinking must therefore read the tap again: strip 0 now has tap 5 and gets the On button,
    // while strip 20 kept its own tap and gets the fader.
    EXPECT_FALSE(c0.getPairPan(0)->isVisible());
    EXPECT_TRUE(c0.getOnButton(1)->isVisible()) << "unlinking brings back the row's GRP switch";
    EXPECT_TRUE(c20.getSendFader(1)->isVisible()) << "and on the other column its fader";

    set(root->ch[0]->mix->send[2]->tap, 5);
    xButton& on3 = *c0.getOnButton(2);
    EXPECT_TRUE(on3.isVisible());
    EXPECT_FALSE(c0.getSendFader(2)->isVisible());
    EXPECT_EQ(on3.param, root->ch[0]->mix->send[2]->grpon);
    // Send k takes its colour from strip 21 + k, so row 2 looks at strip 23. The mask keeps the
    // index within the eight base colours.
    EXPECT_EQ(onColour(on3), namecolours[root->ch[23]->config->color->getInt() & 7]);
    // Parks the selection on a strip that is not the column's, so an unwanted selection of strip 0
    // would show.
    local->chan->selidx->setInt(7);
    clickWith(on3, leftButton);
    EXPECT_EQ(root->ch[0]->mix->send[2]->grpon->getInt(), 1) << "the On button writes its switch";
    EXPECT_EQ(local->chan->selidx->getInt(), 7) << "and selects nothing";

    set(root->ch[24]->config->color, 11);
    // Colour 11 wraps to 11 & 7 = 3.
    EXPECT_EQ(barColour(*c0.getSendFader(3)), namecolours[3]);
    EXPECT_EQ(barColour(*c20.getSendFader(3)), namecolours[3]);
    set(root->ch[28]->config->color, 2);
    EXPECT_EQ(barColour(*c20.getSendFader(7)), namecolours[2]) << "sends 7-10 follow the effect sends";

    set(root->ch[20]->mix->send[8]->level, 77);
    EXPECT_EQ(static_cast<int>(c20.getSendFader(8)->getValue()), 77);
}

TEST_F(MixerStripTest, DisplaySwitchClicksFlipOrSelect)
{
    MixerStrip& c = column(4);
    // Strip 9 is neither the tested strip nor its link partner, so a selection made by a click is
    // visible.
    local->chan->selidx->setInt(9);
    struct Case
    {
        const char* name;
        juce::Component* button;
        Cparam* param;
    };
    const Case cases[] = {
        {"gate overlay", c.getGateOverlay(), root->ch[4]->gate->on},
        {"compressor overlay", c.getCompOverlay(), root->ch[4]->dyn->on},
        {"EQ overlay", c.getEqOverlay(), root->ch[4]->eq->on},
        {"polarity", c.getPolarityButton(), root->ch[4]->preamp->invert},
        {"link", c.getLinkButton(), root->config->chlink[2]},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // The flip is checked as 1 - before, which works because these parameters hold 0 or 1; the
        // starting value need not be known.
        const int before = k.param->getInt();
        clickWith(*k.button, rightButton);
        EXPECT_EQ(k.param->getInt(), 1 - before) << "a right click flips the switch";
        clickWith(*k.button, ctrlLeft);
        EXPECT_EQ(k.param->getInt(), before) << "so does a Ctrl click";
        EXPECT_EQ(local->chan->selidx->getInt(), 9) << "neither selects";
        clickWith(*k.button, leftButton);
        EXPECT_EQ(k.param->getInt(), before) << "a plain click leaves the switch";
        EXPECT_EQ(local->chan->selidx->getInt(), 4) << "and selects the strip";
        // Restores the parked selection, or the next case would start with strip 4 already
        // selected and its "neither selects" check would fail.
        local->chan->selidx->setInt(9);
    }
}

TEST_F(MixerStripTest, ThumbnailsFollowSwitchesLowCutAndEqMode)
{
    MixerStrip& c = column(2);
    set(root->ch[2]->gate->on, 1);
    // The curve is drawn at 2.2 while the processor is on and at 1.0 while it is off.
    EXPECT_FLOAT_EQ(c.getGateGraph()->strokeThickness, 2.2f);
    EXPECT_TRUE(c.getGateOverlay()->getToggleState());
    set(root->ch[2]->gate->on, 0);
    EXPECT_FLOAT_EQ(c.getGateGraph()->strokeThickness, 1.0f);
    set(root->ch[2]->dyn->on, 1);
    EXPECT_FLOAT_EQ(c.getCompGraph()->strokeThickness, 2.2f);

    set(root->ch[2]->eq->on, 0);
    set(root->ch[2]->preamp->hpon, 1);
    EXPECT_EQ(c.getEqGraph()->eqState, 2) << "the low cut on while the EQ is off";
    set(root->ch[2]->eq->on, 1);
    EXPECT_EQ(c.getEqGraph()->eqState, 3);
    EXPECT_EQ(c.getEqGraph()->getHandleCount(), 0) << "no drag handles";

    MixerStrip& bus = column(21);
    EXPECT_TRUE(bus.getEqGraph()->isVisible());
    EXPECT_FALSE(bus.getGeqGraph()->isVisible());
    set(root->ch[21]->eq->mode, 1);
    EXPECT_FALSE(bus.getEqGraph()->isVisible());
    EXPECT_TRUE(bus.getGeqGraph()->isVisible());
    EXPECT_EQ(bus.getGeqGraph()->getStrip(), 21);
    set(root->ch[21]->eq->mode, 0);
    EXPECT_TRUE(bus.getEqGraph()->isVisible());
    EXPECT_FALSE(bus.getGeqGraph()->isVisible());

    set(root->ch[22]->eq->mode, 2);
    // The mode was set before this column existed, so the choice between the two graphs has to be
    // made when binding as well as on a record. Mode 2 counts as a GEQ mode just like mode 1.
    EXPECT_TRUE(column(22).getGeqGraph()->isVisible()) << "a bus built in GEQ or TEQ mode shows the GEQ";
}

TEST_F(MixerStripTest, Slot6MetersAndEmptyColumns)
{
    // 39 values cover indexes 0 to 38, the last being the compressor of strip 31.
    std::vector<int16_t> row(39, 0);
    for (int i = 0; i < 39; ++i)
        row[static_cast<size_t>(i)] = static_cast<int16_t>(-256 * (i + 1) / 4);
    const sMSG meters = meterRecord(6, row);
    // The expected reading comes from a separate meter of the same kind fed the same raw value, so
    // the test does not repeat the meter's scaling. The kind matters: gates are compared with
    // `gmThinMixer` and compressors with `gmThin`.
    const auto shownFor = [&](int value, GradMeterType kind)
    {
        gMeter reference(kind);
        reference.setBounds(0, 0, 4, 32);
        reference.setMeter(0, row[static_cast<size_t>(value)]);
        return reference.getShownValue(0);
    };
    struct Case
    {
        int strip, gate, comp;
    };
    for (const Case& k : {Case{0, 0, 16}, Case{9, 9, 25}, Case{21, -1, 32}, Case{31, -1, 38}})
    {
        SCOPED_TRACE(k.strip);
        MixerStrip& c = column(k.strip);
        // `processMessage` takes a non-const pointer, so each column is handed its own copy of the
        // record.
        sMSG m = meters;
        c.processMessage(&m);
        if (k.gate >= 0)
        {
            EXPECT_FLOAT_EQ(c.getGateMeter()->getShownValue(0), shownFor(k.gate, gmThinMixer));
        }
        EXPECT_FLOAT_EQ(c.getCompMeter()->getShownValue(0), shownFor(k.comp, gmThin));
    }
    MixerStrip& c1 = column(1);
    // The level -2560 lies outside the range used above, and 40 entries reach past index 17, the
    // compressor of strip 1, so a column that ignored the slot number would have a value to pick
    // up.
    std::vector<int16_t> other(40, -2560);
    sMSG wrongSlot = meterRecord(0, other);
    const float before = c1.getCompMeter()->getShownValue(0);
    c1.processMessage(&wrongSlot);
    EXPECT_FLOAT_EQ(c1.getCompMeter()->getShownValue(0), before) << "other meter slots are ignored";

    // These strips have no widgets at all, so meter records, a record for their own strip and a
    // new binding must all pass through without touching a null child. There is nothing to compare
    // afterwards; getting to the end is the check.
    for (int strip : {27, 28, 30, 32, 36})
    {
        MixerStrip& empty = column(strip);
        EXPECT_EQ(empty.getNumChildComponents(), 0) << strip;
        EXPECT_EQ(empty.getName(), "Mixer-Channelstrip");
        sMSG m = meters;
        empty.processMessage(&m);
        sMSG own = makeMessageRecord('N', ntConfig, static_cast<uint16_t>(strip), nullptr);
        empty.processMessage(&own);
        empty.setParams();
    }
}
