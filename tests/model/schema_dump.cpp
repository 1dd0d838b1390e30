// The golden schema dump and its comparison with the checked-in files.
#include "schema_dump.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace corvel::test
{
namespace
{
// The names are picked by the numeric value of the unit, so their order here has to follow the
// Tunit codes: code 3 gives "Hz". A code outside 0..8 gives "?" instead of reading past the table.
const char* unitName(Tunit unit)
{
    static const char* const names[] = {"none", "ms", "s", "Hz", "dB", "%", "ft", "m", "kHz"};
    const int u = static_cast<int>(unit);
    return u >= 0 && u < static_cast<int>(sizeof(names) / sizeof(names[0])) ? names[u] : "?";
}

std::string number(float v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(v));
    return text;
}

// The law of a parameter: its kind, range, steps, format and texts.
void describeLaw(std::string& line, const Cparam& p)
{
    const sLaw& law = p.law();
    float lo = 0.0f, hi = 0.0f;
    // Only the lin and log laws print this float range; the int law prints its raw integer limits.
    p.getFloatRange(lo, hi);
    const std::string steps = " steps=" + std::to_string(p.getNumSteps());
    // A null format must not reach std::string, so it is shown as an empty " fmt=".
    const std::string format = std::string(" fmt=") + (law.format != nullptr ? law.format : "");
    switch (law.type)
    {
        case ntInt:
            line += " int " + std::to_string(law.min) + ".." + std::to_string(law.max) + format;
            break;
        case ntEnum:
            line += " enum" + steps + " texts=";
            // The texts are joined in table order, so reordering them changes the line as much as
            // renaming one.
            for (int i = 0; i < law.tableCount; ++i)
                line += std::string(i > 0 ? "|" : "") + law.table[i];
            break;
        case ntLin:
            line += " lin " + number(lo) + ".." + number(hi) + steps + format;
            break;
        case ntLog:
            line += " log " + number(lo) + ".." + number(hi) + steps + format;
            break;
        case ntString:
            line += " string len=" + std::to_string(law.max);
            break;
        case ntFader:
            line += " fader" + steps;
            break;
        case ntLevel:
            line += " level" + steps;
            break;
        default:
            line += " law?";
            break;
    }
}

// The root's path already ends in a slash: "/" and "ch" give "/ch", while "/ch" and "01" give
// "/ch/01". The empty check comes first because back() needs at least one character.
std::string joined(const std::string& path, const char* name)
{
    return !path.empty() && path.back() == '/' ? path + name : path + "/" + name;
}

// Writes the node before its children, depth first, so the order of siblings is part of what the
// golden file fixes. The choice between built and joined path is made anew for each child.
void dumpInto(std::string& out, const Cnode& node, const std::string& path)
{
    out += schemaLine(node, path);
    out += '\n';
    for (const Cnode* c = node.firstChild(); c != nullptr; c = c->nextSibling())
        dumpInto(out, *c, c->getPathLen() > 0 ? std::string(c->getPath()) : joined(path, c->getName()));
}

// The newline that ends the text adds no empty last line: "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

juce::File goldenFile(const char* name)
{
    return juce::File(CORVEL_SOURCE_DIR).getChildFile("tests/model/golden").getChildFile(juce::String(name) + ".txt");
}
} // namespace

std::string schemaLine(const Cnode& node, const std::string& path)
{
    std::string line =
        path + " " + std::to_string(static_cast<int>(node.getType())) + " id=" + std::to_string(node.getId());
    if (!node.isParam())
        return line + " node";

    // The early return above makes this cast valid.
    const auto& p = static_cast<const Cparam&>(node);
    describeLaw(line, p);
    line += std::string(" unit=") + unitName(p.getUnit());
    line += p.noLink() ? " nolink" : " link";
    line += " pos=" + std::to_string(p.getInt());
    line += p.isValid() ? " valid=1" : " valid=0";

    // getString receives only a pointer, so the buffer has to be big enough beforehand: a string
    // law with a maximum of 12 gets 13 bytes, one for the terminator.
    std::vector<char> text(static_cast<size_t>(p.law().type == ntString ? p.getMax() + 1 : 512));
    p.getString(text.data());
    line += std::string(" text=\"") + text.data() + "\"";

    sMSG record;
    auto* self = const_cast<Cparam*>(&p);
    // The record's fields are read only when the call succeeds. Its pointer is shown as self, null
    // or other, since a raw address would change from run to run.
    if (p.buildChangeRecord(self, 'N', record))
        line += std::string(" rec=") + record.kind + "," + std::to_string(record.op) + "," + std::to_string(record.id) +
                (record.ptr == self ? ",self" : (record.ptr == nullptr ? ",null" : ",other"));
    else
        line += " rec=none";
    return line;
}

std::string schemaDump(const Cnode& node)
{
    std::string out;
    dumpInto(out, node, node.getPathLen() > 0 ? std::string(node.getPath()) : std::string(node.getName()));
    return out;
}

::testing::AssertionResult matchesGolden(const Cnode& node, const char* name)
{
    const std::string actual = schemaDump(node);
    const juce::File file = goldenFile(name);

    // Any value other than exactly "1" leaves the check comparing.
    const char* update = std::getenv("CORVEL_UPDATE_GOLDEN");
    if (update != nullptr && std::strcmp(update, "1") == 0)
    {
        file.getParentDirectory().createDirectory();
        // The fixed "\n" keeps the written file the same on every platform.
        if (!file.replaceWithText(juce::String::fromUTF8(actual.c_str()), false, false, "\n"))
            return ::testing::AssertionFailure() << "cannot write " << file.getFullPathName();
        return ::testing::AssertionSuccess() << "rewrote " << file.getFullPathName();
    }

    if (!file.existsAsFile())
        return ::testing::AssertionFailure() << "no golden file " << file.getFullPathName()
                                             << " (run with CORVEL_UPDATE_GOLDEN=1 to write it, then review it)";

    const std::vector<std::string> want = splitLines(file.loadFileAsString().toStdString());
    const std::vector<std::string> got = splitLines(actual);
    // Only the shared length is compared line by line, which keeps both indexes in range.
    const size_t n = want.size() < got.size() ? want.size() : got.size();
    for (size_t i = 0; i < n; ++i)
        if (want[i] != got[i])
            return ::testing::AssertionFailure()
                   << name << ".txt line " << (i + 1) << " differs:\n  golden: " << want[i] << "\n  actual: " << got[i];
    // All shared lines are equal here, so one side merely continues. With 10 golden and 12 actual
    // lines, n is 10 and got[10], the eleventh line, is shown.
    if (want.size() != got.size())
        return ::testing::AssertionFailure()
               << name << ".txt has " << want.size() << " lines, the tree gives " << got.size()
               << "; first extra line: " << (want.size() > n ? want[n] : got[n]);
    return ::testing::AssertionSuccess();
}
} // namespace corvel::test
