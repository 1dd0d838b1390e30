// The gate and compressor pages: which strips they serve and bind, what redraws their curves, the built-in presets
// with the confirmation on and off, Ok, Cancel and a dismissed box, automatic timing hiding the envelope widgets, the
// main LR without a key source, the meter words, and drawings of a channel and a bus.
#include "pages/comp.h"
#include "pages/gate.h"

#include "model/logic.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/onepage_fixture.h"
#include "support/GuiTestSupport.h"

#include <array>
#include <functional>

namespace
{
using corvel::test::dB;

// Holds one gate page and one compressor page side by side and feeds both the same strip and the
// same records, so a test can check that a change reaches one page and leaves the other alone.
// Tests change parameters, call pump and then look at the widgets; without pump the pages have not
// yet seen the change.
class DynamicsPages : public corvel::test::PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // With this confirmation off a preset click loads at once. Tests about the question switch
        // it on themselves.
        root->localprefs->confirm[2]->setInt(0);
        gate = std::make_unique<ChannelGate>(nullptr);
        comp = std::make_unique<ChannelCompressor>(nullptr);
        for (juce::Component* c :
             {static_cast<juce::Component*>(gate.get()), static_cast<juce::Component*>(comp.get())})
            c->setBounds(0, 0, 989, 334);
        forget();
    }
    void TearDown() override
    {
        // The pages keep plain pointers to parameters of the mixer tree, so they go before the
        // base class tears its side down.
        gate.reset();
        comp.reset();
        PageTest::TearDown();
    }

    // Hands every posted record to both pages, as the fader section hands gate and dynamics records to each.
    void pump()
    {
        // Handling a record may post further records, so the sink is emptied again until a take
        // comes back with nothing. A page that answered each record with a new one would keep this
        // loop running for ever.
        for (auto records = sink->take(); !records.empty(); records = sink->take())
            for (sMSG& r : records)
            {
                gate->processMessage(&r);
                comp->processMessage(&r);
            }
    }
    void show(int strip)
    {
        gate->setParams(strip);
        comp->setParams(strip);
        // Delivers what the switch itself posted, so that checks after show start from settled
        // pages.
        pump();
    }

    std::unique_ptr<ChannelGate> gate;
    std::unique_ptr<ChannelCompressor> comp;
};

// Every parameter of a node by position, children included.
std::vector<int> positionsOf(Cnode* node)
{
    std::vector<int> out;
    for (Cnode* c = node->firstChild(); c != nullptr; c = c->nextSibling())
    {
        // Nested nodes are walked depth first in sibling order, so the lists of two strips' gates,
        // or of two strips' compressors, line up entry by entry and can be compared with ==.
        if (c->isParam())
            out.push_back(static_cast<Cparam*>(c)->getInt());
        else
            for (int v : positionsOf(c))
                out.push_back(v);
    }
    return out;
}

// Copies the points out, because the graph's own array changes with the next redraw and a kept
// pointer would compare the curve with itself.
std::vector<float> curveOf(const Cdyngraph& graph)
{
    return std::vector<float>(graph.getPoints(), graph.getPoints() + dynGraphPoints);
}

TEST(DynamicsRules, WhichStripsHaveAGateOrDynamicsAndWhichAKeySource)
{
    corvel::test::ScopedMixerTree tree;
    // Runs from -1 to 35 to include numbers outside the served ranges at both ends. A section
    // without its on parameter counts as absent: strip 20 has neither, 21 has dynamics with a key
    // source, and 31 has dynamics but no key source.
    for (int strip = -1; strip < 36; ++strip)
    {
        SCOPED_TRACE(strip);
        const dynpage::Section g = gatepage::sectionOf(strip);
        const dynpage::Section d = comppage::sectionOf(strip);
        EXPECT_EQ(g.on != nullptr, strip >= 0 && strip < 16);
        const bool dyn = (strip >= 0 && strip < 16) || (strip >= 21 && strip < 27) || strip == 31;
        EXPECT_EQ(d.on != nullptr, dyn);
        EXPECT_EQ(d.keysrc != nullptr, dyn && strip != 31);
    }
}

TEST_F(DynamicsPages, BothPagesBindTheShownStripAndHideForStripsWithoutTheirSection)
{
    show(3);
    const Cchgate* g = root->ch[3]->gate;
    // The position in this list is the index for valueFader and valueBox, and other tests rely on
    // it: 3 is the release and 5 the filter frequency.
    const std::array<Cparam*, 6> gateValues = {g->range, g->attack, g->hold, g->release, g->filter->type, g->filter->f};
    ASSERT_EQ(gate->numValueFaders(), 6);
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ(gate->valueFader(k).param, gateValues[size_t(k)]) << k;
        EXPECT_EQ(gate->valueBox(k).param, gateValues[size_t(k)]) << k;
    }
    EXPECT_EQ(gate->thresholdFader.param, g->thr);
    EXPECT_EQ(gate->thresholdBox.param, g->thr);
    EXPECT_EQ(gate->keySource.param, g->keysrc);
    EXPECT_EQ(gate->keySource.getItemText(1), "Chan 01");
    EXPECT_EQ(gate->modeSelector.param, g->mode);
    EXPECT_EQ(gate->modeSelector.getButton(0)->getButtonText(), "Exp 2:1");
    EXPECT_EQ(gate->onButton.param, g->on);
    EXPECT_EQ(gate->filterButton.param, g->filter->on);
    EXPECT_EQ(gate->envelope.channel, 3);

    const Cchcomp* d = root->ch[3]->dyn;
    // The compressor has its own order: 3 to 5 are attack, hold and release, the three that
    // automatic timing hides, and 7 is the filter frequency.
    const std::array<Cparam*, 8> compValues = {d->ratio, d->mix,     d->mgain,        d->attack,
                                               d->hold,  d->release, d->filter->type, d->filter->f};
    ASSERT_EQ(comp->numValueFaders(), 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(comp->valueFader(k).param, compValues[size_t(k)]) << k;
    // Item 16 is channel 16, as item 1 is channel 1 on the gate page, but the two pages spell the
    // channel names differently.
    EXPECT_EQ(comp->keySource.getItemText(16), "Chn 16");
    EXPECT_EQ(comp->kneeSelector.param, d->knee);
    EXPECT_EQ(comp->detectorSelector.param, d->det);
    EXPECT_EQ(comp->envelopeSelector.param, d->env);
    EXPECT_EQ(comp->autoButton.param, d->autotime);

    // A record of the strip refreshes its widget.
    root->ch[3]->gate->release->setInt(77);
    root->ch[3]->dyn->knee->setInt(4);
    pump();
    EXPECT_EQ(gate->valueFader(3).getValue(), 77.0);
    EXPECT_TRUE(comp->kneeSelector.getButton(4)->getToggleState());

    for (int strip : {16, 20, 27, 30, 32})
    {
        show(strip);
        EXPECT_FALSE(gate->isVisible()) << strip;
        EXPECT_FALSE(comp->isVisible()) << strip;
    }
    // Going from a strip that hid both pages to a bus checks the way back as well: the compressor
    // has to show itself again while the gate stays hidden.
    show(21);
    EXPECT_FALSE(gate->isVisible());
    EXPECT_TRUE(comp->isVisible()) << "a bus has the same controls as a channel";
    EXPECT_EQ(comp->keySource.param, root->ch[21]->dyn->keysrc);
    EXPECT_TRUE(comp->keySource.isVisible());
}

TEST_F(DynamicsPages, CurvesRedrawFromTheParametersTheyDependOn)
{
    show(5);
    Cchgate* g = root->ch[5]->gate;
    Cchcomp* d = root->ch[5]->dyn;
    g->mode->setInt(0);
    g->thr->setInt(60);
    g->range->setInt(57);
    d->thr->setInt(100);
    d->ratio->setInt(3);
    d->knee->setInt(0);
    pump();
    struct Case
    {
        const char* what;
        std::function<void()> change;
        // What the change is expected to redraw. A false is checked as strictly as a true, so a
        // needless change of shape fails too.
        bool gateCurve, compCurve, gateFilter, compFilter;
    };
    // The cases build on each other in this order, since nothing is put back between them: the
    // gate mode changes with the threshold already at 100 and the range at 20. Moving a case can
    // leave its change without a visible effect on the curve.
    const Case cases[] = {
        {"gate thr", [&] { g->thr->setInt(100); }, true, false, false, false},
        {"gate range", [&] { g->range->setInt(20); }, true, false, false, false},
        {"gate mode", [&] { g->mode->setInt(3); }, true, false, false, false},
        {"gate attack", [&] { g->attack->setInt(90); }, false, false, false, false},
        {"gate filter type", [&] { g->filter->type->setInt(6); }, false, false, true, false},
        {"gate filter f", [&] { g->filter->f->setInt(40); }, false, false, true, false},
        {"dyn thr", [&] { d->thr->setInt(60); }, false, true, false, false},
        {"dyn ratio", [&] { d->ratio->setInt(10); }, false, true, false, false},
        {"dyn knee", [&] { d->knee->setInt(5); }, false, true, false, false},
        {"dyn mode", [&] { d->mode->setInt(1 - d->mode->getInt()); }, false, true, false, false},
        {"dyn mgain", [&] { d->mgain->setInt(30); }, false, false, false, false},
        {"dyn mix", [&] { d->mix->setInt(10); }, false, false, false, false},
        {"dyn filter f", [&] { d->filter->f->setInt(150); }, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The snapshots are taken anew for each case, so only the change of that case is measured
        // and not the sum of the earlier ones.
        const std::vector<float> gateCurve = curveOf(gate->graph), compCurve = curveOf(comp->graph);
        // The response at 1000 Hz stands in for the whole filter curve. A new filter case must
        // alter the response at that frequency, or the comparison will not notice it.
        const float gateFilter = gate->keyFilter.getFrequencyResponse(1000.0f);
        const float compFilter = comp->keyFilter.getFrequencyResponse(1000.0f);
        c.change();
        pump();
        EXPECT_EQ(curveOf(gate->graph) != gateCurve, c.gateCurve);
        EXPECT_EQ(curveOf(comp->graph) != compCurve, c.compCurve);
        EXPECT_EQ(gate->keyFilter.getFrequencyResponse(1000.0f) != gateFilter, c.gateFilter);
        EXPECT_EQ(comp->keyFilter.getFrequencyResponse(1000.0f) != compFilter, c.compFilter);
    }
    // The filter faders and boxes follow too.
    EXPECT_EQ(gate->valueFader(5).getValue(), 40.0);
    EXPECT_EQ(comp->valueFader(7).getValue(), 150.0);
}

TEST_F(DynamicsPages, SwitchingABlockOffGreysItsCurveAndKeepsItsShape)
{
    Cchgate* g = root->ch[2]->gate;
    g->on->setInt(1);
    g->filter->on->setInt(1);
    show(2);
    // Counts the pixels whose blue is more than 60 above their red. Grey has equal parts and never
    // counts; with red 40, blue 101 counts and blue 100 does not. The sum is done in int, so a
    // bright red cannot wrap around.
    const auto blueIn = [](juce::Component& c)
    {
        const juce::Image image = corvel::test::paintComponent(c);
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt(x, y).getBlue() > image.getPixelAt(x, y).getRed() + 60 ? 1 : 0;
        return n;
    };
    EXPECT_GT(blueIn(gate->graph), 50);
    EXPECT_GT(blueIn(gate->keyFilter), 50);
    const std::vector<float> shape = curveOf(gate->graph);
    g->on->setInt(0);
    g->filter->on->setInt(0);
    pump();
    EXPECT_EQ(blueIn(gate->graph), 0);
    EXPECT_EQ(blueIn(gate->keyFilter), 0);
    EXPECT_EQ(curveOf(gate->graph), shape);
    EXPECT_FALSE(gate->onButton.getToggleState());
    EXPECT_FALSE(gate->filterButton.getToggleState());
}

TEST_F(DynamicsPages, PresetsLoadAtOnceOrAfterOkAndCancelOrADismissedBoxLoadsNothing)
{
    // What each preset sets, applied straight to a strip nobody shows.
    struct Preset
    {
        int kind, index;
        const char* title;
        const char* caption;
        // Finds the node through root at the time of the call, not when the table is built,
        // because each case below runs on a mixer tree of its own.
        std::function<Cnode*(int)> node;
    };
    const Preset presets[] = {
        {3, 2, "Load gate preset? ", "Acoustic", [](int s) { return root->ch[s]->gate; }},
        {5, 2, "Load compressor preset? ", "Bass", [](int s) { return root->ch[s]->dyn; }},
    };
    struct Case
    {
        bool confirm;
        // Otherwise the index of the pressed button: 0 is Ok, 1 is Cancel, and -1 is a box closed
        // without a choice.
        int answer; // -2: no box at all (the link has none)
        bool loads;
    };
    for (const Preset& p : presets)
        for (const Case c : {Case{false, -1, true}, Case{true, 0, true}, Case{true, 1, false}, Case{true, -1, false},
                             Case{true, -2, false}})
        {
            SCOPED_TRACE(testing::Message() << p.caption << " confirm " << c.confirm << " answer " << c.answer);
            corvel::test::ScopedMixerTree fresh;
            // The pages are built after the new tree and reset at the end of the pass, while that
            // tree still exists, so they never outlive the parameters they are bound to.
            gate = std::make_unique<ChannelGate>(nullptr);
            comp = std::make_unique<ChannelCompressor>(nullptr);
            DynamicsPage* page = p.kind == 3 ? static_cast<DynamicsPage*>(gate.get()) : comp.get();
            root->localprefs->confirm[2]->setInt(c.confirm ? 1 : 0);
            // Strip 9 serves as the reference for what the preset contains. If strip 4 already
            // held the same values, loading and not loading would look alike, hence the check that
            // the two lists differ.
            ASSERT_TRUE(loadPresetFile(p.kind, 9, p.index));
            const std::vector<int> before = positionsOf(p.node(4)), preset = positionsOf(p.node(9));
            ASSERT_NE(before, preset);
            show(4);
            dialogs.asked.clear();
            answerWith(c.answer);
            if (c.answer == -2)
                link->setDialogs(nullptr);

            corvel::test::click(page->presetButtons[size_t(p.index)]);
            // Puts the dialogs back straight after the click, so the case without a box does not
            // affect the following ones.
            link->setDialogs(&dialogs);
            EXPECT_EQ(positionsOf(p.node(4)), c.loads ? preset : before);
            EXPECT_EQ(page->getLitPreset(), c.loads ? p.index : -1);
            // One question is expected only when confirmation is on and there is a box to show:
            // confirm with answer 1 gives 1, confirm with -2 gives 0, and no confirmation gives 0.
            ASSERT_EQ(dialogs.asked.size(), c.confirm && c.answer != -2 ? 1u : 0u);
            if (!dialogs.asked.empty())
            {
                const linktest::sAsked& q = dialogs.asked.front();
                EXPECT_EQ(q.icon, osc::Ticon::question);
                EXPECT_EQ(q.title, p.title);
                EXPECT_EQ(q.message, p.caption);
                EXPECT_EQ(q.buttons, juce::StringArray({"Ok", "Cancel"}));
            }
            gate.reset();
            comp.reset();
            // Throws away the records this pass left behind, so the pages of the next pass do not
            // receive them.
            sink->take();
        }
    // The loop leaves both pointers empty, so the fixture gets its two pages back.
    gate = std::make_unique<ChannelGate>(nullptr);
    comp = std::make_unique<ChannelCompressor>(nullptr);
}

TEST_F(DynamicsPages, APresetGoesToTheStripClickedOnWhateverIsShownWhenOkIsPressed)
{
    root->localprefs->confirm[2]->setInt(1);
    show(3);
    const std::vector<int> untouched = positionsOf(root->ch[8]->gate);
    // The callback runs after the click and before the answer is returned, so the page has to
    // remember strip 3 from the moment of the click. Reading the shown strip after Ok would load
    // the preset into 8.
    dialogs.answer = [this](const linktest::sAsked&)
    {
        // The selection moves while the box is open.
        show(8);
        return 0;
    };
    corvel::test::click(gate->presetButtons[0]);
    EXPECT_EQ(gate->getStrip(), 8);
    EXPECT_EQ(positionsOf(root->ch[8]->gate), untouched);
    EXPECT_EQ(root->ch[3]->gate->mode->getInt(), 3) << "the kick preset gates";
    EXPECT_EQ(gate->getLitPreset(), 0);
}

TEST_F(DynamicsPages, AutoTimeHidesTheEnvelopeWidgetsAndBringsThemBackWithTheirValues)
{
    Cchcomp* d = root->ch[4]->dyn;
    d->autotime->setInt(0);
    show(4);
    // The label is looked for in the painted page, as light pixels in the area where it stands,
    // and each call paints the page afresh.
    const auto attackLabel = [this] {
        return corvel::test::lightPixels(corvel::test::paintComponent(*comp), {440, 274, 150, 18});
    };
    EXPECT_FALSE(comp->isAutoTiming());
    EXPECT_GT(attackLabel(), 40);
    for (int k = 3; k < 6; ++k)
        EXPECT_TRUE(comp->valueFader(k).isVisible() && comp->valueBox(k).isVisible() && comp->scale(k).isVisible());
    EXPECT_TRUE(comp->envelopeSelector.isVisible());
    EXPECT_TRUE(comp->envelope.isVisible());

    d->autotime->setInt(1);
    pump();
    EXPECT_TRUE(comp->isAutoTiming());
    EXPECT_TRUE(comp->autoButton.getToggleState());
    for (int k = 0; k < 8; ++k)
    {
        // Only 3, 4 and 5 disappear. Ratio, mix and gain before them and the two filter values
        // after them stay.
        const bool shown = k < 3 || k > 5;
        EXPECT_EQ(comp->valueFader(k).isVisible(), shown) << k;
        EXPECT_EQ(comp->valueBox(k).isVisible(), shown) << k;
        EXPECT_EQ(comp->scale(k).isVisible(), shown) << k;
    }
    EXPECT_FALSE(comp->envelopeSelector.isVisible());
    EXPECT_FALSE(comp->envelope.isVisible());
    EXPECT_EQ(attackLabel(), 0);

    // Changed meanwhile, shown as they are now.
    d->attack->setInt(33);
    d->autotime->setInt(0);
    pump();
    EXPECT_TRUE(comp->valueFader(3).isVisible());
    EXPECT_EQ(comp->valueFader(3).getValue(), 33.0);
    EXPECT_EQ(comp->valueBox(3).param, d->attack);
    EXPECT_TRUE(comp->envelopeSelector.isVisible());
    EXPECT_TRUE(comp->envelope.isVisible());
    EXPECT_GT(attackLabel(), 40);
}

TEST_F(DynamicsPages, TheMainLrHasNoKeySourceButEveryOtherControl)
{
    show(21);
    // "KeySrc" stands between the filter switch and the key source box.
    const juce::Rectangle<int> label(665, 118, 45, 18);
    // Checking the bus first proves that the rectangle really covers the label; otherwise the
    // count of 0 for the main LR could simply come from looking in the wrong place.
    EXPECT_GT(corvel::test::lightPixels(corvel::test::paintComponent(*comp), label), 20);
    show(31);
    EXPECT_TRUE(comp->isVisible());
    EXPECT_FALSE(comp->keySource.isVisible());
    // Hiding the box is not enough: it must also let go of the parameter of bus 21 that it was
    // bound to before.
    EXPECT_EQ(comp->keySource.param, nullptr);
    EXPECT_EQ(corvel::test::lightPixels(corvel::test::paintComponent(*comp), label), 0);
    const Cchcomp* d = root->ch[31]->dyn;
    EXPECT_EQ(comp->thresholdFader.param, d->thr);
    EXPECT_EQ(comp->filterButton.param, d->filter->on);
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(comp->valueFader(k).isVisible()) << k;
    EXPECT_TRUE(comp->modeSelector.isVisible());
    EXPECT_TRUE(comp->kneeSelector.isVisible());
}

TEST_F(DynamicsPages, SlotZeroFeedsTheReductionMeterTheThresholdBarAndTheHeaders)
{
    show(7);
    // All eight levels differ, so a widget reading the wrong word shows the wrong number. The gate
    // takes its reduction from the third word, -9, and its threshold bar from the seventh, -21;
    // the compressor uses the fourth, -12, and the eighth, -24.
    std::vector<int16_t> row = {dB(-3), dB(-6), dB(-9), dB(-12), dB(-15), dB(-18), dB(-21), dB(-24)};
    sMSG m = meterRecord(0, row);
    gate->processMessage(&m);
    comp->processMessage(&m);
    // A reduction meter shows the reduction above its floor.
    EXPECT_FLOAT_EQ(gate->reductionMeter.getShownValue(0), gate->reductionMeter.getFloor() + 9.0f);
    EXPECT_FLOAT_EQ(gate->thresholdFader.getShownValue(0), -21.0f);
    EXPECT_FLOAT_EQ(comp->reductionMeter.getShownValue(0), comp->reductionMeter.getFloor() + 12.0f);
    EXPECT_FLOAT_EQ(comp->thresholdFader.getShownValue(0), -24.0f);
    EXPECT_FLOAT_EQ(gate->inField.getMeter().getShownValue(0), -3.0f);
    EXPECT_FLOAT_EQ(comp->outField.getMeter().getShownValue(0), -15.0f);
    sMSG other = meterRecord(6, row);
    gate->processMessage(&other);
    EXPECT_FLOAT_EQ(gate->reductionMeter.getShownValue(0), gate->reductionMeter.getFloor() + 9.0f)
        << "other slots are ignored";
}

TEST_F(DynamicsPages, ScreenshotsOfAChannelAndABus)
{
    ASSERT_TRUE(loadPresetFile(3, 1, 1));
    ASSERT_TRUE(loadPresetFile(5, 1, 3));
    // Loaded here for the bus picture further down, before either page shows anything.
    ASSERT_TRUE(loadPresetFile(5, 22, 2));
    root->ch[1]->config->name->setString("Snare Top");
    root->ch[1]->gate->filter->on->setInt(1);
    show(1);
    std::vector<int16_t> row = {dB(-8), 0, dB(-6), dB(-4), dB(-10), 0, dB(-20), dB(-18)};
    sMSG m = meterRecord(0, row);
    gate->processMessage(&m);
    comp->processMessage(&m);
    juce::Image image = corvel::test::paintComponent(*gate);
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_gate_channel.png"));
    EXPECT_EQ(corvel::test::argb(image, 90, 300), 0xff111111u) << "the panel";
    EXPECT_EQ(corvel::test::argb(image, 213, 30), 0xff4b4b4bu) << "the frame around the gate curve";
    EXPECT_GT(corvel::test::lightPixels(image, {256, 10, 116, 18}), 20) << "\"Gain\"";
    EXPECT_GT(corvel::test::lightPixels(image, {336, 28, 68, 90}), 50) << "the mode labels";
    image = corvel::test::paintComponent(*comp);
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_comp_channel.png"));
    EXPECT_EQ(corvel::test::argb(image, 432 + 2, 32 + 2), 0xff000000u) << "black behind the envelope";
    EXPECT_GT(corvel::test::lightPixels(image, {334, 20, 43, 96}), 50) << "the knee labels";

    show(22);
    // The gate is painted through a parent because JUCE skips hidden children there.
    // addChildComponent leaves the visible flag as it is, so the page's own decision to hide is
    // what gets tested; addAndMakeVisible would override it.
    juce::Component tab;
    tab.setSize(989, 334);
    tab.addChildComponent(*gate);
    image = corvel::test::paintComponent(tab, juce::Colour(0xff3e3e3e));
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_gate_bus.png"));
    EXPECT_EQ(corvel::test::lightPixels(image, tab.getLocalBounds()), 0) << "a bus has no gate: nothing shows";
    // A JUCE parent does not own its children, so the gate is only detached here and the fixture's
    // pointer still deletes it.
    tab.removeChildComponent(gate.get());
    image = corvel::test::paintComponent(*comp);
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_comp_bus.png"));
    EXPECT_TRUE(comp->keySource.isVisible());
    EXPECT_GT(corvel::test::lightPixels(image, {100, 110, 68, 114}), 50) << "the preset buttons";
}
} // namespace
