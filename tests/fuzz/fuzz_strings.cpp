// Fuzzes the text parsers and the value texts of every parameter law: the input is parsed as an integer and a
// number, used as a format for one value, and given to setString of a parameter of each law, whose text is then
// written and read back; and it is read as a window-state text, whose written form must read back the same. Nothing
// may crash, overflow or trip a sanitizer, and a stored text is always valid UTF-8.
#include "model/pfactory.h"
#include "model/strings.h"
#include "model/window_state.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
const char* const onoff[] = {"OFF", "ON"};
const char* const ratios[] = {"1.1", "1.3", "1.5", "2.0", "2.5", "3.0", "4.0", "5.0", "7.0", "10", "20", "100"};

// One parameter of each law, as the schema rows build them, including the degenerate inert slot.
struct Laws
{
    Laws()
    {
        section.addInt("int", 0, -1000, 35999);
        section.addInt("mask", 0, 0, 15, "%%%04b");
        section.addEnum("onoff", 0, onoff);
        section.addEnum("ratio", 0, ratios);
        section.addLin("lin", 0, -18.0f, 18.0f, 145, "%+.1f", unitDb);
        section.addLin("inert", 0, 0.0f, 0.0f, 1, "0");
        section.addLog("freq", 0, 20.0f, 20000.0f, 201, "%k1f", unitHz);
        section.addLog("q", 0, 10.0f, 0.3f, 72, "%3.1f");
        section.addLog("hold", 0, 0.02f, 2000.0f, 101, "%4.2f", unitMs);
        section.addString("name", 0, 16);
        section.addFader("fader", 0, 1024);
        section.addLevel("level", 0, 161);
        section.createPath();
    }
    Cnode section{"sec", ntConfig, 0};
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Laws laws;
    const std::string input(reinterpret_cast<const char*>(data), size > 4096 ? 4096 : size);
    const char* text = input.c_str();
    const int length = static_cast<int>(input.size());

    int i = 0;
    myatoi(&i, text, length);
    float f = 0.0f;
    myatof(&f, text, length);

    // The input as a format for one value: output is bounded by the limit, whatever the widths.
    char out[512];
    myspfValue(out, sizeof(out), text, f);
    myspfValue(out, sizeof(out), text, static_cast<double>(i));

    char appended[24] = "abc";
    stringAppend(appended, text, sizeof(appended));
    char stored[17];
    const int kept = copyStorableText(stored, 16, text, length);
    // What is stored must read back as whole UTF-8 characters, every one of them.
    for (int k = 0; k < kept;)
    {
        const int sequence = utf8SequenceLength(stored + k, kept - k);
        if (sequence == 0)
            __builtin_trap();
        k += sequence;
    }

    for (Cnode* c = laws.section.firstChild(); c != nullptr; c = c->nextSibling())
    {
        auto* p = static_cast<Cparam*>(c);
        p->setString(text, length);
        char shown[300];
        const int n = p->getString(shown);
        if (n < 0 || n >= static_cast<int>(sizeof(shown)) || std::strlen(shown) != static_cast<size_t>(n))
            __builtin_trap();
        const char* start = shown;
        while (*start == ' ')
            ++start;
        p->setString(start);
        p->getStringRef();
        p->setFloat(f);
        p->adjust(i);
    }

    // A window state reaches the reader as the state file stores it: at most 64 characters of whole UTF-8.
    char windowState[65];
    const int stateLength = copyStorableText(windowState, 64, text, length);
    if (const auto state = readWindowStateText(juce::String::fromUTF8(windowState, stateLength)))
    {
        const juce::String written = windowStateTextOf(*state);
        const auto again = readWindowStateText(written);
        if (!again || windowStateTextOf(*again) != written)
            __builtin_trap();
    }
    return 0;
}
