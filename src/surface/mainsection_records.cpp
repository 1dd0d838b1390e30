// The records of the main section (the master's and the panel's), the bank captions and the GUI scale change.
#include "surface/mainsection.h"

#include "app/shell.h"
#include "controls/window_placement.h"
#include "effects/fx.h"
#include "link/OscSubscription.h"
#include "model/application.h"
#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "surface/fadersection.h"
#include "surface/mainrules.h"
#include "surface/namefield.h"

#include <cstdio>
#include <utility>

namespace
{
constexpr int baseWidth = 1154;
constexpr int baseHeight = 712;
constexpr int firstBusStrip = 21;
constexpr int lastSendStrip = 30;

// Only a first filter: each use pairs it with a test of the record's id or pointer, so passing it
// alone changes nothing.
bool isPanelOp(int op)
{
    return op == ntConfig || op == ntEq || op == ntLocal;
}

// The window slots whose open flag the window buttons show: Setup, In/Out, Snapshots, Recorder; then the four
// effect windows.
constexpr int firstWindowSlot = 1;
constexpr int firstEffectWindowSlot = 10;
} // namespace

// Sorts records by kind. Of the meter records ('M') only op 1 is used and the rest are dropped; of
// the others only 'N' goes on. Parameters are recognised by pointer identity, not by value, so a
// record must carry the very Cparam held in the model.
void MainSection::processMessage(sMSG* msg)
{
    if (msg == nullptr || local == nullptr || root == nullptr)
        return;
    if (msg->kind == 'M')
    {
        if (msg->op == 1)
            master.showMeters(*msg);
        return;
    }
    if (msg->kind != 'N')
        return;
    if (msg->ptr == local->chan->selidx)
    {
        // The selection frame of the master is painted here, its strip look by the strip.
        master.processMessage(*msg);
        repaint();
        return;
    }
    // Both get every remaining record, since one record can concern the master and the panel
    // alike. Each picks out what it needs.
    masterRecord(*msg);
    panelRecord(*msg);
}

void MainSection::masterRecord(const sMSG& msg)
{
    const int m = mainsection::bankStrip(bank);
    const void* ptr = msg.ptr;
    // A config, equaliser or local record for the strip on show selects the current bank again,
    // rather than updating single widgets.
    if (isPanelOp(msg.op) && msg.id == m)
        bankSelect(bank);
    // The range also keeps the index into root->ch valid. Strip 24, for example, is bank 24 - 21 =
    // 3. A new name changes only that bank's button, while a new colour needs a repaint because
    // the marks are drawn in paintColourMarks and are not components.
    if (isPanelOp(msg.op) && msg.id >= firstBusStrip && msg.id <= lastSendStrip)
    {
        const Cchannel* ch = root->ch[msg.id];
        if (ch->config != nullptr && ptr == ch->config->name)
            showBankCaption(msg.id - firstBusStrip);
        else if (ch->config != nullptr && ptr == ch->config->color)
            repaint();
    }
    master.processMessage(msg);
    if (msg.op == ntMutegroup)
        for (xButton& b : muteGroups)
            if (b.param == ptr)
                b.setValue();
    // These are the odd strips that open the three bus pairs; the link picture between the pair is
    // painted, so it changes only with a repaint.
    if (msg.op == ntLink && (msg.id == 21 || msg.id == 23 || msg.id == 25))
        repaint();
}

// Serves the banks below mainBank and ignores any other number, so callers may pass an unchecked
// index. busBankCaption decides between the strip's name and a default text. Only a default goes
// through translation; a name is shown as it is, read as UTF-8.
void MainSection::showBankCaption(int b)
{
    if (b < 0 || b >= mainsection::mainBank)
        return;
    const Cchannel* ch = root->ch[b + firstBusStrip];
    const char* name = ch->config != nullptr ? ch->config->name->getStringRef() : "";
    const mainsection::sCaption caption =
        mainsection::busBankCaption(b, root->localprefs->busnames->getInt() != 0, name);
    getBankButton(b).setButtonText(caption.isDefault ? juce::translate(caption.text.c_str())
                                                     : juce::String::fromUTF8(caption.text.c_str()));
}

// Works in two stages. The first handles two parameters by pointer, the second switches on the op,
// and one record can pass through both: a network status record with op ntLocal still reaches the
// navigator afterwards.
void MainSection::panelRecord(const sMSG& msg)
{
    const void* ptr = msg.ptr;
    Clocalprefs* prefs = root->localprefs;
    if (isPanelOp(msg.op) && ptr == local->setup->network->status)
    {
        if (prefs->xmodel->getInt() != Xmdl.load())
        {
            // Here the preference follows Xmdl, the reverse of applyModel. A record of this change
            // finds the two equal in applyModel and returns there, so the windows have to be
            // closed at this point.
            prefs->xmodel->setInt(Xmdl.load());
            shell::closeSomeWindows(mainContentComponent);
        }
        // A DCA master chosen while offline gets its meters once the link is up.
        if (mainsection::bankKind(bank) == mainsection::BankKind::dca && osc_subs != nullptr &&
            osc_subs->slotState(mainsection::dcaMeterSlot) == 0)
            osc_subs->meterrequest(mainsection::dcaMeterSlot);
        // Runs for each status record, whether or not the model changed.
        resized();
    }
    else if (isPanelOp(msg.op) && ptr == local->setup->closewindows && local->setup->closewindows->getInt() != 0)
    {
        // The parameter works as a one-shot request: it is cleared at once, and the non-zero test
        // above keeps the record of the clearing from starting the work again.
        local->setup->closewindows->setInt(0);
        if (mainContentComponent != nullptr)
        {
            // Saved first, while the scale and the main window's placement are still the old ones.
            shell::saveWindowsStates(mainContentComponent, true);
            prefs->guiscale->setFloat(1.0f);
            if (juce::DocumentWindow* window = shell::mainWindowOf(mainContentComponent))
                placement::centrePlaced(*window, baseWidth, baseHeight, placement::Corner::topRight);
        }
    }
    switch (msg.op)
    {
        case ntLocal:
        case ntSnap:
            navigator.processMessage(msg);
            break;
        case ntFxunit:
            repaint();
            break;
        case ntTape:
        case ntStat:
            recorder.processMessage(msg);
            break;
        case ntSolosw:
            showClearSoloLight();
            break;
        case ntAmix:
            // A record names one parameter, so both channels' buttons are tried and the one bound
            // to it refreshes.
            for (xButton* b : {&amixX, &amixY})
                if (b->param == ptr)
                    b->setValue();
            for (tButton* b : {&lockX, &lockY})
                if (b->param == ptr)
                    b->setValue();
            break;
        case ntLocalprefs:
            localprefsRecord(msg);
            break;
        default:
            break;
    }
}

void MainSection::localprefsRecord(const sMSG& msg)
{
    Clocalprefs* prefs = root->localprefs;
    const void* ptr = msg.ptr;
    if (ptr == prefs->busnames)
    {
        // The caption rule runs again for all ten bus and effect-send banks; the names themselves are not touched.
        for (int b = 0; b < mainsection::mainBank; ++b)
            showBankCaption(b);
    }
    else if (ptr == prefs->xmodel)
        applyModel(prefs->xmodel->getInt());
    else if (ptr == prefs->guiscale)
    {
        const int position = prefs->guiscale->getInt();
        // A position that was already applied, at startup or by fitting to the screen, must not be
        // applied a second time when its record arrives.
        const bool alreadyApplied = position == startupScalePosition || position == fittedScalePosition;
        // Both notes last for one scale record only. If 12 was noted, the first record with 12 is
        // skipped and a later one with 12 is applied.
        startupScalePosition = -1;
        fittedScalePosition = -1;
        if (!alreadyApplied)
            applyGuiScale();
    }
    // Outside the chain above, so it runs for each local preference record. The window buttons map
    // to slots 1 to 4 and the rack buttons to slots from 10 up. Only the value 1 lights a button,
    // and it is set without notification so that the display does not act as a click.
    iButton* const windowButtons[] = {&setupButton, &inOutButton, &snapshotsButton, &recorderButton};
    for (int k = 0; k < 4; ++k)
        if (ptr == prefs->window[firstWindowSlot + k]->actpage)
            windowButtons[k]->setToggleState(prefs->window[firstWindowSlot + k]->actpage->getInt() == 1,
                                             juce::dontSendNotification);
    for (int k = 0; k < numRackButtons; ++k)
        if (ptr == prefs->window[firstEffectWindowSlot + k]->actpage)
            rackButtons[static_cast<size_t>(k)].setToggleState(
                prefs->window[firstEffectWindowSlot + k]->actpage->getInt() == 1, juce::dontSendNotification);
}

// Does nothing when the model is already in force, which also ends the round trip from
// panelRecord. Xmdl is stored first because the layout and painting that follow depend on it.
void MainSection::applyModel(int model)
{
    if (model == Xmdl.load())
        return;
    Xmdl.store(model);
    shell::closeSomeWindows(mainContentComponent);
    // Called directly with null in place of a broadcaster, so the callback must not rely on its
    // argument.
    if (FaderSection* faders = shell::faderSectionOf(mainContentComponent))
        faders->changeListenerCallback(nullptr);
    resized();
}

void MainSection::showClearSoloLight()
{
    bool any = false;
    // The light is worked out afresh from all solo switches each time; clearing one solo leaves it
    // lit while another is still on.
    for (const Cparam* p : root->stat->solosw)
        any = any || p->getInt() != 0;
    clearSoloButton.setToggleState(any, juce::dontSendNotification);
}

// ---- GUI scale

void MainSection::applyStartupGuiScale()
{
    applyGuiScale();
    // Read after applying, because applyGuiScale may have lowered the parameter to a scale that
    // fits. localprefsRecord compares against the position finally in force.
    startupScalePosition = root->localprefs->guiscale->getInt();
}

// First lowers the wanted scale to what the screen allows, then resizes the content and the
// windows around it. Without a main window the fitting step is skipped, and without content only
// the resize button is updated.
void MainSection::applyGuiScale()
{
    Cparam* guiscale = root->localprefs->guiscale;
    // Taken and cleared together, so the flag covers one call: only a scale chosen from the menu
    // brings up a warning box, and any later call reports to stderr.
    const bool fromMenu = std::exchange(scaleFromMenu, false);
    juce::Component* const content = shell::contentOf(mainContentComponent);
    juce::DocumentWindow* const window = shell::mainWindowOf(mainContentComponent);
    if (window != nullptr)
    {
        const float wanted = guiscale->getFloat();
        const float fitting = placement::largestFittingScale(*window, wanted);
        if (fitting < wanted)
        {
            // The smaller scale is written back to the parameter, and its position noted so that
            // the resulting record is not applied again. The message reads the value back from the
            // parameter instead of using fitting, so it names the scale really stored.
            guiscale->setFloat(fitting);
            fittedScalePosition = guiscale->getInt();
            const juce::String line =
                juce::String::formatted("GUI scale %.4f does not fit the screen: %.4f, the largest that fits, is used.",
                                        wanted, guiscale->getFloat());
            if (fromMenu)
                shell::showWarningAsync("GUI scale", line);
            else
            {
                std::fprintf(stderr, "%s\n", line.toRawUTF8());
                std::fflush(stderr);
            }
        }
    }
    // Read again here, since the fitting step may have changed it.
    const float s = guiscale->getFloat();
    if (content != nullptr)
    {
        auto& desktop = juce::Desktop::getInstance();
        // Out of full screen at the scale in force, so that the window stands at its own bounds when its place on the
        // screen is taken.
        const bool fullScreen = window != nullptr && window->isFullScreen();
        if (fullScreen)
            window->setFullScreen(false);
        // Takes the windows' places before the scale or any size changes; putBack uses them at the
        // end. Moving this below the scale calls would record places already disturbed.
        placement::WindowSpots spots(window, placement::Corner::topRight);
        // The scale is set to 1.0 before the device pixels are noted and the content is sized, so
        // neither step is affected by the scale that was in force.
        desktop.setGlobalScaleFactor(1.0f);
        placement::rememberDevicePixels();
        const juce::Point<int> size = contentSizeForScale(s);
        content->setSize(size.x, size.y);
        desktop.setGlobalScaleFactor(s);
        // Corrects the factor by the whole-pixel width the content really got, measured against
        // 1154. With s = 1.5, a content width of 1154 leaves 1.5, while 1150 gives 1150 * 1.5 /
        // 1154, about 1.495.
        desktop.setGlobalScaleFactor(static_cast<float>(content->getWidth()) * desktop.getGlobalScaleFactor() /
                                     static_cast<float>(baseWidth));
        // setSize lays the content out only when the size differs, so the layout is run explicitly
        // for the case where it stays the same.
        content->resized();
        shell::resizeWindows(mainContentComponent);
        resizeFxWindows();
        // The RTA window's own size, every window on its pixel, then each one placed on the displays.
        spots.putBack();
        // Full screen returns only after every window has been put back, so the normal bounds are
        // settled first.
        if (fullScreen)
            placement::enterFullScreen(*window);
        shell::resizeProgressWindow(mainContentComponent);
    }
    resizeButton.setToggleState(!juce::approximatelyEqual(s, 1.0f), juce::dontSendNotification);
}
