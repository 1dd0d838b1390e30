// The file side of the scene, preset and routing files: `Cfileio`, which reads a file and queues its text for a node
// of the mixer tree as text from outside the program, and writes a text or a node's dump to a file, replacing it
// whole; and `Cfiledialogs`, the seam through which the file manager asks for a file and shows its message boxes (the
// framework's own chooser and alert boxes in the program; tests install answers of their own).
//
// Design note. Every loaded file is hostile: it is read whole only up to `maxSceneBytes`, and its lines are applied
// in the confined mode of outside text (no line may climb above the node it is loaded onto or enter a "-" branch).
// Every save builds its whole text first and then replaces the file through a temporary file renamed over it, so a
// failed save leaves the old file as it was, and a dump that did not fit its buffer is not written at all.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Cnode;

class Cfiledialogs
{
public:
    enum class Tchoice
    {
        save,
        open,
    };

    virtual ~Cfiledialogs() = default;

    // Runs a modal file chooser titled `title`, starting at `start` (a folder, or a file proposed in its folder), that
    // shows the files matching `filter` ("*.scn"); a save chooser asks nothing about existing files. Returns the file
    // chosen, or the default juce::File for Cancel. GUI thread.
    virtual juce::File chooseFile(Tchoice choice, const juce::String& title, const juce::File& start,
                                  const juce::String& filter) = 0;

    // Shows a modal message box with one button; an empty `button` gives the framework's default caption. GUI thread.
    virtual void showMessage(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                             const juce::String& button) = 0;
};

// The dialogs the file manager uses: the framework's own chooser (not the platform's) and alert boxes, unless tests
// replaced them. `setFileDialogs(nullptr)` puts the framework's back. GUI thread.
Cfiledialogs& fileDialogs();
void setFileDialogs(Cfiledialogs* dialogs);

class Cfileio
{
public:
    // The largest file that is read (a whole mixer tree is about 22 KB of text).
    static constexpr juce::int64 maxSceneBytes = 1 << 20;
    // The buffer a node dump is written into before it is saved.
    static constexpr int dumpBufferSize = 100000;

    // Reads the whole file and queues its text for `node` (a node of the mixer tree) as text from outside the
    // program; the queued block owns its copy of the text. False when the file is missing, not a file, larger than
    // maxSceneBytes or unreadable, or when nothing could be queued. GUI thread.
    bool loadPresetFile(const juce::File& file, Cnode* node);
    // The same onto the whole mixer tree.
    bool loadSceneFile(const juce::File& file);
    // Reads the whole file, keeps the lines the routing-load scopes let through (applying the sources of whole config
    // lines at once) and queues them for the mixer tree; false as loadPresetFile. GUI thread.
    bool loadRoutingFile(const juce::File& file);

    // The command line's scene load: as loadSceneFile for the file at `path`, which must be absolute. No dialog, no
    // message, no change of the working directory. GUI thread.
    bool loadScene2settings(const char* path);

    // Replaces the whole file with `length` bytes of `text` through replaceWhole (model/logic.h): a link is followed
    // to the file it names, whose permission bits are kept; a missing file is created, and its folder too when no link
    // leads there. False, and the old file left whole, when it could not be written. GUI thread.
    bool saveFile(const juce::File& file, const char* text, int length);
    // Dumps `node` with the first `prefix` characters of every path left out into a buffer of dumpBufferSize bytes
    // and saves it like saveFile; false, with nothing written, when the dump did not fit. GUI thread.
    bool saveNode2File(const juce::File& file, Cnode* node, int prefix);

    // The boxes "Sorry, preset has no data!" (information) and "FILE I/O ERROR!" (warning), each with "Ok". The
    // argument is not used. GUI thread.
    void showNoDataMessage();
    void showError(bool unused);

private:
    // The whole file, read when it is a file of at most maxSceneBytes; false otherwise.
    static bool readWhole(const juce::File& file, juce::MemoryBlock& data);
};
