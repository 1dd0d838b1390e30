// The built-in preset texts embedded in the program: each text file of this folder under its resource name (the file
// name without ".txt"), as NUL-terminated ASCII, sorted by name. The model's preset lookup is built on this table.
#pragma once

namespace corvel
{
struct sPresetText
{
    const char* name; // resource name, e.g. "KickGate_chn"
    const char* text; // the whole text, NUL-terminated
    int length;       // bytes of text without the NUL
};

// The table of every embedded text and its number of entries. Any thread.
const sPresetText* getPresetTexts(int& count);
} // namespace corvel
