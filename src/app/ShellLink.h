// `CshellLink`, what the main content component puts between the link objects and the rest of the program: the
// queue's hooks (parameter sends, the online flag, and the offline mixer logic, which is held back while the state
// file is loaded), the link's notifications (forwarded to the subscription object, and the answers of requests to
// the synchronisation pass), the adapters through which the subscription object and the synchronisation pass reach
// the link controller, the synchronisation pass itself, and the real boxes and progress window.
#pragma once

#include "app/Dialogs.h"
#include "link/LinkDialogs.h"
#include "link/OscSubscription.h"
#include "link/OscSync.h"
#include "model/os_msg.h"

#include <atomic>
#include <memory>

namespace osc
{
class OscCom;
}

class CshellLink : public CqueueHooks, public osc::LinkHooks
{
public:
    // `link`, `subs` and `dialogs` (not owned) must outlive this object. GUI thread.
    CshellLink(osc::OscCom& link, OscSub& subs, AppLinkDialogs& dialogs);
    ~CshellLink() override;

    OscSync& synchronisation() { return *sync; }
    CsubsLink& subsLink();
    SyncProgressWindow& progressWindow() { return progress; }

    // The queue's hooks. Queue thread.
    void paramChange(Cparam* p) override;
    bool online() override;
    // Runs the offline mixer logic for the record, except between the markers of a state-file load (the markers
    // are recognised here, by their kind, in the queue's order).
    void logicprocessMessage(const sMSG& record) override;

    // The link's notifications, forwarded to the subscription object; an answered request also wakes the
    // synchronisation pass. Threads as the link calls them.
    void meterValues(int slot, const int16_t* values, int count) override;
    void meterDatagram() override;
    void mixerDatagram() override;
    void discoveryAnswer() override;
    void requestAnswered() override;
    void unsubscribeAll() override;
    void stopWatchdog() override;
    void clearMeters() override;
    void startSynchronisation() override;

    // True between the markers of a state-file load, as the queue thread has seen them. Any thread.
    bool insideLoad() const { return loading.load(); }

private:
    class SubsAdapter;
    class SyncAdapter;

    osc::OscCom& link;
    OscSub& subs;
    SyncProgressWindow progress;
    std::unique_ptr<SubsAdapter> subsAdapter;
    std::unique_ptr<SyncAdapter> syncAdapter;
    std::unique_ptr<OscSync> sync;
    std::atomic<bool> loading{false};
};
