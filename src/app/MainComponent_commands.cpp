// The main content component as the command target: it lists the 44 commands of the key-map component's table,
// forwards their descriptions to it and performs them. Every parameter write goes through the clamping setters, which
// post a change record only when the value changes; the pages follow through those records. A command is one gesture
// of the user's history; Undo and Redo write nothing here (the queue thread runs them).
#include "app/MainComponent.h"

#include "app/KeymapComponent.h"
#include "app/ShellHistory.h"
#include "effects/fx.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "surface/fadersection.h"
#include "surface/mainsection.h"

namespace
{
constexpr int lastStrip = numStrips - 1;
// Strips 0-20 show a send level on their faders while the bus bank is a bus or an effect send (0-9).
constexpr int lastStripWithSends = 20;
constexpr int lastSendBank = 9;
constexpr int sendStep = 2;
constexpr int faderStep = 12;

// Closes an open window through its close button's handling; a closed window is left alone. `Owner` is the owning
// pointer of a window kind.
template <typename Owner> void closeIfOpen(const Owner& owner)
{
    if (juce::DocumentWindow* window = owner.get())
        window->closeButtonPressed();
}

// Closes an open window, or opens it.
template <typename Owner, typename Open> void toggle(const Owner& owner, Open open)
{
    if (juce::DocumentWindow* window = owner.get())
        window->closeButtonPressed();
    else
        open();
}
} // namespace

juce::ApplicationCommandTarget* MainContentComponent::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

void MainContentComponent::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    for (const sCommandRow& row : KeymapComponent::commands)
        commands.add(row.id);
}

void MainContentComponent::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (keymapComponent != nullptr)
        keymapComponent->getCommandInfo(commandID, result);
}

bool MainContentComponent::perform(const InvocationInfo& info)
{
    const int id = info.commandID;
    const CuserGesture gesture(id, userHistory != nullptr && userHistory->commandRepeats(id, info));
    const int selected = juce::jlimit(0, lastStrip, local->chan->selidx->getInt());
    Cchannel* strip = root->ch[selected];
    juce::TabbedComponent& tabs = *faderSection->pageTabs;
    const int tab = tabs.getCurrentTabIndex();

    switch (id)
    {
        case cmd::openMixer:
            tabs.setCurrentTabIndex(0, true);
            break;
        case cmd::fx1:
        case cmd::fx1 + 1:
        case cmd::fx1 + 2:
        case cmd::fx4:
            faderSection->effectPage->showEffectWindow(id - cmd::fx1, true);
            break;
        case cmd::toggleSetup:
            closeIfOpen(setupWindow);
            break;
        case cmd::toggleRouting:
            closeIfOpen(routingWindow);
            break;
        case cmd::toggleScene:
            closeIfOpen(sceneWindow);
            break;
        case cmd::toggleRecorder:
            closeIfOpen(recorderWindow);
            break;
        case cmd::toggleRta:
            toggle(rtaWindow, [this] { showRtaWindow(); });
            break;
        case cmd::toggleBuses:
            toggle(busesWindow, [this] { showBusesWindow(); });
            break;
        case cmd::toggleDcas:
            toggle(dcasWindow, [this] { showDcasWindow(); });
            break;
        case cmd::toggleUser1:
            toggle(userWindow[0], [this] { showUserWindow(0); });
            break;
        case cmd::toggleUser2:
            toggle(userWindow[1], [this] { showUserWindow(1); });
            break;
        case cmd::toggleDcaSpill:
            toggle(dcaSpillWindow, [this] { showDcaSpillWindow(); });
            break;
        case cmd::nextTab:
            if (tab < tabs.getNumTabs() - 1)
                tabs.setCurrentTabIndex(tab + 1, true);
            break;
        case cmd::previousTab:
            if (tab > 0)
                tabs.setCurrentTabIndex(tab - 1, true);
            break;
        case cmd::nextChannel:
            local->chan->selidx->setInt(selected + 1);
            break;
        case cmd::previousChannel:
            local->chan->selidx->setInt(selected - 1);
            break;
        case cmd::firstChannel:
            local->chan->selidx->setInt(0);
            break;
        case cmd::lastChannel:
            local->chan->selidx->setInt(lastStrip);
            break;
        case cmd::mute:
            strip->mix->on->flip();
            break;
        case cmd::solo:
            if (Cparam* sw = root->stat->soloSwitchOf(selected))
                sw->flip();
            break;
        case cmd::editName:
            FaderSection::setNameEditorTrigger(*root, 1);
            break;
        case cmd::eqOn:
            if (strip->eq != nullptr)
                strip->eq->on->flip();
            break;
        case cmd::gateOn:
            if (strip->gate != nullptr)
                strip->gate->on->flip();
            break;
        case cmd::dynOn:
            if (strip->dyn != nullptr)
                strip->dyn->on->flip();
            break;
        case cmd::saveDialog:
        case cmd::loadDialog:
            mainSection->showPresetCallOutBox(id - cmd::saveDialog, tab);
            break;
        case cmd::faderUp:
        case cmd::faderDown:
        {
            const int direction = id == cmd::faderUp ? 1 : -1;
            const int bank = local->busmaster->getInt();
            const bool fine = root->localprefs->fdrfine->getInt() != 0;
            Cchmix* mix = strip->mix;
            if (selected <= lastStripWithSends && bank >= 0 && bank <= lastSendBank && bank < mix->sends &&
                mix->send[bank] != nullptr)
                mix->send[bank]->level->adjust(direction * (fine ? sendStep / 2 : sendStep));
            else
                mix->fader->adjust(direction * (fine ? faderStep / 2 : faderStep));
            break;
        }
        case cmd::resetScale:
            root->localprefs->guiscale->setFloat(1.0f);
            break;
        case cmd::nextSnapshot:
        case cmd::previousSnapshot:
            local->scenes->number->adjust(id == cmd::nextSnapshot ? 1 : -1);
            mainSection->setSnapshotControl();
            break;
        case cmd::loadSnapshot:
            mainSection->loadSnapshot();
            break;
        case cmd::tapeStop:
        case cmd::tapeStop + 1:
        case cmd::tapeStop + 2:
        case cmd::tapeStop + 3:
        case cmd::tapeRecord:
            mainSection->tapeButtonPressed(id - cmd::tapeStop);
            break;
        case cmd::undo:
            if (userHistory != nullptr)
                userHistory->undo();
            break;
        case cmd::redo:
            if (userHistory != nullptr)
                userHistory->redo();
            break;
        case cmd::toggleHistory:
            if (userHistory != nullptr)
                userHistory->toggleWindow();
            break;
        default:
            // "Toggle METER window" has no action; the meter window opens and closes through its own controls.
            return false;
    }
    return true;
}
