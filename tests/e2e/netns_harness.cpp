// The namespace worker and the veth helpers of the discovery tests.
#include "e2e/netns_harness.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <net/if.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace corvel::test
{
// Gives each worker thread its own network namespace and runs queued functions there one at a
// time. The constructor returns only after the thread has stored its error text and thread id, so
// both can be read without the lock. The veth pair is made from those ids, then configured and
// checked by functions passed to run().
NetnsWorker::NetnsWorker()
{
    std::promise<void> started;
    auto ready = started.get_future();
    worker = std::thread(
        [this, &started]
        {
            // Moves only the calling thread; on failure the loop still runs, in the old namespace,
            // so check ok() first.
            if (unshare(CLONE_NEWNET) != 0)
                failure = std::strerror(errno);
            tid = static_cast<int>(syscall(SYS_gettid));
            started.set_value();
            loop();
        });
    ready.wait();
}

NetnsWorker::~NetnsWorker()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

bool NetnsWorker::run(std::function<void()> fn)
{
    // std::function needs a copyable callable and packaged_task is move-only, hence the shared
    // pointer.
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(fn));
    auto done = task->get_future();
    {
        std::lock_guard<std::mutex> lock(mutex);
        tasks.push_back([task] { (*task)(); });
    }
    wake.notify_all();
    // A timeout cancels nothing: whatever fn refers to must outlive its eventual run.
    return done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
}

void NetnsWorker::loop()
{
    while (true)
    {
        std::function<void()> next;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !tasks.empty(); });
            // Empty here implies stopping, so queued tasks finish before the thread exits.
            if (tasks.empty())
                return;
            next = std::move(tasks.front());
            tasks.pop_front();
        }
        // Runs unlocked, so other threads can queue work meanwhile.
        next();
    }
}

bool makeVethPair(const NetnsWorker& a, const char* aEnd, const NetnsWorker& b, const char* bEnd)
{
    const std::string command = std::string("ip link add ") + aEnd + " netns " + std::to_string(a.threadId()) +
                                " type veth peer name " + bEnd + " netns " + std::to_string(b.threadId()) +
                                " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

bool namespaceHoldsOnly(const char* veth)
{
    struct if_nameindex* names = if_nameindex();
    if (names == nullptr)
        return false;
    bool ok = true;
    int count = 0;
    for (auto* n = names; n->if_index != 0; ++n, ++count)
        ok = ok && (std::strcmp(n->if_name, "lo") == 0 || std::strcmp(n->if_name, veth) == 0);
    if_freenameindex(names);
    // The count rejects a namespace with lo alone, which passes the name check.
    return ok && count == 2;
}

bool configureVeth(const char* veth, const char* cidr)
{
    // The shell inherits the calling thread's namespace, so call this through run().
    const std::string command =
        std::string("ip link set lo up && ip addr add ") + cidr + " dev " + veth + " && ip link set " + veth + " up";
    return std::system(command.c_str()) == 0;
}
} // namespace corvel::test
