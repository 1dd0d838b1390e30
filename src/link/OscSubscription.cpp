// The subscription object: the meter slot tables and requests, the meter rows and records, the parameter send path,
// and the schedule of the "OSC subs" thread with the loss watchdog and its lost-connection handling.
#include "link/OscSubscription.h"

#include "link/MyMessage.h"
#include "link/OscSync.h"
#include "model/os_msg.h"
#include "model/pfactory.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <osc/OscOutboundPacketStream.h>

#include <cstring>
#include <mutex>

juce::CriticalSection SubscriptionCriticalSection;
OscSub* osc_subs = nullptr;

const sMeterSlot meterSlots[numMeterSlots] = {
    {"meters/0", "/meters/0", 8, 0},  {"meters/1", "/meters/1", 40, 0},  {"meters/2", "/meters/2", 36, 0},
    {"meters/3", "/meters/3", 56, 0}, {"meters/4", "/meters/4", 100, 1}, {"meters/5", "/meters/5", 44, 0},
    {"meters/6", "/meters/6", 39, 0}, {"meters/7", "/meters/7", 16, 0},  {"meters/8", "/meters/8", 4, 0},
    {"meters/9", "/meters/9", 4, 0},
};

namespace lostconnection
{
const char* const noticeTitle = "    Lost connection!";
const char* const noticeMessage = "Auto reconnect is active.";
const char* const noticeButton = "OK";
const char* const questionTitle = "       Lost connection!";
const char* const questionMessage = "         Try to reconnect?";
const char* const reconnectButton = "Try reconnect";
const char* const cancelButton = "Cancel";
} // namespace lostconnection

namespace lostchanges
{
const char* const title = "Changes from the mixer";
const char* const message =
    "Some changes from the mixer may have been missed; synchronize Mixer -> PC to bring them back.";
const char* const button = "OK";
} // namespace lostchanges

namespace
{
constexpr int subscriptionPacketSize = 128;
constexpr int pendingAnswer = -2;

bool validSlot(int slot)
{
    return slot >= 0 && slot < numMeterSlots;
}

// True when `later` is after `earlier` by more than `ms` on the wrapping millisecond counter.
bool moreThan(uint32_t later, uint32_t earlier, uint32_t ms)
{
    const auto d = static_cast<int32_t>(later - earlier);
    return d > static_cast<int32_t>(ms);
}

// A time stored where 0 means "off" is never 0 itself.
uint32_t armed(uint32_t t)
{
    return t != 0 ? t : 1;
}

Csetnetwork* network()
{
    return local != nullptr ? local->setup->network : nullptr;
}
} // namespace

struct OscSub::Rows
{
    int16_t data[numMeterSlots][maxMeterValues] = {};
};

// The answer to a question shown on the GUI thread, shared with the callback that may outlive the wait.
struct OscSub::Question
{
    std::mutex lock;
    int answer = pendingAnswer;
    OscSub* waiter = nullptr; // null once the thread stopped waiting
};

OscSub::OscSub(juce::MessageListener* l) : juce::Thread("OSC subs"), listener(l), rows(std::make_shared<Rows>())
{
    for (int s = 0; s < numMeterSlots; ++s)
    {
        subscription_on[s].store(0);
        subscription_time[s].store(0);
    }
}

OscSub::~OscSub()
{
    if (link != nullptr)
        link->sendText("/unsubscribe");
    for (int s = 0; s < numMeterSlots; ++s)
    {
        subscription_on[s].store(0);
        subscription_time[s].store(0);
    }
    stop(stopTimeoutMs);
}

void OscSub::attach(CsubsLink* l, OscSync* s, osc::LinkDialogs* d)
{
    link = l;
    sync = s;
    dialogs = d;
}

void OscSub::setClock(std::function<uint32_t()> c)
{
    clock = std::move(c);
}

void OscSub::setRecordQueue(std::function<void(const sMSG&)> queue)
{
    recordQueue = std::move(queue);
}

uint32_t OscSub::now() const
{
    return clock ? clock() : juce::Time::getMillisecondCounter();
}

bool OscSub::online() const
{
    return link != nullptr && link->isOnline();
}

void OscSub::queueRecord(const sMSG& record)
{
    if (recordQueue)
        recordQueue(record);
    else if (ui::qmain != nullptr)
        ui::qmain->sendMessagePos(&record, false, false);
}

int OscSub::selectedStrip() const
{
    return local != nullptr ? local->chan->selidx->getInt() : 0;
}

int OscSub::rateFactor(int slot) const
{
    if (root == nullptr)
        return 1;
    return root->localprefs->updrate[meterSlots[slot].rateIndex]->getInt() + 1;
}

// Subscriptions ------------------------------------------------------------------------------------------------------

void OscSub::sendSubscription(int slot, const char* address, int sel1, int sel2, int rate)
{
    char buffer[subscriptionPacketSize];
    osc::OutboundPacketStream p(buffer, sizeof buffer);
    p << osc::BeginMessage("/batchsubscribe") << meterSlots[slot].alias << address << static_cast<osc::int32>(sel1)
      << static_cast<osc::int32>(sel2) << static_cast<osc::int32>(rate) << osc::EndMessage;
    link->sendPacket(p.Data(), static_cast<int>(p.Size()));
}

void OscSub::sendAliasMessage(const char* command, int slot)
{
    char buffer[subscriptionPacketSize];
    osc::OutboundPacketStream p(buffer, sizeof buffer);
    p << osc::BeginMessage(command) << meterSlots[slot].alias << osc::EndMessage;
    link->sendPacket(p.Data(), static_cast<int>(p.Size()));
}

void OscSub::meterrequest(int slot)
{
    if (!online() || !validSlot(slot))
        return;
    subscription_on[slot].store(1);
    subscription_time[slot].store(now());
    const int strip = selectedStrip();
    sendSubscription(slot, meterSlots[slot].address, strip, strip, rateFactor(slot));
}

void OscSub::send_unsubscribe(int slot)
{
    if (!online() || !validSlot(slot))
        return;
    subscription_on[slot].store(0);
    subscription_time[slot].store(0);
    sendAliasMessage("/unsubscribe", slot);
}

void OscSub::sendAllMeterRequests()
{
    if (!online())
        return;
    for (int s = 0; s < numMeterSlots; ++s)
    {
        if (subscription_on[s].load() == 0)
            continue;
        subscription_on[s].store(1);
        subscription_time[s].store(now());
        const int strip = selectedStrip();
        sendSubscription(s, meterSlots[s].address, strip, strip, rateFactor(s));
    }
}

void OscSub::send_renew(int slot)
{
    if (!online() || !validSlot(slot))
        return;
    subscription_time[slot].store(now());
    sendAliasMessage("/renew", slot);
}

void OscSub::send_metersrequest(int slot, const char* address, int sel1, int sel2, int rate)
{
    if (!online() || !validSlot(slot) || address == nullptr)
        return;
    subscription_on[slot].store(1);
    subscription_time[slot].store(now());
    sendSubscription(slot, address, sel1, sel2, rate);
}

void OscSub::unsubscribe_all()
{
    if (link != nullptr)
        link->sendText("/unsubscribe");
    for (int s = 0; s < numMeterSlots; ++s)
    {
        subscription_on[s].store(0);
        subscription_time[s].store(0);
    }
}

int OscSub::slotState(int slot) const
{
    return validSlot(slot) ? subscription_on[slot].load() : 0;
}

uint32_t OscSub::slotTime(int slot) const
{
    return validSlot(slot) ? subscription_time[slot].load() : 0;
}

// Meter data ---------------------------------------------------------------------------------------------------------

void OscSub::set_guilevelmeter(unsigned slot, const int16_t* values, unsigned count)
{
    if (slot >= static_cast<unsigned>(numMeterSlots) || values == nullptr ||
        count != static_cast<unsigned>(meterSlots[slot].count))
        return;
    std::memcpy(rows->data[slot], values, count * sizeof(int16_t));
    if (listener == nullptr)
        return;
    // The rows are the GUI thread's and the blob was read there: its record is handed on in the same turn. Posting
    // it would wake the GUI thread a second time for every meter datagram, a hundred times a second while the
    // meters stream, for a record that reads the row it points to at whatever time it is handled.
    const juce::Message::Ptr record = new MyMessage(makeMeterRecord(static_cast<int>(slot), rows->data[slot]));
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm != nullptr && mm->isThisTheMessageThread())
        listener->handleMessage(*record);
    else
        listener->postMessage(record.get());
}

void OscSub::clear_guilevelmeter()
{
    // The rows are the GUI thread's: they are zeroed there, and the records queued after, so a page that receives
    // one reads zeros. The work holds the rows and the queue itself, so it may run after this object is gone.
    auto clear = [r = rows, queue = recordQueue]
    {
        std::memset(r->data, 0, sizeof r->data);
        for (int s = 0; s < numMeterSlots; ++s)
        {
            const sMSG record = makeMeterRecord(s, r->data[s]);
            if (queue)
                queue(record);
            else if (ui::qmain != nullptr)
                ui::qmain->sendMessagePos(&record, false, false);
        }
    };
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr || mm->isThisTheMessageThread() || !juce::MessageManager::callAsync(clear))
        clear();
}

const int16_t* OscSub::meterRow(int slot) const
{
    return validSlot(slot) ? rows->data[slot] : nullptr;
}

// Watchdog and refresh -----------------------------------------------------------------------------------------------

void OscSub::reload_subscribe_time()
{
    watchdog_time.store(armed(now()));
}

void OscSub::disarmWatchdog()
{
    watchdog_time.store(0);
}

void OscSub::clearRefreshTime()
{
    refresh_time.store(0);
}

// Parameter sends ----------------------------------------------------------------------------------------------------

void OscSub::paramChange(Cparam* param)
{
    if (param == nullptr || param->getPath()[0] != '/')
        return;
    sendParam(param);
}

void OscSub::sendParam(Cparam* param)
{
    if (param == nullptr || link == nullptr || !online())
        return;
    link->sendParam(param);
}

// Link notifications -------------------------------------------------------------------------------------------------

void OscSub::meterValues(int slot, const int16_t* values, int count)
{
    if (slot >= 0 && count >= 0)
        set_guilevelmeter(static_cast<unsigned>(slot), values, static_cast<unsigned>(count));
}

void OscSub::meterDatagram()
{
    reload_subscribe_time();
}

void OscSub::mixerDatagram()
{
    reload_subscribe_time();
}

void OscSub::discoveryAnswer()
{
    clearRefreshTime();
}

void OscSub::requestAnswered()
{
    if (sync != nullptr)
        sync->requestAnswered();
}

void OscSub::unsubscribeAll()
{
    // Going offline ends a synchronisation pass, whichever path took the link offline. The pass ends first, so no
    // subscription of its end can follow the bare "/unsubscribe" and leave a slot marked active.
    if (sync != nullptr && juce::Thread::getCurrentThread() != sync)
        sync->stopPass(syncStopTimeoutMs);
    unsubscribe_all();
}

void OscSub::stopWatchdog()
{
    disarmWatchdog();
}

void OscSub::clearMeters()
{
    clear_guilevelmeter();
}

void OscSub::synchronisationPending()
{
    if (sync != nullptr)
        sync->reservePass();
}

void OscSub::startSynchronisation()
{
    // The watchdog counts from going online, so a mixer that falls silent during the first pass is noticed.
    reload_subscribe_time();
    if (sync != nullptr)
        sync->startPass();
}

bool OscSub::synchronisationRunning() const
{
    return sync != nullptr && sync->isPassRunning();
}

// The thread ---------------------------------------------------------------------------------------------------------

void OscSub::begin(uint32_t t)
{
    keepalive_time.store(t);
}

bool OscSub::poll(uint32_t t)
{
    // Only this thread writes the tick time, so the plain difference on the wrapping counter is the time passed.
    if (t - tick_time.load() <= tickMs)
        return false;
    runPass(t);
    return true;
}

int OscSub::msUntilNextPass(uint32_t t) const
{
    const uint32_t elapsed = t - tick_time.load();
    return elapsed > tickMs ? 0 : static_cast<int>(tickMs + 1 - elapsed);
}

void OscSub::runPass(uint32_t a)
{
    tick_time.store(a);
    // Before the tick is queued: the account presumes an echo lost only once the queue has applied all that came.
    rereads();
    queueRecord(makeTickRecord());
    renewals(a);
    keepAlive(a);
    watchdog(a);
    statusRefresh(a);
    lossCheck();
    backgroundRequest();
}

void OscSub::renewals(uint32_t a)
{
    for (int s = 0; s < numMeterSlots; ++s)
    {
        const int state = subscription_on[s].load();
        if (state == 0 || !moreThan(a, subscription_time[s].load(), renewMs))
            continue;
        const juce::ScopedLock lock(SubscriptionCriticalSection);
        if (state < lastRenewState)
        {
            send_renew(s);
            subscription_on[s].store(state + 1);
        }
        else
        {
            const int strip = selectedStrip();
            send_metersrequest(s, meterSlots[s].address, strip, strip, rateFactor(s));
            subscription_on[s].store(2);
        }
    }
}

void OscSub::keepAlive(uint32_t a)
{
    if (!moreThan(a, keepalive_time.load(), keepaliveMs))
        return;
    keepalive_time.store(a);
    const juce::ScopedLock lock(SubscriptionCriticalSection);
    if (link == nullptr)
        return;
    if (link->isOnline())
    {
        link->sendText("/xremotenfb");
        return;
    }
    link->sendText("/xinfo");
    if (Csetnetwork* net = network())
    {
        if (net->status->getInt() > 0)
            refresh_time.store(armed(a));
        else
            net->status->notify();
    }
}

void OscSub::watchdog(uint32_t a)
{
    const uint32_t w = watchdog_time.load();
    if (w == 0 || !moreThan(a, w, watchdogInterval))
        return;
    if (!online())
    {
        watchdog_time.store(armed(a));
        return;
    }
    connectionLost();
}

void OscSub::statusRefresh(uint32_t a)
{
    const uint32_t r = refresh_time.load();
    if (r == 0 || !moreThan(a, r, refreshMs))
        return;
    if (Csetnetwork* net = network())
        if (net->status->getInt() <= 1)
            net->status->notify();
    refresh_time.store(armed(a));
}

void OscSub::rereads()
{
    if (link == nullptr || !online())
        return;
    const bool mayRead = sync == nullptr || !sync->holdsBackground();
    const juce::ScopedLock lock(SubscriptionCriticalSection);
    if (link->keepAccount(mayRead))
        lossPending = true;
}

void OscSub::lossCheck()
{
    if (link == nullptr)
        return;
    const uint64_t drops = link->droppedDatagrams();
    const bool lost = drops > seenDrops;
    seenDrops = drops;
    if (!online())
    {
        lossPending = false;
        return;
    }
    lossPending = lossPending || lost;
    // Acted on once the count has stopped rising: a burst that spans several ticks is one loss.
    if (!lossPending || lost)
        return;
    Csetnetwork* net = network();
    if (net != nullptr && net->sync->getInt() == 1)
    {
        // Read everything again, sending nothing; while a pass is reserved or runs, on a later tick.
        if (sync != nullptr && sync->startReread())
            lossPending = false;
        return;
    }
    lossPending = false;
    tellLoss();
}

void OscSub::tellLoss()
{
    if (dialogs == nullptr || lossNoticeOpen->exchange(true))
        return;
    osc::LinkDialogs* d = dialogs;
    auto open = lossNoticeOpen;
    const bool posted = juce::MessageManager::callAsync(
        [d, open]
        {
            d->ask(osc::Ticon::warning, lostchanges::title, lostchanges::message,
                   juce::StringArray(lostchanges::button));
            open->store(false);
        });
    if (!posted)
        open->store(false);
}

void OscSub::backgroundRequest()
{
    if (sync == nullptr || !online())
        return;
    Csetnetwork* net = network();
    if (net == nullptr || net->sync->getInt() != 1)
        return;
    // A synchronisation pass, from its reservation on, has the outstanding request to itself: the cycle would
    // overwrite the values it is about to send. A re-read does the cycle's work meanwhile.
    if (sync->holdsBackground())
        return;
    const juce::ScopedLock lock(SubscriptionCriticalSection);
    sync->sendNextNodeRequest();
}

void OscSub::connectionLost()
{
    link->goOffline();
    if (sync != nullptr)
        sync->stopPass(syncStopTimeoutMs);
    Csetnetwork* net = network();
    if (net == nullptr)
        return;

    if (root != nullptr && root->localprefs->autoconnect->getInt() != 0 && net->status->getInt() > 0)
    {
        net->sync->setInt(0);
        net->status->setInt(0);
        watchdog_time.store(armed(now()));
        if (dialogs != nullptr)
        {
            osc::LinkDialogs* d = dialogs;
            juce::MessageManager::callAsync(
                [d]
                {
                    d->ask(osc::Ticon::warning, lostconnection::noticeTitle, lostconnection::noticeMessage,
                           juce::StringArray(lostconnection::noticeButton));
                });
        }
        return;
    }

    const int answer = askTryReconnect();
    if (threadShouldExit() && answer == -1)
        return;
    // Connected again while the question was open (the automatic connection closes the box): nothing to undo.
    if (online())
        return;
    if (answer == 0 && net->status->getInt() > 0)
    {
        net->sync->setInt(0);
        net->status->setInt(0);
        watchdog_time.store(armed(now()));
        return;
    }
    if (sync != nullptr && sync->isPassRunning())
    {
        sync->stopPass(syncStopTimeoutMs);
        watchdog_time.store(armed(now()));
    }
    net->status->setInt(0);
}

int OscSub::askTryReconnect()
{
    if (dialogs == nullptr)
        return -1;
    osc::LinkDialogs* d = dialogs;
    const auto show = [d]
    {
        return d->ask(osc::Ticon::question, lostconnection::questionTitle, lostconnection::questionMessage,
                      juce::StringArray(lostconnection::reconnectButton, lostconnection::cancelButton));
    };
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr)
        return -1;
    if (mm->isThisTheMessageThread())
        return show();

    auto q = std::make_shared<Question>();
    q->waiter = this;
    const bool posted = juce::MessageManager::callAsync(
        [q, show]
        {
            const int answer = show();
            const std::lock_guard<std::mutex> guard(q->lock);
            q->answer = answer;
            if (q->waiter != nullptr)
                q->waiter->notify();
        });
    int answer = -1;
    while (posted)
    {
        {
            const std::lock_guard<std::mutex> guard(q->lock);
            if (q->answer != pendingAnswer || threadShouldExit())
            {
                answer = q->answer != pendingAnswer ? q->answer : -1;
                q->waiter = nullptr;
                break;
            }
        }
        wait(-1); // woken by the answer, or by stop
    }
    return answer;
}

bool OscSub::stop(int timeoutMs)
{
    signalThreadShouldExit();
    notify();
    return waitForThreadToExit(timeoutMs);
}

void OscSub::run()
{
    wait(static_cast<int>(startDelayMs));
    if (threadShouldExit())
        return;
    begin(now());
    while (!threadShouldExit())
    {
        wait(msUntilNextPass(now()));
        if (threadShouldExit())
            break;
        poll(now());
    }
}
