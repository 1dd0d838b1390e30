// The model's start-up and the built-in preset lookup.
#include "model/application.h"

#include "model/history.h"
#include "model/logic.h"
#include "model/pfactory_root.h"
#include "presets/PresetData.h"

#include <juce_core/juce_core.h>

#include <cstring>

std::atomic<int> Xmdl{1};

bool init_app()
{
    // A state loaded is never a step of the user's history.
    const ChistoryScope notRecorded(ChistoryScope::Tkind::notRecorded);
    state_initialize();
    bool defaults = false;
    juce::File file = state_getFile();
    if (file.existsAsFile())
    {
        root->loadFromFile(&file);
        state_loadLocalEntries();
    }
    else
    {
        state_initializeConsole();
        defaults = true;
    }
    // Runs after either branch and still inside the notRecorded scope, which lasts until the
    // function returns.
    for (Cchannel* strip : root->ch)
    {
        strip->config->name->notify();
        strip->config->color->notify();
    }
    return defaults;
}

const char* getPresetResource(const char* resourceName, int& length)
{
    // Cleared first, so both null returns leave length at 0.
    length = 0;
    if (resourceName == nullptr)
        return nullptr;
    int count = 0;
    const corvel::sPresetText* table = corvel::getPresetTexts(count);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(table[i].name, resourceName) == 0)
        {
            // The text is the table's own, not a copy, so the caller must not free it. Names must
            // match exactly, case included, and the first match wins.
            length = table[i].length;
            return table[i].text;
        }
    return nullptr;
}
