// The box at the end of a synchronisation pass: what it says for each way a pass can end (the reads without an
// answer, the sends the mixer did not confirm, a cancelled PC-to-mixer transfer), and a screenshot of the real box.
#include "app/Dialogs.h"
#include "controls/controls_fixture.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
sSyncResult result(int unanswered, int unconfirmed, bool cancelled, bool partial)
{
    sSyncResult r;
    r.unanswered = unanswered;
    r.unconfirmed = unconfirmed;
    r.cancelled = cancelled;
    r.partial = partial;
    return r;
}

juce::AlertWindow* shownBox()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
            if (box->getName() == OscSync::progressTitle && box->isVisible())
                return box;
    return nullptr;
}
} // namespace

TEST(SyncMessages, WhatTheBoxAtTheEndOfAPassSays)
{
    const juce::String partial = "The transfer was cancelled; the mixer now holds only part of the editor's settings, "
                                 "and the editor keeps its own. Synchronize PC -> Mixer to send them all.";
    struct Case
    {
        sSyncResult r;
        juce::String says;
    };
    const Case cases[] = {
        {result(0, 0, false, false), ""},
        {result(1, 0, false, false), "1 request got no answer from the mixer; those settings were not transferred."},
        {result(3, 0, false, false), "3 requests got no answer from the mixer; those settings were not transferred."},
        {result(0, 1, false, false), "1 setting was sent but the mixer did not confirm it."},
        {result(0, 11, false, false), "11 settings were sent but the mixer did not confirm them."},
        {result(2, 1, false, false), "1 setting was sent but the mixer did not confirm it.\n"
                                     "2 requests got no answer from the mixer; those settings were not transferred."},
        // A cancel says nothing of the entries it left out, except that a PC -> mixer transfer stopped half-way.
        {result(4, 1, true, false), ""},
        {result(0, 0, true, true), partial},
        {result(2, 1, true, true), partial},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SyncProgressWindow::endMessage(c.r), c.says)
            << c.r.unanswered << " unanswered, " << c.r.unconfirmed << " unconfirmed, cancelled " << c.r.cancelled;
}

TEST(SyncMessages, TheBoxShowsUnconfirmedSendsAndUnansweredReads)
{
    SyncProgressWindow window;
    window.passEnded(result(2, 1, false, false));
    corvel::test::drainMessages();
    juce::AlertWindow* box = shownBox();
    ASSERT_NE(box, nullptr) << "no box at the end of the pass";
    const juce::Image shot = box->createComponentSnapshot(box->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(corvel::test::saveArtefactPng(shot, "sync_end_box.png"));
    // Two lines of text and the button: light text over the box's background, across most of its width.
    const int textPixels = corvel::test::countPixels(
        shot, juce::Rectangle<int>(0, 0, shot.getWidth(), shot.getHeight() / 2 + 20), corvel::test::isLight);
    EXPECT_GT(textPixels, 300);
    EXPECT_GT(box->getWidth(), 400) << "the box is wide enough for its lines";
    box->exitModalState(0);
    box->setVisible(false);
    corvel::test::drainMessages();
}
