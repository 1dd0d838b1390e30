// The firmware upload: the check of a chosen firmware file against the selected mixer's hardware generation, and
// the upload itself, a small acknowledged protocol on UDP port 10018 ("us**" hello, 1 KB "sW**" chunks with up to
// three tries each, "sUpd" to program and "ur**" to reboot), after which the connection status is set to 0 so the
// editor searches for the mixer again.
//
// Design note. The upload talks only to the selected mixer: its address must be a dotted unicast IPv4 address, the
// socket is opened without broadcasting, and only datagrams whose sender is that address count as replies. The
// progress window (`CfirmwareProgress`) and the datagram transport (`CfirmwareTransport`) are interfaces, so the
// protocol runs and is tested without a display; `CudpFirmwareTransport` is the program's socket. The upload runs on
// the thread of its progress window and only reads the job it was given.
//
// A reply does not say which send it answers, and a late one can come after a chunk was sent again. So every send
// is owed one reply, until it arrives or until `owedReplyPolls` polls after that send; replies come back in the order
// of the sends, so the one that arrives pays the oldest debt. The first reply read during a step's tries decides the
// step, and no new chunk and no "sUpd" goes out before the replies still owed have arrived or their time is over: a
// late answer is then never taken for a later step's, and "ur**" follows only the mixer's own answer to "sUpd". A
// refusal read at any time ends the upload.
#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class Cparam;

namespace fwupdate
{
constexpr int mixerPort = 10018;
constexpr int chunkSize = 1024;
constexpr int headerSize = 8;
constexpr int packetSize = headerSize + chunkSize;
constexpr int64_t minimumSent = 10240; // an upload must send more than this many bytes
constexpr int replyPolls = 500;        // polls of 1 ms for the answer to a hello or a chunk (at most that time)
constexpr int triesPerChunk = 3;
constexpr int owedReplyPolls = 2000; // polls of 1 ms after a send during which its reply is still awaited
constexpr int replyBytes = 4;
constexpr int programPollDivisor = 32; // the program step polls once per 32 bytes sent

constexpr const char* windowTitle = "Firmware Update";
constexpr const char* transferringText = "Transferring data...";
constexpr const char* programmingText = "Programming...";
constexpr const char* rebootText = "Device will reboot now!";
constexpr const char* failedText = "Update failed, please try again!";
constexpr const char* noSocketText = "Could not open a network socket, nothing was sent!";
constexpr const char* badAddressText = "The mixer's address is not a valid IPv4 address, nothing was sent!";
} // namespace fwupdate

// What the check of a chosen file decided.
enum class TfirmwareCheck : uint8_t
{
    accepted,   // start the upload
    missing,    // "Failed to open update file..."
    notAFile,   // a directory: nothing happens
    needV1File, // a V2 file for a V1 mixer
    needV2File, // a V1 file for a V2 mixer
};

// The firmware file a chosen file stands for: the same file with its extension replaced by ".update". Any thread.
juce::File firmwareFileFor(const juce::File& chosen);
// True when the file's name without extension contains "V2" or "v2". Any thread.
bool isV2FirmwareFile(const juce::File& file);
// Checks the firmware file (already given its ".update" extension) against the mixer's first hardware flag (1 = V2).
// Any thread.
TfirmwareCheck checkFirmwareFile(const juce::File& file, int hwversV2);

// The warning box of a refused file: its title and message (empty for an accepted file or a directory).
struct sFirmwareRefusal
{
    const char* title = "";
    const char* message = "";
};
sFirmwareRefusal firmwareRefusal(TfirmwareCheck check);

// True when an upload may be aimed at this address: a dotted IPv4 address that names one host. Any thread.
bool firmwareAddressAccepted(const juce::String& ip);

// How an upload ended.
enum class TfirmwareResult : uint8_t
{
    done,           // programmed, reboot requested
    badAddress,     // refused before anything was sent
    noSocket,       // the socket could not be opened: nothing was sent
    unreadable,     // the file could not be opened
    helloRefused,   // no or a wrong answer to "us**"
    chunkRefused,   // no answer after three tries, or a wrong answer, to a chunk
    tooShort,       // the file was at most 10240 bytes: "sUpd" not sent
    programRefused, // no or a wrong answer to "sUpd"
    cancelled,      // the user cancelled
};

// The progress window of an upload. The program shows a framework progress window; tests record the calls.
// Every operation is called on the upload thread.
class CfirmwareProgress
{
public:
    virtual ~CfirmwareProgress() = default;

    virtual void setProgress(double progress) = 0;
    virtual void setStatusMessage(const juce::String& text) = 0;
    // True once the user has pressed Cancel (or the window is being closed).
    virtual bool cancelled() = 0;
};

// The datagrams of one upload, to and from the one mixer it is aimed at. Upload thread.
class CfirmwareTransport
{
public:
    virtual ~CfirmwareTransport() = default;

    // Sends one datagram to the mixer; false when the write failed.
    virtual bool send(const void* data, int size) = 0;
    // Reads one waiting reply of the mixer without blocking: copies up to `capacity` bytes of it into `out` and
    // returns the count (0 for an empty datagram); -1 when none is waiting. Datagrams from other senders are
    // discarded and count as none.
    virtual int receive(uint8_t* out, int capacity) = 0;
};

// The program's transport: a datagram socket without broadcasting on a free local port, sending to ip:10018 and
// taking replies only from ip. Upload thread.
class CudpFirmwareTransport : public CfirmwareTransport
{
public:
    explicit CudpFirmwareTransport(const juce::String& ip, int port = fwupdate::mixerPort);
    ~CudpFirmwareTransport() override;

    // Creates and binds the socket; false when it cannot be opened.
    bool open();

    bool send(const void* data, int size) override;
    int receive(uint8_t* out, int capacity) override;
    // The same, waiting up to `timeoutMs` for a datagram to arrive.
    int receive(uint8_t* out, int capacity, int timeoutMs);
    // How many datagrams of other senders were discarded.
    int discarded() const { return strangers; }

private:
    juce::String ip;
    int port;
    std::unique_ptr<juce::DatagramSocket> socket;
    int strangers = 0;

    JUCE_DECLARE_NON_COPYABLE(CudpFirmwareTransport)
};

class CfirmwareUpload
{
public:
    // The waits of an upload; tests shorten them.
    struct sTimings
    {
        int pollMs = 1;           // sleep between two polls for a reply
        int programPauseMs = 500; // after "sUpd"
        int rebootPauseMs = 2000; // after "ur**"
        int failureWaits = 100;   // the window stays open after a failure, ended early by Cancel
        int failureWaitMs = 40;
        std::function<uint32_t()> clock; // the program's clock (`os_getTicks`) when empty; tests give their own
    };

    // What one upload sends, and the status parameter it sets to 0 at its end (null: none). Set on the GUI thread
    // before the upload thread starts; read only by the upload.
    struct sJob
    {
        juce::File file;
        juce::String ip;
        Cparam* status = nullptr;
    };

    CfirmwareUpload() = default;

    void setTimings(const sTimings& t) { timings = t; }
    const sTimings& getTimings() const { return timings; }

    // Runs one upload of `job` through a socket of its own, reporting to `progress`. Upload thread.
    TfirmwareResult run(const sJob& job, CfirmwareProgress& progress);
    // The same through the given transport (already open). Upload thread.
    TfirmwareResult run(const sJob& job, CfirmwareProgress& progress, CfirmwareTransport& transport);

    // Counts of the last upload: chunks sent at least once, and every data packet sent (tries included). Any
    // thread once the upload has ended.
    int chunksSent() const { return chunks.load(); }
    int dataPacketsSent() const { return packets.load(); }
    // The polls the last upload spent waiting for replies still owed before a send. Any thread once the upload has
    // ended.
    int owedReplyWaitPolls() const { return owedWaitPolls.load(); }

private:
    // How a wait ended.
    enum class Twait : uint8_t
    {
        accepted,  // a 'Y' was read (a step's wait), or every owed reply came in and was 'Y' (the wait before a send)
        refused,   // a reply other than 'Y' was read
        silent,    // the polls ran out without a reply
        cancelled, // the user cancelled
    };

    // Sends one datagram that is owed a reply.
    void sendOwed(CfirmwareTransport& transport, const void* data, int size);
    // Reads one waiting reply, paying the oldest debt: -1 when none is waiting, else its size; `first` gets its
    // first byte (0 for an empty datagram).
    int readReply(CfirmwareTransport& transport, uint8_t& first);
    // One poll that found nothing: sleeps, counts it, and gives up the debts whose time is over.
    void idlePoll();
    // Moves the poll count up to the time passed since the upload began, in polls, when it runs behind.
    void catchUp();
    uint32_t now() const;
    // Polls up to `pollCount` times for a reply; the first one read decides.
    Twait awaitReply(CfirmwareTransport& transport, CfirmwareProgress& progress, int64_t pollCount);
    // Reads every reply still owed or already waiting, until none is owed and none waits; a debt whose time is over
    // is no longer waited for.
    Twait awaitOwedReplies(CfirmwareTransport& transport, CfirmwareProgress& progress);
    TfirmwareResult fail(const sJob& job, CfirmwareProgress& progress, TfirmwareResult why);
    // Shows `text` and keeps the window open as a failure does, without touching the status.
    TfirmwareResult refuse(CfirmwareProgress& progress, const char* text, TfirmwareResult why);
    void holdWindow(CfirmwareProgress& progress);
    void pause(int ms);

    sTimings timings;
    std::atomic<int> chunks{0};
    std::atomic<int> packets{0};
    std::atomic<int> owedWaitPolls{0};
    int64_t polls = 0;        // the polls of this upload that found nothing, or the time passed in polls if more
    uint32_t startTicks = 0;  // when the upload began, on the upload's clock
    std::deque<int64_t> owed; // for each reply still owed, oldest first: the poll count at which its time is over

    JUCE_DECLARE_NON_COPYABLE(CfirmwareUpload)
};
