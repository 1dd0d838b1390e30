// `CshellLink`, what the main content component puts between the link objects and the rest of the program: the
// queue's hooks (parameter sends, the online flag, and the offline mixer logic, which is held back while the state
// file is loaded), the link controller's binding for the subscription object and the synchronisation pass, the
// synchronisation pass itself, and its real progress window. The subscription object is the link's hooks.
#pragma once

#include "app/Dialogs.h"
#include "link/OscSubscription.h"
#include "link/OscSync.h"
#include "model/os_msg.h"

#include <atomic>
#include <memory>

namespace osc
{
class OscCom;
}

class CshellLink : public CqueueHooks
{
public:
    // Wires the link, the subscription object, the synchronisation pass and the boxes together. `link`, `subs` and
    // `dialogs` (not owned) must outlive this object. GUI thread, before the subscription thread starts.
    CshellLink(osc::OscCom& link, OscSub& subs, AppLinkDialogs& dialogs);
    // Stops a running synchronisation pass. GUI thread.
    ~CshellLink() override;

    OscSync& synchronisation() { return *sync; }
    SyncProgressWindow& progressWindow() { return progress; }

    // The queue's hooks. Queue thread.
    void paramChange(Cparam* p) override;
    bool online() override;
    CmixerJudge* mixerJudge() override;
    // Runs the offline mixer logic for the record, except between the markers of a state-file load (the markers
    // are recognised here, by their kind, in the queue's order; the queue calls this only while offline, which the
    // link always is while the state file is loaded).
    void logicprocessMessage(const sMSG& record) override;

    // True between the markers of a state-file load, as the queue thread has seen them. Any thread.
    bool insideLoad() const { return loading.load(); }

private:
    osc::OscCom& link;
    OscSub& subs;
    SyncProgressWindow progress;
    std::unique_ptr<OscComBinding> binding;
    std::unique_ptr<OscSync> sync;
    std::atomic<bool> loading{false};
};
