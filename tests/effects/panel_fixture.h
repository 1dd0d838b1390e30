// The effect panel tests' rig: a fresh mixer tree, a panel of the class that serves an algorithm bound to a slot and
// layer, a record pump that hands every record the trees post (and those the panel's reactions post) to the panel, a
// meter record for a slot's block, and probes that find a widget by its place and check what a screenshot shows.
#pragma once

#include "effects_fixture.h"

#include "controls/buttoncontrol.h"
#include "controls/fadercontrol.h"
#include "controls/rotarycontrol.h"
#include "effects/fxpanel.h"
#include "images/ImageResources.h"
#include "support/GuiTestSupport.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace corvel::test
{
// Checks that `shot` shows `image` (or its `source` area) with its top-left corner at (x, y): every fully opaque
// pixel of it, of which there must be some.
inline void expectImageAt(const juce::Image& shot, const juce::Image& image, int x, int y, const std::string& what,
                          juce::Rectangle<int> source = {})
{
    if (source.isEmpty())
        source = image.getBounds();
    int opaque = 0, same = 0;
    for (int sx = source.getX(); sx < source.getRight(); ++sx)
        for (int sy = source.getY(); sy < source.getBottom(); ++sy)
            if (image.getPixelAt(sx, sy).getAlpha() == 255)
            {
                ++opaque;
                same += argb(shot, x + sx - source.getX(), y + sy - source.getY()) == argb(image, sx, sy) ? 1 : 0;
            }
    EXPECT_GT(opaque, 0) << what;
    EXPECT_EQ(same, opaque) << what;
}

class PanelTest : public ::testing::Test, private PfactoryReady
{
protected:
    PanelTest() { clearLocal(); }
    ~PanelTest() override
    {
        panel.reset();
        drainMessages();
        clearLocal();
    }

    static void clearLocal()
    {
        for (int s = 0; s < 4; ++s)
        {
            local->effects[s]->fxlayer->setInt(0);
            for (Cparam* b : local->effects[s]->fxbtn)
                b->setInt(0);
        }
    }

    // Puts algorithm `alg` on `slot` (offline: the catalogue's defaults), makes the panel that serves it and binds it
    // to `layer`. The records of the type change are dropped; those of the binding stay for `pump`.
    FxPanel& open(int alg, int layer = 0, int slot = 0)
    {
        root->fx[slot]->type->setInt(typeOf(alg));
        sink.take();
        auto content = makeEffectContent(alg);
        panel.reset(dynamic_cast<FxPanel*>(content.release()));
        EXPECT_NE(panel, nullptr) << alg;
        panel->setSize(EffectContent::panelWidth, EffectContent::panelHeight);
        panel->setParams(slot, layer, alg);
        return *panel;
    }

    // Hands the records posted so far, and those that handling them posts, to the panel. Returns how many.
    int pump()
    {
        int n = 0;
        for (auto records = sink.take(); !records.empty(); records = sink.take())
            for (sMSG& r : records)
            {
                panel->processMessage(&r);
                ++n;
            }
        return n;
    }

    // An effect meter record whose block of `slot` holds `values` (the other blocks 0).
    void meter(int slot, const std::vector<int16_t>& values)
    {
        std::array<int16_t, 4 * effectMeterValues> row{};
        for (size_t k = 0; k < values.size() && k < static_cast<size_t>(effectMeterValues); ++k)
            row[static_cast<size_t>(slot * effectMeterValues) + k] = values[k];
        sMSG m = makeRecord('M', 1, effectMeterSlot, row.data());
        panel->processMessage(&m);
    }

    Cparam* par(int index, int slot = 0) const { return effectParam(slot, index); }
    Cparam* fxlayerOf(int slot) const { return local->effects[slot]->fxlayer; }

    // The row whose widget's top-left corner is (x, y); -1 when none.
    int rowAt(int x, int y) const
    {
        for (int i = 0; i < panel->getWidgetCount(); ++i)
            if (panel->getWidget(i)->getPosition() == juce::Point<int>(x, y))
                return i;
        return -1;
    }
    // The effect parameter index the widget at (x, y) is bound to and shows; -1 when hidden or unbound; -2 when
    // there is no widget there.
    int indexAt(int x, int y, int slot = 0) const
    {
        const int row = rowAt(x, y);
        if (row < 0)
            return -2;
        if (!panel->getWidget(row)->isVisible())
            return -1;
        Cparam* p = panel->getBound(row);
        for (int k = 0; k < 64 && p != nullptr; ++k)
            if (par(k, slot) == p)
                return k;
        return -1;
    }

    // What the knob, fader or switch of `row` must show in a screenshot of the panel, checked at its centre against
    // the image it is cut from; the cap of a fader at its current offset.
    void expectShows(const juce::Image& shot, int row, const std::string& what) const
    {
        juce::Component* w = panel->getWidget(row);
        const FxWidget& spec = panel->getRow(row);
        const juce::Point<int> at = w->getPosition();
        int sx = 0, sy = 0;
        juce::Image source;
        if (auto* knob = dynamic_cast<FxRotary*>(w))
        {
            source = corvel::getImage(spec.image);
            sx = knob->getFrame() * knob->getFrameWidth() + w->getWidth() / 2;
            sy = w->getHeight() / 2;
        }
        else if (auto* fader = dynamic_cast<FxFader*>(w))
        {
            const FxFader::Skin s = FxFader::skin(spec.skin);
            source = corvel::getImage(s.cap);
            sx = source.getWidth() / 2;
            sy = source.getHeight() / 2;
            const juce::Point<int> cap = at + juce::Point<int>(s.capX + sx, fader->getCapOffset() + s.capY + sy);
            EXPECT_EQ(argb(shot, cap.x, cap.y), argb(source, sx, sy)) << what << ": the fader cap of row " << row;
            return;
        }
        else if (auto* button = dynamic_cast<FxButton*>(w))
        {
            source = button->getToggleState() ? button->getDownImage() : button->getNormalImage();
            sx = w->getWidth() / 2;
            sy = w->getHeight() / 2;
        }
        ASSERT_TRUE(source.isValid()) << what << ": row " << row;
        EXPECT_EQ(argb(shot, at.x + w->getWidth() / 2, at.y + w->getHeight() / 2), argb(source, sx, sy))
            << what << ": row " << row;
    }

    // Opens `alg` on `layer`, runs `prepare` and pumps its records, saves what the panel shows as
    // "panel-<alg>-<layer>.png" and checks that every bound and visible knob, fader and switch shows its value there
    // (at least `probes` of them) over the panel's face. Returns the screenshot.
    juce::Image shoot(int alg, int layer, int probes, const std::function<void()>& prepare = {})
    {
        FxPanel& p = open(alg, layer);
        if (prepare)
            prepare();
        pump();
        const juce::Image shot = paintComponent(p);
        const std::string name = "panel-" + std::to_string(alg) + "-" + std::to_string(layer) + ".png";
        EXPECT_TRUE(saveArtefactPng(shot, name.c_str()));
        int probed = 0;
        for (int row = 0; row < p.getWidgetCount(); ++row)
            if (p.getBound(row) != nullptr && p.getWidget(row)->isVisible() && p.getRow(row).kind != FxKind::view)
            {
                expectShows(shot, row, name);
                ++probed;
            }
        EXPECT_GE(probed, probes) << name;
        if (const char* face = p.faceFor(alg))
        {
            EXPECT_EQ(argb(shot, 3, 205), argb(corvel::getImage(face), 3, 205)) << name;
        }
        return shot;
    }

    ScopedMixerTree tree;
    RecordingSink sink;
    std::unique_ptr<FxPanel> panel;
};
} // namespace corvel::test
