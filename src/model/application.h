// The model's start-up: `init_app`, which loads the state file into the mixer tree or sets the console defaults, the
// model index `Xmdl`, and the lookup of the built-in preset texts by resource name.
#pragma once

#include <atomic>

// The model index of the connected or chosen mixer, 0 to 3; 1 at program start. Set by the main content component
// from /-localprefs/xmodel, by the main section and by the link when it goes online; read by the console defaults,
// the offline logic and the pages. Any thread.
extern std::atomic<int> Xmdl;

// Loads the state file into the mixer tree, or, when there is none, sets the console defaults and writes the file;
// then notifies every strip's name and colour so that every page repaints them. True when the console defaults were
// used. Called once by the main content component on the GUI thread, after the queue thread has started.
bool init_app();

// The built-in preset text of that resource name ("eq4band_init", "KickGate_chn", "usb_return1_rout" ...) and its
// length without the terminating NUL; null (and length 0) for an unknown name. Any thread.
const char* getPresetResource(const char* resourceName, int& length);
