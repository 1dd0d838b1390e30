// The mixer's own couplings imitated while offline (`logicprocessMessage`: linked strips, bus-pair sends, solo pairing
// and the solo indicator, headamp linking, mute groups), and the state file with the console defaults and the
// built-in presets (`state_initialize`, `state_saveall`, `state_initializeConsole`, `loadIniteqfile`,
// `loadPresetFile`, `loadRoutingPreset`).
//
// Design note. The offline logic sees every record the queue thread posts while the link is offline and answers with
// parameter writes, whose records come back through the queue in their turn, so couplings cascade until the values
// agree. A copy never writes back onto the parameter that started its cascade: the logic remembers, for each
// parameter it copied into, where the copied value came from, and skips a coupling that would write onto that origin
// when the copy's own record arrives. Without this, the clamped copy into a partner with a smaller range (a headamp
// pair with different gain ranges) would cut the user's own value down.
// The user edits while a cascade is still queued, so the records of an older change and the values of a newer one
// meet. Every write is therefore stamped on the change clock (pfactory.h): an edit with the moment it is made, and a
// write of the logic with the stamp of the change whose record it handles, which the record carries. The logic never
// writes over a newer stamp, and a write that another thread makes meanwhile wins over its own; so a copy made for a
// record never undoes an edit made after that record was posted, and once the queue is drained every parameter
// coupled to the last edit holds what the couplings of that edit give. Without a race every stamp in the queue is the
// newest one, and the logic writes exactly what it wrote without stamps.
// The logic works on the mixer tree that the record's parameter belongs to, found through the parameter's ancestors;
// a record of any other tree, or of a detached node, changes nothing.
#pragma once

#include "model/os_msg.h"

#include <juce_core/juce_core.h>

#include <functional>

// Applies the offline couplings for one record the queue thread has posted. Records other than 'N' are ignored.
// Returns 0. Queue thread (one caller at a time), only while the link is offline.
int logicprocessMessage(const sMSG* record);

// The headamp (0-23) that feeds input source v (a channel's "insrc" position) on model index 0-3: models 0 and 1
// v 0-15 -> v; model 2 0-7 -> v, 8-15 -> v + 8; model 3 0-3 -> v, 4-11 -> v + 12; -1 for every other source. Any
// thread.
int headampIndexFor(int v, int model);

// Sets /-stat/solo ON when the solo switch of at least one strip 0-31 is ON, else OFF. Any thread.
void solo_setupcuemix();

// Allocates the buffer the state file is written from, before the first save; a further call does nothing. GUI
// thread.
void state_initialize();

// The state file, ".Corvel-Edit/CorvelEdit.init" in the user's application-data folder. Any thread.
juce::File state_getFile();

// Writes the mixer tree (without its "-" branches), then /-localprefs, then the History window's place of the local
// tree as a comment line ("#local/history ...", which the mixer tree's reader passes over) into the state file,
// replacing the old file whole with replaceWhole, so the file is always either the old one or the new one. False when
// the text did not fit the buffer or the file could not be written; the old file is then left as it was. GUI thread.
bool state_saveall();

// Reads the local tree's entries of the state file (its "#local/" comment lines) back into the local tree, as text
// from outside the program. GUI thread.
void state_loadLocalEntries();

// Replaces the file `target` with `size` bytes of `data`, whole, so that it is at every moment either the old file or
// the new one. A symbolic link is followed, through a chain of at most 40 links (a relative target taken from the
// folder of the link that names it), and the file it ends at is replaced; the links stay as they are. The bytes go to
// a hidden temporary file in the folder the file really lies in, which is then renamed over it; an existing file's
// permission bits (and its group, where the owner may give it) are the temporary file's before its first byte. A
// missing folder is created only when no link led to it. False, with nothing written, for a loop or a longer chain,
// a target that exists and is not a regular file (a folder, a FIFO, a device), a folder that is missing or cannot be
// written, or a failed write or rename; the old file is then left as it was. The rename gives the name a new file:
// other hard links to the old one keep the old text, and its extended attributes are not carried over. The state
// file and the scene and preset files are written this way. Any thread.
bool replaceWhole(const juce::File& target, const char* data, int size);

// The failures to write the state file not taken yet, for the application to show the user: one line "state file
// could not be written: <path>" for every failed save since the last take, or the empty text. GUI thread.
juce::String state_takeWriteFailure();

// Called after every failed save, on the thread of the save, once its failure can be taken; an empty function for
// none. The application tells the user from here about the saves it does not make itself. GUI thread.
void state_setWriteFailureHandler(std::function<void()> handler);

// Sets the console defaults for the model index Xmdl and writes the state file; returns the result of the save.
// GUI thread.
bool state_initializeConsole();

// Applies the equaliser start settings to strip `strip` (0-31) of the mixer tree: the 4-band text when `bands` is 4,
// else the 6-band text. Returns the load's result (false for a strip outside 0-31). GUI thread.
bool loadIniteqfile(int strip, int bands);

// Applies gate preset `index` (kind 3) or compressor preset `index` (any other kind), 0-3, to strip `strip`. An index
// or strip out of range does nothing and returns false; otherwise the load's result. GUI thread.
bool loadPresetFile(int kind, int strip, int index);

// Applies routing preset `index` (0-3) of kind 1 (USB returns), 2 (USB sends) or 3 (network sends) to the mixer
// tree. Any other kind or index does nothing and returns false; otherwise the load's result, which is false for every
// routing preset because its title line is refused (it changes nothing). GUI thread.
bool loadRoutingPreset(int kind, int index);
