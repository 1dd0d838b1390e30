// `CconsoleLedger`, the link's account of what the console owes the editor, and the judge of every value the console
// sends: whether it may land on a leaf.
//
// Design note. What it owes: the console answers each value it is sent with the value it then holds (its echo), and
// each request with the values it holds when the request reaches it. So every value the editor sends is owed one
// echo, kept per leaf with its position (in the leaf's own steps, as the tree stores it) or, for a text leaf, its
// stored text; and every request is owed one answer, kept by the address its answer names. A node sent to the
// console owes each leaf's value it carries and is a request of its address; a resend owes again.
// What pays: a message of a leaf pays the oldest owed value of that leaf with the same position and every older one
// (their echoes were lost). It lands only when what it paid includes the leaf's newest value, that value was not yet
// presumed lost (a late echo must not undo a change of the console that came meanwhile), and the user has not written
// the leaf again since it was sent (that write still waits in the queue, and the echo would undo it). While a leaf's newest
// value is owed, no other value of the console lands on it: the console may have taken it before the user's, and
// when one was refused the leaf is read again once its newest value is paid or presumed lost. The first message of
// an address queued after a request of it is that request's answer and pays every owed request of the address: it
// applies as of the oldest one's moment, so a leaf written since (by the user or by a newer message) keeps its
// value. Every other message is a change of the console and lands under the queue's moment rule.
// What a moment is: a value of the change clock, the one clock of parameter stamps and queued records. A value or a
// request is owed from the moment it was sent; a message of the console can pay only what was sent before the
// moment it was queued. Times (presumed lost after `presumedLostMs`, payable for `payableMs`) are milliseconds of
// the system's counter, and an entry is presumed lost only while everything the console sent has been applied, so an
// echo still waiting behind a burst is not taken for a lost one.
// Threads: values and requests are recorded on whichever thread sends them; the judge runs on the queue thread, in
// queue order, so a value written before a message arrived is already sent and owed when the message is judged.
// One lock guards everything; while nothing is owed, the judge reads one atomic count and takes no lock.
#pragma once

#include "model/pfactory.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CconsoleLedger : public CmixerJudge
{
public:
    static constexpr uint32_t presumedLostMs = 1000;
    static constexpr uint32_t payableMs = 10000;
    // The most leaves and nodes waiting to be read again; more, and the whole set is read again.
    static constexpr size_t maxRereads = 32;

    // Whether an entry presumed lost is read again: a node the editor sent to the console is not (it is reported
    // as unconfirmed instead).
    enum class Treread : uint8_t
    {
        once,
        never,
    };

    // A value of `p` was sent at `nowMs`: its position, or for a text leaf its text (null otherwise). Any thread.
    void valueSent(const Cparam& p, int position, const char* text, uint32_t nowMs, Treread reread = Treread::once);
    // A request was sent at `nowMs` whose answer names `address` (`length` bytes). Any thread.
    void requestSent(const char* address, int length, uint32_t nowMs, Treread reread = Treread::once);

    // The judge (CmixerJudge). Queue thread.
    uint64_t messageMoment(const char* address, int length, uint64_t queued, bool& answer) override;
    bool mayLand(const Cparam& p, int position, const char* text, uint64_t queued, bool answer) override;

    // Presumes lost, at `nowMs`, what has been owed longer than `presumedLostMs`, when `caughtUp` (everything the
    // console sent has been applied), and forgets what has been owed longer than `payableMs`. Any thread.
    void upkeep(uint32_t nowMs, bool caughtUp);
    // The address of the next leaf or node to read again; false when none waits. Any thread.
    bool takeReread(std::string& address);
    // True once since more than `maxRereads` waited to be read again. Any thread.
    bool takeOverflow();
    // Forgets everything (the link went offline). Any thread.
    void clear();

    // True while any value or request is owed. Any thread.
    bool owesAnything() const { return owedLeaves.load() != 0 || owedRequests.load() != 0; }

private:
    struct sValue
    {
        int position = 0;
        bool isText = false;
        std::string text;
        uint64_t moment = 0;
        uint32_t sentAt = 0;
        bool lost = false;
        Treread reread = Treread::once;
    };
    struct sLeaf
    {
        std::deque<sValue> owed; // oldest first
        bool refused = false;    // a value of the console was refused while the newest was owed
    };
    struct sRequest
    {
        uint64_t moment = 0;
        uint32_t sentAt = 0;
        bool lost = false;
        Treread reread = Treread::once;
    };

    // Under `lock`.
    void rereadLocked(const char* address);
    void settledLocked(const Cparam& p, sLeaf& leaf);
    void countLocked();

    mutable std::mutex lock;
    std::unordered_map<const Cparam*, sLeaf> leaves;
    std::unordered_map<std::string, std::deque<sRequest>> requests;
    std::deque<std::string> rereads;
    bool overflowed = false;
    std::atomic<size_t> owedLeaves{0};
    std::atomic<size_t> owedRequests{0};
};
