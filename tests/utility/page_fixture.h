// The rig of the snapshot and recorder page tests: a fresh mixer tree, a link object (it reaches no mixer) that
// counts as online and asks its questions through scripted boxes, the records the trees post collected for handing
// them to a page as the main content component does, and finding a page's parts by name.
#pragma once

#include "controls/controls_fixture.h"
#include "link/OscCom.h"
#include "link/link_test_support.h"
#include "model/fresh_root.h"
#include "model/pfactory_root.h"
#include "model/record_sink.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvel::test
{
class PageRig : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { initializePfactory(); }

    void SetUp() override
    {
        ASSERT_TRUE(insideSandbox()) << "the link object opens a socket";
        link = std::make_unique<osc::OscCom>(nullptr);
        link->setDialogs(&dialogs);
        link->online = true;
        osc_comm = link.get();
    }
    void TearDown() override
    {
        osc_comm = nullptr;
        link.reset();
    }

    // Hands every record posted so far, and those the page's reactions post, to `page`.
    template <class Page> void deliver(Page& page)
    {
        for (auto records = sink.take(); !records.empty(); records = sink.take())
            for (sMSG& r : records)
                page.processMessage(&r);
    }

    // The descendant of `parent` named `name` of type T; a test failure when there is none.
    template <class T> static T* part(juce::Component& parent, const juce::String& name)
    {
        for (juce::Component* c : parent.getChildren())
        {
            if (c->getName() == name)
                if (auto* t = dynamic_cast<T*>(c))
                    return t;
        }
        ADD_FAILURE() << "no part named " << name;
        return nullptr;
    }

    ScopedDefaultLook look;
    RecordingSink sink;
    ScopedMixerTree tree;
    linktest::ScriptedDialogs dialogs;
    std::unique_ptr<osc::OscCom> link;
};
} // namespace corvel::test
