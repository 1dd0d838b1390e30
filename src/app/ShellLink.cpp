// The link's collaborators in the running program.
#include "app/ShellLink.h"

#include "app/MainComponent.h"
#include "link/OscCom.h"
#include "model/application.h"
#include "model/logic.h"

class CshellLink::SubsAdapter : public CsubsLink
{
public:
    explicit SubsAdapter(osc::OscCom& l) : link(l) {}

    bool isOnline() const override { return link.online.load(); }
    void sendPacket(const void* data, int size) override { link.send_packet(data, size); }
    void sendText(const char* address) override { link.send_text(address); }
    void goOffline() override { link.gooffline(); }

private:
    osc::OscCom& link;
};

class CshellLink::SyncAdapter : public CsyncLink
{
public:
    explicit SyncAdapter(osc::OscCom& l) : link(l) {}

    bool isOnline() const override { return link.online.load(); }
    int modelIndex() const override { return Xmdl.load(); }
    void sendNodeRequest(const char* path) override { link.send_node_request(path); }
    bool sendNode(const char* path) override { return link.send_node(path); }
    bool requestPending() const override { return link.node_request_flag.load(); }
    void resendRequest() override { link.resend_request(); }
    void abandonRequest() override
    {
        link.clear_request();
        link.node_repeatcount.store(0);
    }
    std::atomic<int>& repeatCount() override { return link.node_repeatcount; }
    void setSyncingToMixer(bool on) override { link.syncing_to_mixer.store(on); }

private:
    osc::OscCom& link;
};

CshellLink::CshellLink(osc::OscCom& l, OscSub& s, AppLinkDialogs& d)
    : link(l), subs(s), subsAdapter(std::make_unique<SubsAdapter>(l)), syncAdapter(std::make_unique<SyncAdapter>(l)),
      sync(std::make_unique<OscSync>(*syncAdapter, s))
{
    sync->setProgressWindow(&progress);
    subs.attach(subsAdapter.get(), sync.get(), &d);
}

CshellLink::~CshellLink()
{
    sync->stopPass(2000);
}

CsubsLink& CshellLink::subsLink()
{
    return *subsAdapter;
}

void CshellLink::paramChange(Cparam* p)
{
    link.paramChange(p);
}

bool CshellLink::online()
{
    return link.online.load();
}

void CshellLink::logicprocessMessage(const sMSG& record)
{
    if (record.kind == MainContentComponent::loadBracketKind)
    {
        loading.store(record.op == 0);
        return;
    }
    if (!loading.load())
        ::logicprocessMessage(&record);
}

void CshellLink::meterValues(int slot, const int16_t* values, int count)
{
    subs.meterValues(slot, values, count);
}

void CshellLink::meterDatagram()
{
    subs.meterDatagram();
}

void CshellLink::mixerDatagram()
{
    subs.mixerDatagram();
}

void CshellLink::discoveryAnswer()
{
    subs.discoveryAnswer();
}

void CshellLink::requestAnswered()
{
    sync->requestAnswered();
}

void CshellLink::unsubscribeAll()
{
    subs.unsubscribeAll();
}

void CshellLink::stopWatchdog()
{
    subs.stopWatchdog();
}

void CshellLink::clearMeters()
{
    subs.clearMeters();
}

void CshellLink::startSynchronisation()
{
    subs.startSynchronisation();
}
