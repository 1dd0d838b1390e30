// Fixture of the setup page tests: the real trees, a record sink whose records are handed to the pages as the main
// content component hands them, scripted boxes behind `osc_comm`, and an `osc_subs` whose link is a recording fake
// that is online, so what a page sends by itself (the network take-over, meter subscriptions) can be read back.
#pragma once

#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "link/link_test_support.h"
#include "link/sync_fixture.h"
#include "model/os_msg.h"
#include "model/pfactory_root.h"
#include "model/record_sink.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvel::test
{
class SetupPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(insideSandbox()) << "the link object opens a socket";
        initializePfactory();
        savedComm = osc_comm;
        savedSubs = osc_subs;
        comm = std::make_unique<osc::OscCom>(nullptr);
        comm->setDialogs(&dialogs);
        osc_comm = comm.get();
        subs = std::make_unique<OscSub>(nullptr);
        subs->attach(&fake, nullptr, &dialogs);
        osc_subs = subs.get();
        sink = std::make_unique<RecordingSink>();
    }
    void TearDown() override
    {
        sink.reset();
        osc_subs = savedSubs;
        osc_comm = savedComm;
        subs.reset();
        comm.reset();
    }

    // Hands every record posted so far, and those the pages' reactions post, to each page in turn; returns the
    // records handed out.
    template <class... Pages> std::vector<sMSG> deliver(Pages&... pages)
    {
        std::vector<sMSG> all;
        for (auto records = sink->take(); !records.empty(); records = sink->take())
            for (sMSG& r : records)
            {
                all.push_back(r);
                (pages.processMessage(&r), ...);
            }
        return all;
    }
    // The records posted so far for `p`, taken without handing them out.
    static int countFor(const std::vector<sMSG>& records, const void* p)
    {
        int n = 0;
        for (const sMSG& r : records)
            n += r.ptr == p ? 1 : 0;
        return n;
    }
    // The packets the fake link sent to `address`.
    int packetsTo(const std::string& address) const
    {
        int n = 0;
        for (const SentPacket& p : fake.sent())
            n += p.address == address ? 1 : 0;
        return n;
    }
    // The titles of the boxes asked so far.
    std::vector<std::string> askedTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& a : dialogs.asked)
            titles.push_back(a.title.toStdString());
        return titles;
    }

    // The page's part of that name, searched depth first (the toggles of a radio group included).
    template <class T> static T* find(juce::Component& parent, const juce::String& name)
    {
        for (juce::Component* c : parent.getChildren())
        {
            if (auto* t = dynamic_cast<T*>(c); t != nullptr && c->getName() == name)
                return t;
            if (T* t = find<T>(*c, name))
                return t;
        }
        return nullptr;
    }
    template <class T> static T* part(juce::Component& page, const juce::String& name)
    {
        T* t = find<T>(page, name);
        if (t == nullptr)
            ADD_FAILURE() << "no part named " << name;
        return t;
    }
    static juce::Button& button(juce::Component& page, const juce::String& name)
    {
        auto* b = part<juce::Button>(page, name);
        if (b == nullptr)
            throw std::runtime_error("no button");
        return *b;
    }

    linktest::ScriptedDialogs dialogs;
    FakeLink fake;
    std::unique_ptr<RecordingSink> sink;
    ScopedDefaultLook look;

private:
    osc::OscCom* savedComm = nullptr;
    OscSub* savedSubs = nullptr;
    std::unique_ptr<osc::OscCom> comm;
    std::unique_ptr<OscSub> subs;
};
} // namespace corvel::test
