// The main window opens with its title and a content area of 1154 x 712 pixels.
#include "app/MainWindow.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(MainWindow, OpensWithTitleAndContentSize)
{
    corvel::MainWindow window;
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);

    EXPECT_EQ(window.getName(), "Corvel Edit [Device: (Not Connected)]");
    auto* content = window.getContentComponent();
    ASSERT_NE(content, nullptr);

    const auto snapshot = content->createComponentSnapshot(content->getLocalBounds(), true, 1.0f);
    EXPECT_EQ(snapshot.getWidth(), 1154);
    EXPECT_EQ(snapshot.getHeight(), 712);

    juce::PNGImageFormat png;
    juce::FileOutputStream out(corvel::test::artefactDir().getChildFile("mainwindow.png"));
    out.setPosition(0);
    out.truncate();
    EXPECT_TRUE(png.writeImageToStream(snapshot, out));
}
