// The command descriptions.
#include "app/KeymapComponent.h"

KeymapComponent::KeymapComponent(MainContentComponent* main) : mainContentComponent(main)
{
    setName("KeymapComponent");
}

void KeymapComponent::getAllCommands(juce::Array<juce::CommandID>&) {}

void KeymapComponent::getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) {}
