// The snapshot navigator of the main section: the read-only name box, the previous and next buttons around the slot
// number, and Go, which loads the slot shown after the "Snapshot/Preset Load" question. The navigator follows local
// scenes/number, which follows the mixer's loaded snapshot (/-snap/index). Its widgets are children of the section,
// placed in the section's coordinates. Everything here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/textbox.h"

#include <juce_gui_basics/juce_gui_basics.h>

struct sMSG;

class SnapshotNavigator : private juce::Button::Listener
{
public:
    static constexpr const char* loadTitle = "Load snapshot: ";

    // Builds the widgets, hidden, as children of `section`. GUI thread.
    explicit SnapshotNavigator(juce::Component& section);
    ~SnapshotNavigator() override;

    void place();
    void setVisible(bool visible);

    // The navigator slot := scenes/number - 1; the name box shows that slot's name, in the accent while it is the
    // mixer's loaded snapshot. GUI thread.
    void setSnapshotControl();
    // Loads the navigator slot: nothing for a slot without a name; asks first while "Snapshot/Preset Load" is on;
    // then, online and while no load is pending (/-snap/load 0), /-snap/load := slot + 1. The slot and name are taken
    // before the question, so the slot confirmed is the one loaded. GUI thread.
    void loadSnapshot();

    // Local scenes/number and every -snap record. GUI thread.
    void processMessage(const sMSG& msg);

    int getSlot() const { return slot; }
    xTextbox& getNameBox() { return nameBox; }
    juce::Label& getNumberLabel() { return numberLabel; }
    iButton& getPreviousButton() { return previousButton; }
    iButton& getNextButton() { return nextButton; }
    iButton& getGoButton() { return goButton; }

private:
    void buttonClicked(juce::Button* b) override;

    int slot = -1;
    xTextbox nameBox;
    iButton previousButton;
    iButton nextButton;
    iButton goButton;
    juce::Label numberLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SnapshotNavigator)
};
