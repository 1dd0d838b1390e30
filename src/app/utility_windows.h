// The floating utility windows of the shell beside the main window: Setup, In/Out, Snapshots, USB Recorder, RTA,
// Buses, DCAs, User 1, User 2, DCA Spill and the main meter ("Mon"), each with its title, size, slot and pin, held by
// its owner in the main content component. What they share is `UtilityWindow` (controls/utility_window.h).
#pragma once

#include "controls/utility_window.h"

class MainContentComponent;

// Shows a utility window visible and in front, the window itself (not a widget) holding the keyboard focus, listening
// to the command keys.
void presentUtilityWindow(juce::DocumentWindow& window);

// "Setup": the setup module; 600 by 416, fixed.
class SetupWindow : public UtilityWindow
{
public:
    static constexpr int windowWidth = 600;
    static constexpr int windowHeight = 416;
    explicit SetupWindow(MainContentComponent& main);
};

// "In/Out": the routing module; 880 by 558, fixed.
class RoutingWindow : public UtilityWindow
{
public:
    static constexpr int windowWidth = 880;
    static constexpr int windowHeight = 558;
    explicit RoutingWindow(MainContentComponent& main);
};

// "Snapshots": the snapshot control; 380 by 348 in compact mode, else 720 by 564.
class SceneWindow : public UtilityWindow
{
public:
    static constexpr int compactWidth = 380;
    static constexpr int compactHeight = 348;
    static constexpr int windowWidth = 720;
    static constexpr int windowHeight = 564;
    explicit SceneWindow(MainContentComponent& main);
};

// "USB Recorder": the recorder control; 380 by 348 in compact mode, else 880 by 460. Closing ends meter slot 9.
class RecorderWindow : public UtilityWindow
{
public:
    static constexpr int compactWidth = 380;
    static constexpr int compactHeight = 348;
    static constexpr int windowWidth = 880;
    static constexpr int windowHeight = 460;
    static constexpr int meterSlotIndex = 9;
    explicit RecorderWindow(MainContentComponent& main);

protected:
    void finishClosing() override;
};

// "RTA": the analyser page; 780 by 424, resizable with a corner resizer. Closing ends meter slot 4 and notifies the
// selected strip, so the pages that follow it refresh.
class RtaWindow : public UtilityWindow
{
public:
    static constexpr int windowWidth = 780;
    static constexpr int windowHeight = 424;
    static constexpr int meterSlotIndex = 4;
    explicit RtaWindow(MainContentComponent& main);

protected:
    void finishClosing() override;
};

// "Buses": a new bus section each time it opens, the window fitted to it.
class BusesWindow : public UtilityWindow
{
public:
    explicit BusesWindow(MainContentComponent& main);
};

// "DCAs": a new DCA section each time it opens, the window fitted to it.
class DcasWindow : public UtilityWindow
{
public:
    explicit DcasWindow(MainContentComponent& main);
};

// "User 1 ", "User 2" and "DCA Spill": a new user section of layer 0, 1 or 2 each time it opens.
class UserWindow : public UtilityWindow
{
public:
    UserWindow(MainContentComponent& main, int layer);
    const int layer;
};

// "Mon": the main meter; 128 by 270, fixed.
class MainMeterWindow : public UtilityWindow
{
public:
    static constexpr int windowWidth = 128;
    static constexpr int windowHeight = 270;
    explicit MainMeterWindow(MainContentComponent& main);
};
