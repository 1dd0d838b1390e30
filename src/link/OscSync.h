// `OscSync`, the synchronisation of the editor's parameter set with the mixer after connecting: one pass on its own
// thread under a cancellable progress window (the status requests, the node list in either direction, the recorder's
// file list, the clock, the first meters, the analyser source), and the background request cycle that keeps asking
// the mixer for the same node list, one node per tick of the subscription thread. Also the request lists by model and
// the clock text.
//
// Design note. Every request goes through the link's single outstanding request (`CsyncLink`): it counts as answered
// when the link sees a message with the same address and calls `requestAnswered`, which wakes the waiting pass. The
// pass resends every 500 ms and gives a request up after about 5 s; a given-up entry counts as unanswered and the pass
// reports the count at its end, the node sends of the PC-to-mixer direction apart from the reads. An answer usually
// arrives sooner than a sleeping thread is woken, so on a machine with cores to spare the pass watches the request for
// a fraction of a millisecond before it sleeps on it. The background cycle does not run from the moment a pass is
// reserved (before anything sets `sync`) until that pass has ended: it would overwrite the values about to be sent to
// the mixer with the mixer's old ones. A cancel wakes every wait at once; in the PC-to-mixer direction nothing of the
// parameter set is sent after it, while the clock and the meter requests still go, and `sync` is cleared, so the
// background cycle does not replace the editor's unsent values until the user synchronises again. The pass copies
// the mixer's analyser source only when it received it, and only once the queue has applied it. The same thread
// also re-reads the whole parameter set at the pass's pace, without a window and sending no value, when the link
// lost datagrams from the mixer.
// The progress window is behind `CsyncProgress`, so the pass runs and tests without a display.
#pragma once

#include "link/OscSubscription.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>

namespace osc
{
class OscCom;
}

// The request lists of the pass.
namespace syncpaths
{
constexpr int numStatus = 82;      // preferences, snapshot names and status nodes
constexpr int numStatusSmall = 79; // models 0 and 1 leave out the recorder's status nodes
constexpr int numNodes = 693;      // the whole parameter set, node by node
constexpr int numRecorder = 200;   // the entries of the recorder's file list

// The number of status entries the model index asks for (79 below model 2, else 82).
int statusCount(int model);
// The paths; null outside the list. Any thread.
const char* status(int index);
const char* node(int index);
const char* recorder(int index);
} // namespace syncpaths

// The clock text of the mixer: year (4 digits), month 1-12, day, hour, minute and second (2 digits each), 14
// characters and a NUL. Any thread.
void makeClockText(char (&out)[15], int year, int month, int day, int hour, int minute, int second);
void makeClockText(char (&out)[15], const juce::Time& time);

// What the synchronisation needs of the link controller's request tracking. The program's link implements it; tests
// give a fake. Every operation may be called from any thread.
class CsyncLink
{
public:
    virtual ~CsyncLink() = default;

    // True while a mixer is connected.
    virtual bool isOnline() const = 0;
    // The model index of the connected mixer, 0-3.
    virtual int modelIndex() const = 0;
    // Makes the address-only request for `path` the outstanding request and sends it once; nothing offline.
    virtual void sendNodeRequest(const char* path) = 0;
    // Makes the message of the node at `path` with the editor's values the outstanding request and sends it once;
    // false when nothing was sent (offline, or no such node).
    virtual bool sendNode(const char* path) = 0;
    // True while a request is outstanding.
    virtual bool requestPending() const = 0;
    // Sends the outstanding request again; nothing when none is outstanding.
    virtual void resendRequest() = 0;
    // Gives the outstanding request up: none is outstanding and the repeat count is 0.
    virtual void abandonRequest() = 0;
    // How often the outstanding request was resent or waited for.
    virtual std::atomic<int>& repeatCount() = 0;
    // While set, the link drops received messages whose address ends in "/pan".
    virtual void setSyncingToMixer(bool on) = 0;
    // A mark of the datagrams received so far, and whether every datagram up to a mark has been handed to the
    // application queue: answers release their request on arrival, a moment before they are queued.
    virtual uint64_t receivedMark() const = 0;
    virtual bool handedOnUpTo(uint64_t mark) const = 0;
};

// How a pass went.
struct sSyncResult
{
    int requests = 0;    // entries of every phase that were asked for or sent
    int unanswered = 0;  // reads given up without an answer
    int unconfirmed = 0; // nodes sent to the mixer (PC to mixer) whose echo never came
    int transferred = 0; // entries of the node list handled
    bool cancelled = false;
    // A PC-to-mixer pass was cancelled before every node was sent: the mixer holds only part of the editor's set,
    // and `sync` was cleared.
    bool partial = false;
};

class OscSync;

// The progress window of a pass. The program shows a framework progress window; tests record the calls.
class CsyncProgress
{
public:
    virtual ~CsyncProgress() = default;

    // A pass starts: show the window (title `OscSync::progressTitle`, a progress bar reading `getProgress`, and a
    // Cancel button that calls `cancel`). Thread that starts the pass (GUI thread).
    virtual void passStarted(OscSync& sync) = 0;
    // The pass ended: close the window; when entries went unanswered, tell the user how many. Synchronisation
    // thread.
    virtual void passEnded(const sSyncResult& result) = 0;
};

class OscSync : public juce::Thread
{
public:
    static constexpr const char* progressTitle = "Transferring parameters...";
    // How long the pass watches an outstanding request before it sleeps on it.
    static constexpr int answerWatchMicros = 300;

    // The waits of a pass; tests shorten them.
    struct sTimings
    {
        int resendMs = 500;          // a request is sent again after this long without an answer
        int requestTimeoutMs = 5000; // and given up after this long
        int pauseMs = 5;             // between two nodes sent to the mixer
    };

    // The link's request tracking and the subscription object (neither owned). GUI thread.
    OscSync(CsyncLink& link, OscSub& subs);
    // Stops a running pass. GUI thread.
    ~OscSync() override;

    // Setup before the first pass (GUI thread): the progress window (not owned; may be null), the waits, and the
    // local time of the clock (the present time unless set).
    void setProgressWindow(CsyncProgress* window);
    void setTimings(const sTimings& timings);
    void setLocalTime(std::function<juce::Time()> localTime);

    // Marks a pass as about to start: from now until that pass has ended (or stopPass), the background cycle and
    // re-reads hold off. Called before `sync` becomes 1. Any thread.
    void reservePass();
    // True while a pass is reserved or the thread runs (a pass or a re-read): the background cycle sends nothing.
    // Any thread.
    bool holdsBackground() const;
    // Starts a pass and returns at once; false (nothing started) while a pass runs. A re-read running gives way to
    // the pass. GUI thread.
    bool startPass();
    // Starts a re-read of the whole parameter set from the mixer (address-only requests at the pass's pace, no
    // window, no clock, no meters) and returns at once; false while a pass is reserved or the thread runs. Any
    // thread.
    bool startReread();
    // Starts a pass and returns when it has ended, dispatching the GUI thread's messages meanwhile; false when a
    // pass was already running. GUI thread.
    bool runPassBlocking();
    // The progress window's Cancel: ends the pass's waits at once. Any thread.
    void cancel();
    // Cancels a running pass and waits up to `timeoutMs` for its end; true when no pass runs. Any thread but the
    // pass's own.
    bool stopPass(int timeoutMs);
    // The program quits: a running pass ends as when the link is lost, sending nothing more (no resend, node, clock
    // or meter request) and copying nothing, and from now on no pass or re-read starts. Returns at once; stopPass
    // then waits for the end. Any thread.
    void quit();
    bool isPassRunning() const { return isThreadRunning(); }
    bool isRereadRunning() const { return isThreadRunning() && rereading.load(); }

    // The link saw the answer to the outstanding request. Any thread (the GUI thread).
    void requestAnswered();

    // One step of the background request cycle. Subscription thread, holding SubscriptionCriticalSection.
    void sendNextNodeRequest();

    // Progress of the running pass, 0 to 1; the number of node-list entries handled; how the last pass went.
    // Any thread.
    double getProgress() const { return progress.load(); }
    int getParamCount() const { return paramcount.load(); }
    sSyncResult lastResult() const;

    void run() override;

private:
    bool stopping() const;
    // Online, and the program not quitting: the pass may still talk to the mixer.
    bool connected() const;
    // Waits for the answer to the request made at `issuedAt`, resending it; false when the pass was cancelled, the
    // link went offline, or the request was given up (then counted in `missed`).
    bool waitForAnswer(uint32_t issuedAt, std::atomic<int>& missed);
    // Watches the outstanding request for a moment before the pass sleeps on it, on machines with cores to spare.
    void watchForAnswer() const;
    // Asks for `path` and waits; true when the answer came.
    bool request(const char* path);
    // Waits until the application queue has applied every answer received so far, at most one request's time; a
    // cancel ends the wait too unless `pastCancel`. True when the queue caught up.
    bool waitForQueue(bool pastCancel = false);
    void countEntry();
    void finish(bool analyserReceived);
    // The re-read of the node list.
    void rereadNodes();

    CsyncLink& link;
    OscSub& subs;
    CsyncProgress* window = nullptr;
    sTimings timings;
    std::function<juce::Time()> localTime;
    juce::WaitableEvent answered;

    std::atomic<double> progress{0.0};
    std::atomic<int> paramcount{0};
    std::atomic<int> requests{0};
    std::atomic<int> unanswered{0};
    std::atomic<int> unconfirmed{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> quitting{false};
    std::atomic<bool> pending{false};   // a pass is reserved or runs
    std::atomic<bool> rereading{false}; // the thread runs a re-read, not a pass
    juce::CriticalSection startLock;    // serialises starting the thread
    mutable juce::CriticalSection resultLock;
    sSyncResult result;               // guarded by resultLock
    int cursor = syncpaths::numNodes; // the background cycle's last entry; subscription thread only

    JUCE_DECLARE_NON_COPYABLE(OscSync)
};

// The program's link controller seen through the interfaces of the subscription object and the synchronisation.
// Wiring: the subscription object is attached to this binding, the synchronisation and the link's boxes, and the
// link is given the subscription object as its hooks. Any thread.
class OscComBinding : public CsubsLink, public CsyncLink
{
public:
    explicit OscComBinding(osc::OscCom& link);

    bool isOnline() const override;
    void sendPacket(const void* data, int size) override;
    void sendText(const char* address) override;
    void goOffline() override;
    void sendParam(Cparam* param) override;
    bool keepAccount(bool mayRead) override;

    int modelIndex() const override;
    void sendNodeRequest(const char* path) override;
    bool sendNode(const char* path) override;
    bool requestPending() const override;
    void resendRequest() override;
    void abandonRequest() override;
    std::atomic<int>& repeatCount() override;
    void setSyncingToMixer(bool on) override;
    uint64_t droppedDatagrams() const override;
    uint64_t receivedMark() const override;
    bool handedOnUpTo(uint64_t mark) const override;

private:
    osc::OscCom& com;
};
