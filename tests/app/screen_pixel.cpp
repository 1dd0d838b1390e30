// The second display connection over the framework's X11 symbols. This file alone sees the framework's X11 headers,
// so their macros reach no test.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "app/screen_pixel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <thread>

namespace corvel::test
{
unsigned long pixelSeenByAnotherClient(void* nativeHandle, int x, int y, int attempts)
{
    // The X functions are reached through JUCE's symbol table. XGetPixel and XDestroyImage are
    // Xlib macros that call through the image itself, so they need no entry from it.
    auto* xlib = juce::X11Symbols::getInstance();
    ::Display* other = xlib->xOpenDisplay(nullptr);
    if (other == nullptr)
        return 0;
    // The handle carries an X window id, not an address, so it goes through an integer of pointer
    // width before it is narrowed to the id type.
    const auto window = static_cast<::Window>(reinterpret_cast<juce::pointer_sized_uint>(nativeHandle));
    unsigned long pixel = 0;
    // With 50 attempts a black pixel costs about half a second of waiting; with 0 nothing is read
    // and the result is 0.
    for (int attempt = 0; attempt < attempts && pixel == 0; ++attempt)
    {
        // The image holds one pixel, so (x, y) of the window is (0, 0) in it.
        if (XImage* image = xlib->xGetImage(other, window, x, y, 1, 1, AllPlanes, ZPixmap))
        {
            pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
        }
        if (pixel == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    xlib->xCloseDisplay(other);
    return pixel;
}

juce::Image screenSeenByAnotherClient()
{
    auto* xlib = juce::X11Symbols::getInstance();
    ::Display* other = xlib->xOpenDisplay(nullptr);
    if (other == nullptr)
        return {};
    const int screen = xlib->xDefaultScreen(other);
    const int width = xlib->xDisplayWidth(other, screen);
    const int height = xlib->xDisplayHeight(other, screen);
    juce::Image shot;
    if (XImage* image = xlib->xGetImage(other, xlib->xRootWindow(other, screen), 0, 0, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), AllPlanes, ZPixmap))
    {
        // Left uncleared because the loops below write each pixel.
        shot = juce::Image(juce::Image::RGB, width, height, false);
        const juce::Image::BitmapData pixels(shot, juce::Image::BitmapData::writeOnly);
        // Pixel values are taken as 0xRRGGBB and made opaque: 0x336699 becomes 0xff336699.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.setPixelColour(x, y,
                                      juce::Colour(static_cast<juce::uint32>(0xff000000u | XGetPixel(image, x, y))));
        XDestroyImage(image);
    }
    xlib->xCloseDisplay(other);
    return shot;
}
} // namespace corvel::test
