// The record of the calls pages, sections and the main window receive, kept while a test has it on.
#include "app/CallLog.h"

#include <atomic>
#include <mutex>

namespace calllog
{
namespace
{
std::atomic<bool> on{false};
std::mutex lock;
std::vector<sCall> log;
} // namespace

void enable(bool enable)
{
    std::lock_guard<std::mutex> g(lock);
    log.clear();
    on.store(enable, std::memory_order_relaxed);
}

bool enabled()
{
    return on.load(std::memory_order_relaxed);
}

void record(const juce::String& who, const char* what, const sMSG* msg, int arg)
{
    if (!enabled())
        return;
    sCall c;
    c.who = who;
    c.what = what;
    if (msg != nullptr)
        c.record = *msg;
    c.arg = arg;
    std::lock_guard<std::mutex> g(lock);
    log.push_back(c);
}

std::vector<sCall> calls()
{
    std::lock_guard<std::mutex> g(lock);
    return log;
}

void clear()
{
    std::lock_guard<std::mutex> g(lock);
    log.clear();
}
} // namespace calllog
