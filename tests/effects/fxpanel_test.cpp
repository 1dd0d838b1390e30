// The panel engine on a panel made for the test: the four binding rules across algorithms, sides and layers; every
// widget of a changed parameter refreshed; the meter block of the panel's slot; clicks reaching the panel; and the
// local mirror switches of an enumeration, which send the mixer nothing it did not send.
#include "panel_fixture.h"

namespace corvel::test
{
namespace
{
// The guitar amp's side length: side B of the dual amp starts at 9.
constexpr int ampSide = 9;

int onSideBOnly(int arg, int layer, int)
{
    return layer == 1 ? arg : -1;
}

enum Row
{
    hiddenWhenSingle, // knob on side index 0, hideSingle
    keptWhenSingle,   // knob on side index 9, keepSingle
    plainSwitch,      // switch on side index 8 (Cabinet), always
    displaySwitch,    // switch on side index 8, display
    sideButton,       // the side switch
    computedKnob,     // knob on parameter 3, on side B only, hideSingle
    clickArea,
    freeSwitch, // a switch of no parameter
    needle,     // the local VU element
    sharedA,    // two knobs on unit parameter 1
    sharedB,
    rowCount
};

const char* const knob = "GuitarAmp_Rotary_png";
const char* const off = "GuitarAmp_Button_Up_png";
const char* const on = "GuitarAmp_Button_Down_png";

class TestPanel : public FxPanel
{
public:
    TestPanel()
        : FxPanel(faces, {fxKnob(0, 10, 10, knob, 65, FxBind::hideSingle), fxKnob(9, 80, 10, knob, 65),
                          fxSwitch(8, 150, 10, off, on), fxSwitch(8, 220, 10, off, on, FxBind::display),
                          fxSwitch(sideSwitch, 290, 10, off, on),
                          fxKnob(computedParam(onSideBOnly, 3), 360, 10, knob, 65, FxBind::hideSingle),
                          fxClickArea(430, 10, 40, 40), fxSwitch(noParam, 500, 10, off, on),
                          fxNeedle(haldenVu, 10, 100, "HaldenComp_VU_png", 22),
                          fxKnob(unitParam(1), 300, 100, knob, 65), fxKnob(unitParam(1), 400, 100, knob, 65)})
    {
    }

    std::vector<int> clicks;
    std::vector<std::vector<int16_t>> blocks;
    int extras = 0;

protected:
    int sideFirst(int layer, int) const override { return ampSide * layer; }
    void bindExtras() override { ++extras; }
    void clicked(int row) override { clicks.push_back(row); }
    void meterChanged(const int16_t* block) override { blocks.emplace_back(block, block + effectMeterValues); }

private:
    static constexpr FxFace faces[] = {{FxFace::anyAlgorithm, "Effects_Devices_GuitarAmp_png"}};
};

// The modulation delay's enumerations mirrored into the local switches: Factor (index 1, four values) into elements
// 0-3, Serial (index 7) into element 4.
class MirrorPanel : public FxPanel
{
public:
    MirrorPanel() : FxPanel(faces, buttons(), {fxRadioGroup(1, 0, 4), fxToggleMirror(7, 4)}) {}

private:
    static std::vector<FxWidget> buttons()
    {
        std::vector<FxWidget> rows;
        for (int b = 0; b < 5; ++b)
            rows.push_back(fxStackedSwitch(localButton(b), 170 + 32 * b, 25, "ModulationDelay_ButtonLedRed_png"));
        return rows;
    }
    static constexpr FxFace faces[] = {{FxFace::anyAlgorithm, "ModulationDelay_Background_png"}};
};

class EngineTest : public PanelTest
{
protected:
    TestPanel& openTest(int alg, int layer, int slot = 0)
    {
        root->fx[slot]->type->setInt(typeOf(alg));
        sink.take();
        auto* p = new TestPanel;
        panel.reset(p);
        panel->setSize(EffectContent::panelWidth, EffectContent::panelHeight);
        panel->setParams(slot, layer, alg);
        return *p;
    }
    // The panel on the modulation delay with Factor and Serial at 0 ("1", "PAR").
    MirrorPanel& openMirror()
    {
        root->fx[0]->type->setInt(typeOf(19));
        par(1)->setInt(0);
        par(7)->setInt(0);
        sink.take();
        auto* p = new MirrorPanel;
        panel.reset(p);
        panel->setParams(0, 0, 19);
        return *p;
    }
    // Pumps; returns the effect parameter records posted while doing so (what goes to the mixer).
    std::vector<Cparam*> pumpForMixer()
    {
        std::vector<Cparam*> sent;
        for (auto records = sink.take(); !records.empty(); records = sink.take())
            for (sMSG& r : records)
            {
                if (r.kind == 'N' && r.op == ntFxparams)
                    sent.push_back(static_cast<Cparam*>(r.ptr));
                panel->processMessage(&r);
            }
        return sent;
    }
    int lit(int element) const { return local->effects[0]->fxbtn[element]->getInt(); }
    bool shown(int row) const { return panel->widgetAs<FxButton>(row)->getToggleState(); }
};
} // namespace

TEST_F(EngineTest, RulesBindHideOrKeepByAlgorithmSideAndLayer)
{
    // The stereo amp: nine parameters, one side.
    TestPanel& amp = openTest(35, 0, 2);
    EXPECT_EQ(amp.getBound(hiddenWhenSingle), par(0, 2));
    EXPECT_EQ(amp.getBound(keptWhenSingle), nullptr) << "index 9 has one position on the stereo amp";
    EXPECT_TRUE(amp.getWidget(keptWhenSingle)->isVisible()) << "but the knob stays";
    EXPECT_EQ(amp.getBound(plainSwitch), par(8, 2));
    EXPECT_EQ(amp.getBound(displaySwitch), par(8, 2));
    EXPECT_FALSE(amp.getWidget(sideButton)->isVisible()) << "no sides";
    EXPECT_FALSE(amp.getWidget(computedKnob)->isVisible());
    EXPECT_EQ(amp.getBound(needle), local->effects[2]->fxhaldencomp_vu);
    EXPECT_FALSE(amp.widgetAs<FxRotary>(needle)->slider.isVisible()) << "a needle takes no drag";
    EXPECT_EQ(amp.extras, 1);

    // The dual amp's side B: the side's indexes move by nine, unit and computed parameters do not.
    amp.setParams(2, 1, 36);
    EXPECT_EQ(amp.getFirst(), ampSide);
    EXPECT_EQ(amp.getBound(hiddenWhenSingle), nullptr) << "until the type is the dual amp";
    root->fx[2]->type->setInt(typeOf(36));
    amp.setParams(2, 1, 36);
    EXPECT_EQ(amp.getBound(hiddenWhenSingle), par(9, 2));
    EXPECT_TRUE(amp.getWidget(hiddenWhenSingle)->isVisible());
    EXPECT_EQ(amp.getBound(keptWhenSingle), nullptr) << "index 18 is beyond the dual amp's 18 parameters";
    EXPECT_EQ(amp.getBound(plainSwitch), par(17, 2));
    EXPECT_EQ(amp.getBound(sideButton), local->effects[2]->fxlayer);
    EXPECT_TRUE(amp.getWidget(sideButton)->isVisible());
    EXPECT_EQ(amp.getBound(computedKnob), par(3, 2));
    EXPECT_TRUE(amp.getWidget(computedKnob)->isVisible());
    EXPECT_EQ(amp.getBound(sharedA), par(1, 2));

    // Side A again: the computed knob hides, the kept knob keeps its last binding.
    amp.setParams(2, 0, 36);
    EXPECT_FALSE(amp.getWidget(computedKnob)->isVisible());
    EXPECT_EQ(amp.getBound(computedKnob), nullptr);
    EXPECT_EQ(amp.getBound(keptWhenSingle), par(9, 2)) << "PreAmpB has positions";
}

TEST_F(EngineTest, ARecordRefreshesEveryWidgetOfItsParameter)
{
    TestPanel& amp = openTest(35, 0);
    auto* a = amp.widgetAs<FxRotary>(sharedA);
    auto* b = amp.widgetAs<FxRotary>(sharedB);
    pump();
    par(1)->setInt(par(1)->getNumSteps() - 1);
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(a->getFrame(), 64);
    EXPECT_EQ(b->getFrame(), 64) << "both knobs of the parameter";

    par(8)->setInt(1 - par(8)->getInt());
    const bool lit = par(8)->getInt() == 1;
    sMSG cabinet = makeRecord('N', ntFxparams, 0, par(8));
    sink.take();
    EXPECT_EQ(amp.processMessage(&cabinet), 1);
    EXPECT_EQ(amp.widgetAs<FxButton>(plainSwitch)->getToggleState(), lit);
    EXPECT_EQ(amp.widgetAs<FxButton>(displaySwitch)->getToggleState(), lit);
    sMSG tick = makeRecord('T', 3, 0, nullptr);
    EXPECT_EQ(amp.processMessage(&tick), 0);
}

TEST_F(EngineTest, ClicksAndTheSlotsMeterBlockReachThePanel)
{
    TestPanel& amp = openTest(35, 0, 1);
    click(*amp.getWidget(clickArea));
    click(*amp.getWidget(freeSwitch));
    EXPECT_EQ(amp.clicks, (std::vector<int>{clickArea, freeSwitch}));

    const int cabinet = par(8, 1)->getInt();
    click(*amp.getWidget(plainSwitch));
    EXPECT_EQ(par(8, 1)->getInt(), 1 - cabinet) << "a bound switch flips its parameter";
    click(*amp.getWidget(displaySwitch));
    EXPECT_EQ(par(8, 1)->getInt(), 1 - cabinet) << "a display switch does not";
    EXPECT_EQ(amp.clicks.size(), 2u);

    std::vector<int16_t> block;
    for (int16_t k = 0; k < effectMeterValues; ++k)
        block.push_back(static_cast<int16_t>(100 + k));
    meter(1, block);
    meter(0, block);
    ASSERT_EQ(amp.blocks.size(), 2u);
    EXPECT_EQ(amp.blocks[0], block) << "slot 1's block";
    EXPECT_EQ(amp.blocks[1][0], 0) << "slot 0's block is not slot 1's";
}

TEST_F(EngineTest, MirrorsFollowTheEnumerationAndSendOnlyWhatTheUserChose)
{
    // Stale switches of an earlier panel of the slot; Factor "1", Serial "PAR".
    local->effects[0]->fxbtn[2]->setInt(1);
    openMirror();
    EXPECT_TRUE(pumpForMixer().empty()) << "opening sends nothing";
    EXPECT_EQ(lit(0), 1);
    EXPECT_EQ(lit(2), 0);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(2));

    // A click on "2/3" chooses it; the others go dark.
    click(*panel->getWidget(2));
    EXPECT_EQ(pumpForMixer(), std::vector<Cparam*>{par(1)});
    EXPECT_EQ(par(1)->getInt(), 2);
    EXPECT_EQ((std::vector<int>{lit(0), lit(1), lit(2), lit(3)}), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(0));

    // A click on the lit button leaves it lit and sends nothing.
    click(*panel->getWidget(2));
    EXPECT_TRUE(pumpForMixer().empty());
    EXPECT_EQ(lit(2), 1);
    EXPECT_TRUE(shown(2));
    EXPECT_EQ(par(1)->getInt(), 2);

    // The mixer's change moves the group without an answer.
    par(1)->setInt(3);
    sink.take();
    sMSG fromMixer = makeRecord('N', ntFxparams, 0, par(1));
    panel->processMessage(&fromMixer);
    EXPECT_TRUE(pumpForMixer().empty());
    EXPECT_EQ((std::vector<int>{lit(0), lit(1), lit(2), lit(3)}), (std::vector<int>{0, 0, 0, 1}));

    // The one-switch mirror: a click sets Serial, the mixer's value shows.
    click(*panel->getWidget(4));
    EXPECT_EQ(pumpForMixer(), std::vector<Cparam*>{par(7)});
    EXPECT_EQ(par(7)->getInt(), 1);
    par(7)->setInt(0);
    EXPECT_EQ(pumpForMixer(), std::vector<Cparam*>{par(7)}) << "only the mixer's own record";
    EXPECT_EQ(lit(4), 0);
}

TEST_F(EngineTest, MixerValuesArrivingAfterTheOpeningAreNotOverwritten)
{
    // The slot holds placeholders when the panel opens; the mixer's real values land before the panel has seen the
    // records of its own switch writes.
    local->effects[0]->fxbtn[2]->setInt(1);
    local->effects[0]->fxbtn[4]->setInt(1);
    openMirror();
    par(1)->setInt(2);
    par(7)->setInt(1);
    EXPECT_EQ(pumpForMixer(), (std::vector<Cparam*>{par(1), par(7)})) << "only the mixer's own records";
    EXPECT_EQ(par(1)->getInt(), 2);
    EXPECT_EQ(par(7)->getInt(), 1);
    EXPECT_EQ((std::vector<int>{lit(0), lit(1), lit(2), lit(3), lit(4)}), (std::vector<int>{0, 0, 1, 0, 1}));
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(shown(b), lit(b) == 1) << b;
}
} // namespace corvel::test
