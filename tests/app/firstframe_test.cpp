// The deferred half of start-up hands the main window's first frame to the window system before it opens the
// remembered windows and starts discovery (which blocks the GUI thread): another client of the display sees the drawn
// frame while this program handles no message and makes no other call to the display.
#include "app/MainWindow.h"
#include "app/app_fixture.h"
#include "app/screen_pixel.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

using corvel::test::ShellTest;
using MainWindow = VantorApplication::MainWindow;

TEST_F(ShellTest, TheFirstFrameReachesTheScreenBeforeTheDeferredStartUpReturns)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    MainWindow window({}, juce::File::getCurrentWorkingDirectory());
    // Run here, with no message handled after the constructor: nothing else draws or flushes in between.
    window.cancelPendingUpdate();
    window.handleAsyncUpdate();
    ASSERT_NE(window.getPeer(), nullptr);

    // The tab bar's corner is drawn in a colour other than black; a window not drawn yet reads black.
    EXPECT_NE(corvel::test::pixelSeenByAnotherClient(window.getPeer()->getNativeHandle(), 20, 18, 200), 0u)
        << "the drawn frame stayed in the display connection's buffer";
}
