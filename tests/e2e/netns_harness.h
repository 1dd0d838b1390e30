// Network namespaces for the discovery tests: a worker thread that lives in a network namespace of its own, so the
// sockets it opens and the programs it starts belong there, a veth pair joining two such namespaces, and the check
// that a namespace holds nothing but loopback and its end of the pair. The test's own namespace never gains an
// interface; where a namespace or the pair cannot be made, the callers skip loudly.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace corvel::test
{
class NetnsWorker
{
public:
    // Starts the thread and moves it into a fresh network namespace; ok() tells whether that worked.
    NetnsWorker();
    // Ends the thread once its queued work is done.
    ~NetnsWorker();

    NetnsWorker(const NetnsWorker&) = delete;
    NetnsWorker& operator=(const NetnsWorker&) = delete;

    bool ok() const { return failure.empty(); }
    const std::string& error() const { return failure; }
    // The kernel thread id, which names the namespace to `ip link ... netns`.
    int threadId() const { return tid; }

    // Runs fn on the worker and waits for it, at most 20 s; false when it did not finish in time.
    bool run(std::function<void()> fn);

private:
    void loop();

    std::thread worker;
    std::string failure;
    int tid = 0;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stopping = false;
};

// Makes a veth pair with `aEnd` in a's namespace and `bEnd` in b's; false when the system refuses.
bool makeVethPair(const NetnsWorker& a, const char* aEnd, const NetnsWorker& b, const char* bEnd);

// True when the calling thread's namespace holds exactly loopback and the interface `veth`.
bool namespaceHoldsOnly(const char* veth);

// Brings up loopback and `veth` with `cidr` ("10.77.0.1/24") in the calling thread's namespace; false on failure.
bool configureVeth(const char* veth, const char* cidr);
} // namespace corvel::test
