// The file manager stand-in: the working directory, the command line's scene load and the effect A/B copy.
#include "utility/preset.h"

#include "app/CallLog.h"
#include "model/pfactory_root.h"

#include <cstring>

bool Cfileio::loadScene2settings(const char* path)
{
    if (path == nullptr || !juce::File::isAbsolutePath(path))
        return false;
    const juce::File file(path);
    if (!file.existsAsFile() || file.getSize() > maxSceneBytes)
        return false;
    juce::MemoryBlock data;
    if (!file.loadFileAsData(data) || data.getSize() > static_cast<size_t>(maxSceneBytes))
        return false;
    const int length = static_cast<int>(data.getSize());
    if (length == 0)
        return true;
    char* text = new char[static_cast<size_t>(length)];
    std::memcpy(text, data.getData(), static_cast<size_t>(length));
    return root->enqueueUpdateBlock(text, length, Tblocktext::owned, Ttextsource::outside);
}

Cpreset::Cpreset() : fileio(std::make_unique<Cfileio>())
{
    calllog::record("Cpreset", "construct");
    buffer.calloc(bufferSize);
    juce::File::getSpecialLocation(juce::File::userHomeDirectory).setAsCurrentWorkingDirectory();
}

Cpreset::~Cpreset() = default;

void Cpreset::linkEffect(int slot, int count, bool dir)
{
    if (count < 2 || slot < 0 || slot >= Croot::numFxUnits)
        return;
    count = juce::jmin(count, static_cast<int>(Cfxunit::numSlots));
    const int h = count / 2;
    Cfxunit* unit = root->fx[slot];
    for (int k = 0; k < h; ++k)
    {
        if (dir)
            unit->par[k]->copy(unit->par[k + h]);
        else
            unit->par[k + h]->copy(unit->par[k]);
    }
}

void Cpreset::saveScene(juce::String)
{
    calllog::record("Cpreset", "saveScene");
}

void Cpreset::loadScene()
{
    calllog::record("Cpreset", "loadScene");
}

void Cpreset::savePreset(int kind, const char*)
{
    calllog::record("Cpreset", "savePreset", nullptr, kind);
}

void Cpreset::loadPreset(int page)
{
    calllog::record("Cpreset", "loadPreset", nullptr, page);
}

void Cpreset::saveEffect(int slot, const char*)
{
    calllog::record("Cpreset", "saveEffect", nullptr, slot);
}

void Cpreset::loadEffect(int slot)
{
    calllog::record("Cpreset", "loadEffect", nullptr, slot);
}

void Cpreset::saveRouting(juce::String)
{
    calllog::record("Cpreset", "saveRouting");
}

void Cpreset::loadRouting()
{
    calllog::record("Cpreset", "loadRouting");
}

void Cpreset::copy(int page)
{
    calllog::record("Cpreset", "copy", nullptr, page);
}

void Cpreset::paste()
{
    calllog::record("Cpreset", "paste");
}
