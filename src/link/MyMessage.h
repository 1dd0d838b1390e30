// `MyMessage`, the framework message that carries a payload to the GUI thread: a received datagram (kind 3) for the
// link, or a 16-byte queue record (kind 0) for the main content component. The message owns a private copy of the
// payload. It is defined here in full, without a source file; `posterFor` gives the queue of the model (which knows
// nothing of this message) the function that posts its records.
#pragma once

#include "model/os_msg.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <cstring>

class MyMessage : public juce::Message
{
public:
    // The kinds in use.
    static constexpr int recordKind = 0;   // one sMSG record
    static constexpr int datagramKind = 3; // one received datagram

    // Copies `payload`; the sender stays empty. Any thread.
    MyMessage(int messageKind, const juce::MemoryBlock& payload) : kind(messageKind), block(payload) {}

    // Wraps one queue record. Any thread.
    explicit MyMessage(const sMSG& record) : kind(recordKind), block(&record, sizeof(sMSG)) {}

    // The queue's poster that posts each record to `listener` as a kind-0 message; the listener must outlive the
    // queue. The poster runs on the queue thread.
    static CmessageQueue::Poster posterFor(juce::MessageListener& listener)
    {
        return [&listener](const sMSG& record) { listener.postMessage(new MyMessage(record)); };
    }

    // The record a kind-0 message carries; false (out untouched) for another kind or a payload shorter than a
    // record. Any thread.
    bool getRecord(sMSG& out) const
    {
        if (kind != recordKind || block.getSize() < sizeof(sMSG))
            return false;
        std::memcpy(&out, block.getData(), sizeof(sMSG));
        return true;
    }

    int kind;
    juce::MemoryBlock block;
    // The IPv4 address text of the host that sent a received datagram, and the port it was sent from; empty and 0
    // otherwise.
    juce::String sender;
    int senderPort = 0;
    // A received datagram that already released the link's outstanding request on arrival (the receive thread
    // matched it), so the dispatcher does not match it again.
    bool answeredRequest = false;
};
