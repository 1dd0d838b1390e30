// The bound combo box: the selected index is the value, a user choice writes it, display-only and unbound boxes
// write nothing, and a value without an item selects nothing.
#include "controls/combobox.h"
#include "controls/controls_fixture.h"

#include <gtest/gtest.h>

using corvel::test::FixtureParams;

namespace
{
void fill(xCombobox& box, int items)
{
    for (int i = 0; i < items; ++i)
        box.addItem(juce::String(i), i + 1);
}
} // namespace

TEST(ComboBox, SelectionIsTheValue)
{
    FixtureParams f;
    xCombobox box;
    EXPECT_EQ(box.getName(), "xCombobox");
    fill(box, 5);
    f.count->setInt(3);
    box.setParam(f.count);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.getSelectedItemIndex(), 3);

    box.setSelectedItemIndex(2, juce::sendNotificationSync);
    EXPECT_EQ(f.count->getInt(), 2);

    f.count->setInt(7);
    box.setValue();
    EXPECT_EQ(box.getSelectedItemIndex(), -1) << "no item for position 7";
    EXPECT_EQ(f.count->getInt(), 7);
}

TEST(ComboBox, DisplayOnlyAndUnboundBoxesWriteNothing)
{
    FixtureParams f;
    xCombobox unbound;
    fill(unbound, 5);
    unbound.setSelectedItemIndex(4, juce::sendNotificationSync);
    EXPECT_EQ(unbound.getSelectedItemIndex(), 4) << "an unbound box still moves";

    xCombobox display;
    fill(display, 5);
    display.setParamWithoutListener(f.count);
    display.setSelectedItemIndex(4, juce::sendNotificationSync);
    EXPECT_EQ(f.count->getInt(), 0);

    display.setParam(f.count);
    display.setSelectedItemIndex(1, juce::sendNotificationSync);
    EXPECT_EQ(f.count->getInt(), 1);
}
