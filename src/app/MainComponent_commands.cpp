// The main content component as the command target: the commands are listed and described by the key-map
// component; the framework's quit command belongs to the application object.
#include "app/MainComponent.h"

#include "app/KeymapComponent.h"

juce::ApplicationCommandTarget* MainContentComponent::getNextCommandTarget()
{
    return nullptr;
}

void MainContentComponent::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    if (keymapComponent != nullptr)
        keymapComponent->getAllCommands(commands);
}

void MainContentComponent::getCommandInfo(juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (keymapComponent != nullptr)
        keymapComponent->getCommandInfo(commandID, result);
}

bool MainContentComponent::perform(const InvocationInfo&)
{
    return false;
}
