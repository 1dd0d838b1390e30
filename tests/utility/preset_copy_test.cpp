// Channel copy and paste between strip classes (the sections each switch lets through, the routing sources kept out
// of the copy, the equaliser bands renumbered between four-band and six-band strips), a paste after a preset save,
// and the two call-outs: the save/load call-out's texts and dialog titles by page, its dialog running only after the
// call-out has gone, and the paste call-out's captions, "Select All" and "Paste".
#include "utility/preset_fixture.h"

#include "controls/controls_fixture.h"
#include "model/fresh_root.h"
#include "model/logic.h"
#include "support/GuiTestSupport.h"
#include "surface/mainsection.h"

#include <gtest/gtest.h>

namespace
{
using corvel::test::dumpOf;
using corvel::test::PresetTest;
using corvel::test::textAt;

// Bit k of a mask stands for pastescope[k], which setSwitches relies on. Eq is 8, so it is bit 3
// and drives pastescope[3]; All is 1 + 2 + 4 + 8 + 16 + 32 = 63, all six switches.
enum : unsigned
{
    Config = 1,
    Input = 2,
    Gate = 4,
    Eq = 8,
    Comp = 16,
    Mix = 32,
    All = 63,
};

// Gives every parameter of strip `s` a value of its own, different for each seed.
void fillStrip(int s, int seed)
{
    // Counts the numeric parameters over the whole strip, not per group, because the walk shares
    // it by reference. Text parameters do not advance it.
    int k = 0;
    // A std::function rather than auto, because the lambda calls itself for nested groups.
    const std::function<void(Cnode&)> walk = [&](Cnode& node)
    {
        for (Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
        {
            if (!c->isParam())
            {
                walk(*c);
                continue;
            }
            auto* p = static_cast<Cparam*>(c);
            // Text takes the seed and the strip, such as "n1-16". A number takes a step inside its
            // range, as the remainder stays below getNumSteps(): the first parameter, if it has
            // two steps, gets offset 4 % 2 = 0 with seed 1 and 7 % 2 = 1 with seed 2.
            if (p->lawType() == ntString)
                p->setString(("n" + std::to_string(seed) + "-" + std::to_string(s)).c_str());
            else
                p->setInt(p->getMin() + (7 * k++ + 3 * seed + 1) % p->getNumSteps());
        }
    };
    walk(*root->ch[s]);
}

// A section's text without the strip's path, so sections of different strips compare.
std::string section(const Cnode* node)
{
    // A strip class that lacks the section has a null pointer here. The marker lets two missing
    // sections count as equal and avoids the dereference.
    return node == nullptr ? "<none>" : dumpOf(*node, node->getPathLen());
}

// Bands count from one, as in the parameter paths: band(26, 5) reads band[4] of strip 26.
std::string band(int s, int b)
{
    return section(root->ch[s]->eq->band[b - 1]);
}

// Takes only the name and the colour. The sources in the same node are not pasted, so a comparison
// of the whole node would fail after a correct paste.
std::string configOf(int s)
{
    Cchconfig& c = *root->ch[s]->config;
    return textAt(c, "name") + " " + textAt(c, "color");
}

// Writes the cleared bits as well as the set ones, so no switch stays on from an earlier case.
// With Eq (8) only (8 >> 3) & 1 gives 1.
void setSwitches(unsigned mask)
{
    for (int k = 0; k < Cpasteselect::numSections; ++k)
        local->chan->pastescope[k]->setInt((mask >> k) & 1u);
}

// Each case fills both strips anew, records the target, copies from the source, pastes, and then
// checks two things: what had to arrive and what had to stay.
TEST_F(PresetTest, PastedSectionsFollowTheSwitchesAndTheEqualiserBands)
{
    struct Case
    {
        const char* label;
        // Indices into root->ch count from zero: 0 is channel 1, 21 is bus 1 and 31 is the main
        // LR.
        int source, target;
        unsigned switches;
        std::function<bool(int s, int t)> done; // true once the paste has applied what it should
    };
    // Filled before the paste; compared after it.
    std::string before, initBand2, initBand5;
    // Holds `before` by reference, so it compares with the snapshot of the case in hand, not with
    // the text at the time the lambda was made.
    const auto unchanged = [&](int t) { return dumpOf(*root->ch[t], root->ch[t]->getPathLen()) == before; };
    const Case cases[] = {
        {"channel 1 onto channel 2, everything", 0, 1, All,
         [](int s, int t)
         {
             const Cchannel &a = *root->ch[s], &b = *root->ch[t];
             return configOf(s) == configOf(t) && section(a.preamp) == section(b.preamp) &&
                    section(a.gate) == section(b.gate) && section(a.eq) == section(b.eq) &&
                    section(a.dyn) == section(b.dyn) && section(a.mix) == section(b.mix);
         }},
        {"bus 1 onto channel 3, EQ only", 21, 2, Eq,
         [](int s, int t)
         {
             // Six bands onto four: the target's 1, 2, 3, 4 come from the source's 1, 3, 4, 6.
             // Source bands 2 and 5 have no place and are dropped.
             return textAt(*root->ch[t]->eq, "on") == textAt(*root->ch[s]->eq, "on") && band(t, 1) == band(s, 1) &&
                    band(t, 2) == band(s, 3) && band(t, 3) == band(s, 4) && band(t, 4) == band(s, 6);
         }},
        {"channel 4 onto the main LR, EQ only", 3, 31, Eq,
         [&](int s, int t)
         {
             // The reverse mapping: bands 1 to 4 land on 1, 3, 4 and 6. Bands 2 and 5 have no
             // source, and they must show the start values, not the seed 2 values the target held
             // before.
             return band(t, 1) == band(s, 1) && band(t, 3) == band(s, 2) && band(t, 4) == band(s, 3) &&
                    band(t, 6) == band(s, 4) && band(t, 2) == initBand2 && band(t, 5) == initBand5;
         }},
        {"bus 2 onto bus 3, EQ only", 22, 23, Eq,
         [](int s, int t)
         {
             // Between two buses the one EQ switch also carries the graphic equaliser node.
             return section(root->ch[s]->eq) == section(root->ch[t]->eq) &&
                    section(root->ch[s]->geq) == section(root->ch[t]->geq);
         }},
        {"bus 1 onto channel 3, Comp only", 21, 2, Comp,
         [](int s, int t) { return section(root->ch[s]->dyn) == section(root->ch[t]->dyn); }},
        {"every switch off", 0, 1, 0, [](int, int) { return true; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Refilled for every case, since an earlier paste has made some strips alike. Different
        // seeds keep `done` from being true before the paste has done anything.
        fillStrip(c.source, 1);
        fillStrip(c.target, 2);
        ASSERT_TRUE(loadIniteqfile(26, 6)); // bus 6 shows the six-band start values
        // Strip 26 is neither source nor target in any case, so it can serve as the reference for
        // the bands a four-band source cannot fill.
        initBand2 = band(26, 2);
        initBand5 = band(26, 5);
        const Cchannel& t = *root->ch[c.target];
        // Recorded before the paste and compared by position with `after`, so both lists must keep
        // the same order.
        const std::string kept[] = {textAt(*t.config, "insrc"), textAt(*t.config, "rtnsrc"), section(t.insert),
                                    section(t.grp), section(t.automix)};
        before = dumpOf(t, t.getPathLen());
        const std::string eqBefore = section(t.eq);
        // Copy and paste both act on the selected strip, so the selection has to change between
        // them. The switches are set before the paste, which goes by them.
        select(c.source);
        preset->copy(4);
        select(c.target);
        setSwitches(c.switches);
        preset->paste();
        // The paste is not finished when paste() returns; its changes arrive while messages are
        // pumped.
        EXPECT_TRUE(pumpUntil([&] { return c.done(c.source, c.target); }));
        // `done` covers only what should change. Emptying the queue first lets a stray write
        // arrive before the checks on what should stay, which would otherwise pass too early.
        ASSERT_TRUE(drainQueue());
        const std::string after[] = {textAt(*t.config, "insrc"), textAt(*t.config, "rtnsrc"), section(t.insert),
                                     section(t.grp), section(t.automix)};
        for (size_t k = 0; k < std::size(kept); ++k)
            EXPECT_EQ(after[k], kept[k]) << "routing sources, insert, groups and automix are never pasted";
        // With all switches off `done` is true at once, so this comparison is the real check of
        // that case.
        if (c.switches == 0)
        {
            EXPECT_TRUE(unchanged(c.target));
        }
        if (!(c.switches & Eq))
        {
            EXPECT_EQ(section(t.eq), eqBefore) << "the equaliser stays without its switch";
        }
    }
}

TEST_F(PresetTest, ACopyLeavesOutTheRoutingSourcesAndOutlivesPresetSaves)
{
    // Strip 16 is the aux return, so its parameters sit under rtn/aux.
    fillStrip(16, 1);
    select(16);
    preset->copy(0);
    const std::string copied(preset->getCopyText(), static_cast<size_t>(preset->getCopyLength()));
    EXPECT_EQ(copied.substr(0, copied.find('\n')), "/config \"n1-16\" " + textAt(*root, "rtn/aux/config/color"))
        << "the aux return's copy loses its return source only";
    // The check above sees only the first line; this one searches the whole copy for the value of
    // the return source.
    EXPECT_EQ(copied.find(textAt(*root, "rtn/aux/config/rtnsrc")), std::string::npos);

    fillStrip(0, 1);
    fillStrip(1, 2);
    select(0);
    preset->copy(0);
    const std::string copy(preset->getCopyText(), static_cast<size_t>(preset->getCopyLength()));
    // Another strip is selected for the save, so a save that reused the copy's buffer would leave
    // different text there.
    select(4);
    files.answerWith(inHome("input.chn"));
    preset->savePreset(2, "Save input/source preset...");
    // Without a written file the comparison below would prove nothing about saves.
    ASSERT_TRUE(inHome("input.chn").existsAsFile());
    EXPECT_EQ(std::string(preset->getCopyText(), static_cast<size_t>(preset->getCopyLength())), copy)
        << "a save builds its text elsewhere";

    // Read before the paste, while channel 2 still has its seed 2 value and channel 1 a seed 1
    // value.
    const std::string insrc = textAt(*root, "ch/02/config/insrc");
    select(1);
    setSwitches(Config | Input);
    preset->paste();
    // Only the preamp is waited for. The name and colour are then compared at once, which relies
    // on the config line being applied no later than the preamp line.
    EXPECT_TRUE(pumpUntil([] { return section(root->ch[1]->preamp) == section(root->ch[0]->preamp); }));
    EXPECT_EQ(configOf(1), configOf(0));
    EXPECT_EQ(textAt(*root, "ch/02/config/insrc"), insrc);
}

// The "/mix" values go by position (on, fader, lr, pan on strips 0-26; on, fader, pan on the main LR; on, fader on the
// effect sends): a paste between the main LR and a strip with lr keeps the pan and leaves the target's lr alone, and
// a paste between strips of one layout passes the copied line as it is.
TEST_F(PresetTest, TheMixValuesLandOnTheirOwnParametersBetweenTheMainLrAndOtherStrips)
{
    struct Case
    {
        const char* label;
        int source, target;
    };
    const Case cases[] = {
        {"channel onto LR", 0, 31},
        {"LR onto channel", 31, 2},
        {"bus onto LR", 21, 31},
        {"LR onto bus", 31, 22},
        {"aux return onto LR", 16, 31},
        {"LR onto effect return", 31, 17},
        {"channel onto channel", 0, 1},
        {"bus onto bus", 21, 22},
        {"LR onto LR", 31, 31},
        {"effect send onto channel", 27, 3},
        {"channel onto effect send", 4, 28},
        {"LR onto effect send", 31, 29},
    };
    struct sMix
    {
        int on, fader, lr, pan;
    };
    // The main LR has no lr and the effect sends have neither lr nor pan, so those two pointers
    // can be null; on and fader exist on every strip used here.
    const auto set = [](int strip, sMix v)
    {
        Cchmix& m = *root->ch[strip]->mix;
        m.on->setInt(v.on);
        m.fader->setInt(v.fader);
        if (m.lr != nullptr)
            m.lr->setInt(v.lr);
        if (m.pan != nullptr)
            m.pan->setInt(v.pan);
    };
    // Copies the selected strip and cuts its "/mix" line out of the text. The blank after "/mix"
    // keeps send lines such as "/mix/01" from matching. With the newline before it at 9 and the
    // one after it at 17, the line is the 17 - 9 - 1 = 7 characters from 10. No match gives an
    // empty string.
    const auto mixLine = [this]
    {
        preset->copy(0);
        const std::string text(preset->getCopyText(), static_cast<size_t>(preset->getCopyLength()));
        const size_t at = text.find("\n/mix ");
        return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    };
    // Ends of the fader law and a pan that read back to themselves.
    const sMix copied{1, 1023, 0, 80}, before{0, 0, 1, 10};
    setSwitches(Mix);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        set(c.source, copied);
        select(c.source);
        // This call is also the copy that the paste below uses, so it must stay before the target
        // is set. In the case of LR onto LR both are one strip, and a later copy would hold the
        // `before` values.
        const std::string sourceLine = mixLine();
        set(c.target, before);
        // Works off what is still queued, so that later changes come from the paste.
        ASSERT_TRUE(drainQueue());
        select(c.target);
        preset->paste();

        const Cchmix& from = *root->ch[c.source]->mix;
        const Cchmix& to = *root->ch[c.target]->mix;
        // A value travels only when both strips have it; otherwise the target keeps its own. LR
        // onto channel expects pan 80 and lr still 1, while an effect send onto a channel expects
        // pan 10 and lr 1.
        const bool panCopied = from.pan != nullptr && to.pan != nullptr;
        const bool lrCopied = from.lr != nullptr && to.lr != nullptr;
        const sMix expected{copied.on, copied.fader, lrCopied ? copied.lr : before.lr,
                            panCopied ? copied.pan : before.pan};
        // The lr is left out of the wait and checked once the queue is empty, together with a pan
        // that should not have moved: an untouched value looks right from the start.
        EXPECT_TRUE(pumpUntil(
            [&]
            {
                return to.on->getInt() == expected.on && to.fader->getInt() == expected.fader &&
                       (to.pan == nullptr || to.pan->getInt() == expected.pan);
            }));
        ASSERT_TRUE(drainQueue());
        if (to.lr != nullptr)
        {
            EXPECT_EQ(to.lr->getInt(), expected.lr);
        }
        if (to.pan != nullptr)
        {
            EXPECT_EQ(to.pan->getInt(), expected.pan);
        }
        // The layouts are the same when both strips have, or both lack, each of lr and pan. The
        // target is still selected, so mixLine() now copies the target.
        if ((from.lr != nullptr) == (to.lr != nullptr) && (from.pan != nullptr) == (to.pan != nullptr))
        {
            EXPECT_EQ(mixLine(), sourceLine) << "one layout: the line as copied";
        }
    }
}

// The call-outs are desktop windows of their own, so the desktop's list is searched rather than
// the tree of the main component.
bool callOutOpen()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)) != nullptr)
            return true;
    return false;
}

// Finds the content by type among the children of the open call-outs. The box owns the content, so
// the pointer must not be used once the call-out has closed; null means no such content is open.
template <class T> T* openCallOutContent()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            for (juce::Component* c : box->getChildren())
                if (auto* content = dynamic_cast<T*>(c))
                    return content;
    return nullptr;
}

TEST_F(PresetTest, TheSaveCallOutOffersThePresetOfThePageShown)
{
    struct Case
    {
        int page;
        const char* text;
        const char* title;
        const char* proposed;
    };
    const Case cases[] = {
        {0, "Save channel preset", "Save complete channel preset...", "01_chn"},
        {1, "Save channel preset", "Save complete channel preset...", "01_chn"},
        {2, "Save input/src preset", "Save input/source preset...", "01_input"},
        {3, "Save gate preset", "Save gate preset...", "01_gate"},
        {4, "Save EQ preset", "Save EQ preset...", "01_eq"},
        {5, "Save compressor preset", "Save compressor preset...", "01_comp"},
        {6, "Save sends preset", "Save sends preset...", "01_sends"},
        {7, "Save output preset", "Save output preset...", "01_output"},
        {8, "Save channel preset", "Save complete channel preset...", "01_chn"},
        {9, "Save channel preset", "Save complete channel preset...", "01_chn"},
    };
    // Channel 1 has no name here, so the proposed file names start with its number, "01".
    select(0);
    // Starts as true, so the expectation can hold only after a dialog has run and looked.
    bool openDuringDialog = true;
    // Looks for a call-out while the dialog is being answered, then returns an empty file, which
    // counts as Cancel, so no save writes anything.
    files.answer = [&](const corvel::test::ScriptedFileDialogs::sRequest&)
    {
        openDuringDialog = callOutOpen();
        return juce::File();
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        mc.mainSection->showPresetCallOutBox(0, c.page);
        Cpresetselect* popup = openCallOutContent<Cpresetselect>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getBounds().getWidth(), 140);
        // The two buttons fill the height: the second ends at 35 + 26 = 61, which leaves 3 below
        // it, as above the first.
        EXPECT_EQ(popup->getBounds().getHeight(), 64);
        EXPECT_EQ(popup->getButton(0).getButtonText(), "Save as scene");
        EXPECT_EQ(popup->getButton(0).getBounds(), juce::Rectangle<int>(2, 3, 136, 26));
        EXPECT_EQ(popup->getButton(1).getButtonText(), c.text);
        EXPECT_EQ(popup->getButton(1).getBounds(), juce::Rectangle<int>(2, 35, 136, 26));
        // The dialog comes some time after the click, so the count of requests is taken first and
        // its growth awaited. The popup is not touched after the click.
        const size_t asked = files.requests.size();
        corvel::test::click(popup->getButton(1));
        ASSERT_TRUE(pumpUntil([&] { return files.requests.size() > asked; }, 10000));
        EXPECT_FALSE(openDuringDialog) << "the call-out is gone before its dialog runs";
        EXPECT_EQ(files.requests.back().title, c.title);
        EXPECT_EQ(files.requests.back().start.getFileName(), c.proposed);
    }

    // Load mode: the same texts on every page; the channel preset goes to the strip selected when it is chosen.
    const juce::File preset1 = write(inHome("mine.chn"), "/config/name \"Chosen\"\n");
    files.answer = [&](const corvel::test::ScriptedFileDialogs::sRequest&)
    {
        openDuringDialog = callOutOpen();
        // Changes the strip while the dialog is open, from index 2 to index 7. The name must
        // therefore arrive on ch/08 and leave ch/03 empty.
        select(7);
        return preset1;
    };
    for (int page : {0, 4, 9})
    {
        mc.mainSection->showPresetCallOutBox(1, page);
        Cpresetselect* popup = openCallOutContent<Cpresetselect>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getButton(0).getButtonText(), "Load scene");
        EXPECT_EQ(popup->getButton(1).getButtonText(), "Load channel preset");
        if (page == 9)
        {
            // Painted before the click, as the popup goes away with its call-out.
            const juce::Image shot = corvel::test::paintComponent(*popup);
            EXPECT_EQ(corvel::test::argb(shot, 1, 1), 0xff111111u);
            EXPECT_TRUE(corvel::test::saveArtefactPng(shot, "preset-callout-load.png"));
            select(2);
            corvel::test::click(popup->getButton(1));
        }
        else
            popup->getParentComponent()->exitModalState(0);
        // Lets the closing finish; otherwise the next round could find the old popup instead of
        // its own.
        corvel::test::drainMessages();
    }
    EXPECT_TRUE(pumpUntil([] { return textAt(*root, "ch/08/config/name") == "Chosen"; }));
    EXPECT_FALSE(openDuringDialog);
    EXPECT_EQ(textAt(*root, "ch/03/config/name"), "");
    EXPECT_FALSE(callOutOpen());
}

TEST_F(PresetTest, ThePasteCallOutShowsBothStripsAndSetsTheSwitches)
{
    fillStrip(5, 1);
    select(5);
    preset->copy(0);
    select(21);
    // Set before the popup is built, so its toggles have a state to show: section 3 on, section 0
    // off.
    setSwitches(Eq);
    // The call-out takes over the content and returns at once. With no parent given it goes on the
    // desktop, where the search below finds it.
    juce::CallOutBox::launchAsynchronously(std::make_unique<Cpasteselect>(5), {100, 100, 40, 20}, nullptr);
    Cpasteselect* popup = openCallOutContent<Cpasteselect>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getWidth(), 100);
    EXPECT_EQ(popup->getHeight(), 224);
    EXPECT_EQ(popup->fromText(), "FROM: Chn 06");
    EXPECT_EQ(popup->toText(), "TO: Bus 1");
    EXPECT_EQ(popup->getPasteButton().getBounds(), juce::Rectangle<int>(2, 40, 96, 26));
    EXPECT_EQ(popup->getSection(5).getBounds(), juce::Rectangle<int>(6, 176, 96, 26));
    EXPECT_EQ(popup->getSelectAllButton().getBounds(), juce::Rectangle<int>(2, 200, 96, 22));
    EXPECT_TRUE(popup->getSection(3).getToggleState());
    EXPECT_FALSE(popup->getSection(0).getToggleState());

    const juce::Image shot = corvel::test::paintComponent(*popup);
    EXPECT_EQ(corvel::test::argb(shot, 1, 1), 0xff212121u);
    EXPECT_TRUE(corvel::test::saveArtefactPng(shot, "paste-callout.png"));

    // Reads the switches themselves, so the checks do not rest on what the buttons show.
    const auto switches = []
    {
        std::vector<int> v;
        for (Cparam* p : local->chan->pastescope)
            v.push_back(p->getInt());
        return v;
    };
    corvel::test::click(popup->getSelectAllButton());
    // Round brackets make six ones; braces would make the two values 6 and 1.
    EXPECT_EQ(switches(), std::vector<int>(6, 1));
    EXPECT_TRUE(popup->getSection(0).getToggleState());
    // The first click turned a mixed state fully on; from fully on, the second turns everything
    // off.
    corvel::test::click(popup->getSelectAllButton());
    EXPECT_EQ(switches(), std::vector<int>(6, 0));
    EXPECT_FALSE(popup->getSection(3).getToggleState());
    corvel::test::click(popup->getSection(4));
    EXPECT_EQ(switches(), (std::vector<int>{0, 0, 0, 0, 1, 0})) << "a toggle writes its switch";

    // Only switch 4, Comp, is on by now, so the dynamics section is what has to reach bus 1.
    corvel::test::click(popup->getPasteButton());
    corvel::test::drainMessages();
    EXPECT_FALSE(callOutOpen()) << "Paste closes the call-out";
    EXPECT_TRUE(pumpUntil([] { return section(root->ch[5]->dyn) == section(root->ch[21]->dyn); }));
}
} // namespace
