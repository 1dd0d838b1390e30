// Fixtures of the surface and page tests: a fresh mixer tree per test with the local tree at its start values, the
// program's look, a record pump that hands every posted change record to the components under test as their owner
// would, mouse events with modifiers, and finding or closing the name editor that a call-out box shows.
#pragma once

#include "controls/controls_fixture.h"
#include "model/fresh_root.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/record_sink.h"
#include "pages/NameColourSelector.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvel::test
{
inline const juce::ModifierKeys leftButton(juce::ModifierKeys::leftButtonModifier);
inline const juce::ModifierKeys rightButton(juce::ModifierKeys::rightButtonModifier);
inline const juce::ModifierKeys ctrlLeft(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);

// A mouse event on `c` at `at`, pressed at `downAt`, with `mods`.
inline juce::MouseEvent eventAt(juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = leftButton,
                                juce::Point<float> downAt = {})
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &c, &c, juce::Time::getCurrentTime(), downAt, juce::Time::getCurrentTime(), 1, false);
}

// The call-out box on the desktop whose content is a `Content`, or null.
template <class Content> Content* shownCallOut()
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(desktop.getComponent(i)))
            for (juce::Component* c : box->getChildren())
                if (auto* content = dynamic_cast<Content*>(c))
                    return content;
    return nullptr;
}

// The name editor shown in a call-out box on the desktop, or null.
inline NameColourSelector* shownNameEditor()
{
    return shownCallOut<NameColourSelector>();
}

// Closes every call-out box (as a click outside does) and lets them be deleted.
inline void closeCallOuts()
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    drainMessages();
    drainMessages();
}

// Builds the program's trees once; each test then works on a fresh mixer tree, with the selection on strip 0 and the
// master bank on LR.
struct PfactoryOnce
{
    PfactoryOnce() { initializePfactory(); }
};

class SurfaceTest : public ::testing::Test, private PfactoryOnce
{
protected:
    SurfaceTest()
    {
        local->chan->selidx->setInt(0);
        local->busmaster->setInt(10);
        sink.take();
    }
    ~SurfaceTest() override { closeCallOuts(); }

    // Hands every change record posted so far (and those the reactions post) to `receive`, as an owner would.
    void pump(const std::function<void(sMSG&)>& receive)
    {
        for (auto records = sink.take(); !records.empty(); records = sink.take())
            for (sMSG& r : records)
                receive(r);
    }

    ScopedDefaultLook look;
    ScopedMixerTree tree;
    RecordingSink sink;
};
} // namespace corvel::test
