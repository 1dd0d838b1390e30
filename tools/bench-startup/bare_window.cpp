// The floor of the start-up benchmark: a framework application that opens one document window with a 1154 x 712
// content area, painted in one colour, and quits when the window is closed. Built and started like the editor.
//
// With "--stream ADDRESS" it is also the floor of the idle benchmark: the same window plus the thread wakes the
// editor's link makes while its main window meters, and nothing else. It subscribes to the editor's five meter slots
// of the main window at the mixer (or emulator) at ADDRESS and renews them every 2 s. A receive thread reads each
// datagram and posts it to the GUI thread as one message holding its own copy; a tick thread wakes every 50 ms and
// hands the tick to a second thread, which posts it to the GUI thread. The GUI thread drops both.
#include <juce_gui_basics/juce_gui_basics.h>
#include <osc/OscOutboundPacketStream.h>

namespace
{
constexpr int mixerPort = 10024;
constexpr int tickMs = 50;
constexpr int renewMs = 2000;
constexpr int slots[] = {0, 1, 3, 6, 7};

class Content : public juce::Component
{
public:
    Content() { setSize(1154, 712); }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff212121)); }
};

class BareWindow : public juce::DocumentWindow
{
public:
    BareWindow() : juce::DocumentWindow("Bare window", juce::Colour(0xff111111), juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar(true);
        setResizable(true, false);
        setContentOwned(new Content(), true);
        centreWithSize(getWidth(), getHeight());
        setVisible(true);
    }
    void closeButtonPressed() override { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }
};

// A received datagram or a tick, handed to the GUI thread.
struct Posted : juce::Message
{
    explicit Posted(juce::MemoryBlock b = {}) : bytes(std::move(b)) {}
    juce::MemoryBlock bytes;
};

class MeterStream : private juce::MessageListener
{
public:
    explicit MeterStream(const juce::String& address) : host(address)
    {
        socket.bindToPort(0);
        for (int slot : slots)
            sendAlias("/batchsubscribe", slot, true);
        receiver.startThread();
        queue.startThread();
        ticker.startThread();
    }

    ~MeterStream() override
    {
        for (int slot : slots)
            sendAlias("/unsubscribe", slot, false);
        ticker.stopThread(1000);
        queue.stopThread(1000);
        receiver.stopThread(1000);
    }

private:
    // "/batchsubscribe ALIAS ADDRESS 0 0 1" when subscribing, otherwise "COMMAND ALIAS".
    void sendAlias(const char* command, int slot, bool subscribe)
    {
        const juce::String alias = "meters/" + juce::String(slot);
        char buffer[128];
        osc::OutboundPacketStream p(buffer, sizeof buffer);
        p << osc::BeginMessage(command) << alias.toRawUTF8();
        if (subscribe)
            p << ("/" + alias).toRawUTF8() << osc::int32(0) << osc::int32(0) << osc::int32(1);
        p << osc::EndMessage;
        const juce::ScopedLock lock(sending);
        socket.write(host, mixerPort, p.Data(), static_cast<int>(p.Size()));
    }

    void handleMessage(const juce::Message&) override {}

    struct Receiver : juce::Thread
    {
        explicit Receiver(MeterStream& s) : juce::Thread("UDP connection"), owner(s) {}
        void run() override
        {
            char buffer[1500];
            while (!threadShouldExit())
            {
                const int ready = owner.socket.waitUntilReady(true, 100);
                if (ready < 0)
                    return; // no socket
                if (ready == 0)
                    continue;
                const int n = owner.socket.read(buffer, static_cast<int>(sizeof buffer), false);
                if (n > 0)
                    owner.postMessage(new Posted(juce::MemoryBlock(buffer, static_cast<size_t>(n))));
            }
        }
        MeterStream& owner;
    };

    struct Queue : juce::Thread
    {
        explicit Queue(MeterStream& s) : juce::Thread("messagequeue"), owner(s) {}
        void run() override
        {
            while (!threadShouldExit())
            {
                wait(-1);
                if (!threadShouldExit())
                    owner.postMessage(new Posted());
            }
        }
        MeterStream& owner;
    };

    struct Ticker : juce::Thread
    {
        explicit Ticker(MeterStream& s) : juce::Thread("OSC subs"), owner(s) {}
        void run() override
        {
            auto renewed = juce::Time::getMillisecondCounter();
            while (!threadShouldExit())
            {
                wait(tickMs);
                if (threadShouldExit())
                    break;
                owner.queue.notify();
                const auto now = juce::Time::getMillisecondCounter();
                if (now - renewed >= static_cast<juce::uint32>(renewMs))
                {
                    renewed = now;
                    for (int slot : slots)
                        owner.sendAlias("/renew", slot, false);
                }
            }
        }
        MeterStream& owner;
    };

    juce::String host;
    juce::DatagramSocket socket{false};
    juce::CriticalSection sending;
    Receiver receiver{*this};
    Queue queue{*this};
    Ticker ticker{*this};
};

class BareApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "startup-bare-window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    void initialise(const juce::String& commandLine) override
    {
        window = std::make_unique<BareWindow>();
        const auto args = juce::StringArray::fromTokens(commandLine, true);
        const int at = args.indexOf("--stream");
        if (at >= 0 && at + 1 < args.size())
            stream = std::make_unique<MeterStream>(args[at + 1]);
    }
    void shutdown() override
    {
        stream.reset();
        window.reset();
    }

private:
    std::unique_ptr<BareWindow> window;
    std::unique_ptr<MeterStream> stream;
};
} // namespace

START_JUCE_APPLICATION(BareApplication)
