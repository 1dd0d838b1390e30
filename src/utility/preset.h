// `Cpreset` (global `preset`), the scene and preset file manager, and its file reader `Cfileio`. This is the
// shell's stand-in until the real file manager exists: the constructor makes the user's home folder the working
// directory, the command line's scene load (`Cfileio::loadScene2settings`) and the A/B copy of an effect unit
// (`linkEffect`) work, and the dialog-driven operations record their calls.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Cfileio
{
public:
    // The largest scene file that is read (a whole mixer tree is about 22 KB of text).
    static constexpr juce::int64 maxSceneBytes = 1 << 20;

    // Reads the scene file at `path` (an absolute path) and queues its whole text for the mixer tree as a file from
    // outside the program, so lines aimed at the "-" branches are refused. False when the file is missing, not a
    // file, larger than maxSceneBytes or unreadable, or when nothing could be queued. GUI thread.
    bool loadScene2settings(const char* path);
};

class Cpreset : public juce::Component
{
public:
    static constexpr int bufferSize = 4096;

    // Creates the file reader and the empty 4096-byte copy buffer, and makes the user's home folder the process's
    // working directory. GUI thread.
    Cpreset();
    ~Cpreset() override;

    // Copies one half of effect unit `slot`'s first `count` parameter slots onto the other: with h = count / 2, dir
    // true copies h..count-1 onto 0..h-1, false 0..h-1 onto h..count-1; nothing for count below 2. GUI thread.
    void linkEffect(int slot, int count, bool dir);

    // Dialog-driven operations; the stand-in records them. GUI thread.
    void saveScene(juce::String text);
    void loadScene();
    // Channel preset of kind 1-7 of the selected strip; `title` is the save dialog's title.
    void savePreset(int kind, const char* title);
    void loadPreset(int page);
    // Effect preset of slot 0-3.
    void saveEffect(int slot, const char* name);
    void loadEffect(int slot);
    void saveRouting(juce::String text);
    void loadRouting();
    // Channel copy and paste: copy the selected strip, paste the copy onto the strip selected now.
    void copy(int page);
    void paste();

    Cfileio& getFileio() { return *fileio; }

private:
    std::unique_ptr<Cfileio> fileio;
    juce::HeapBlock<char> buffer;
    int textLength = 0;
};
