// Fixtures of the surface and page tests: finding the name editor that a strip, a name field or the fader section
// opened in a call-out box, and closing every call-out box again.
#pragma once

#include "controls/controls_fixture.h"
#include "pages/NameColourSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel::test
{
// The name editor shown in a call-out box on the desktop, or null.
inline NameColourSelector* shownNameEditor()
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(desktop.getComponent(i)))
            for (juce::Component* c : box->getChildren())
                if (auto* editor = dynamic_cast<NameColourSelector*>(c))
                    return editor;
    return nullptr;
}

// Closes every call-out box (as a click outside does) and lets them be deleted.
inline void closeCallOuts()
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    drainMessages();
    drainMessages();
}
} // namespace corvel::test
