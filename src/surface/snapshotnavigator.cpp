// The snapshot navigator: name box, slot steps and the load with its question.
#include "surface/snapshotnavigator.h"

#include "controls/controlimages.h"
#include "link/OscCom.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "pages/pagelook.h"
#include "surface/mainrules.h"

#include <string>

namespace
{
// Shows one snapshot slot at a time and asks the mixer to load it. Local scenes/number is the
// source of the position: the arrow buttons and the mixer's index record write it, and
// setSnapshotControl derives the slot, number, name and colour from it. The slot starts at -1, so
// Go does nothing until setSnapshotControl has run. Go passes through loadSnapshot, which writes
// the load request and leaves the display to the records that follow.
bool online()
{
    return osc_comm != nullptr && osc_comm->online.load();
}
} // namespace

SnapshotNavigator::SnapshotNavigator(juce::Component& section)
{
    // Bound to /-snap/name for its records only: it shows the navigator slot's name and never writes.
    if (root != nullptr)
        nameBox.setParam(root->snap->name);
    nameBox.setReadOnlyBox(true);
    nameBox.setWantsKeyboardFocus(false);
    nameBox.setMouseClickGrabsKeyboardFocus(false);
    nameBox.showUnit = false;
    section.addChildComponent(nameBox);

    previousButton.setButtonImages(controlImage("scenePreviousOff_png"), controlImage("scenePreviousOn_png"));
    nextButton.setButtonImages(controlImage("sceneNextOff_png"), controlImage("sceneNextOn_png"));
    goButton.setButtonImages(controlImage("sceneGoOff_png"), controlImage("sceneGoOn_png"));
    for (iButton* b : {&previousButton, &nextButton, &goButton})
    {
        b->setTriggeredOnMouseDown(true);
        b->addListener(this);
        section.addChildComponent(*b);
    }

    numberLabel.setFont(juce::Font("Arial", 16.0f, juce::Font::bold));
    numberLabel.setJustificationType(juce::Justification::centred);
    numberLabel.setColour(juce::Label::textColourId, juce::Colour(0xffededed));
    numberLabel.setText("1", juce::dontSendNotification);
    section.addChildComponent(numberLabel);
    nameBox.setVisible(false);
}

SnapshotNavigator::~SnapshotNavigator()
{
    // The navigator is the listener, so it unregisters before its own parts are destroyed.
    for (iButton* b : {&previousButton, &nextButton, &goButton})
        b->removeListener(this);
}

void SnapshotNavigator::place()
{
    nameBox.setBounds(5, 140, 116, 19);
    previousButton.setBounds(5, 162, 20, 20);
    numberLabel.setBounds(26, 162, 24, 20);
    nextButton.setBounds(51, 162, 20, 20);
    goButton.setBounds(76, 162, 40, 20);
}

void SnapshotNavigator::setVisible(bool visible)
{
    // The list needs its element type spelled out, because the pointers are of different widget
    // classes.
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&nameBox, &previousButton, &numberLabel, &nextButton, &goButton})
        c->setVisible(visible);
}

void SnapshotNavigator::setSnapshotControl()
{
    if (root == nullptr || local == nullptr)
        return;
    const int number = local->scenes->number->getInt();
    // The slot is stored before the range test: an invalid number keeps the old texts on show, but
    // loadSnapshot then refuses the slot.
    slot = number - 1;
    if (slot < 0 || slot >= Csnapshot::numSlots)
        return;
    // The number and the name change in the same frame; the number's own record would only come after the name.
    numberLabel.setText(juce::String(number), juce::dontSendNotification);
    // A JUCE text editor applies this colour to text added later, so it is set before the name is
    // put in. Clearing first makes an unchanged name get inserted again in the new colour.
    nameBox.setColour(juce::TextEditor::textColourId,
                      juce::Colour(mainsection::snapshotNameColour(number, root->snap->index->getInt())));
    nameBox.clear();
    nameBox.setText(juce::String::fromUTF8(root->snap->slot[slot]->name->getStringRef()), false);
}

void SnapshotNavigator::loadSnapshot()
{
    if (root == nullptr || slot < 0 || slot >= Csnapshot::numSlots)
        return;
    // Records keep arriving while the question is open: the slot confirmed is the one taken now.
    const int chosen = slot;
    const std::string name = root->snap->slot[chosen]->name->getStringRef();
    if (name.empty())
        return;
    if (root->localprefs->confirm[2]->getInt() != 0)
    {
        osc::LinkDialogs* dialogs = pagelook::pageDialogs();
        const juce::String message = juce::String::fromUTF8(mainsection::snapshotLoadMessage(chosen, name).c_str());
        // The answer 0 is "Ok", the first button; another answer, or having no dialogs to ask
        // with, loads nothing.
        if (dialogs == nullptr || dialogs->ask(osc::Ticon::question, loadTitle, message, {"Ok", "Cancel"}) != 0)
            return;
    }
    // Tested after the question, as the link may drop or another load may start while it is open.
    // Slot index 4 is sent as 5.
    if (online() && root->snap->load->getInt() == 0)
        root->snap->load->setInt(chosen + 1);
}

void SnapshotNavigator::processMessage(const sMSG& msg)
{
    if (msg.kind != 'N' || root == nullptr || local == nullptr)
        return;
    if (msg.op == ntLocal && msg.ptr == local->scenes->number)
        numberLabel.setText(juce::String(local->scenes->number->getInt()), juce::dontSendNotification);
    else if (msg.op == ntSnap)
    {
        // The number is set before the refresh below reads it: index 12 makes number 12 and slot
        // 11.
        if (msg.ptr == root->snap->index)
            local->scenes->number->setInt(root->snap->index->getInt());
        setSnapshotControl();
    }
}

void SnapshotNavigator::buttonClicked(juce::Button* b)
{
    if (local == nullptr)
        return;
    if (b == &previousButton || b == &nextButton)
    {
        local->scenes->number->adjust(b == &previousButton ? -1 : 1);
        // The number's own record changes just the label in processMessage, so the slot and name
        // are refreshed here.
        setSnapshotControl();
    }
    else if (b == &goButton)
        loadSnapshot();
}
