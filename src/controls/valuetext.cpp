// Unit suffixes and the value texts of the bound widgets, produced through the parameter's own law and format.
#include "controls/valuetext.h"

#include "model/pfactory.h"
#include "model/strings.h"

#include <algorithm>
#include <cstring>
#include <vector>

const char* const unit[9] = {" ", " ms", " s", " Hz", " dB", " %", " ft", " m", " kHz"};

const char* unitSuffix(int unitCode)
{
    return unitCode >= 0 && unitCode < 9 ? unit[unitCode] : unit[0];
}

namespace
{
// Room for any text a non-string law writes: table texts are measured, formats of the schema stay far below this.
constexpr size_t formatRoom = 512;

size_t roomFor(const sLaw& l)
{
    size_t room = formatRoom;
    if (l.type == ntString)
        room = std::max(room, static_cast<size_t>(std::max(l.max, 0)) + 1);
    if (l.type == ntEnum && l.table != nullptr)
        for (int i = 0; i < l.tableCount; ++i)
            if (l.table[i] != nullptr)
                room = std::max(room, std::strlen(l.table[i]) + 1);
    return room;
}

// The dB laws' text: "  0.0" around zero, the value with sign above -90 dB, minus infinity below.
int decibelText(char* out, int room, float v)
{
    if (v > -0.01f && v < 0.01f)
        return myspfValue(out, room, "  0.0", 0.0);
    if (v > -90.0f)
        return myspfValue(out, room, "%+5.1f", v);
    return myspfValue(out, room, "  -oo", 0.0);
}

// A display string from bytes that should be UTF-8; bytes that are not (a text from a file or the mixer may hold
// anything) are shown as "?" instead of being decoded past their end.
juce::String displayString(const std::string& bytes)
{
    if (juce::CharPointer_UTF8::isValidString(bytes.data(), static_cast<int>(bytes.size())))
        return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));
    std::string ascii(bytes);
    for (char& c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return juce::String(ascii.c_str());
}

std::string cutToBoundary(std::string text, size_t maxBytes)
{
    text.resize(utf8PrefixLength(text.data(), text.size(), maxBytes));
    return text;
}
} // namespace

size_t utf8PrefixLength(const char* bytes, size_t length, size_t maxBytes)
{
    if (length <= maxBytes)
        return length;
    size_t cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) so the cut falls before the start of a character.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xc0) == 0x80)
        --cut;
    return cut;
}

std::string parameterText(const Cparam& p)
{
    std::vector<char> buffer(roomFor(p.law()), 0);
    const int n = p.getString(buffer.data());
    return std::string(buffer.data(), static_cast<size_t>(std::max(n, 0)));
}

std::string parameterTextAt(const Cparam& p, int position)
{
    const sLaw& l = p.law();
    if (l.type == ntString)
        return parameterText(p);
    position = std::clamp(position, l.min, std::max(l.min, l.max));
    if (position == p.getInt())
        return parameterText(p);

    char out[formatRoom] = {};
    const int room = static_cast<int>(sizeof(out));
    const char* format = l.format != nullptr ? l.format : "%d";
    switch (l.type)
    {
        case ntInt:
            myspfValue(out, room, format, position);
            break;
        case ntEnum:
            if (const char* t = l.tableText(position))
                return t;
            break;
        case ntLin:
        case ntLog:
            myspfValue(out, room, format, l.valueAt(position));
            break;
        case ntFader:
        case ntLevel:
            decibelText(out, room, l.valueAt(position));
            break;
        default:
            break;
    }
    return out;
}

juce::String sliderValueText(const Cparam& p, int position)
{
    std::string text = parameterTextAt(p, position) + unitSuffix(p.getUnit());
    return displayString(cutToBoundary(std::move(text), maxValueTextLength));
}

juce::String boxText(const Cparam& p, bool withUnit)
{
    std::string text = parameterText(p);
    if (p.lawType() == ntString)
        return displayString(cutToBoundary(std::move(text), static_cast<size_t>(std::max(p.getMax(), 0))));
    if (withUnit && p.getUnit() > unitNone)
        text += unitSuffix(p.getUnit());
    return displayString(cutToBoundary(std::move(text), maxValueTextLength));
}
