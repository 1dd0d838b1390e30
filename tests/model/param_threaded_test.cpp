// A parameter redefined on one thread while others read and write it: every reader sees a whole law, every text
// lookup stays inside its table, and (under the thread sanitizer) no access is a data race.
#include "model/pfactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
// Runs one thread that keeps switching a single Cparam between four definitions while two others
// read and set it with no lock of their own. A reader cannot know which definition is current, so
// it asserts only limits that hold for all four. The atomic done flag ends the readers after the
// last definition.
const char* const onoff[] = {"OFF", "ON"};
const char* const ratios[] = {"1.1", "1.3", "1.5", "2.0", "2.5", "3.0", "4.0", "5.0", "7.0", "10", "20", "100"};

TEST(ParamThreaded, RedefinitionWhileOtherThreadsReadAndWrite)
{
    Cnode par("par", ntFxparams, 0);
    Cparam* slot = par.addInt("01", 0, 0, 0);
    constexpr int rounds = 20000;
    std::atomic<bool> done{false};

    std::thread redefiner(
        [&]
        {
            for (int i = 0; i < rounds; ++i)
            {
                switch (i % 4)
                {
                    case 0:
                        slot->defineEnum(12, ratios);
                        break;
                    case 1:
                        slot->define(-15.0f, 15.0f, 61, "%+5.1f", unitDb);
                        break;
                    case 2:
                        slot->defineEnum(2, onoff);
                        break;
                    default:
                        slot->define(0.0f, 0.0f, 1, "0", unitNone);
                        break;
                }
            }
            done.store(true);
        });

    auto reader = [&]
    {
        char out[64];
        int n = 0;
        while (!done.load())
        {
            // The longest text has five characters, such as "+15.0" from "%+5.1f"; table entries
            // have at most three.
            const int length = slot->getString(out);
            EXPECT_LE(length, 5);
            EXPECT_LE(std::strlen(slot->getStringRef()), 3u);
            const float v = slot->getFloat();
            EXPECT_TRUE(std::isfinite(v)) << v;
            slot->setString(++n % 2 == 0 ? "100" : "ON");
            // Values up to 63 pass the last position of every definition, 60 at most, so clamping
            // is exercised too.
            slot->setInt(n % 64);
            slot->setFloat(static_cast<float>(n % 30));
        }
    };
    std::thread readerA(reader);
    std::thread readerB(reader);
    redefiner.join();
    readerA.join();
    readerB.join();
    // 19999 % 4 is 3, so the default branch ran last; this holds only while rounds is a multiple
    // of 4.
    EXPECT_EQ(slot->getNumSteps(), 1);
}
} // namespace
