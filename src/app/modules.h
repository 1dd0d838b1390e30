// The Setup and In/Out modules: the tabbed window contents that show the setup pages and the routing pages without
// owning them. Minimal forms until the modules are built: they exist, are created and destroyed in their place, and
// receive no record. Created and destroyed on the GUI thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;

class SetupModule : public juce::Component
{
public:
    explicit SetupModule(MainContentComponent* main);

private:
    MainContentComponent* const mainContentComponent;
};

class RoutingModule : public juce::Component
{
public:
    explicit RoutingModule(MainContentComponent* main);

private:
    MainContentComponent* const mainContentComponent;
};
