// The Routing stand-in.
#include "utility/routing.h"

#include "model/application.h"

Routing::Routing(int k) : StandInPage("Routing " + juce::String(k)), kind(k), model(Xmdl.load()) {}
