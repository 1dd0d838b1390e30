// The fixture of the channel-page tests: a fresh mixer tree (the local tree is the program's), a link object that is
// online but reaches no mixer (so meters move and nothing is sent), scripted answers to every modal question, the
// program's look, and a record pump that hands the records the trees post to a page, as the fader section does.
#pragma once

#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "link/link_test_support.h"
#include "model/application.h"
#include "model/fresh_root.h"
#include "model/os_msg.h"
#include "model/record_sink.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace corvel::test
{
inline short dB(float v)
{
    return static_cast<short>(v * 256.0f);
}

// The number of pixels inside `area` brighter than 0.6 (text and lit elements on the dark panels).
inline int lightPixels(const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
    return n;
}

// The parameter at a path of the mixer tree ("ch/01/preamp/hpon"); fails the test when there is none.
inline Cparam* at(const char* path)
{
    Cparam* p = paramAt(*root, path);
    EXPECT_NE(p, nullptr) << path;
    return p;
}

// Paints the component into the artefact PNG `file` (which the test must be able to write) and returns the image.
inline juce::Image screenshot(juce::Component& c, const char* file)
{
    const juce::Image image = paintComponent(c);
    EXPECT_TRUE(saveArtefactPng(image, file));
    return image;
}

// What a page control binds and whether it shows.
struct Shown
{
    Cparam* param;
    bool visible;
};
template <class W> Shown shownOf(const W& w)
{
    return {w.param, w.isVisible()};
}

// Every control of `shown` binds the parameter at its path in `bound` and is visible, or, without an entry, is
// hidden.
template <class Control>
void expectBindings(const std::map<Control, Shown>& shown, const std::map<Control, const char*>& bound)
{
    for (const auto& [control, s] : shown)
    {
        const auto it = bound.find(control);
        Cparam* expected = it != bound.end() ? at(it->second) : nullptr;
        EXPECT_EQ(s.param, expected) << "control " << static_cast<int>(control);
        EXPECT_EQ(s.visible, expected != nullptr) << "control " << static_cast<int>(control);
    }
}

// How many of `records` are change records of `p`.
inline int recordsOf(const std::vector<sMSG>& records, const Cparam* p)
{
    int n = 0;
    for (const sMSG& r : records)
        n += r.kind == 'N' && r.ptr == p ? 1 : 0;
    return n;
}

class PageTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        initializePfactory();
        link = std::make_unique<osc::OscCom>(nullptr);
    }
    static void TearDownTestSuite() { link.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(insideSandbox()) << "the link object opens a socket";
        tree = std::make_unique<ScopedMixerTree>();
        savedLink = osc_comm;
        osc_comm = link.get();
        link->online = true;
        link->setDialogs(&dialogs);
        savedModel = Xmdl.load();
        Xmdl.store(0);
        sink = std::make_unique<RecordingSink>();
    }
    void TearDown() override
    {
        sink.reset();
        Xmdl.store(savedModel);
        link->setDialogs(nullptr);
        link->online = false;
        osc_comm = savedLink;
        tree.reset();
    }

    // Hands every record posted so far, and those the page's reactions post, to the page; returns how many.
    template <class Page> int deliver(Page& page)
    {
        int n = 0;
        for (auto records = sink->take(); !records.empty(); records = sink->take())
            for (sMSG& r : records)
            {
                page.processMessage(&r);
                ++n;
            }
        return n;
    }
    // Drops the records posted so far.
    void forget() { sink->take(); }
    // Takes the records posted so far, handing them to no page.
    std::vector<sMSG> posted() { return sink->take(); }

    // A meter record of `slot` whose row is `row` (which must outlive the call that hands it out).
    static sMSG meterRecord(int slot, std::vector<int16_t>& row) { return makeMeterRecord(slot, row.data()); }

    // Answers every question with the button of this index (-1: dismissed).
    void answerWith(int button)
    {
        dialogs.answer = [button](const linktest::sAsked&) { return button; };
    }

    static std::unique_ptr<osc::OscCom> link;
    std::unique_ptr<ScopedMixerTree> tree;
    std::unique_ptr<RecordingSink> sink;
    linktest::ScriptedDialogs dialogs;
    ScopedDefaultLook look;

private:
    osc::OscCom* savedLink = nullptr;
    int savedModel = 0;
};

inline std::unique_ptr<osc::OscCom> PageTest::link;
} // namespace corvel::test
