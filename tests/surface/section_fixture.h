// Fixtures of the section-window tests: a fresh mixer tree with an online link object (so meters show what they are
// fed), a bus-heavy console state (named and coloured buses with equalisers, compressors and pans, one bus in GEQ
// mode, named DCAs, strips assigned to DCAs), meter rows, and clicks with modifiers on a section's buttons.
#pragma once

#include "app/MainComponent.h"
#include "app/app_fixture.h"
#include "link/OscCom.h"
#include "model/pfactory_console.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_strip.h"
#include "surface/surface_fixture.h"

#include <array>
#include <memory>

namespace corvel::test
{
// A meter row of N values with `value` (1/256 dB) at index `at` and `rest` elsewhere (a level row's floor by default;
// 0 for a gain-reduction row without reduction).
template <size_t N> std::array<int16_t, N> meterRow(int at, int16_t value, int16_t rest = -90 * 256)
{
    std::array<int16_t, N> row;
    row.fill(rest);
    if (at >= 0 && at < static_cast<int>(N))
        row[static_cast<size_t>(at)] = value;
    return row;
}

template <size_t N> sMSG meterRecord(int slot, std::array<int16_t, N>& row)
{
    sMSG m;
    m.kind = 'M';
    m.op = meterRecordOp;
    m.id = static_cast<uint16_t>(slot);
    m.ptr = row.data();
    return m;
}

// A press and release on `b` at its centre with `mods` (buttons that fire on mouse down fire on the press).
inline void clickWith(juce::Component& b, juce::ModifierKeys mods)
{
    const juce::Point<float> centre = b.getLocalBounds().getCentre().toFloat();
    b.mouseDown(eventAt(b, centre, mods, centre));
    b.mouseUp(eventAt(b, centre, mods, centre));
}

class SectionTest : public SurfaceTest
{
protected:
    SectionTest() : saved(osc_comm), link(std::make_unique<osc::OscCom>(nullptr))
    {
        osc_comm = link.get();
        osc_comm->online = true;
    }
    ~SectionTest() override
    {
        osc_comm->online = false;
        osc_comm = saved;
    }

    // Buses 1-6 and the main LR named and coloured, equalisers and compressors on with audible settings, pans spread,
    // bus 3 in GEQ mode with a shaped graphic equaliser, DCAs 1-4 named, strips 3, 5 and 21 in DCA 2.
    void setBusHeavyState()
    {
        const char* const names[] = {"Drums", "Vox", "Keys", "Gtr", "FX", "Mon"};
        for (int c = 0; c < 7; ++c)
        {
            const int s = c < 6 ? 21 + c : 31;
            Cchannel* ch = root->ch[s];
            ch->config->name->setString(c < 6 ? names[c] : "Main");
            ch->config->color->setInt(1 + c);
            ch->mix->fader->setInt(600 + 40 * c);
            ch->mix->pan->setInt(10 + 14 * c);
            ch->eq->on->setInt(c != 4 ? 1 : 0);
            ch->eq->band[1]->type->setInt(2);
            ch->eq->band[1]->f->setFloat(300.0f + 200.0f * c);
            ch->eq->band[1]->g->setFloat(c % 2 == 0 ? 9.0f : -9.0f);
            ch->eq->band[1]->q->setFloat(2.0f);
            ch->eq->band[4]->type->setInt(4);
            ch->eq->band[4]->f->setFloat(6000.0f);
            ch->eq->band[4]->g->setFloat(6.0f);
            ch->dyn->on->setInt(c % 2 == 0 ? 1 : 0);
            ch->dyn->thr->setFloat(-30.0f);
            ch->dyn->ratio->setInt(8);
        }
        root->ch[23]->eq->mode->setInt(1);
        for (int b = 0; b < Cgeq::numBands; ++b)
            root->ch[23]->geq->band[b]->setFloat(b < 15 ? -6.0f + 0.8f * b : 6.0f - 0.5f * (b - 15));
        const char* const dcaNames[] = {"Band", "Vocals", "FX", "Talk"};
        for (int n = 0; n < 4; ++n)
        {
            root->dca[n]->config->name->setString(dcaNames[n]);
            root->dca[n]->config->color->setInt(3 + n);
            root->dca[n]->fader->setInt(500 + 100 * n);
        }
        for (int s : {3, 5, 21})
            root->ch[s]->grp->dca->setInt(2);
        sink.take();
    }

private:
    osc::OscCom* saved;
    std::unique_ptr<osc::OscCom> link;
};

// The program's main content component in a window, for the section windows it opens; records go through the real
// queue (drainQueue).
class SectionShellTest : public ShellTest
{
protected:
    SectionShellTest()
        : window("main", juce::Colours::black, 0, true), mc(std::make_unique<MainContentComponent>(&window))
    {
        window.setContentNonOwned(mc.get(), true);
        EXPECT_TRUE(drainQueue());
    }
    ~SectionShellTest() override
    {
        closeCallOuts();
        mc->saveWindowsStates(false);
        window.clearContentComponent();
        mc.reset();
    }

    juce::DocumentWindow window;
    std::unique_ptr<MainContentComponent> mc;
};
} // namespace corvel::test
