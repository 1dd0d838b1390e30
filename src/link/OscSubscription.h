// `OscSub` (global `osc_subs`), the editor's meter subscriptions on the mixer and the periodic work of the link: the
// "OSC subs" thread posts the GUI tick, renews the ten meter slots before the mixer drops them, keeps the mixer
// sending changes (or, offline, polls for it), refreshes the connection status, watches for a silent mixer and paces
// the background request cycle. It also holds the slot tables, the latest values of every slot and the parameter
// send path of the queue thread.
//
// Design note. The thread does its work once more than 50 ms have passed (`runPass`, public so tests drive it with
// their own clock); between two passes it sleeps until the next one is due (a stop wakes it at once), so an idle
// editor's thread wakes 20 times a second, not every few milliseconds. What it needs of the link controller comes
// through `CsubsLink`; the synchronisation pass (`OscSync`) is reached for the background cycle and for stopping it
// when the link is lost. The meter rows are written on the GUI thread only (a clearing asked for on another thread is
// carried out there), so the pages that read them on the GUI thread never race a writer. Slot states, slot times and
// the watchdog times are atomics shared by the GUI thread and this thread. A question raised after a connection loss is
// shown on the GUI thread while this thread waits for the answer on an event that stopping the thread also wakes, so a
// pending question never holds up shutdown. Each tick also reads how many datagrams the system dropped at the link's
// socket: after a loss, with `sync` on, the parameter set is read again from the mixer at once (the synchronisation
// thread's re-read, as soon as no pass is reserved or running); with `sync` off the user is told, once per loss.
#pragma once

#include "link/LinkDialogs.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class Cparam;
class OscSync;
struct sMSG;

// Held by the "OSC subs" thread around its periodic sends (renewals, re-subscriptions, keep-alive, the offline poll,
// the background request). Taken before the link's request lock and the socket lock, never after them.
extern juce::CriticalSection SubscriptionCriticalSection;

// One meter slot: the alias the mixer addresses its blobs to, the address subscribed, the number of values of a
// blob, and which update-rate preference gives its rate (0 "Meter 50%", 1 "RTA 50%").
struct sMeterSlot
{
    const char* alias;
    const char* address;
    int count;
    int rateIndex;
};

constexpr int numMeterSlots = 10;
constexpr int maxMeterValues = 100;
extern const sMeterSlot meterSlots[numMeterSlots];

// The slot whose alias is exactly `address` ("meters/0" to "meters/9"), or -1. At most `length` bytes are read.
// Any thread.
int meterSlotOfAlias(const char* address, size_t length);

// What the subscription object needs of the link controller. The program's link implements it; tests give a fake.
class CsubsLink
{
public:
    virtual ~CsubsLink() = default;

    // True while a mixer is connected. Any thread.
    virtual bool isOnline() const = 0;
    // Sends one packet to the mixer while online; nothing otherwise. Any thread.
    virtual void sendPacket(const void* data, int size) = 0;
    // Sends the address-only message for `address` to the endpoint's current target, online or not. Any thread.
    virtual void sendText(const char* address) = 0;
    // Takes the link offline (unsubscribes, stops the watchdog, zeroes the meters, status 1). GUI thread or the
    // subscription thread.
    virtual void goOffline() = 0;
    // The datagrams the system dropped at the link's socket since the start (none unless told). Any thread.
    virtual uint64_t droppedDatagrams() const { return 0; }
    // The one send of a parameter's value while online (nothing otherwise), which records what the console owes for
    // it. Any thread.
    virtual void sendParam(Cparam* param) = 0;
    // Keeps the account of what the console owes: what has been owed too long is presumed lost, and when `mayRead`
    // and no request is outstanding the next leaf or node waiting to be read again is asked for. True when more
    // waited than the account holds: everything must be read again. Subscription thread.
    virtual bool keepAccount(bool mayRead)
    {
        (void)mayRead;
        return false;
    }
};

// The texts of the boxes shown after a connection loss.
namespace lostconnection
{
extern const char* const noticeTitle;   // "    Lost connection!"
extern const char* const noticeMessage; // "Auto reconnect is active."
extern const char* const noticeButton;  // the framework's default caption
extern const char* const questionTitle; // "       Lost connection!"
extern const char* const questionMessage;
extern const char* const reconnectButton;
extern const char* const cancelButton;
} // namespace lostconnection

// The texts of the notice shown when datagrams from the mixer were lost while `sync` is off.
namespace lostchanges
{
extern const char* const title;   // "Changes from the mixer"
extern const char* const message; // what was missed and how to get it back
extern const char* const button;  // the framework's default caption
} // namespace lostchanges

class OscSub : public juce::Thread, public juce::ChangeBroadcaster, public osc::LinkHooks
{
public:
    static constexpr uint32_t startDelayMs = 1000;
    static constexpr uint32_t tickMs = 50;
    static constexpr uint32_t renewMs = 2000;
    static constexpr uint32_t keepaliveMs = 2000;
    static constexpr uint32_t watchdogMs = 10000;
    static constexpr uint32_t refreshMs = 1000;
    static constexpr int stopTimeoutMs = 2000;
    static constexpr int syncStopTimeoutMs = 1000;
    // Renewals between two full subscriptions: state 1 just subscribed, 2 to 6 the renewal count.
    static constexpr int lastRenewState = 6;

    // Names the thread "OSC subs" and stores the listener (not owned) that receives the meter records on the GUI
    // thread. The thread is not started. GUI thread.
    explicit OscSub(juce::MessageListener* listener);
    // Sends the bare "/unsubscribe", clears every slot and stops the thread (2000 ms). GUI thread.
    ~OscSub() override;

    // The link controller, the synchronisation pass and the boxes (none owned; each may be null; the link is used
    // by the destructor too, so it must outlive this object). GUI thread, before the thread starts.
    void attach(CsubsLink* link, OscSync* sync, osc::LinkDialogs* dialogs);
    // The millisecond clock of the schedule (the framework's millisecond counter unless set; its approximate counter
    // only moves when some thread reads the exact one, so a quiet program would stop ticking). Before the thread
    // starts.
    void setClock(std::function<uint32_t()> clock);
    // Where the tick and the meter-clearing records are queued (ui::qmain unless set). Before the thread starts.
    void setRecordQueue(std::function<void(const sMSG&)> queue);
    // How long the mixer may stay silent before the connection counts as lost (10 s unless set; tests shorten it).
    // Before the thread starts.
    void setWatchdogInterval(uint32_t ms) { watchdogInterval = ms; }

    // Subscriptions; each does nothing while offline or for a slot outside 0-9. GUI thread, and the synchronisation
    // thread for meterrequest.
    // Subscribes `slot` with the selected strip and the slot's rate factor.
    void meterrequest(int slot);
    // Ends the subscription of `slot`.
    void send_unsubscribe(int slot);
    // Subscribes every slot in use again with the current selected strip and rate factors.
    void sendAllMeterRequests();
    // Sends "/renew" for `slot` (state unchanged).
    void send_renew(int slot);
    // Subscribes `slot` to `address` with the given selection and rate arguments.
    void send_metersrequest(int slot, const char* address, int sel1, int sel2, int rate);
    // Sends the bare "/unsubscribe" to the current target, online or not, and clears every slot. Any thread.
    void unsubscribe_all();

    // Meter data. GUI thread.
    // Stores `count` values of `slot` and hands its meter record to the listener, when the count is the slot's: at
    // once on the GUI thread, else posted.
    void set_guilevelmeter(unsigned slot, const int16_t* values, unsigned count);
    // A received blob for `slot`: a little-endian 32-bit count n, then n little-endian 16-bit values. Stored and
    // posted when n is size / 2 - 2 and the slot's count; true when it was.
    bool acceptMeterBlob(unsigned slot, const void* blob, size_t size);
    // Zeroes every row and queues one meter record per slot, behind the queue's pending records. Any thread: the
    // rows are zeroed on the GUI thread.
    void clear_guilevelmeter();
    // The latest values of `slot` (its first meterSlots[slot].count values are used), or null outside 0-9.
    const int16_t* meterRow(int slot) const;

    // The loss watchdog and the status refresh. Any thread.
    // Meter data or any other datagram came from the mixer: the watchdog counts again from now.
    void reload_subscribe_time();
    // Switches the watchdog off.
    void disarmWatchdog();
    // A discovery answer arrived: no status refresh is pending.
    void clearRefreshTime();

    // The parameter send path, both through the link's one send (CsubsLink::sendParam). paramChange: the queue
    // thread, for a changed parameter of the mixer tree (path beginning with "/"); sendParam: any thread, whatever
    // its path. Both send only while online, then pause 1 ms.
    void paramChange(Cparam* param);
    void sendParam(Cparam* param);

    // The link's notifications (osc::LinkHooks). GUI thread unless said otherwise.
    void meterValues(int slot, const int16_t* values, int count) override;
    void meterDatagram() override;
    void mixerDatagram() override;
    void discoveryAnswer() override;
    void requestAnswered() override;
    void unsubscribeAll() override; // thread of gooffline
    void stopWatchdog() override;   // thread of gooffline
    void clearMeters() override;    // thread of gooffline
    void synchronisationPending() override;
    void startSynchronisation() override;
    bool synchronisationRunning() const override; // any thread

    // State, for the pages and for tests. Any thread.
    int slotState(int slot) const;
    uint32_t slotTime(int slot) const;
    uint32_t watchdogTime() const { return watchdog_time.load(); }
    uint32_t keepaliveTime() const { return keepalive_time.load(); }
    uint32_t refreshTime() const { return refresh_time.load(); }

    // One turn of the thread's loop at clock value `now`: the periodic work runs when more than 50 ms have passed
    // since the last tick; true when it ran. Subscription thread (tests call it on their own thread instead of
    // starting the thread).
    bool poll(uint32_t now);
    // How long the thread may sleep at clock value `now` before its next pass is due: the time until more than 50 ms
    // have passed since the last tick, 0 when that is already so. Any thread.
    int msUntilNextPass(uint32_t now) const;
    // The thread's first step after its start delay: the keep-alive is counted from `now`.
    void begin(uint32_t now);

    // Asks the thread to stop, wakes a pending wait and waits up to `timeoutMs`; true when it has ended. Any thread
    // but this one.
    bool stop(int timeoutMs);

    void run() override;

private:
    struct Rows;
    struct Question;

    void runPass(uint32_t a);
    void renewals(uint32_t a);
    void keepAlive(uint32_t a);
    void watchdog(uint32_t a);
    void statusRefresh(uint32_t a);
    // The account of what the console owes: its upkeep, and the next re-read of a leaf whose value is in doubt (while
    // no pass is reserved or runs); more than it holds counts as a loss.
    void rereads();
    // Reads the link's drop count: a loss is mended (sync on) or told (sync off).
    void lossCheck();
    void tellLoss();
    void backgroundRequest();
    void connectionLost();
    // Asks "Try to reconnect?" on the GUI thread and waits for the answer or for the thread to stop: 0 reconnect,
    // 1 cancel, -1 dismissed or stopped.
    int askTryReconnect();

    void sendSubscription(int slot, const char* address, int sel1, int sel2, int rate);
    void sendAliasMessage(const char* command, int slot);
    int selectedStrip() const;
    int rateFactor(int slot) const;
    uint32_t now() const;
    bool online() const;
    void queueRecord(const sMSG& record);

    std::atomic<uint32_t> watchdog_time{0};
    std::atomic<uint32_t> keepalive_time{0};
    std::atomic<uint32_t> refresh_time{0};
    std::atomic<uint32_t> tick_time{0};
    juce::MessageListener* const listener;

    std::atomic<int> subscription_on[numMeterSlots];
    std::atomic<uint32_t> subscription_time[numMeterSlots];
    std::shared_ptr<Rows> rows; // meterdata: one row per slot, written on the GUI thread only

    CsubsLink* link = nullptr;
    OscSync* sync = nullptr;
    osc::LinkDialogs* dialogs = nullptr;
    std::function<uint32_t()> clock;
    std::function<void(const sMSG&)> recordQueue;
    uint32_t watchdogInterval = watchdogMs;
    uint64_t seenDrops = 0;   // this thread only: the drop count at the last tick
    bool lossPending = false; // this thread only: a loss waits for its re-read
    std::shared_ptr<std::atomic<bool>> lossNoticeOpen = std::make_shared<std::atomic<bool>>(false);

    JUCE_DECLARE_NON_COPYABLE(OscSub)
};

// The single subscription object; set by the main content component, null before.
extern OscSub* osc_subs;
