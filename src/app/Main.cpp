// Process entry: the framework's application runner with the application object.
#include "app/MainWindow.h"

START_JUCE_APPLICATION(VantorApplication)
