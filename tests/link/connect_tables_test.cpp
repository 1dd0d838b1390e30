// The model table with its hardware flags, and the firmware check.
#include "link/connect.h"

#include <gtest/gtest.h>

// The index depends on size and family, and different families can share one: PV40 and KD40 are
// both 1. The flags tell the hardware variants within an index apart.
TEST(ModelTable, IndexAndHardwareFlagsOfEveryModelText)
{
    struct Case
    {
        const char* model;
        int index; // -1: the index is left unchanged
        bool v2;
        bool v2OrW;
    };
    // Matching is exact: lower case, a trailing blank or a missing digit gives -1, while texts of
    // up to two characters give 0.
    const Case cases[] = {
        {"PT40", 0, false, false},  {"PT40V2", 0, true, true},   {"PV40", 1, false, false}, {"PV40V2", 1, true, true},
        {"KD40", 1, false, false},  {"KD40V2", 1, true, true},   {"PV30", 2, false, false}, {"PV30W", 2, false, true},
        {"PV20", 3, false, false},  {"PV20W", 3, false, true},   {"KD20", 3, false, false}, {"KD20W", 3, false, true},
        {"", 0, false, false},      {"K", 0, false, false},      {"KD", 0, false, false},   {"ABCD", -1, false, false},
        {"kd40", -1, false, false}, {"KD40 ", -1, false, false}, {"KD4", -1, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(modelIndexOfText(c.model), c.index) << c.model;
        EXPECT_EQ(modelIsV2(c.model), c.v2) << c.model;
        EXPECT_EQ(modelIsV2OrW(c.model), c.v2OrW) << c.model;
    }
}

TEST(FirmwareCheck, AcceptsFrom109AndEveryMajorAboveOne)
{
    const char* accepted[] = {"1.09", "1.10", "1.1", "1.2",  "1.91", "1.090", "1.10-beta",
                              "2.0",  "2.01", "2",   "10.1", "3.00", "01.10"};
    const char* refused[] = {"1.08", "1.0", "0.99",  "1.-5",  "1",     "1.",  "1.009",
                             "0.9",  "",    "-1.10", " 1.10", "v1.10", "a.b", ".10"};
    for (const char* f : accepted)
        EXPECT_TRUE(firmwareAccepted(f)) << f;
    for (const char* f : refused)
        EXPECT_FALSE(firmwareAccepted(f)) << f;
    EXPECT_FALSE(firmwareAccepted(nullptr));
}
