// The GUI-thread message: it owns a private copy of its payload, and a kind-0 message yields its queue record while
// any other kind or a short payload yields none. Posted messages arrive on the message thread in order.
#include "link/MyMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class Collector : public juce::MessageListener
{
public:
    void handleMessage(const juce::Message& message) override
    {
        if (const auto* m = dynamic_cast<const MyMessage*>(&message))
            kinds.push_back(m->kind);
    }
    std::vector<int> kinds;
};

TEST(MyMessage, CopiesItsPayloadAndYieldsOnlyWholeRecords)
{
    int target = 0;
    const sMSG record = makeMessageRecord('N', 8, 4, &target);
    juce::MemoryBlock block(&record, sizeof(record));
    const MyMessage m(MyMessage::recordKind, block);
    block.fillWith(0xff);
    sMSG out;
    ASSERT_TRUE(m.getRecord(out));
    EXPECT_EQ(std::memcmp(&out, &record, sizeof(sMSG)), 0);
    EXPECT_TRUE(m.sender.isEmpty());

    EXPECT_TRUE(MyMessage(record).getRecord(out));
    EXPECT_FALSE(MyMessage(MyMessage::datagramKind, juce::MemoryBlock(&record, sizeof(record))).getRecord(out));
    EXPECT_FALSE(MyMessage(MyMessage::recordKind, juce::MemoryBlock(&record, 8)).getRecord(out));
}

TEST(MyMessage, PostedMessagesArriveInOrder)
{
    Collector c;
    for (int k : {3, 0, 3})
        c.postMessage(new MyMessage(k, juce::MemoryBlock(4)));
    const uint32_t deadline = juce::Time::getMillisecondCounter() + 30000;
    while (c.kinds.size() < 3 && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    EXPECT_EQ(c.kinds, (std::vector<int>{3, 0, 3}));
}
} // namespace
