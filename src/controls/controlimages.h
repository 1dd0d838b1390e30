// Image access of the control kit: the embedded images by resource name (the manifest name followed by "_png").
// Code of the kit may call either form; both reach the same lookup.
#pragma once

#include "images/ImageResources.h"

#include <juce_graphics/juce_graphics.h>

// The image of a resource name; an invalid image for a name the resources do not hold. GUI thread.
inline juce::Image controlImage(const char* resourceName)
{
    return corvel::getImage(resourceName);
}
