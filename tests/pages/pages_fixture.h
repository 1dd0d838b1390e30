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
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvel::test
{
inline short dB(float v)
{
    return static_cast<short>(v * 256.0f);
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
