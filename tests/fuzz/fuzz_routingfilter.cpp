// Fuzzes the routing-load filter with routing and scene files from outside the program: the first byte sets the six
// routing-load scopes, the rest is the file. The text is checked as one line (bounded by its length, in a buffer of
// exactly that size) and as a whole file, whose kept lines are then applied to the mixer tree as a routing load
// applies them. Besides crashes and sanitizer reports it checks what a routing load may change: nothing but the
// channels' and returns' input and return sources and the routing outputs; every strip name and colour, every other
// parameter and the "-" branches read exactly as before, and no kept line is longer than the reader's 512 bytes.
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/routingfilter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
bool isSource(const Cnode* n)
{
    static const std::unordered_set<const Cnode*> sources = []
    {
        std::unordered_set<const Cnode*> all;
        for (const Cchannel* strip : root->ch)
            all.insert({strip->config->insrc, strip->config->rtnsrc});
        return all;
    }();
    return sources.count(n) != 0;
}

// Every parameter a routing load must leave alone, with its position (and a string's text) before the first run.
struct sProtected
{
    const Cparam* param;
    int position;
    std::string text;
};

void collectProtected(const Cnode& node, std::vector<sProtected>& out)
{
    if (&node == root->outputs[0]->getParent()->getParent())
        return; // /routing
    if (node.isParam())
    {
        const auto& p = static_cast<const Cparam&>(node);
        if (!isSource(&p))
            out.push_back({&p, p.getInt(), p.lawType() == ntString ? p.getStringRef() : ""});
        return;
    }
    for (const Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
        collectProtected(*c, out);
}

bool unchanged(const std::vector<sProtected>& all)
{
    for (const sProtected& p : all)
        if (p.param->getInt() != p.position || (p.param->lawType() == ntString && p.text != p.param->getStringRef()))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<sProtected> before = []
    {
        initializePfactory();
        std::vector<sProtected> all;
        collectProtected(*root, all);
        return all;
    }();
    if (size == 0)
        return 0;
    for (int k = 0; k < Croutnode::numScopes; ++k)
        local->routing->recalscope[k]->setInt((data[0] >> k) & 1);
    const size_t length = size - 1 > 16384 ? 16384 : size - 1;

    std::vector<char> line(data + 1, data + 1 + length);
    routingPresetCheckLine(line.empty() ? nullptr : line.data(), static_cast<int>(line.size()));

    std::vector<char> file(data + 1, data + 1 + length);
    const int kept = routingPresetFilter(file.empty() ? nullptr : file.data(), static_cast<int>(file.size()));
    if (kept < 0 || static_cast<size_t>(kept) > file.size())
        __builtin_trap();
    int start = 0;
    for (int i = 0; i <= kept; ++i)
        if (i == kept || file[static_cast<size_t>(i)] == '\n')
        {
            if (i - start > 512)
                __builtin_trap();
            start = i + 1;
        }
    root->loadFromRcFile(file.data(), kept, Ttextsource::outside);

    if (!unchanged(before))
        __builtin_trap();
    return 0;
}
