// The link's collaborators in the running program.
#include "app/ShellLink.h"

#include "app/MainComponent.h"
#include "link/OscCom.h"
#include "model/logic.h"

// The binding is built before the pass that uses it, and the hooks are set last, when everything
// they reach is wired.
CshellLink::CshellLink(osc::OscCom& l, OscSub& s, AppLinkDialogs& dialogs)
    : link(l), subs(s), binding(std::make_unique<OscComBinding>(l)), sync(std::make_unique<OscSync>(*binding, subs))
{
    sync->setProgressWindow(&progress);
    subs.attach(binding.get(), sync.get(), &dialogs);
    link.setHooks(&subs);
}

CshellLink::~CshellLink()
{
    // Unhook first, then stop the pass while its binding and progress window still exist.
    link.setHooks(nullptr);
    sync->stopPass(2000);
}

void CshellLink::paramChange(Cparam* p)
{
    subs.paramChange(p);
}

CmixerJudge* CshellLink::mixerJudge()
{
    return &link.account();
}

bool CshellLink::online()
{
    return link.online.load();
}

void CshellLink::logicprocessMessage(const sMSG& record)
{
    if (record.kind == MainContentComponent::loadBracketKind)
    {
        // Op 0 opens the load, any other op closes it; neither marker reaches the mixer logic.
        loading.store(record.op == 0);
        return;
    }
    if (!loading.load())
        ::logicprocessMessage(&record);
}
