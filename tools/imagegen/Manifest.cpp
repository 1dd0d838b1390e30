// Reads the image manifest: whitespace-separated fields, quoted argument values, "#" comment lines and a "|" note.
#include "Manifest.h"

namespace imagegen
{
juce::String Entry::arg(const juce::String& key, const juce::String& fallback) const
{
    return args.containsKey(key) ? args[key] : fallback;
}

// Nothing checks i against numFrames(), so the caller must keep it in range. With width 512 and
// frames:4, frame 2 is x 256, width 128, full height; a single image returns its whole area for
// every i.
juce::Rectangle<int> Entry::frame(int i) const
{
    if (layout == Layout::frames)
        return {i * frameWidth(), 0, frameWidth(), height};
    if (layout == Layout::rows)
        return {0, i * frameHeight(), width, frameHeight()};
    return {0, 0, width, height};
}

namespace
{
// Quotes are dropped and only switch whitespace splitting off, so label="LO CUT" comes out as the
// one field label=LO CUT. The flag any records that a field has begun, which keeps an empty "" as
// a field.
juce::StringArray splitFields(const juce::String& text)
{
    juce::StringArray fields;
    juce::String current;
    bool quoted = false, any = false;
    for (auto c : text)
    {
        if (c == '"')
        {
            quoted = !quoted;
            any = true;
        }
        else if (!quoted && juce::CharacterFunctions::isWhitespace(c))
        {
            if (any)
                fields.add(current);
            current.clear();
            any = false;
        }
        else
        {
            current << juce::String::charToString(c);
            any = true;
        }
    }
    if (any)
        fields.add(current);
    return fields;
}

bool parseLayout(const juce::String& text, Entry& e)
{
    if (text == "single")
        return true;
    auto kind = text.upToFirstOccurrenceOf(":", false, false);
    auto n = text.fromFirstOccurrenceOf(":", false, false).getIntValue();
    // getIntValue gives 0 when there are no digits, so "frames" without a number fails here as
    // well as "frames:0".
    if (n < 1 || (kind != "frames" && kind != "rows"))
        return false;
    e.layout = kind == "frames" ? Layout::frames : Layout::rows;
    e.count = n;
    return true;
}
} // namespace

bool readManifest(const juce::File& file, juce::Array<Entry>& entries, juce::String& error)
{
    juce::StringArray lines;
    file.readLines(lines);
    // An existing file with no content ends here too.
    if (lines.isEmpty())
    {
        error = "cannot read " + file.getFullPathName();
        return false;
    }
    for (int i = 0; i < lines.size(); ++i)
    {
        // The cut comes before quotes are looked at, so a "|" inside a quoted value also ends the
        // entry.
        auto text = lines[i].upToFirstOccurrenceOf("|", false, false).trim();
        if (text.isEmpty() || text.startsWithChar('#'))
            continue;
        auto fields = splitFields(text);
        Entry e;
        e.line = i + 1;
        bool ok = fields.size() >= 5;
        if (ok)
        {
            e.name = fields[0];
            e.width = fields[1].getIntValue();
            e.height = fields[2].getIntValue();
            e.recipe = fields[4];
            ok = e.width > 0 && e.height > 0 && parseLayout(fields[3], e) &&
                 e.name.containsOnly("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
            for (int f = 5; ok && f < fields.size(); ++f)
            {
                // Splitting at the first "=" lets a value contain further "=" signs.
                ok = fields[f].containsChar('=');
                e.args.set(fields[f].upToFirstOccurrenceOf("=", false, false),
                           fields[f].fromFirstOccurrenceOf("=", false, false));
            }
            // The frame size is an integer division: 100 pixels in 3 frames would leave one column
            // outside every frame, so uneven sizes are refused.
            if (ok && e.layout == Layout::frames)
                ok = e.width % e.count == 0;
            if (ok && e.layout == Layout::rows)
                ok = e.height % e.count == 0;
        }
        if (!ok)
        {
            // Reading stops at the first bad line, and entries added before it stay in the array.
            error = file.getFileName() + ":" + juce::String(i + 1) + ": malformed entry";
            return false;
        }
        entries.add(e);
    }
    return true;
}
} // namespace imagegen
