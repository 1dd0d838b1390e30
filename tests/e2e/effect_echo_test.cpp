// Every effect algorithm against the emulator, on the real queue and link: the algorithm chosen on a unit (the four
// units in turn), its editor panel opened, and for each kind of control the panel has (knob, fader, switch, lit
// light, picture, readout) one user's set. What the mixer receives is the parameter set, in its law's form, and
// nothing else; the mixer's answer is held back until the panel has shown the set, and after it the parameter keeps
// the position set and the panel shows exactly what it showed before: every knob frame, fader cap, lit switch and
// readout, and every pixel. Screenshots of a sample are kept.
#include "e2e/sync_harness.h"

#include "controls/buttoncontrol.h"
#include "controls/controls_fixture.h"
#include "controls/fadercontrol.h"
#include "controls/rotarycontrol.h"
#include "effects/effectcontent.h"
#include "effects/fxpanel.h"
#include "effects/green7seg.h"
#include "effects/val7seg.h"
#include "images/ImageResources.h"
#include "model/dfactory.h"
#include "model/pfactory_fx.h"
#include "model/pfactory_local.h"
#include "model/pfactory_status.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace corvel::test
{
namespace
{
enum class Control
{
    knob,
    fader,
    switchButton,
    light,
    picture,
    readout,
};
constexpr Control allControls[] = {Control::knob,    Control::light,   Control::fader,
                                   Control::picture, Control::readout, Control::switchButton};

const char* controlName(Control c)
{
    switch (c)
    {
        case Control::knob:
            return "knob";
        case Control::fader:
            return "fader";
        case Control::switchButton:
            return "switch";
        case Control::light:
            return "light";
        case Control::picture:
            return "picture";
        case Control::readout:
            return "readout";
    }
    return "?";
}

// Type values whose panels are kept as screenshots: the stereo delay (its mode picture), the modulation delay (its
// factor lights), a reverb, the graphic equaliser (faders), the vintage room (its readout), the limiter and a
// vintage compressor.
const std::set<int> sampleTypes = {0, 7, 10, 26, 28, 38, 46};

// The datagrams the emulator logged, read on from where the last read ended.
class LogTail
{
public:
    struct Entry
    {
        std::string address, tags;
        juce::var args;
    };
    void open(const juce::File& f)
    {
        file = f;
        offset = 0;
        pending.clear();
    }
    // The sets received since the last call: datagrams in with arguments, the link's own upkeep left out.
    std::vector<Entry> newSets()
    {
        std::vector<Entry> out;
        juce::FileInputStream in(file);
        if (!in.openedOk())
            return out;
        in.setPosition(offset);
        pending += in.readEntireStreamAsString().toStdString();
        offset = in.getPosition();
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos)
        {
            const juce::var e = juce::JSON::parse(juce::String(pending.substr(0, eol)));
            pending.erase(0, eol + 1);
            const std::string address = e["addr"].toString().toStdString();
            const std::string tags = e["tags"].toString().toStdString();
            if (e["dir"].toString() != "in" || tags.empty() || upkeep.count(address) != 0)
                continue;
            out.push_back({address, tags, e["args"]});
        }
        return out;
    }

private:
    const std::set<std::string> upkeep = {"/renew", "/batchsubscribe", "/unsubscribe", "/xremotenfb", "/xinfo"};
    juce::File file;
    juce::int64 offset = 0;
    std::string pending;
};

// What a panel shows, widget by widget, and the slot's positions.
struct PanelState
{
    std::vector<std::string> widgets;
    std::vector<int> positions;
    juce::Image shot;
};

class EffectEchoE2E : public SyncRig
{
protected:
    void SetUp() override
    {
        initializePfactory();
        SyncRig::SetUp();
    }
    void TearDown() override
    {
        panel.reset();
        for (Cfxunit* u : root->fx)
            u->type->setInt(0);
        SyncRig::TearDown();
    }

    // Hands the records the program posted since the last call to the panel; how many.
    int deliver()
    {
        int n = 0;
        for (; delivered < listener.records.size(); ++delivered, ++n)
        {
            sMSG r = listener.records[delivered];
            if (panel != nullptr)
                panel->processMessage(&r);
        }
        return n;
    }
    void settle()
    {
        do
            drainQueue();
        while (deliver() > 0);
    }
    void awaitAnswersShown()
    {
        awaitAnswers([&] { deliver(); });
        settle();
    }

    std::vector<int> positions(int slot) const
    {
        std::vector<int> out;
        for (Cparam* p : root->fx[slot]->par)
            out.push_back(p->getInt());
        return out;
    }
    PanelState state(int slot) const
    {
        PanelState s;
        s.positions = positions(slot);
        for (int row = 0; row < panel->getWidgetCount(); ++row)
        {
            juce::Component* w = panel->getWidget(row);
            std::string t = w->isVisible() ? "shown" : "hidden";
            if (auto* knob = dynamic_cast<FxRotary*>(w))
                t += " frame " + std::to_string(knob->getFrame());
            else if (auto* fader = dynamic_cast<FxFader*>(w))
                t += " cap " + std::to_string(fader->getCapOffset());
            else if (auto* b = dynamic_cast<FxButton*>(w))
                t += b->getToggleState() ? " lit" : " dark";
            else if (auto* red = dynamic_cast<Cval7seg*>(w))
                t += " reads " + std::to_string(red->getDigits()) + "." + std::to_string(red->getPoint());
            else if (auto* green = dynamic_cast<GreenReadout*>(w))
                t += " reads " + std::to_string(green->getNumber()) + "." + std::to_string(green->getPoint());
            s.widgets.push_back(t);
        }
        s.shot = paintComponent(*panel);
        return s;
    }

    static bool isEffectParam(const Cparam* p, int slot)
    {
        for (Cparam* q : root->fx[slot]->par)
            if (q == p)
                return true;
        return false;
    }
    // The rows of the panel a user of `kind` can act on now.
    std::vector<int> candidates(Control kind, int slot) const
    {
        std::vector<int> rows;
        for (int row = 0; row < panel->getWidgetCount(); ++row)
        {
            juce::Component* w = panel->getWidget(row);
            const FxWidget& spec = panel->getRow(row);
            Cparam* p = panel->getBound(row);
            if (!w->isVisible())
                continue;
            bool fits = false;
            switch (kind)
            {
                case Control::knob:
                    fits = spec.kind == FxKind::knob && p != nullptr && isEffectParam(p, slot) &&
                           static_cast<FxRotary*>(w)->slider.isEnabled();
                    break;
                case Control::fader:
                    fits = spec.kind == FxKind::fader && p != nullptr && isEffectParam(p, slot);
                    break;
                case Control::switchButton:
                    fits = dynamic_cast<FxButton*>(w) != nullptr && p != nullptr && isEffectParam(p, slot) &&
                           spec.rule != FxBind::display;
                    break;
                case Control::light:
                    fits = dynamic_cast<FxButton*>(w) != nullptr && spec.ref.source == FxSource::fxbtn &&
                           !static_cast<FxButton*>(w)->getToggleState();
                    break;
                case Control::picture:
                    fits = spec.kind == FxKind::clickArea;
                    break;
                case Control::readout:
                    fits = dynamic_cast<Cval7seg*>(w) != nullptr && p != nullptr && isEffectParam(p, slot);
                    break;
            }
            if (fits)
                rows.push_back(row);
        }
        return rows;
    }
    // The user's set on row `row`: a knob, fader or readout to another position far from its own, a click on
    // anything else.
    void act(Control kind, int row)
    {
        juce::Component* w = panel->getWidget(row);
        Cparam* p = panel->getBound(row);
        const int steps = p != nullptr ? p->getNumSteps() : 0;
        const int next = steps > 0 ? (p->getInt() + steps / 2 + 1) % steps : 0;
        if (kind == Control::knob)
            static_cast<FxRotary*>(w)->slider.setValue(next, juce::sendNotificationSync);
        else if (kind == Control::fader)
            static_cast<FxFader*>(w)->slider.setValue(next, true);
        else if (kind == Control::readout)
            static_cast<Cval7seg*>(w)->drag.setValue(next, juce::sendNotificationSync);
        else
            click(*w);
    }

    // The set of `p` at its present position in the form its law sends: the enumeration's index, or the normalised
    // position.
    static std::string expectedSet(const Cparam* p)
    {
        if (p->lawType() == ntEnum)
            return std::string(p->getPath()) + " i " + std::to_string(p->getInt());
        char buf[64];
        std::snprintf(buf, sizeof buf, " f %.6f", static_cast<double>(p->getInt()) / (p->getNumSteps() - 1));
        return p->getPath() + std::string(buf);
    }
    static std::string setText(const LogTail::Entry& e)
    {
        std::string t = e.address + " " + e.tags;
        for (int k = 0; k < e.args.size(); ++k)
        {
            char buf[64];
            if (e.tags[static_cast<size_t>(k)] == 'f')
                std::snprintf(buf, sizeof buf, " %.6f", static_cast<double>(e.args[k]));
            else
                std::snprintf(buf, sizeof buf, " %s", e.args[k].toString().toRawUTF8());
            t += buf;
        }
        return t;
    }
    std::vector<std::string> setsSinceLastLook()
    {
        std::vector<std::string> out;
        for (const auto& e : log.newSets())
            out.push_back(setText(e));
        return out;
    }

    // The pixels of `shot` where the knob, fader or switch of `row` stands, against the image it is cut from.
    void expectShown(const juce::Image& shot, int row, const std::string& what) const
    {
        juce::Component* w = panel->getWidget(row);
        const FxWidget& spec = panel->getRow(row);
        const juce::Point<int> c = w->getBounds().getCentre();
        if (auto* knob = dynamic_cast<FxRotary*>(w))
        {
            const juce::Image strip = corvel::getImage(spec.image);
            EXPECT_EQ(argb(shot, c.x, c.y),
                      argb(strip, knob->getFrame() * knob->getFrameWidth() + w->getWidth() / 2, w->getHeight() / 2))
                << what << ": the knob's frame";
        }
        else if (auto* b = dynamic_cast<FxButton*>(w))
        {
            const juce::Image image = b->getToggleState() ? b->getDownImage() : b->getNormalImage();
            EXPECT_EQ(argb(shot, c.x, c.y), argb(image, w->getWidth() / 2, w->getHeight() / 2))
                << what << ": the switch's image";
        }
        else if (auto* fader = dynamic_cast<FxFader*>(w))
        {
            const FxFader::Skin s = FxFader::skin(spec.skin);
            const juce::Image cap = corvel::getImage(s.cap);
            const juce::Point<int> at =
                w->getPosition() +
                juce::Point<int>(s.capX + cap.getWidth() / 2, fader->getCapOffset() + s.capY + cap.getHeight() / 2);
            EXPECT_EQ(argb(shot, at.x, at.y), argb(cap, cap.getWidth() / 2, cap.getHeight() / 2))
                << what << ": the fader's cap";
        }
    }

    std::unique_ptr<FxPanel> panel;
    size_t delivered = 0;
    LogTail log;
};
} // namespace

TEST_F(EffectEchoE2E, EveryAlgorithmsControlsKeepTheValueSetAfterTheMixersAnswer)
{
    startRig();
    ScopedDefaultLook look;
    connectAndSync();
    log.open(logFile);
    awaitAnswersShown();
    setsSinceLastLook();

    std::map<Control, int> tried;
    for (int type = 0; type < Cfxdsp::numAlgorithms; ++type)
    {
        const int alg = fxdsp.getAlgNum(type);
        const int slot = type % Croot::numFxUnits;
        const std::string where = "type " + std::to_string(type) + " on /fx/" + std::to_string(slot + 1);
        SCOPED_TRACE(where);
        Cfxnode& localSlot = *local->effects[slot];
        localSlot.fxlayer->setInt(0);
        for (Cparam* b : localSlot.fxbtn)
            b->setInt(0);

        // The algorithm chosen online: the mixer gets the type alone. (A type the unit already holds, left by an
        // earlier test, would send nothing: another one goes first.)
        if (root->fx[slot]->type->getInt() == type)
        {
            root->fx[slot]->type->setInt(type == 0 ? 1 : 0);
            awaitAnswersShown();
            setsSinceLastLook();
        }
        root->fx[slot]->type->setInt(type);
        awaitAnswersShown();
        EXPECT_EQ(setsSinceLastLook(),
                  std::vector<std::string>{"/fx/" + std::to_string(slot + 1) + "/type i " + std::to_string(type)});

        panel.reset(dynamic_cast<FxPanel*>(makeEffectContent(alg).release()));
        ASSERT_NE(panel, nullptr);
        panel->setSize(EffectContent::panelWidth, EffectContent::panelHeight);
        panel->setParams(slot, 0, alg);
        awaitAnswersShown();
        EXPECT_EQ(setsSinceLastLook(), std::vector<std::string>{}) << "opening the panel sent the mixer something";

        for (Control kind : allControls)
        {
            for (int row : candidates(kind, slot))
            {
                // The mixer's answers are held back until the panel has shown the set, then let go.
                const std::vector<int> before = positions(slot);
                ASSERT_TRUE(emulator.command("hold /fx/*"));
                act(kind, row);
                settle();
                const PanelState set = state(slot);
                if (set.positions == before)
                {
                    // This control changes nothing here (a light already shown, a page switch): the next one.
                    ASSERT_TRUE(emulator.command("release /fx/*"));
                    continue;
                }
                ++tried[kind];
                const std::string what = where + ", " + controlName(kind) + " at row " + std::to_string(row);

                std::vector<std::string> expected, sent;
                for (int k = 0; k < Cfxunit::numSlots; ++k)
                    if (set.positions[static_cast<size_t>(k)] != before[static_cast<size_t>(k)])
                        expected.push_back(expectedSet(root->fx[slot]->par[k]));
                EXPECT_TRUE(pumpUntil(
                    [&]
                    {
                        const auto more = setsSinceLastLook();
                        sent.insert(sent.end(), more.begin(), more.end());
                        return sent.size() >= expected.size();
                    }))
                    << what << ": the set did not arrive";
                ASSERT_TRUE(emulator.command("release /fx/*"));
                awaitAnswersShown();
                const auto more = setsSinceLastLook();
                sent.insert(sent.end(), more.begin(), more.end());
                EXPECT_EQ(sent, expected) << what << ": what the mixer received";

                const PanelState answered = state(slot);
                EXPECT_EQ(answered.positions, set.positions) << what << ": a position moved after the answer";
                EXPECT_EQ(answered.widgets, set.widgets) << what << ": a widget changed after the answer";
                int differ = 0;
                for (int x = 0; x < set.shot.getWidth(); ++x)
                    for (int y = 0; y < set.shot.getHeight(); ++y)
                        differ += argb(set.shot, x, y) != argb(answered.shot, x, y) ? 1 : 0;
                EXPECT_EQ(differ, 0) << what << ": pixels changed after the answer";
                expectShown(answered.shot, row, what);
                if (sampleTypes.count(type) != 0)
                {
                    const std::string name = "effect-echo-" + std::to_string(type) + "-" + controlName(kind) + ".png";
                    EXPECT_TRUE(saveArtefactPng(answered.shot, name.c_str()));
                }
                break;
            }
        }
    }
    panel.reset();

    // Every kind of control was set on some algorithm.
    for (Control kind : allControls)
        EXPECT_GT(tried[kind], 0) << controlName(kind);
    std::string summary;
    for (const auto& [kind, n] : tried)
        summary += std::string(" ") + controlName(kind) + " " + std::to_string(n);
    RecordProperty("sets", summary);
}
} // namespace corvel::test
