// The effect panels' meters against the emulator's live meter pattern, on the real link and subscription: with the
// de-esser, the limiter, the imager and a vintage compressor on the four units, every one of their displays moves
// over a few seconds of the effect meter stream (the arcs, the bars, the light and the needle), and two screenshots
// of each panel taken apart differ.
#include "e2e/sync_harness.h"

#include "controls/controls_fixture.h"
#include "controls/rotarycontrol.h"
#include "effects/effectcontent.h"
#include "effects/fxdeesser.h"
#include "effects/fxlimiter.h"
#include "effects/fxmarlow.h"
#include "effects/fxpanel.h"
#include "model/dfactory.h"
#include "model/pfactory_fx.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace corvel::test
{
namespace
{
// Mixer type values on units 1-4.
constexpr int typeDes = 32, typeLim = 38, typeHld = 41, typeMrl = 53;
constexpr int unitTypes[4] = {typeDes, typeLim, typeMrl, typeHld};

// What the meters of a panel show now, one number per display.
std::vector<int> readings(const FxPanel& p)
{
    std::vector<int> out;
    if (const auto* des = dynamic_cast<const Cfxdeesser*>(&p))
        for (int j = 0; j < Cfxdeesser::meters; ++j)
            out.push_back(des->meter(j).getBoundary());
    else if (const auto* lim = dynamic_cast<const Cfxlimiter*>(&p))
        for (int j = 0; j < Cfxlimiter::meters; ++j)
            out.push_back(lim->meter(j).getCount());
    else if (const auto* mrl = dynamic_cast<const Cfxmarlow*>(&p))
        out.push_back(mrl->getLevel());
    else
        for (int row = 0; row < p.getWidgetCount(); ++row)
            if (p.getRow(row).kind == FxKind::needle)
                out.push_back(p.widgetAs<FxRotary>(row)->getFrame());
    return out;
}

class EffectMetersLiveE2E : public SyncRig
{
};
} // namespace

TEST_F(EffectMetersLiveE2E, TheDeEsserLimiterImagerAndCompressorMetersMove)
{
    initializePfactory();
    // The emulator starts with the four algorithms (the editor's own choice below sends nothing where the unit
    // already holds the type).
    std::vector<std::string> options = {"-c", "meters live"};
    for (int u = 0; u < 4; ++u)
        options.insert(options.end(),
                       {"-c", "set /fx/" + std::to_string(u + 1) + "/type ,i " + std::to_string(unitTypes[u])});
    startRig(options);
    ScopedDefaultLook look;
    connectAndSync();
    // The same algorithms in the editor; the emulator makes each unit's readings by its algorithm.
    for (int u = 0; u < 4; ++u)
        root->fx[u]->type->setInt(unitTypes[u]);
    awaitAnswers();
    for (int u = 0; u < 4; ++u)
        ASSERT_TRUE(emulator.stores("/fx/" + std::to_string(u + 1) + "/type", ",i " + std::to_string(unitTypes[u])));

    std::vector<std::unique_ptr<FxPanel>> panels;
    for (int u = 0; u < 4; ++u)
    {
        const int alg = fxdsp.getAlgNum(unitTypes[u]);
        panels.emplace_back(dynamic_cast<FxPanel*>(makeEffectContent(alg).release()));
        ASSERT_NE(panels.back(), nullptr);
        panels.back()->setSize(EffectContent::panelWidth, EffectContent::panelHeight);
        panels.back()->setParams(u, 0, alg);
        ASSERT_FALSE(readings(*panels.back()).empty()) << "unit " << u + 1 << " shows no meter";
    }

    // The effect meter stream for about three seconds (60 blobs, more than half a sweep), every record handed to
    // every panel as the effects page does; each display's readings collected, and a screenshot at the start and at
    // the end.
    size_t delivered = listener.records.size();
    std::vector<std::vector<std::set<int>>> seen(4);
    std::vector<juce::Image> first(4), last(4);
    subs->meterrequest(effectMeterSlot);
    const int start = listener.meterRecords[effectMeterSlot];
    for (int blobs = 1; blobs <= 60; ++blobs)
    {
        ASSERT_TRUE(pumpUntil([&] { return listener.meterRecords[effectMeterSlot] >= start + blobs; }))
            << "the effect meter stream stopped after " << blobs << " blobs";
        for (; delivered < listener.records.size(); ++delivered)
        {
            sMSG r = listener.records[delivered];
            for (auto& p : panels)
                p->processMessage(&r);
        }
        for (int u = 0; u < 4; ++u)
        {
            const std::vector<int> now = readings(*panels[u]);
            seen[u].resize(now.size());
            for (size_t j = 0; j < now.size(); ++j)
                seen[u][j].insert(now[j]);
            if (blobs == 1)
                first[u] = paintComponent(*panels[u]);
        }
    }
    subs->send_unsubscribe(effectMeterSlot);

    for (int u = 0; u < 4; ++u)
    {
        SCOPED_TRACE("unit " + std::to_string(u + 1) + ", type " + std::to_string(unitTypes[u]));
        for (size_t j = 0; j < seen[u].size(); ++j)
            EXPECT_GE(seen[u][j].size(), 3u) << "display " << j << " hardly moves";
        last[u] = paintComponent(*panels[u]);
        int differ = 0;
        for (int x = 0; x < last[u].getWidth(); ++x)
            for (int y = 0; y < last[u].getHeight(); ++y)
                differ += argb(first[u], x, y) != argb(last[u], x, y) ? 1 : 0;
        EXPECT_GT(differ, 0) << "the two screenshots are the same";
        const std::string name = "effect-meters-live-" + std::to_string(unitTypes[u]);
        EXPECT_TRUE(saveArtefactPng(first[u], (name + "-a.png").c_str()));
        EXPECT_TRUE(saveArtefactPng(last[u], (name + "-b.png").c_str()));
    }
    panels.clear();
    for (Cfxunit* unit : root->fx)
        unit->type->setInt(0);
}
} // namespace corvel::test
