// The scope filter of routing files and the in-place compaction of a loaded file to the lines that pass.
#include "model/routingfilter.h"

#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <cstring>
#include <memory>

namespace
{
// The text reader applies at most this many bytes of a line as one line.
constexpr int readerLineLimit = 512;

enum Tscope
{
    scopeInput,
    scopeReturns,
    scopeUsb,
    scopeQuillo,
    scopeAux,
    scopeMain,
};

bool scopeOn(int k)
{
    return local != nullptr && local->routing->recalscope[k]->getInt() != 0;
}

bool startsWith(const char* line, int length, int at, const char* text)
{
    const int n = static_cast<int>(std::strlen(text));
    return at >= 0 && at + n <= length && std::memcmp(line + at, text, static_cast<size_t>(n)) == 0;
}

bool isControl(char c)
{
    return static_cast<unsigned char>(c) < 32;
}

// The free-standing config nodes the whole config lines are parsed into: one shaped like a channel's, one like a
// return's. Built on first use, kept for the run; they post no records.
Cchconfig* scratchConfig(bool channel)
{
    static std::unique_ptr<Cchconfig> tmpchnconfig;
    static std::unique_ptr<Cchconfig> tmprtnconfig;
    std::unique_ptr<Cchconfig>& node = channel ? tmpchnconfig : tmprtnconfig;
    if (node == nullptr)
    {
        node = std::make_unique<Cchconfig>(channel ? 0 : stripAuxReturn);
        node->overrideNotification(0, 0, 0, nullptr);
    }
    return node.get();
}

// The config node of strip first..last that `path` names, or null: the lookup alone could end early on another node
// (an empty path component stops it where it is).
Cchconfig* stripConfigAt(const char* path, int length, int first, int last)
{
    if (root == nullptr)
        return nullptr;
    const Cnode* found = root->locateChild(path, length);
    for (int s = first; s <= last; ++s)
        if (found != nullptr && root->ch[s]->config == found)
            return root->ch[s]->config;
    return nullptr;
}

// True when the line's path (up to its first blank) names the insrc (or rtnsrc) of a strip first..last exactly. A
// line recognised by its beginning could otherwise name another node: "ch//x/config/insrc" stops the lookup at /ch,
// and its values would then fill the parameters of every channel.
bool namesSource(const char* line, int length, int first, int last, bool insrc)
{
    if (root == nullptr)
        return false;
    int pathLength = 0;
    while (pathLength < length && line[pathLength] != ' ')
        ++pathLength;
    const Cnode* found = root->locateChild(line, pathLength);
    for (int s = first; s <= last && found != nullptr; ++s)
        if (found == (insrc ? root->ch[s]->config->insrc : root->ch[s]->config->rtnsrc))
            return true;
    return false;
}

// Reads the values of a whole config line (name, colour, then the sources) into `scratch` one by one, as the text
// reader reads a line's values, and reports which sources the line gave and which were accepted. A value that starts
// with a backslash changes nothing and so counts as not given.
struct sSources
{
    bool insrc = false;
    bool rtnsrc = false;
};

sSources parseConfigValues(Cchconfig& scratch, const char* values, int length)
{
    Cparam* const order[] = {scratch.name, scratch.color, scratch.insrc, scratch.rtnsrc};
    sSources accepted;
    int at = 0;
    for (Cparam* p : order)
    {
        if (p == nullptr)
            continue;
        while (at < length && (values[at] == ' ' || isControl(values[at])))
            ++at;
        if (at >= length)
            break;
        int start = at;
        int end = at;
        if (values[at] == '"')
        {
            start = end = at + 1;
            while (end < length && values[end] != '"')
                ++end;
            at = end < length ? end + 1 : length;
        }
        else
        {
            while (end < length && values[end] != ' ' && !isControl(values[end]))
                ++end;
            at = end;
        }
        const bool unchanged = end > start && values[start] == '\\';
        if (!p->setString(values + start, end - start))
            break;
        if (!unchanged && p == scratch.insrc)
            accepted.insrc = true;
        if (!unchanged && p == scratch.rtnsrc)
            accepted.rtnsrc = true;
    }
    return accepted;
}

// A whole config line: `pathLength` characters of path, then a blank and the values.
void applyConfigLine(const char* line, int length, int pathLength, bool channel)
{
    Cchconfig* target = channel ? stripConfigAt(line, pathLength, 0, numInputs - 1)
                                : stripConfigAt(line, pathLength, stripAuxReturn, stripFirstBus - 1);
    if (target == nullptr)
        return;
    Cchconfig& scratch = *scratchConfig(channel);
    const sSources given = parseConfigValues(scratch, line + pathLength, length - pathLength);
    if (channel && given.insrc && scopeOn(scopeInput))
        target->insrc->copy(scratch.insrc);
    if (given.rtnsrc && scopeOn(scopeReturns) && target->rtnsrc != nullptr)
        target->rtnsrc->copy(scratch.rtnsrc);
}

// "ch/NN/config..." lines.
bool checkChannelLine(const char* line, int length)
{
    constexpr int pathLength = 12; // "ch/NN/config"
    if (startsWith(line, length, pathLength, "/insrc"))
        return scopeOn(scopeInput) && namesSource(line, length, 0, numInputs - 1, true);
    if (startsWith(line, length, pathLength, "/rtnsrc"))
        return scopeOn(scopeReturns) && namesSource(line, length, 0, numInputs - 1, false);
    if (startsWith(line, length, pathLength, " "))
        applyConfigLine(line, length, pathLength, true);
    return false;
}

// "rtn..." lines, with USB Returns on.
bool checkReturnLine(const char* line, int length)
{
    int pathLength = 0;
    if (startsWith(line, length, 0, "rtn/aux/config"))
        pathLength = 14;
    else if (startsWith(line, length, 0, "rtn/") && startsWith(line, length, 5, "/config"))
        pathLength = 12; // "rtn/N/config"
    else
        return false;
    if (startsWith(line, length, pathLength, "/rtnsrc"))
        return namesSource(line, length, stripAuxReturn, stripFirstBus - 1, false);
    if (startsWith(line, length, pathLength, " "))
        applyConfigLine(line, length, pathLength, false);
    return false;
}

bool checkOutputLine(const char* line, int length)
{
    constexpr int at = 8; // after "routing/"
    if (!startsWith(line, length, 0, "routing/"))
        return false;
    if (startsWith(line, length, at, "usb"))
        return scopeOn(scopeUsb);
    if (startsWith(line, length, at, "dremon"))
        return scopeOn(scopeQuillo);
    if (startsWith(line, length, at, "aux"))
        return scopeOn(scopeAux);
    if (startsWith(line, length, at, "main"))
        return scopeOn(scopeMain);
    return false;
}
} // namespace

bool routingPresetCheckLine(const char* line, int length)
{
    if (line == nullptr || length <= 0 || length > readerLineLimit)
        return false;
    if (scopeOn(scopeInput) || scopeOn(scopeReturns))
    {
        if (startsWith(line, length, 0, "ch/") && startsWith(line, length, 5, "/config"))
            return checkChannelLine(line, length);
        if (startsWith(line, length, 0, "rt") && scopeOn(scopeReturns))
            return checkReturnLine(line, length);
    }
    return checkOutputLine(line, length);
}

int routingPresetFilter(char* text, int length)
{
    if (text == nullptr || length <= 0)
        return 0;
    int kept = 0;
    int at = 0;
    while (at < length)
    {
        if (text[at] == ' ' || isControl(text[at]))
        {
            ++at;
            continue;
        }
        int end = at;
        while (end < length && !isControl(text[end]))
            ++end;
        const int skip = text[at] == '/' ? 1 : 0;
        if (end - at <= readerLineLimit && routingPresetCheckLine(text + at + skip, end - at - skip))
        {
            std::memmove(text + kept, text + at, static_cast<size_t>(end - at));
            kept += end - at;
            if (end < length)
                text[kept++] = '\n';
        }
        at = end;
    }
    return kept;
}
