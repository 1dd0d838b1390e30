// Image access of the control kit: every embedded image a control draws is fetched here by its resource name (the
// manifest name followed by "_png"), so the kit has a single place where it meets the embedded resources.
#pragma once

#include <juce_graphics/juce_graphics.h>

// The image of a resource name; an invalid image for a name the resources do not hold. GUI thread.
juce::Image controlImage(const char* resourceName);
