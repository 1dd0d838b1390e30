// The two seams of the mixer link towards the rest of the program: `LinkDialogs`, the modal questions and messages
// the link asks the user (the application shows them as framework boxes; tests answer them), and `LinkHooks`, what
// the link tells the subscription object and the synchronisation (the meter slots, the loss watchdog, the status
// refresh, the synchronisation thread). Both are plain interfaces without GUI types, so the link builds and tests
// without a display.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace osc
{
// The icon of a modal box.
enum class Ticon : uint8_t
{
    question,
    warning,
};

class LinkDialogs
{
public:
    virtual ~LinkDialogs() = default;

    // Shows a modal box with the given icon, title, message and button captions (one to three, left to right) and
    // returns the index of the button chosen, or -1 when the box was dismissed (Escape, or closed by
    // closeModalDialogs). The link keeps running its other work meanwhile (a nested message loop may deliver further
    // datagrams). GUI thread.
    virtual int ask(Ticon icon, const juce::String& title, const juce::String& message,
                    const juce::StringArray& buttons) = 0;

    // Closes every modal box the program has open; each returns -1 to its caller. GUI thread.
    virtual void closeModalDialogs() = 0;
};

// Every operation has an empty default, so the link works alone; the subscription object overrides what it needs.
class LinkHooks
{
public:
    virtual ~LinkHooks() = default;

    // A meter blob for slot 0-9 whose count matched its size: `count` values in 1/256 dB (host order). GUI thread.
    virtual void meterValues(int slot, const int16_t* values, int count)
    {
        (void)slot;
        (void)values;
        (void)count;
    }
    // Any datagram addressed to a meter alias came from the connected mixer, valid or not (the loss watchdog).
    // GUI thread.
    virtual void meterDatagram() {}
    // Any datagram from the connected mixer was accepted by the dispatcher. GUI thread.
    virtual void mixerDatagram() {}
    // A discovery answer was taken while offline (the status refresh time is cleared). GUI thread.
    virtual void discoveryAnswer() {}
    // The outstanding request was answered and cleared (called after the request lock is released). GUI thread.
    virtual void requestAnswered() {}

    // Going offline, called once the link counts as offline: end a running synchronisation pass and every
    // subscription (the bare "/unsubscribe" and all slots cleared), switch the loss watchdog off, zero all meters and
    // queue one meter record per slot. Thread of gooffline (GUI or subscription).
    virtual void unsubscribeAll() {}
    virtual void stopWatchdog() {}
    virtual void clearMeters() {}

    // Going online will end with a synchronisation pass: from now until that pass has ended, nothing of the
    // background cycle is sent. Called before going online sets the sync flag. GUI thread.
    virtual void synchronisationPending() {}
    // Going online: start the synchronisation thread with its progress window. GUI thread.
    virtual void startSynchronisation() {}
    // Whether a synchronisation pass runs now. Any thread.
    virtual bool synchronisationRunning() const { return false; }
};
} // namespace osc
