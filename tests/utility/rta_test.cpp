// The analyser page on the real trees, its records handed back as the main content component hands them: the source
// rules as decision tables, the frequency labels and their thinning, both layouts, the source and solo scenarios
// (an equaliser overlay on screen keeping its strip among them), the gain fader and the typed gain under both
// ranges, the widgets following their records, the band copy of slot 4, initRta, the opening of the window online
// (slot 4 subscribed, the compact switch resizing it), and screenshots of both modes with band data.
#include "utility/rta.h"

#include "app/app_fixture.h"
#include "app/MainComponent.h"
#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/record_sink.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
using corvel::test::argb;

// Both sizes feed the expected bounds below. At this width the normal display is 780 - 130 = 650
// pixels wide, and at this height it is 398 - 78 = 320 pixels high; the label positions, scales
// and pixel checks are worked from those two results.
constexpr int pageWidth = 780;
constexpr int pageHeight = 398; // the RTA window's content

// The page reacts to parameter changes through records, and nothing here hands them over by
// itself. The fixture captures what the parameters post and plays it into the page, so a test has
// to go through set, choose or deliver before it checks a reaction that depends on a record.
class RtaPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must run first: the pointers fetched next lead into the trees this call sets up.
        initializePfactory();
        rta = local->rta;
        mixerSource = root->stat->rta->source;
        solo = root->stat->solo;
        selected = local->chan->selidx;
        root->localprefs->rtacompact->setInt(0);
        page = std::make_unique<RtaPage>(nullptr);
        page->setSize(pageWidth, pageHeight);
        deliver();
    }

    // Hands every record posted so far, and those the page's reactions post, to the page.
    void deliver()
    {
        // A batch is out of the sink before the page sees it, so records posted during the inner
        // loop form the next batch instead of disturbing this one. A new selection needs two
        // rounds: its own record makes the page write the mixer's source, whose record then comes
        // back. The loop ends on an empty batch, so reactions that kept triggering each other
        // would hang here.
        for (auto records = sink.take(); !records.empty(); records = sink.take())
            for (sMSG& r : records)
                page->processMessage(&r);
    }
    // Returns with the page settled. For the gains the integer is a position, not decibels:
    // position 4 is 24 dB in gain and 12 dB in gain30.
    void set(Cparam* p, int value)
    {
        p->setInt(value);
        deliver();
    }
    void choose(int entry)
    {
        // The synchronous notification runs the box's listener before the call returns, so the
        // records it causes are already in the sink when deliver runs.
        page->getSourceBox().setSelectedItemIndex(entry, juce::sendNotificationSync);
        deliver();
    }

    corvel::test::ScopedDefaultLook look;
    // The sink is declared before the page, so it is destroyed after it and still exists for
    // anything posted while the page is torn down.
    corvel::test::RecordingSink sink;
    Crtasetup* rta = nullptr;
    Cparam* mixerSource = nullptr;
    Cparam* solo = nullptr;
    Cparam* selected = nullptr;
    std::unique_ptr<RtaPage> page;
};
} // namespace

TEST(RtaSourceRules, WantedSourceAndShownEntry)
{
    struct Wanted
    {
        int local;
        bool prio, solo;
        int selected, source;
    };
    // Entry 0 and the unset value -1 give the selected strip; any other entry n gives source n -
    // 1, so 17 gives 16. Source 32 replaces that when priority and solo are both on; the last two
    // rows show that either one alone changes nothing.
    const Wanted wanted[] = {{-1, false, false, 5, 5},  {0, false, false, 5, 5},   {3, false, false, 5, 2},
                             {17, false, false, 5, 16}, {33, false, false, 5, 32}, {3, true, true, 5, 32},
                             {0, true, true, 9, 32},    {3, true, false, 5, 2},    {3, false, true, 5, 2}};
    for (const Wanted& w : wanted)
        EXPECT_EQ(rtasource::wanted(w.local, w.prio, w.solo, w.selected), w.source)
            << w.local << " " << w.prio << w.solo << " " << w.selected;

    struct Shown
    {
        int local, mixer, selected, entry;
    };
    // The reverse direction starts from what the mixer analyses: source 32 shows entry 33 even
    // though the choice is 3. Entry 0 appears when the choice is 0 or -1 and the mixer is on the
    // selected strip; with the mixer on 7 and strip 5 selected, -1 shows 8.
    const Shown shown[] = {{3, 2, 0, 3},   {3, 32, 0, 33}, {0, 5, 5, 0},    {-1, 5, 5, 0},
                           {0, 32, 5, 33}, {-1, 7, 5, 8},  {33, 32, 1, 33}, {17, 16, 0, 17}};
    for (const Shown& s : shown)
        EXPECT_EQ(rtasource::shownEntry(s.local, s.mixer, s.selected), s.entry)
            << s.local << " " << s.mixer << " " << s.selected;
    // The texts are indexed by box entry, one above the mixer's source number: entry 17 stands for
    // source 16.
    EXPECT_STREQ(src_txt[0], "Selected Ch");
    EXPECT_STREQ(src_txt[17], "Aux");
    EXPECT_STREQ(src_txt[33], "Monitor");
}

TEST(RtaSourceRules, FrequencyLabelPositionsAndThinning)
{
    const auto normal = rtaFrequencyLabels(pageWidth, pageHeight, false);
    ASSERT_EQ(normal.size(), 18u);
    struct Case
    {
        size_t index;
        const char* text;
        int x;
    };
    // W = 650: x = (ln f - ln 20) / ln 1000 * W, truncated, minus 9; the first label at -4.
    const Case cases[] = {{0, "20", -4}, {1, "40", 56}, {4, "100", 142}, {9, "1k", 359}, {17, "Hz  ", 631}};
    for (const Case& c : cases)
    {
        EXPECT_STREQ(normal[c.index].text, c.text);
        EXPECT_EQ(normal[c.index].x, c.x) << c.text;
        // 398 - 72 = 326, the display's lower edge (6 + 320), so the labels start directly beneath
        // it.
        EXPECT_EQ(normal[c.index].y, pageHeight - 72);
    }
    // A width of 300 leaves 300 - 130 = 170 pixels, far below the compact limit, so the full count
    // shows that the mode decides and not the space alone.
    EXPECT_EQ(rtaFrequencyLabels(300, 240, false).size(), 18u) << "the normal mode never thins";

    // Compact: W = w - 12, thinned while W is at most 439.
    const auto thin = rtaFrequencyLabels(451, 200, true);
    // 451 gives W = 439, the widest that is still thinned, and 452 further down gives 440, the
    // first that is not. Ten of the eighteen labels remain; the unit label at the end survives,
    // while 1k at index 9 is dropped.
    std::vector<std::string> texts;
    for (const auto& l : thin)
        texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"20", "60", "100", "400", "800", "2k", "4k", "6k", "10k", "Hz  "}));
    EXPECT_EQ(thin[0].y, 180);
    EXPECT_EQ(rtaFrequencyLabels(452, 200, true).size(), 18u);
}

TEST_F(RtaPageTest, NormalAndCompactLayouts)
{
    struct Case
    {
        juce::Component* widget;
        juce::Rectangle<int> bounds;
    };
    const int w = pageWidth, h = pageHeight;
    // The right-hand columns are anchored to the width and the bottom rows to the height. Each
    // scale is inset 4 pixels at both ends of its fader: the decay fader spans 80 to 194, its
    // scale 84 to 190. The compact button lies on top of the display's corner. The table is used
    // again below for visibility, where the bounds no longer apply.
    const Case cases[] = {
        {&page->getDisplay(), {6, 6, w - 130, h - 78}},
        {&page->getSourceBox(), {w - 110, 20, 100, 22}},
        {&page->getSoloPriorityButton(), {w - 111, 44, 100, 22}},
        {&page->getDecay().box, {w - 110, 64, 52, 17}},
        {&page->getDecay().fader, {w - 110, 80, 32, 114}},
        {&page->getDecay().scale, {w - 110, 84, 52, 106}},
        {&page->getPeakHold().box, {w - 55, 64, 52, 17}},
        {&page->getPeakHold().fader, {w - 55, 80, 32, 114}},
        {&page->getGain().box, {w - 110, 204, 52, 17}},
        {&page->getGain().fader, {w - 110, 220, 32, 114}},
        {&page->getGain().scale, {w - 110, 224, 52, 106}},
        {&page->getOverlay().fader, {w - 55, 220, 32, 114}},
        {&page->getAutoGainButton(), {w - 111, 340, 100, 22}},
        {&page->getSpectrographButton(), {w - 110, 364, 100, 22}},
        {&page->getRangeSelector(), {w - 274, h - 47, 50, 47}},
        {&page->getTapSelector(), {w - 220, h - 47, 50, 47}},
        {&page->getDetectorSelector(), {w - 170, h - 47, 50, 47}},
        {&page->getOption(0), {95, h - 50, 100, 20}},
        {&page->getOption(1), {200, h - 50, 100, 20}},
        {&page->getOption(2), {95, h - 28, 100, 20}},
        {&page->getOption(3), {200, h - 28, 100, 20}},
        {&page->getOption(4), {285, h - 28, 120, 20}},
        {&page->getCompactButton(), {6, 6, 36, 36}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.widget->getBounds(), c.bounds) << c.widget->getName();
        EXPECT_TRUE(c.widget->isVisible()) << c.widget->getName();
    }
    EXPECT_EQ(page->getOption(4).getButtonText(), "Use RTA Source");
    EXPECT_EQ(page->getOption(3).getButtonText(), "Post Geq");
    EXPECT_EQ(page->getRangeSelector().getButton(1)->getButtonText(), "60 dB");
    EXPECT_EQ(page->getDetectorSelector().getButton(0)->getButtonText(), "Peak");
    EXPECT_EQ(page->getDecay().fader.findColour(juce::Slider::rotarySliderFillColourId).getARGB(), 0xff63a9ffu);
    EXPECT_EQ(page->getDecay().box.findColour(juce::TextEditor::outlineColourId).getARGB(), 0xff111111u);

    // The compact switch: only the display and the compact button stay.
    juce::Component::SafePointer<juce::Component> compact(&page->getCompactButton());
    corvel::test::click(page->getCompactButton());
    // Hands back what the click posted, so the checks below see the settled layout.
    deliver();
    EXPECT_TRUE(page->isCompact());
    // The width loses a 6 pixel margin on both sides. The height loses 6 above and 20 below, the
    // strip in which the compact labels start at h - 20.
    EXPECT_EQ(page->getDisplay().getBounds(), juce::Rectangle<int>(6, 6, w - 12, h - 26));
    for (const Case& c : cases)
        EXPECT_EQ(c.widget->isVisible(), c.widget == &page->getDisplay() || c.widget == compact.getComponent())
            << c.widget->getName();
    // A range change rebinds the gain fader, which must stay hidden.
    set(rta->range, 1);
    EXPECT_FALSE(page->getGain().fader.isVisible());
    EXPECT_FALSE(page->getGain().box.isVisible());

    // This limit is measured on the page's width, unlike the label thinning, which goes by the
    // width less 12. A page 451 wide therefore thins its labels and still has the large button.
    for (int width : {439, 440})
    {
        page->setSize(width, 160);
        EXPECT_EQ(page->getCompactButton().getWidth(), width > 439 ? 36 : 18) << width;
        EXPECT_EQ(page->getCompactButton().getHeight(), width > 439 ? 36 : 18) << width;
    }
    // The size goes back before the mode does, so the last check can compare with the bounds of
    // the first layout.
    page->setSize(w, h);
    set(root->localprefs->rtacompact, 0);
    EXPECT_TRUE(page->getSourceBox().isVisible());
    EXPECT_EQ(page->getDisplay().getBounds(), juce::Rectangle<int>(6, 6, w - 130, h - 78));
}

TEST_F(RtaPageTest, SourceChoiceSetsTheMixersSourceAndFollowsTheSelection)
{
    // Nothing chosen yet counts as "Selected Ch": the box shows it and the mixer follows the selection.
    ASSERT_EQ(rta->source->getInt(), -1);
    EXPECT_EQ(page->getSourceBox().getSelectedItemIndex(), 0);
    set(selected, 6);
    EXPECT_EQ(mixerSource->getInt(), 6);

    set(rta->pos, 1);
    // The page copies the tap to the mixer's own parameter. The check after the next choice shows
    // that changing the source leaves that copy alone.
    EXPECT_EQ(root->stat->rta->pos->getInt(), 1) << "the tap follows local pos";
    choose(33);
    EXPECT_EQ(rta->source->getInt(), 33);
    EXPECT_EQ(mixerSource->getInt(), 32) << "\"Monitor\"";
    EXPECT_EQ(root->stat->rta->pos->getInt(), 1);

    choose(3);
    EXPECT_EQ(mixerSource->getInt(), 2) << "\"Chan 03\"";
    set(selected, 9);
    EXPECT_EQ(mixerSource->getInt(), 2) << "a fixed choice ignores the selection";

    choose(0);
    EXPECT_EQ(mixerSource->getInt(), 9) << "\"Selected Ch\"";
    set(selected, 11);
    EXPECT_EQ(mixerSource->getInt(), 11);

    // Another user of the analyser moved it: the box shows what the mixer analyses; choosing the entry the
    // parameter already holds applies it again.
    choose(3);
    set(mixerSource, 20);
    // The choice 3 wants source 2 but the mixer is on 20, so the box has to show 20 + 1 = 21.
    page->checkrtasource();
    EXPECT_EQ(page->getSourceBox().getSelectedItemIndex(), 21);
    EXPECT_EQ(rta->source->getInt(), 3) << "the choice keeps its value";
    // The box stands on 21 now, so selecting 3 is a change for it and its listener is notified. A
    // JUCE combo box sends nothing when the entry it already shows is selected again.
    choose(3);
    EXPECT_EQ(mixerSource->getInt(), 2);
    EXPECT_EQ(page->getSourceBox().getSelectedItemIndex(), 3);
}

TEST_F(RtaPageTest, SoloTakesTheAnalyserAndGivesItBack)
{
    struct Case
    {
        const char* what;
        int choice;
        bool prio;
        // Set before the solo starts, so that the page finds a source at that moment which its own
        // choice did not ask for.
        int movedTo;   // the mixer's source set by another analyser user before the solo, or -1
        int selectNow; // the strip selected while the solo is on
        int during, after;
    };
    // Second row traced: strip 1 is selected, so the mixer is on 1; the solo moves it to 32;
    // selecting 9 changes nothing yet; the end of the solo works the source out afresh and gives
    // 9, not the 1 from before. In the last row the solo still takes the analyser, but its end
    // restores nothing and the mixer stays on 32.
    const Case cases[] = {
        {"Chan 03", 3, true, -1, 4, 32, 2},
        {"Selected Ch returns to the strip selected now", 0, true, -1, 9, 32, 9},
        {"nothing chosen yet counts as Selected Ch", -1, true, -1, 5, 32, 5},
        {"Monitor stays", 33, true, -1, 4, 32, 32},
        {"no solo priority", 3, false, -1, 4, 2, 2},
        {"not the page's own source: left to its owner", 3, true, 7, 4, 32, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        set(solo, 0);
        set(rta->soloprio, 0);
        set(selected, 1);
        // A new page for each case, so no take-over remembered from the previous one can cause a
        // restore here. Solo and priority are already off when it is built.
        page = std::make_unique<RtaPage>(nullptr);
        page->setSize(pageWidth, pageHeight);
        // An unset choice is written without its own delivery; the next set hands that record
        // over. The mixer's source is then written explicitly, so all cases start from the source
        // their choice wants with strip 1 selected.
        if (c.choice >= 0)
            set(rta->source, c.choice);
        else
            rta->source->setInt(-1);
        set(mixerSource, rtasource::wanted(c.choice, false, false, 1));
        if (c.movedTo >= 0)
            set(mixerSource, c.movedTo);
        set(rta->soloprio, c.prio ? 1 : 0);

        set(solo, 1);
        EXPECT_EQ(mixerSource->getInt(), c.during);
        set(selected, c.selectNow);
        EXPECT_EQ(mixerSource->getInt(), c.during) << "the selection waits for the solo to end";
        set(solo, 0);
        EXPECT_EQ(mixerSource->getInt(), c.after);
    }
}

// Range 0 spans 30 dB and is served by gain, up to 60 dB; range 1 spans 60 dB and is served by
// gain30, up to 30 dB. Both gains share one fader position, worth 6 dB a step in gain and 3 dB in
// gain30, so the fader keeps its place when the range changes.
TEST_F(RtaPageTest, GainFaderFollowsTheRangeAndScalesTheDisplay)
{
    set(rta->autogain, 0);
    EXPECT_FALSE(page->getDisplay().isAutoGain());
    EXPECT_FALSE(page->getAutoGainButton().getToggleState());
    const int displayHeight = page->getDisplay().getHeight();

    set(rta->range, 1);
    // The same fader and box are bound to the other parameter, so code holding on to them must not
    // assume which gain they edit.
    EXPECT_EQ(page->getGain().fader.param, rta->gain30);
    EXPECT_EQ(page->getGain().box.param, rta->gain30);
    EXPECT_STREQ(page->getGain().scale.drawing().labels.front().text, "30");
    // No records are delivered before the checks that follow: moving the fader has to write both
    // gains and rescale the display within this call.
    page->getGain().fader.setValue(10, true);
    EXPECT_FLOAT_EQ(rta->gain30->getFloat(), 30.0f);
    EXPECT_FLOAT_EQ(rta->gain->getFloat(), 60.0f);
    // With a height of 320 this is 40960 / 60, cut to 682; under the 30 dB range it is 40960 / 30,
    // cut to 1365. The offset is the active gain in units of 1/256 dB.
    EXPECT_EQ(page->getDisplay().getScale(), displayHeight * 128 / 60);
    EXPECT_EQ(page->getDisplay().getOffset(), 30 * 256);

    page->getGain().fader.setValue(4, true);
    set(rta->range, 0);
    EXPECT_EQ(page->getGain().fader.param, rta->gain);
    EXPECT_STREQ(page->getGain().scale.drawing().labels.front().text, "60");
    // Position 4 was set under the other range as 12 dB of gain30; it now reads as 24 dB of gain,
    // hence the offset of 24 * 256.
    EXPECT_EQ(static_cast<int>(page->getGain().fader.getValue()), 4);
    EXPECT_EQ(page->getDisplay().getScale(), displayHeight * 128 / 30);
    EXPECT_EQ(page->getDisplay().getOffset(), 24 * 256);
    page->getGain().fader.setValue(6, true);
    EXPECT_FLOAT_EQ(rta->gain->getFloat(), 36.0f);
    EXPECT_FLOAT_EQ(rta->gain30->getFloat(), 18.0f);
    EXPECT_EQ(page->getDisplay().getOffset(), 36 * 256);

    set(rta->autogain, 1);
    EXPECT_TRUE(page->getDisplay().isAutoGain());
    EXPECT_TRUE(page->getAutoGainButton().getToggleState());
}

// An equaliser overlay on screen keeps its strip through a solo: neither the take-over nor its restore writes, and no
// restore follows later from a take-over the overlay replaced.
TEST_F(RtaPageTest, AnOverlayOnScreenKeepsItsStripThroughASolo)
{
    bool overlayShown = false;
    // The page asks through this callback whenever it needs to know, so flipping the captured flag
    // is enough to show or hide the overlay.
    page->eqOverlayOnScreen = [&overlayShown] { return overlayShown; };
    set(solo, 0);
    set(rta->soloprio, 1);
    set(selected, 1);
    set(rta->source, 3); // "Chan 03", mixer source 2
    set(solo, 1);
    ASSERT_EQ(mixerSource->getInt(), 32) << "the take-over";

    // The overlay has to count as shown before the solo ends; otherwise the pending restore would
    // put the mixer back on source 2.
    overlayShown = true;
    set(mixerSource, 7); // the overlay analyses its strip
    set(solo, 0);
    EXPECT_EQ(mixerSource->getInt(), 7) << "no restore over the overlay";
    set(solo, 1);
    EXPECT_EQ(mixerSource->getInt(), 7) << "no take-over";

    // Hidden before the solo ends, so the overlay can no longer be what holds a restore back: the
    // source stays only if the skipped take-over left nothing to restore.
    overlayShown = false;
    set(solo, 0);
    EXPECT_EQ(mixerSource->getInt(), 7) << "no restore from the skipped take-over once the overlay is gone";
}

// The gain box, typed into and confirmed with Return under either range: the other gain follows to the same
// position, the fader shows it, and the display takes the new gain's scaling at once.
TEST_F(RtaPageTest, ATypedGainScalesTheDisplayAndKeepsBothGainsTogether)
{
    set(rta->autogain, 0);
    set(rta->range, 0);
    set(rta->gain, 0);
    set(rta->gain30, 0);
    struct Case
    {
        int range;
        const char* typed;
        float gain, gain30;
    };
    // The typed number goes to the gain bound under that range, and the other follows by position.
    // 42 under range 0 is position 7, so gain30 becomes 7 * 3 = 21; 9 under range 1 is position 3,
    // so gain becomes 3 * 6 = 18. The range changes between rows, so rebinding is covered too.
    const Case cases[] = {
        {0, "42", 42.0f, 21.0f}, {1, "9", 18.0f, 9.0f}, {1, "30", 60.0f, 30.0f}, {0, "6", 6.0f, 3.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        set(rta->range, c.range);
        xTextbox& box = page->getGain().box;
        ASSERT_EQ(box.param, c.range != 0 ? rta->gain30 : rta->gain);
        // Everything is selected first, so that the typed characters replace the shown text
        // instead of being inserted into it.
        box.setHighlightedRegion({0, box.getTotalNumChars()});
        for (const char* t = c.typed; *t != 0; ++t)
            box.keyPressed(juce::KeyPress(*t, juce::ModifierKeys(), *t));
        box.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // The text editor handles Return through a posted message, so the message queue has to run
        // before the new value exists; deliver then passes on the records it caused.
        corvel::test::drainMessages();
        deliver();
        EXPECT_FLOAT_EQ(rta->gain->getFloat(), c.gain);
        EXPECT_FLOAT_EQ(rta->gain30->getFloat(), c.gain30);
        // The integers are the shared position, so they agree although the decibel values differ
        // by a factor of two.
        EXPECT_EQ(rta->gain->getInt(), rta->gain30->getInt());
        EXPECT_EQ(static_cast<int>(page->getGain().fader.getValue()), rta->gain->getInt());
        EXPECT_EQ(page->getDisplay().getOffset(), static_cast<int>(c.range != 0 ? c.gain30 : c.gain) * 256);
    }
}

TEST_F(RtaPageTest, WidgetsFollowTheirParametersRecords)
{
    struct Case
    {
        Cparam* param;
        int value;
        juce::Button* button;
    };
    // Auto gain is the one entry switched to 0, so it checks that a button also lets go. The
    // selector entries look at the second button, the one that stands for value 1.
    const Case buttons[] = {
        {rta->mode, 1, &page->getSpectrographButton()},
        {rta->modeeq, 1, &page->getOption(0)},
        {rta->preeq, 1, &page->getOption(1)},
        {rta->modegeq, 1, &page->getOption(2)},
        {rta->geqpost, 1, &page->getOption(3)},
        {rta->srceq, 1, &page->getOption(4)},
        {rta->soloprio, 1, &page->getSoloPriorityButton()},
        {rta->autogain, 0, &page->getAutoGainButton()},
        {root->prefs->rta->det, 1, page->getDetectorSelector().getButton(1)},
        {rta->pos, 1, page->getTapSelector().getButton(1)},
    };
    for (const Case& c : buttons)
    {
        set(c.param, c.value);
        EXPECT_EQ(c.button->getToggleState(), c.value == 1) << c.param->getPath();
    }
    // Relies on the last row above, which set the local tap to 1.
    EXPECT_EQ(root->stat->rta->pos->getInt(), 1);

    struct Column
    {
        Cparam* param;
        int value;
        RtaPage::ValueColumn* column;
    };
    const Column columns[] = {{root->prefs->rta->decay, 3, &page->getDecay()},
                              {root->prefs->rta->peakhold, 5, &page->getPeakHold()},
                              {rta->visibility, 12, &page->getOverlay()},
                              {rta->gain, 9, &page->getGain()}};
    for (const Column& c : columns)
    {
        set(c.param, c.value);
        EXPECT_EQ(static_cast<int>(c.column->fader.getValue()), c.value) << c.param->getPath();
        char text[64] = {};
        c.param->getString(text);
        // Only the beginning is compared, so the box may add something after the parameter's own
        // text.
        EXPECT_TRUE(c.column->box.getText().startsWith(text)) << c.column->box.getText() << " / " << text;
    }
}

TEST_F(RtaPageTest, BandsComeFromSlotFourWhereverTheRowLies)
{
    short bands[RtaPage::numBands];
    // A different value for each band, so a shifted or swapped copy would show. -256 * j fits a
    // short up to j = 128.
    for (int j = 0; j < RtaPage::numBands; ++j)
        bands[j] = static_cast<short>(-256 * j);
    // The buffer is aligned, which makes raw + 1 odd for certain, and the spare bytes make room
    // for that shift. Reading shorts directly from such an address is undefined, so the row has to
    // be copied bytewise.
    alignas(4) char raw[2 * RtaPage::numBands + 2];
    std::memcpy(raw + 1, bands, sizeof bands); // a row at an odd address

    // Same row under slot 3. Had the page taken it, band 5 would read -1280 instead of noData.
    sMSG other = makeMessageRecord('M', 1, 3, raw + 1);
    page->processMessage(&other);
    EXPECT_EQ(RtaPage::getrtacurve()[5], RtaPage::noData);
    EXPECT_FALSE(page->getDisplay().newData);

    sMSG record = makeMessageRecord('M', 1, 4, raw + 1);
    page->processMessage(&record);
    EXPECT_EQ(std::memcmp(RtaPage::getrtacurve(), bands, sizeof bands), 0);
    EXPECT_TRUE(page->getDisplay().newData);

    // Each opening starts without data, with the display set up from the settings and the box showing the mixer.
    set(rta->source, 3);
    set(mixerSource, 12);
    // The curve still holds the row from above, so the values checked next prove that it was
    // cleared. The box must show 13 for the mixer's source 12, not the choice 3.
    page->initRta();
    for (int j = 0; j < RtaPage::numBands; ++j)
        EXPECT_EQ(RtaPage::getrtacurve()[j], RtaPage::noData) << j;
    EXPECT_FLOAT_EQ(page->getDisplay().getOverlay(), 0.7f);
    EXPECT_EQ(page->getSourceBox().getSelectedItemIndex(), 13);
}

TEST_F(RtaPageTest, ScreenshotsOfBothModesWithBands)
{
    set(rta->autogain, 0);
    set(rta->gain, 0);
    set(rta->range, 0); // 30 dB over the display's height
    set(selected, 2);
    short bands[RtaPage::numBands];
    // The division is whole-numbered, so the hill falls in steps of three bands: bands 38 to 42
    // are at -4 dB and band 43 at -5 dB.
    for (int j = 0; j < RtaPage::numBands; ++j)
        bands[j] = static_cast<short>(-256 * (4 + std::abs(j - 40) / 3)); // a hill around band 40
    sMSG record = makeMessageRecord('M', 1, 4, bands);
    const auto shoot = [&](const char* name)
    {
        // The record is handed over again for each picture, so the compact one also has band data
        // after the resize and the mode change.
        page->processMessage(&record);
        const juce::Image image = page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
        EXPECT_TRUE(corvel::test::saveArtefactPng(image, name));
        return image;
    };

    const juce::Image normal = shoot("rta_page.png");
    const juce::Rectangle<int> d = page->getDisplay().getBounds();
    // Band 40's bar, at -4 dB, ends 4/30 of the height below the display's top: the bar's colour just below that
    // line and none just above (a saturated display fails the second); the black rim around the display, a frequency
    // label's ink.
    const int bandX = d.getX() + page->getDisplay().getBandEdge(40) + 1;
    // 6 + 320 * 4 / 30 = 48. The samples at 51 and 45 leave three pixels of tolerance for rounding
    // and edge smoothing.
    const int barTop = d.getY() + d.getHeight() * 4 / 30;
    EXPECT_TRUE(corvel::test::isBluish(normal.getPixelAt(bandX, barTop + 3))) << "the bar below its top";
    EXPECT_FALSE(corvel::test::isBluish(normal.getPixelAt(bandX, barTop - 3))) << "nothing above the bar's top";
    EXPECT_EQ(argb(normal, d.getX() - 1, d.getCentreY()), 0xff000000u) << "rim";
    EXPECT_EQ(argb(normal, 3, 300), 0xff111111u);
    // One pixel in the exact text colour is enough, as smoothing blends most of a glyph. The first
    // label starts at x = -4, so columns left of the image are skipped.
    bool labelInk = false;
    for (const auto& l : rtaFrequencyLabels(pageWidth, pageHeight, false))
        for (int x = l.x; x < l.x + 30 && !labelInk; ++x)
            for (int y = l.y; y < l.y + 18 && !labelInk; ++y)
                labelInk = x >= 0 && argb(normal, x, y) == 0xffedededu;
    EXPECT_TRUE(labelInk);

    page->setSize(451, 200);
    set(root->localprefs->rtacompact, 1);
    const juce::Image compact = shoot("rta_page_compact.png");
    EXPECT_EQ(page->getDisplay().getBounds(), juce::Rectangle<int>(6, 6, 439, 174));
    EXPECT_EQ(page->getCompactButton().getWidth(), 36);
    // The display ends at 6 + 439 = 445, so x = 447 lies in the right margin and must show plain
    // background.
    EXPECT_EQ(argb(compact, 447, 150), 0xff111111u) << "no controls on the right";
}

// ---- the window on a main content component, online

namespace
{
class RtaWindowTest : public corvel::test::ShellTest
{
};
} // namespace

// Unlike the page tests, records here travel through the main content component: drainQueue takes
// the place of deliver, and the window's size is part of what the compact switch changes.
TEST_F(RtaWindowTest, OpeningSubscribesSlotFourAndTheCompactSwitchResizesTheWindow)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    juce::DocumentWindow window("main", juce::Colours::black, 0, false);
    MainContentComponent mc(&window);
    ASSERT_TRUE(drainQueue());
    // The online flag is set by hand after the loopback address is given, so the test does not
    // depend on a console answering.
    osc_comm->findDevice("127.0.0.1");
    osc_comm->online = true;
    root->localprefs->rtacompact->setInt(0);
    ASSERT_TRUE(drainQueue());

    mc.showRtaWindow();
    ASSERT_NE(mc.rtaWindow, nullptr);
    EXPECT_EQ(mc.rtaWindow->getContentComponent(), pRtaModule.get());
    EXPECT_EQ(osc_subs->slotState(4), 1);

    // Compact, made small by the user; back to normal; compact again at the remembered size.
    root->localprefs->rtacompact->setInt(1);
    ASSERT_TRUE(drainQueue());
    EXPECT_TRUE(pRtaModule->isCompact());
    EXPECT_FALSE(pRtaModule->getSourceBox().isVisible());
    // Stands in for the user dragging the window. This size has to survive the change to normal
    // mode and come back with the next compact switch.
    mc.rtaWindow->setSize(400, 150);
    root->localprefs->rtacompact->setInt(0);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(mc.rtaWindow->getBounds().getWidth(), 780);
    // The outer height: 26 more than the page's 398.
    EXPECT_EQ(mc.rtaWindow->getBounds().getHeight(), 424);
    EXPECT_TRUE(pRtaModule->getSourceBox().isVisible());
    root->localprefs->rtacompact->setInt(1);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(mc.rtaWindow->getWidth(), 400);
    EXPECT_EQ(mc.rtaWindow->getHeight(), 150);
    // The content is smaller than the window around it, so its size is read instead of taken from
    // 400 by 150. It is below 440 wide, hence the small button.
    const int w = pRtaModule->getWidth(), h = pRtaModule->getHeight();
    EXPECT_EQ(pRtaModule->getDisplay().getBounds(), juce::Rectangle<int>(6, 6, w - 12, h - 26));
    EXPECT_EQ(pRtaModule->getCompactButton().getWidth(), 18);
    root->localprefs->rtacompact->setInt(0);
    ASSERT_TRUE(drainQueue());
    osc_comm->online = false;
}
