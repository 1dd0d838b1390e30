// Fuzzes the parameter text reader with text from outside the program: the input is applied to the complete mixer
// tree and to one strip as a block of lines and as one line, all in the confined mode of scene and preset files.
// Besides crashes and sanitizer reports it checks the confinement itself: the "-" branches (-prefs, -stat, -snap,
// -action, -localprefs) read exactly as before, and the written form of the tree keeps every line within 512 bytes.
#include "model/pfactory.h"
#include "model/pfactory_root.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::string dashBranches()
{
    static std::vector<char> buffer(400000);
    std::string out;
    for (const Cnode* c = root->firstChild(); c != nullptr; c = c->nextSibling())
        if (c->getName()[0] == '-')
        {
            const int n = c->getAllParams(buffer.data(), 0, 0, static_cast<int>(buffer.size()));
            out.append(buffer.data(), static_cast<size_t>(n));
        }
    return out;
}

void checkLineLengths()
{
    static std::vector<char> buffer(400000);
    bool complete = false;
    const int n = root->getAllParams(buffer.data(), 0, 1, static_cast<int>(buffer.size()), &complete);
    if (!complete)
        __builtin_trap();
    int start = 0;
    for (int i = 0; i < n; ++i)
        if (buffer[static_cast<size_t>(i)] == '\n')
        {
            if (i - start > 512)
                __builtin_trap();
            start = i + 1;
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string before = []
    {
        initializePfactory();
        return dashBranches();
    }();
    static unsigned runs = 0;

    const std::string text(reinterpret_cast<const char*>(data), size > 8192 ? 8192 : size);
    const int length = static_cast<int>(text.size());
    root->loadFromRcFile(text.data(), length, Ttextsource::outside);
    root->ch[2]->loadFromRcFile(text.data(), length, Ttextsource::outside);
    Cnode* current = root->ch[5];
    root->ch[5]->processLine(text.c_str(), &current, Ttextsource::outside);
    root->processLine(text.c_str(), &current, Ttextsource::outside);
    root->ch[1]->gate->updateFromString(text.c_str());

    if (dashBranches() != before)
        __builtin_trap();
    if (++runs % 64 == 0)
        checkLineLengths();
    return 0;
}
