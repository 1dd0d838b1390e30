// The main section: construction, layout, bank selection and the button clicks of the panel.
#include "surface/mainsection.h"

#include "app/shell.h"
#include "controls/controlimages.h"
#include "effects/fx.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/application.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "pages/pagelook.h"
#include "surface/fadersection.h"
#include "surface/mainrules.h"
#include "utility/preset.h"

namespace
{
constexpr juce::uint32 accent = 0xff63a9ff;
constexpr juce::uint32 buttonColour = 0xff111111;
constexpr juce::uint32 textColour = 0xffededed;
constexpr juce::uint32 transparent = 0x00000000;
// Index of the FX page among the fader section's page tabs; it is separate from the channel tab
// numbers that currentTab() returns.
constexpr int fxTab = 8;

bool online()
{
    // The link object may not exist yet or any more, so the pointer is tested before its flag is
    // read. The answer holds only for this moment; callers ask again at each use.
    return osc_comm != nullptr && osc_comm->online.load();
}

bool hasRecorder()
{
    // The model is read once, so both comparisons see the same value even if another thread
    // changes it in between.
    const int model = Xmdl.load();
    return model == 2 || model == 3;
}

void setImages(iButton& b, const char* off, const char* on)
{
    b.setButtonImages(controlImage(off), controlImage(on));
    // The click fires on the press instead of the release, so buttonClicked() runs while the mouse
    // button is still down.
    b.setTriggeredOnMouseDown(true);
}
} // namespace

// The bank comes from the stored busmaster value, or the main LR when there is no local model. The
// navigator, recorder and master receive a reference to a section still under construction. The
// body then builds and binds the widgets, registers the listeners and finally selects the bank, a
// step that needs the earlier ones done.
MainSection::MainSection(MainContentComponent* main)
    : mainContentComponent(main), bank(local != nullptr ? local->busmaster->getInt() : mainsection::mainBank),
      clearSoloButton("Clr Solo", juce::Colour(0xfffed641)), navigator(*this), recorder(*this),
      amixX("X", juce::Colour(accent)), amixY("Y", juce::Colour(accent)), lockX("", 0), lockY("", 0),
      master(main, *this)
{
    setName("MainSection");
    logo = controlImage("seriesIconGold_png");
    linkImage = controlImage("linkIndicator_png");

    setImages(setupButton, "setupOff_png", "setupOn_png");
    setImages(inOutButton, "inOutOff_png", "inOutOn_png");
    setImages(utilityButton, "utilityOff_png", "utilityOn_png");
    setImages(resizeButton, "expandOff_png", "expandOn_png");
    setImages(saveButton, "saveOff_png", "saveOn_png");
    setImages(loadButton, "loadOff_png", "loadOn_png");
    setImages(copyButton, "copyOff_png", "copyOn_png");
    setImages(pasteButton, "pasteOff_png", "pasteOn_png");
    setImages(snapshotsButton, "snapshotsOff_png", "snapshotsOn_png");
    setImages(recorderButton, "recorderOff_png", "recorderOn_png");
    for (iButton* b : {&setupButton, &inOutButton, &utilityButton, &resizeButton, &saveButton, &loadButton, &copyButton,
                       &pasteButton})
        addAndMakeVisible(*b);
    // Added hidden, unlike the eight buttons above: resized() shows these two once the link, and
    // for the recorder also the model, allows it.
    addChildComponent(snapshotsButton);
    addChildComponent(recorderButton);

    clearSoloButton.setColour(juce::TextButton::textColourOffId, juce::Colour(textColour));
    addAndMakeVisible(clearSoloButton);

    // With transparent backgrounds and off text, what the section paints under these buttons stays
    // visible; only the text of a lit button appears, in the accent colour.
    for (AltClickButton& b : rackButtons)
    {
        b.setColour(juce::TextButton::buttonColourId, juce::Colour(transparent));
        b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(transparent));
        b.setColour(juce::TextButton::textColourOffId, juce::Colour(transparent));
        b.setColour(juce::TextButton::textColourOnId, juce::Colour(accent));
        addAndMakeVisible(b);
    }

    // The array index is the bank number, which buttonClicked() relies on to find the bank. The
    // pointers are empty until this loop ends, so getBankButton() and listenedButtons() must not
    // be called earlier.
    for (int b = 0; b < mainsection::numBanks; ++b)
    {
        auto button = std::make_unique<xButton>(juce::translate(mainsection::bankCaption(b)), juce::Colour(accent));
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(buttonColour));
        addAndMakeVisible(*button);
        bankButtons[static_cast<size_t>(b)] = std::move(button);
    }

    for (int k = 0; k < numMuteGroups; ++k)
    {
        xButton& b = muteGroups[static_cast<size_t>(k)];
        b.setButtonText(juce::String(k + 1));
        b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffff4243));
        b.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffff4243));
        // Without the root model the button is still built and placed, but it has no parameter
        // bound to it.
        if (root != nullptr)
            b.setParam(root->config->mute[k]);
        addAndMakeVisible(b);
    }

    for (xButton* b : {&amixX, &amixY})
    {
        b->setColour(juce::TextButton::buttonColourId, juce::Colour(buttonColour));
        b->setColour(juce::TextButton::textColourOffId, juce::Colour(textColour));
        addAndMakeVisible(*b);
    }
    if (root != nullptr)
    {
        amixX.setParam(root->config->amixEnableX);
        amixY.setParam(root->config->amixEnableY);
        lockX.setParam(root->config->amixLockX);
        lockY.setParam(root->config->amixLockY);
    }
    addAndMakeVisible(lockX);
    addAndMakeVisible(lockY);

    // This has to follow the bank button loop, since the list holds the raw pointers of those
    // buttons.
    for (juce::Button* b : listenedButtons())
        b->addListener(this);

    getBankButton(mainsection::mainBank).setToggleState(true, juce::dontSendNotification);
    // Brings the master column and the meter subscription in line with the starting bank. With no
    // model it returns without doing anything, but the loop below still lights the button of that
    // bank.
    bankSelect(bank);
    for (int b = 0; b < mainsection::numBanks; ++b)
        getBankButton(b).setToggleState(b == bank, juce::dontSendNotification);
}

MainSection::~MainSection()
{
    // Runs in the destructor body because the members are still alive here; they are destroyed
    // only after it ends.
    for (juce::Button* b : listenedButtons())
        b->removeListener(this);
}

// The constructor and destructor both walk this list, so what is registered is also removed. A new
// button handled by buttonClicked() must be added here. The mute group and automix buttons are
// absent because they work through their bound parameters.
std::vector<juce::Button*> MainSection::listenedButtons()
{
    std::vector<juce::Button*> all{&setupButton,     &inOutButton,    &utilityButton,  &resizeButton,
                                   &saveButton,      &loadButton,     &copyButton,     &pasteButton,
                                   &snapshotsButton, &recorderButton, &clearSoloButton};
    for (AltClickButton& b : rackButtons)
        all.push_back(&b);
    for (auto& b : bankButtons)
        all.push_back(b.get());
    return all;
}

juce::Point<int> MainSection::contentSizeForScale(float s)
{
    constexpr float baseWidth = 1154.0f;
    constexpr float baseHeight = 712.0f;
    constexpr float titleAllowance = 34.0f;
    // Only scales above 1 get extra height. At 1.5 the extra is 17, giving 1731 by 1068 + 17 =
    // 1085; at 0.8 the size is 923 by 569, with fractions cut off.
    const float extra = s > 1.0f ? (s - 1.0f) * titleAllowance : 0.0f;
    return {static_cast<int>(baseWidth * s), static_cast<int>(baseHeight * s + extra)};
}

// ---- layout

void MainSection::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    iButton* const windowButtons[] = {&setupButton, &inOutButton, &utilityButton, &resizeButton};
    iButton* const presetButtons[] = {&saveButton, &loadButton, &copyButton, &pasteButton};
    for (int i = 0; i < 4; ++i)
    {
        // Two rows of four buttons share one 40-pixel column pitch, at x 5, 45, 85 and 125. The
        // Snapshots and Recorder buttons below stand in the last of these columns.
        windowButtons[i]->setBounds(5 + 40 * i, 36, 36, 36);
        presetButtons[i]->setBounds(5 + 40 * i, 88, 36, 36);
    }
    snapshotsButton.setBounds(125, 140, 36, 36);
    recorderButton.setBounds(125, 192, 36, 36);
    navigator.place();
    recorder.place();
    amixX.setBounds(20, 272, 22, 22);
    amixY.setBounds(78, 272, 22, 22);
    lockX.setBounds(19, 298, 12, 12);
    lockY.setBounds(90, 298, 12, 12);
    clearSoloButton.setBounds(26, 381, 70, 24);
    for (int b = 0; b < mainsection::numBanks; ++b)
        getBankButton(b).setBounds(mainsection::bankButtonBounds(b));
    // These rows match those of the effect send bank buttons, so changing the 540 or the 30 means
    // changing bankButtonBounds() too.
    for (int k = 0; k < numRackButtons; ++k)
        rackButtons[static_cast<size_t>(k)].setBounds(48, 540 + 30 * k, 65, 26);
    for (int k = 0; k < numMuteGroups; ++k)
        muteGroups[static_cast<size_t>(k)].setBounds(8 + 27 * k, h - 44, 24, 24);
    master.place(w);

    // Visibility is worked out at each layout. The navigator needs only the link, while the
    // recorder needs the link and a model with a recorder, so going offline hides both at the next
    // layout.
    const bool snapshots = online();
    const bool tape = snapshots && hasRecorder();
    snapshotsButton.setVisible(snapshots);
    navigator.setVisible(snapshots);
    recorderButton.setVisible(tape);
    recorder.setVisible(tape);
}

// ---- banks

void MainSection::bankSelect(int b)
{
    // A bad bank or a missing model leaves everything as it was, including the current bank.
    if (b < 0 || b >= mainsection::numBanks || local == nullptr || root == nullptr)
        return;
    // The member is set before the parameter and the master column, so code that calls getBank()
    // in response already gets the new bank.
    bank = b;
    local->busmaster->setInt(bank);
    master.show(bank);
    // DCA levels are requested only while something shows them. Leaving a DCA bank drops slot 8
    // unless the user DCA view is active, because that view reads the same slot and would stop
    // moving. Bank 13 stores activedca 2.
    if (mainsection::bankKind(bank) == mainsection::BankKind::dca)
    {
        if (osc_subs != nullptr)
            osc_subs->meterrequest(mainsection::dcaMeterSlot);
        root->localprefs->activedca->setInt(bank - mainsection::firstDcaBank);
    }
    else if (osc_subs != nullptr && !shell::isUserDcaActive(mainContentComponent))
        osc_subs->send_unsubscribe(mainsection::dcaMeterSlot);
    repaint();
}

void MainSection::calcEqGraph(int strip)
{
    master.calcEqGraph(strip);
}

// Adds to bankSelect() what only a click does: it lights the buttons and may move the selected
// strip. It uses local unchecked, which holds because buttonClicked() has already tested it.
void MainSection::bankButtonClicked(int b)
{
    bankSelect(b);
    // The bank buttons act as a radio group kept by hand: one is lit, and no notification is sent
    // that would start another click.
    for (int k = 0; k < mainsection::numBanks; ++k)
        getBankButton(k).setToggleState(k == b, juce::dontSendNotification);
    Cparam* selidx = local->chan->selidx;
    const int next = mainsection::selectionAfterBank(b, selidx->getInt());
    // Written only on a real change, so a click that keeps the strip causes no parameter write.
    if (next != selidx->getInt())
        selidx->setInt(next);
}

// ---- clicks

int MainSection::currentTab() const
{
    const juce::TabbedComponent* tabs = shell::channelTabsOf(mainContentComponent);
    // Without a tab component the answer is 0, for which pasteScopeForTab() selects all six
    // sections.
    return tabs != nullptr ? tabs->getCurrentTabIndex() : 0;
}

bool MainSection::flipToggle(juce::Button& b)
{
    // Changed without a notification, so a flip inside a click handler cannot call that handler
    // again.
    b.setToggleState(!b.getToggleState(), juce::dontSendNotification);
    return b.getToggleState();
}

void MainSection::buttonClicked(juce::Button* b)
{
    // This one test covers the handlers called below, several of which use local and root without
    // checking them.
    if (local == nullptr || root == nullptr)
        return;
    FaderSection* faders = shell::faderSectionOf(mainContentComponent);
    // Ctrl or the right button on a rack button only shows the FX tab.
    for (int k = 0; k < numRackButtons; ++k)
    {
        AltClickButton& rack = rackButtons[static_cast<size_t>(k)];
        if (b != &rack)
            continue;
        // Tested before the flip, so an alternate click changes the page but leaves the effect
        // window and the button's light as they are.
        if (rack.lastClickWasAlternate())
        {
            if (faders != nullptr && faders->pageTabs != nullptr)
                faders->pageTabs->setCurrentTabIndex(fxTab);
            return;
        }
        // The new light state is also the show argument, so the light and the effect window of
        // slot k change together.
        const bool show = flipToggle(rack);
        if (faders != nullptr && faders->effectPage != nullptr)
            faders->effectPage->showEffectWindow(k, show);
        return;
    }
    for (int k = 0; k < mainsection::numBanks; ++k)
        if (b == bankButtons[static_cast<size_t>(k)].get())
        {
            bankButtonClicked(k);
            return;
        }
    if (b == &clearSoloButton)
        clearSolo();
    else if (b == &saveButton || b == &loadButton || b == &copyButton || b == &pasteButton)
        presetButtonClicked(b);
    else
        windowButtonClicked(b);
}

void MainSection::windowButtonClicked(juce::Button* b)
{
    MainContentComponent* mc = mainContentComponent;
    if (mc == nullptr)
        return;
    if (b == &setupButton)
    {
        shell::showSetupWindow(mc, flipToggle(setupButton));
        // A newly shown setup window could cover an open modal dialog that blocks input, so such
        // dialogs are raised again. The manager is not created just for this; without one there is
        // nothing to raise.
        if (auto* modal = juce::ModalComponentManager::getInstanceWithoutCreating())
            modal->bringModalComponentsToFront();
    }
    else if (b == &inOutButton)
        shell::showRoutingWindow(mc, flipToggle(inOutButton));
    else if (b == &utilityButton)
        juce::CallOutBox::launchAsynchronously(shell::makeUtilitySelect(mc), utilityButton.getScreenBounds(), nullptr);
    else if (b == &resizeButton)
        juce::CallOutBox::launchAsynchronously(shell::makeGuiScaleSelect(mc), resizeButton.getScreenBounds(), nullptr);
    else if (b == &snapshotsButton)
    {
        // The link can drop while the button is still visible, as visibility changes only at a
        // layout, so it is tested again at the click.
        if (online())
            shell::showSceneWindow(mc, flipToggle(snapshotsButton));
        else
        {
            // No window opens on this path, so the button must not stay lit.
            snapshotsButton.setToggleState(false, juce::dontSendNotification);
            if (osc::LinkDialogs* dialogs = pagelook::pageDialogs())
                dialogs->ask(osc::Ticon::warning, snapshotsOfflineTitle, snapshotsOfflineText, {"OK"});
        }
    }
    else if (b == &recorderButton && online())
        shell::showRecorderWindow(mc, flipToggle(recorderButton));
}

void MainSection::presetButtonClicked(juce::Button* b)
{
    const int tab = currentTab();
    if (b == &saveButton)
    {
        // A save leaves the copy buffer as it is, but the Save button ends the armed paste.
        showPresetCallOutBox(0, tab);
        // The light and copiedStrip together form the armed state: Copy sets both, Save clears
        // both, and the Paste branch requires both.
        pasteButton.setToggleState(false, juce::dontSendNotification);
        copiedStrip = -1;
    }
    else if (b == &loadButton)
        showPresetCallOutBox(1, tab);
    else if (b == &copyButton)
    {
        if (preset != nullptr)
            preset->copy(tab);
        // The source strip is fixed at the moment of copying, so selecting another strip
        // afterwards does not change what the paste call-out is given.
        copiedStrip = local->chan->selidx->getInt();
        pasteButton.setToggleState(true, juce::dontSendNotification);
    }
    else if (b == &pasteButton)
    {
        // Stops a click on Paste before any copy, or after Save has ended it. The branch itself
        // leaves the paste armed, so one copy can serve several pastes.
        if (!pasteButton.getToggleState() || copiedStrip < 0)
            return;
        const auto scope = mainsection::pasteScopeForTab(tab);
        // All six sections are cleared first so that choices from an earlier paste do not linger.
        // With the EQ tab shown, only section 3 is then set to 1.
        for (int k = 0; k < mainsection::numPasteSections; ++k)
            local->chan->pastescope[k]->setInt(0);
        for (int k = 0; k < mainsection::numPasteSections; ++k)
            if (scope[static_cast<size_t>(k)])
                local->chan->pastescope[k]->setInt(1);
        // The call-out takes ownership of its content and this call returns at once, so the scope
        // has to be stored before it, not after.
        juce::CallOutBox::launchAsynchronously(std::make_unique<Cpasteselect>(copiedStrip),
                                               pasteButton.getScreenBounds(), nullptr);
    }
}

void MainSection::clearSolo()
{
    Cstate* stat = root->stat;
    if (online())
    {
        // Online, the mixer is asked to clear the solos and the local switches are not touched
        // here; offline, they are reset one by one below.
        Cparam* clear = root->action->clearsolo;
        // Setting 1 over an existing 1 would be no change and so send nothing. In that case the
        // parameter is sent directly, so a repeated click still reaches the mixer.
        if (clear->getInt() != 1)
            clear->setInt(1); // sent with its change record
        else if (osc_subs != nullptr)
            osc_subs->sendParam(clear);
        return;
    }
    for (int k = 0; k < Cstate::numSoloSwitches; ++k)
        if (stat->solosw[k]->getInt() != 0)
            stat->solosw[k]->setInt(0);
}

// ---- operations of the key commands

void MainSection::showPresetCallOutBox(int mode, int tab)
{
    // Any mode other than 0 points at the Load button. The button only supplies the position, so a
    // key command opens the box in the same place as a click.
    const iButton& anchor = mode == 0 ? saveButton : loadButton;
    juce::CallOutBox::launchAsynchronously(std::make_unique<Cpresetselect>(mode, tab), anchor.getScreenBounds(),
                                           nullptr);
}

void MainSection::setSnapshotControl()
{
    navigator.setSnapshotControl();
}

void MainSection::loadSnapshot()
{
    navigator.loadSnapshot();
}

// This and the recorder calls below pass straight through; MainSection keeps no transport or track
// state of its own, so changes to that behaviour belong in MiniRecorder.
void MainSection::tapeButtonPressed(int button)
{
    recorder.tapeButtonPressed(button);
}

void MainSection::setTapeButtons(int state)
{
    recorder.setTapeButtons(state);
}

void MainSection::loadTrack(int entry)
{
    recorder.loadTrack(entry);
}

void MainSection::loadPrevTrack()
{
    recorder.loadPrevTrack();
}

void MainSection::loadNextTrack()
{
    recorder.loadNextTrack();
}
