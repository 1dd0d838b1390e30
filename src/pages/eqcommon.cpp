// The analyser overlay's rules and steps shared by the two equaliser pages.
#include "pages/eqcommon.h"

#include "app/shell.h"
#include "controls/rta_curve.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "pages/inputfield.h"
#include "pages/outputfield.h"

#include <cstring>

// Runs the analyser overlay for the equaliser page that calls in and keeps no state of its own:
// the page passes its display, buffer and settings. Set-up starts with setUpDisplay; when that
// returns true, the page applies its source rule and subscribes, and takeMeters then fills the
// buffer as records arrive. applySource gathers its inputs from the local and root trees, lets
// chooseSource decide without touching either tree, and writes the result to the root tree.
const char* const eqmode_txt[3] = {"PEQ", "GEQ", "TEQ"};

namespace eqoverlay
{
bool onScreen(bool currentTab, int chntab)
{
    return currentTab && chntab == eqTab;
}

sSourceChoice chooseSource(const sSourceInputs& in)
{
    sSourceChoice out;
    if (in.onScreen && in.overlayOn)
    {
        out.source = in.followSelection ? in.selectedStrip : -1;
        out.pos = in.tap;
        return out;
    }
    // Local sources are numbered one above the mixer's: 1 becomes source 0 and 33 becomes 32, the
    // monitor. A value of 34 or more fails the range test and falls back to the selected strip.
    if (in.soloPriority && in.soloOn)
        out.source = monitorSource;
    else if (in.localSource >= 1 && in.localSource <= monitorSource + 1)
        out.source = in.localSource - 1;
    else
        out.source = in.selectedStrip;
    out.pos = in.localPos;
    return out;
}

void applySource(bool onScreenNow, bool overlayOn, bool followSelection, int tap)
{
    if (root == nullptr || local == nullptr)
        return;
    const Crtasetup* rta = local->rta;
    sSourceInputs in;
    in.onScreen = onScreenNow;
    in.overlayOn = overlayOn;
    in.followSelection = followSelection;
    in.tap = tap;
    in.selectedStrip = local->chan->selidx->getInt();
    in.localSource = rta->source->getInt();
    in.localPos = rta->pos->getInt();
    in.soloPriority = rta->soloprio->getInt() != 0;
    in.soloOn = root->stat->solo->getInt() != 0;
    const sSourceChoice choice = chooseSource(in);
    // On -1 the tree keeps its source, but the tap below is written all the same.
    if (choice.source >= 0)
        root->stat->rta->source->setInt(choice.source);
    root->stat->rta->pos->setInt(choice.pos);
}

bool setUpDisplay(CrtaCurve& display, short* buffer, short* (*callback)(), const sDisplaySettings& settings)
{
    // Filled before the overlay test, so that a return of false also leaves no bands of the
    // previous strip behind.
    for (int i = 0; i < numBands; ++i)
        buffer[i] = noData;
    if (!settings.overlayOn || local == nullptr)
        return false;
    const Crtasetup* rta = local->rta;
    display.setCallback(callback);
    display.setSpecMode(settings.spectrogram);
    display.setOverlay(opacityOf(rta->visibility->getInt()));
    // The cast cuts the gain's fraction towards zero before 12 is added: -3.5 becomes -3 and gives
    // 9.
    display.setScaling(settings.spanDb, rta->autogain->getInt() != 0, static_cast<int>(rta->gain->getFloat()) + 12,
                       false);
    display.clearSpecImage();
    return true;
}

float opacityOf(int visibility)
{
    // One sixteenth per position: 8 gives 0.5 and 16 gives 1.0.
    return static_cast<float>(visibility) * 0.0625f;
}

bool takeBands(const sMSG& record, short* buffer, CrtaCurve& display)
{
    if (!isMeterRecord(record) || record.id != rtaSlot || record.ptr == nullptr)
        return false;
    // The row must hold at least 100 values. As they are copied, the display does not depend on
    // the record's memory after this call.
    std::memcpy(buffer, record.ptr, numBands * sizeof(short));
    display.newData = true;
    display.repaint();
    return true;
}

bool takeMeters(const sMSG& record, ChannelInputField& in, ChannelOutputField& out, short* buffer, CrtaCurve& display)
{
    if (!isMeterRecord(record))
        return false;
    if (record.id == 0 && record.ptr != nullptr)
    {
        in.setMeter(static_cast<const short*>(record.ptr));
        out.setMeter(static_cast<const short*>(record.ptr));
    }
    // The result is not needed: a meter record of any slot counts as handled, so the page stops
    // there.
    takeBands(record, buffer, display);
    return true;
}

bool confirmReset(const char* title, const char* message)
{
    if (root == nullptr)
        return false;
    if (root->localprefs->confirm[0]->getInt() == 0)
        return true;
    osc::LinkDialogs* dialogs = osc_comm != nullptr ? osc_comm->getDialogs() : nullptr;
    // Answer 0 is the first button, "Ok".
    return dialogs != nullptr && dialogs->ask(osc::Ticon::question, title, message, {"Ok", "Cancel"}) == 0;
}

void subscribe()
{
    if (osc_subs != nullptr)
        osc_subs->meterrequest(rtaSlot);
}

void unsubscribeUnlessWindowOpen(MainContentComponent* main)
{
    // The analyser window uses the same slot and would lose its bands too.
    if (osc_subs != nullptr && !shell::isRtaActive(main))
        osc_subs->send_unsubscribe(rtaSlot);
}
} // namespace eqoverlay
