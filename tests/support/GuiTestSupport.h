// Helpers of the tests that draw: saving what a component shows as a PNG file in the artefact folder, where the
// screenshots of a run are looked at.
#pragma once

#include "support/TestSupport.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel::test
{
// Writes `image` as the PNG file `name` in the artefact folder, replacing an older one; true when it was written.
inline bool saveArtefactPng(const juce::Image& image, const char* name)
{
    const juce::File file = artefactDir().getChildFile(name);
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

// What `c` shows, with its children, at scale 1, as the PNG file `name` in the artefact folder.
inline bool saveSnapshotPng(juce::Component& c, const char* name)
{
    return saveArtefactPng(c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f), name);
}
} // namespace corvel::test
