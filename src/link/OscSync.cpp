// The synchronisation pass, its request lists, the clock text and the background request cycle.
#include "link/OscSync.h"

#include "link/OscCom.h"
#include "model/history.h"
#include "model/os_msg.h"
#include "model/pfactory.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/strings.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
constexpr int pathSize = 24; // the longest path, "/routing/dremon/16", has 18 characters

struct sPathTables
{
    std::array<char[pathSize], syncpaths::numStatus> status{};
    std::array<char[pathSize], syncpaths::numNodes> nodes{};
    std::array<char[pathSize], syncpaths::numRecorder> recorder{};
};

// Appends formatted paths to one table.
template <size_t N> class Cfiller
{
public:
    explicit Cfiller(std::array<char[pathSize], N>& t) : table(t) {}

    // One path: `format` with one number.
    void add(const char* format, int number = 0)
    {
        if (count < N)
            myspf(table[count++], format, number);
    }
    // A node of a strip: the strip's path (`strip` with one number), "/" and `tail`.
    void add(const char* strip, int number, const char* tail)
    {
        char head[pathSize];
        myspf(head, strip, number);
        if (count < N)
            myspf(table[count++], "%s/%s", head, tail);
    }
    size_t size() const { return count; }

private:
    std::array<char[pathSize], N>& table;
    size_t count = 0;
};

sPathTables buildTables()
{
    sPathTables t;

    Cfiller<syncpaths::numStatus> st(t.status);
    for (const char* p :
         {"/-prefs/name", "/-prefs/lan", "/-prefs/lan/addr", "/-prefs/lan/mask", "/-prefs/lan/gateway", "/-prefs/ap",
          "/-prefs/is", "/-prefs/is/addr", "/-prefs/is/mask", "/-prefs/is/gateway", "/-prefs/rta", "/-prefs"})
        st.add(p);
    for (int n = 1; n <= 64; ++n)
        st.add("/-snap/%02d", n);
    for (const char* p : {"/-snap", "/-stat/solosw", "/-stat/rta", "/-stat/tape", "/-stat/usb", "/-stat"})
        st.add(p);
    jassert(st.size() == syncpaths::numStatus);

    Cfiller<syncpaths::numNodes> nd(t.nodes);
    for (const char* p : {"/config/chlink", "/config/buslink", "/config/linkcfg", "/config/solo", "/config/amixenable",
                          "/config/amixlock", "/config/mute"})
        nd.add(p);
    for (int n = 1; n <= 4; ++n)
        nd.add("/dca/%d/config", n);
    for (int n = 1; n <= 4; ++n)
        nd.add("/dca/%d", n);

    const char* const sends[] = {"mix/01", "mix/02", "mix/03", "mix/04", "mix/05",
                                 "mix/06", "mix/07", "mix/08", "mix/09", "mix/10"};
    const char* const eq4[] = {"eq", "eq/1", "eq/2", "eq/3", "eq/4"};
    const char* const eq6[] = {"eq", "eq/1", "eq/2", "eq/3", "eq/4", "eq/5", "eq/6"};
    for (int c = 1; c <= 16; ++c)
    {
        for (const char* s : {"config", "preamp", "gate", "gate/filter", "dyn", "dyn/filter", "insert"})
            nd.add("/ch/%02d", c, s);
        for (const char* s : eq4)
            nd.add("/ch/%02d", c, s);
        nd.add("/ch/%02d", c, "mix");
        for (const char* s : sends)
            nd.add("/ch/%02d", c, s);
        nd.add("/ch/%02d", c, "grp");
        nd.add("/ch/%02d", c, "automix");
    }
    for (int r = 0; r <= 4; ++r)
    {
        const char* strip = r == 0 ? "/rtn/aux" : "/rtn/%d";
        for (const char* s : {"config", "preamp"})
            nd.add(strip, r, s);
        for (const char* s : eq4)
            nd.add(strip, r, s);
        nd.add(strip, r, "mix");
        for (const char* s : sends)
            nd.add(strip, r, s);
        nd.add(strip, r, "grp");
    }
    for (int b = 1; b <= 6; ++b)
    {
        for (const char* s : {"config", "dyn", "dyn/filter", "insert"})
            nd.add("/bus/%d", b, s);
        for (const char* s : eq6)
            nd.add("/bus/%d", b, s);
        for (const char* s : {"geq", "mix", "grp"})
            nd.add("/bus/%d", b, s);
    }
    for (int f = 1; f <= 4; ++f)
        for (const char* s : {"config", "mix", "grp"})
            nd.add("/fxsend/%d", f, s);
    for (const char* s : {"config", "dyn", "dyn/filter", "insert"})
        nd.add("/lr", 0, s);
    for (const char* s : eq6)
        nd.add("/lr", 0, s);
    for (const char* s : {"geq", "mix"})
        nd.add("/lr", 0, s);
    for (int m = 1; m <= 2; ++m)
        nd.add("/routing/main/%02d", m);
    for (int a = 1; a <= 6; ++a)
        nd.add("/routing/aux/%02d", a);
    for (int d = 1; d <= 16; ++d)
        nd.add("/routing/dremon/%02d", d);
    for (int u = 1; u <= 18; ++u)
        nd.add("/routing/usb/%02d", u);
    for (int h = 1; h <= 24; ++h)
        nd.add("/headamp/%02d", h);
    for (int f = 1; f <= 4; ++f)
    {
        nd.add("/fx/%d", f);
        nd.add("/fx/%d/par", f);
    }
    jassert(nd.size() == syncpaths::numNodes);

    Cfiller<syncpaths::numRecorder> rc(t.recorder);
    for (int e = 1; e <= syncpaths::numRecorder; ++e)
        rc.add("/-stat/usb/%03d", e);
    return t;
}

const sPathTables& tables()
{
    static const sPathTables t = buildTables();
    return t;
}

uint32_t msNow()
{
    return juce::Time::getMillisecondCounter();
}

int elapsedSince(uint32_t t0)
{
    return static_cast<int>(msNow() - t0);
}

Csetnetwork* network()
{
    return local != nullptr ? local->setup->network : nullptr;
}
} // namespace

namespace syncpaths
{
int statusCount(int model)
{
    return model < 2 ? numStatusSmall : numStatus;
}

const char* status(int index)
{
    return index >= 0 && index < numStatus ? tables().status[static_cast<size_t>(index)] : nullptr;
}

const char* node(int index)
{
    return index >= 0 && index < numNodes ? tables().nodes[static_cast<size_t>(index)] : nullptr;
}

const char* recorder(int index)
{
    return index >= 0 && index < numRecorder ? tables().recorder[static_cast<size_t>(index)] : nullptr;
}
} // namespace syncpaths

void makeClockText(char (&out)[15], int year, int month, int day, int hour, int minute, int second)
{
    myspf(out, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
}

void makeClockText(char (&out)[15], const juce::Time& time)
{
    makeClockText(out, time.getYear(), time.getMonth() + 1, time.getDayOfMonth(), time.getHours(), time.getMinutes(),
                  time.getSeconds());
}

OscSync::OscSync(CsyncLink& l, OscSub& s) : juce::Thread("OSC sync"), link(l), subs(s) {}

OscSync::~OscSync()
{
    stopPass(OscSub::stopTimeoutMs);
}

void OscSync::setProgressWindow(CsyncProgress* w)
{
    window = w;
}

void OscSync::setTimings(const sTimings& t)
{
    timings = t;
}

void OscSync::setLocalTime(std::function<juce::Time()> t)
{
    localTime = std::move(t);
}

void OscSync::reservePass()
{
    pending.store(true);
}

bool OscSync::holdsBackground() const
{
    return pending.load() || isThreadRunning();
}

bool OscSync::startPass()
{
    if (quitting.load())
        return false;
    // Reserved first: no re-read can start from here on, and the background cycle holds off.
    pending.store(true);
    {
        const juce::ScopedLock lock(startLock);
        if (isThreadRunning())
        {
            if (!rereading.load())
                return false;
            // A re-read gives way: the pass reads or sends everything anyway.
            cancel();
            waitForThreadToExit(OscSub::stopTimeoutMs);
            if (isThreadRunning())
                return false;
        }
        rereading.store(false);
    }
    progress.store(0.0);
    paramcount.store(0);
    if (window != nullptr)
        window->passStarted(*this);
    const juce::ScopedLock lock(startLock);
    if (!isThreadRunning() && startThread())
        return true;
    pending.store(false);
    return false;
}

bool OscSync::startReread()
{
    const juce::ScopedLock lock(startLock);
    if (pending.load() || isThreadRunning() || quitting.load())
        return false;
    rereading.store(true);
    if (startThread())
        return true;
    rereading.store(false);
    return false;
}

bool OscSync::runPassBlocking()
{
    if (!startPass())
        return false;
    // On the GUI thread the answers must still be dispatched meanwhile, as in any modal loop.
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr || !mm->isThisTheMessageThread())
        return waitForThreadToExit(-1);
    while (isThreadRunning())
        mm->runDispatchLoopUntil(10);
    return true;
}

void OscSync::cancel()
{
    signalThreadShouldExit();
    answered.signal();
    notify();
}

void OscSync::quit()
{
    quitting.store(true);
    cancel();
}

bool OscSync::stopPass(int timeoutMs)
{
    // A reserved pass that never started is given up with it.
    if (!isThreadRunning())
    {
        pending.store(false);
        return true;
    }
    cancel();
    const bool ended = waitForThreadToExit(timeoutMs);
    if (ended)
        pending.store(false);
    return ended;
}

void OscSync::requestAnswered()
{
    answered.signal();
}

sSyncResult OscSync::lastResult() const
{
    const juce::ScopedLock lock(resultLock);
    return result;
}

bool OscSync::stopping() const
{
    return threadShouldExit() || !connected();
}

bool OscSync::connected() const
{
    return link.isOnline() && !quitting.load();
}

bool OscSync::waitForAnswer(uint32_t issuedAt, std::atomic<int>& missed)
{
    while (link.requestPending())
    {
        if (stopping())
            return false;
        if (elapsedSince(issuedAt) >= timings.requestTimeoutMs)
        {
            link.abandonRequest();
            missed.fetch_add(1);
            return false;
        }
        link.resendRequest();
        link.repeatCount().fetch_add(1);
        const uint32_t t0 = msNow();
        watchForAnswer();
        while (link.requestPending() && !stopping())
        {
            const int left =
                std::min(timings.resendMs - elapsedSince(t0), timings.requestTimeoutMs - elapsedSince(issuedAt));
            if (left <= 0)
                break;
            answered.wait(left);
        }
    }
    return true;
}

void OscSync::watchForAnswer() const
{
    // With two cores or fewer the watching thread would take the time the answer needs to arrive.
    static const bool spareCores = juce::SystemStats::getNumCpus() >= 4;
    if (!spareCores)
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(answerWatchMicros);
    while (link.requestPending() && !stopping() && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

bool OscSync::waitForQueue(bool pastCancel)
{
    // An answer releases its request on arrival and reaches the queue a moment later, and the queue applies its
    // lines in its idle turns: what the pass read is taken from the tree only once every answer received so far was
    // handed on and the queue has caught up (or a request's time has passed).
    const uint32_t t0 = msNow();
    const uint64_t received = link.receivedMark();
    const auto caughtUp = [&]
    { return link.handedOnUpTo(received) && (ui::qmain == nullptr || ui::qmain->isDrained()); };
    while (!caughtUp() && connected() && (pastCancel || !threadShouldExit()) &&
           elapsedSince(t0) < timings.requestTimeoutMs)
        wait(1);
    return caughtUp();
}

bool OscSync::request(const char* path)
{
    const uint32_t issuedAt = msNow();
    link.sendNodeRequest(path);
    requests.fetch_add(1);
    return waitForAnswer(issuedAt, unanswered) && link.isOnline();
}

void OscSync::countEntry()
{
    const int n = paramcount.fetch_add(1) + 1;
    if (n <= syncpaths::numNodes && n % 10 == 0)
        progress.store(static_cast<double>(n) / syncpaths::numNodes);
}

void OscSync::run()
{
    if (rereading.load())
    {
        rereadNodes();
        return;
    }
    progress.store(0.0);
    paramcount.store(0);
    requests.store(0);
    unanswered.store(0);
    unconfirmed.store(0);
    cancelled.store(false);
    const int model = link.modelIndex();
    Csetnetwork* net = network();

    // Status phase: preferences, snapshot names and status nodes. The analyser source is copied at the end only
    // when this pass received it.
    bool analyserReceived = false;
    for (int i = 0; i < syncpaths::statusCount(model); ++i)
    {
        const char* path = syncpaths::status(i);
        if (request(path) && std::strcmp(path, "/-stat/rta") == 0)
            analyserReceived = true;
        if (stopping())
            break;
    }

    // The parameter set, in the chosen direction.
    if (net != nullptr && net->sync->getInt() != 0 && root != nullptr)
    {
        const int direction = root->localprefs->syncdir->getInt();
        if (Chistory* history = Chistory::installed(); history != nullptr && (direction == 0 || direction == 1))
            history->addDivider(direction == 1 ? Thistoryrow::pcToMixer : Thistoryrow::mixerToPc);
        if (direction == 1)
        {
            link.setSyncingToMixer(true);
            for (int i = 0; i < syncpaths::numNodes && !stopping(); ++i)
            {
                const uint32_t issuedAt = msNow();
                if (link.sendNode(syncpaths::node(i)))
                    requests.fetch_add(1);
                wait(timings.pauseMs);
                countEntry();
                // Nothing of the parameter set is sent after a cancel, not even a resend of the last node.
                waitForAnswer(issuedAt, unconfirmed);
            }
            link.setSyncingToMixer(false);
        }
        else if (direction == 0)
        {
            for (int i = 0; i < syncpaths::numNodes; ++i)
            {
                const uint32_t issuedAt = msNow();
                link.sendNodeRequest(syncpaths::node(i));
                requests.fetch_add(1);
                countEntry();
                waitForAnswer(issuedAt, unanswered);
                if (stopping())
                    break;
            }
        }
    }

    // The recorder's file list, on the models that have a recorder; the count may change with every answer.
    if ((model == 2 || model == 3) && root != nullptr)
    {
        waitForQueue();
        for (int l = 0; l < root->stat->usbCount->getInt() && l < syncpaths::numRecorder; ++l)
        {
            request(syncpaths::recorder(l));
            if (stopping())
                break;
        }
    }

    finish(analyserReceived);
    pending.store(false);
}

void OscSync::rereadNodes()
{
    for (int i = 0; i < syncpaths::numNodes && !stopping(); ++i)
    {
        const uint32_t issuedAt = msNow();
        link.sendNodeRequest(syncpaths::node(i));
        std::atomic<int> missed{0};
        waitForAnswer(issuedAt, missed);
    }
    link.abandonRequest();
}

void OscSync::finish(bool analyserReceived)
{
    // Going offline (or the program quitting) ends a pass as a cancel does, whether the pass saw the link offline
    // before the cancel reached it.
    cancelled.store(threadShouldExit() || !connected());
    link.abandonRequest();
    progress.store(0.0);

    // A cancelled PC-to-mixer pass leaves the editor's set as it is: the background cycle, which would replace the
    // values not sent with the mixer's, stays off until the user synchronises again.
    Csetnetwork* net = network();
    const bool partial = cancelled.load() && connected() && net != nullptr && root != nullptr &&
                         net->sync->getInt() != 0 && root->localprefs->syncdir->getInt() == 1 &&
                         paramcount.load() < syncpaths::numNodes;
    if (partial)
        net->sync->setInt(0);

    // The clock and the first meters are for the connected mixer: a pass ended by going offline or by the quit
    // sends neither.
    if (connected())
    {
        if (root != nullptr)
        {
            // Stored without a change record, which would send it a second time, and sent once, in the pass's order.
            char text[15];
            makeClockText(text, localTime ? localTime() : juce::Time::getCurrentTime());
            Cparam* clock = root->action->setclock;
            if (clock->storeText(text, static_cast<int>(sizeof text - 1)))
                clock->postChange(clock, 'I');
            subs.sendParam(clock);
        }
        subs.meterrequest(1);
        subs.meterrequest(6);
    }
    // The mixer's analyser source and tap, as received: the analyser page derives what it asks of the mixer from
    // them, so a value the mixer never sent (or one not yet applied) would be written over the mixer's. The tap goes
    // first, so the page's source rule, which also writes the tap, finds the mixer's.
    if (analyserReceived && connected() && root != nullptr && local != nullptr && waitForQueue(true))
    {
        local->rta->pos->setInt(root->stat->rta->pos->getInt());
        local->rta->source->setInt(root->stat->rta->source->getInt() + 1);
    }

    sSyncResult r;
    r.requests = requests.load();
    r.unanswered = unanswered.load();
    r.unconfirmed = unconfirmed.load();
    r.transferred = paramcount.load();
    r.cancelled = cancelled.load();
    r.partial = partial;
    {
        const juce::ScopedLock lock(resultLock);
        result = r;
    }
    if (window != nullptr)
        window->passEnded(r);
}

void OscSync::sendNextNodeRequest()
{
    std::atomic<int>& repeats = link.repeatCount();
    if (link.requestPending())
    {
        const int n = repeats.load();
        if (n <= 100)
        {
            if (n % 20 == 0)
                link.resendRequest();
            repeats.fetch_add(1);
        }
        else
        {
            link.abandonRequest();
        }
        return;
    }
    repeats.store(0);
    cursor = cursor + 1 < syncpaths::numNodes ? cursor + 1 : 0;
    if (link.isOnline())
        link.sendNodeRequest(syncpaths::node(cursor));
}

OscComBinding::OscComBinding(osc::OscCom& link) : com(link) {}

bool OscComBinding::isOnline() const
{
    return com.online.load();
}

void OscComBinding::sendPacket(const void* data, int size)
{
    com.send_packet(data, size);
}

void OscComBinding::sendText(const char* address)
{
    com.send_text(address);
}

void OscComBinding::goOffline()
{
    com.gooffline();
}

void OscComBinding::sendParam(Cparam* param)
{
    com.sendParam(param);
}

bool OscComBinding::keepAccount(bool mayRead)
{
    return com.keepAccount(mayRead);
}

int OscComBinding::modelIndex() const
{
    return Xmdl.load();
}

void OscComBinding::sendNodeRequest(const char* path)
{
    com.send_node_request(path);
}

bool OscComBinding::sendNode(const char* path)
{
    return com.send_node(path);
}

bool OscComBinding::requestPending() const
{
    return com.node_request_flag.load();
}

void OscComBinding::resendRequest()
{
    com.resend_request();
}

void OscComBinding::abandonRequest()
{
    com.clear_request();
    com.node_repeatcount.store(0);
}

std::atomic<int>& OscComBinding::repeatCount()
{
    return com.node_repeatcount;
}

void OscComBinding::setSyncingToMixer(bool on)
{
    com.syncing_to_mixer.store(on);
}

uint64_t OscComBinding::droppedDatagrams() const
{
    return com.droppedDatagrams();
}

uint64_t OscComBinding::receivedMark() const
{
    return com.arrivedMark();
}

bool OscComBinding::handedOnUpTo(uint64_t mark) const
{
    return com.dispatchedUpTo(mark);
}
