// The effect-type chooser: opened by a Type button in a call-out on the slot's current row, rows in the mixer's type
// order with the thumbnail and name of their algorithm, a click choosing and a double click choosing and closing.
#include "effects_fixture.h"

#include "effects/fxrackselect.h"
#include "images/ImageResources.h"

namespace corvel::test
{
namespace
{
juce::CallOutBox* openCallOut()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            return box;
    return nullptr;
}
} // namespace

TEST_F(EffectsTest, TypeButtonOpensTheChooserOnTheCurrentRowAndItsClicksChoose)
{
    ScopedDefaultLook look;
    auto host = std::make_unique<juce::DocumentWindow>("host", juce::Colours::black, 0, true);
    host->setContentNonOwned(page.get(), true);
    host->setVisible(true);

    setAlgorithm(1, 20); // "Stereo Delay", type value 10
    click(page->getTypeButton(1));
    drainMessages();
    juce::Component::SafePointer<juce::CallOutBox> box(openCallOut());
    ASSERT_NE(box, nullptr);
    Cfxrackselect* chooser = nullptr;
    for (juce::Component* c : box->getChildren())
        if ((chooser = dynamic_cast<Cfxrackselect*>(c)) != nullptr)
            break;
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getWidth(), Cfxrackselect::chooserWidth);
    EXPECT_EQ(chooser->getHeight(), Cfxrackselect::chooserHeight);
    EXPECT_EQ(chooser->getNumRows(), 61);
    EXPECT_EQ(chooser->getList().getSelectedRow(), 10);

    // Row 10 shows the stereo delay's thumbnail.
    juce::Image cell(juce::Image::ARGB, 244, 68, true);
    {
        juce::Graphics g(cell);
        chooser->paintCell(g, 10, Cfxrackselect::effectColumn, 240, 68, true);
    }
    const juce::Image rack = corvel::getImage("FxRack240x67_png");
    EXPECT_EQ(argb(cell, 101, 31), rack.getPixelAt(100, 67 * 20 + 30).getARGB());
    EXPECT_EQ(argb(cell, 0, 30), 0xff63a9ffu) << "the selected row's frame";

    // A click chooses at once and leaves the call-out open; the page follows the type's record.
    const juce::MouseEvent e = mouseEventFor(*chooser);
    chooser->cellClicked(59, Cfxrackselect::nameColumn, e);
    pump();
    EXPECT_EQ(root->fx[1]->type->getInt(), 59);
    EXPECT_EQ(page->getTypeBox(1).getText(), "Dual Pitch Shifter");
    drainMessages();
    EXPECT_NE(box, nullptr);

    chooser->cellDoubleClicked(1, Cfxrackselect::effectColumn, e);
    pump();
    EXPECT_EQ(page->getTypeBox(1).getText(), "Ambience");
    drainMessages();
    EXPECT_EQ(box, nullptr) << "a double click closes the call-out";
    host->clearContentComponent();
}
} // namespace corvel::test
