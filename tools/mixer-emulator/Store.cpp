// The parameter store: fixture parsing, lookup by address, node answers and sets, parameter text and dumps.
#include "Store.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace emu
{
// Keeps the parameters as a tree inside one vector, where nodes refer to each other by index and
// the root is index 0. load splits the fixture text into words, parses value and law, hangs each
// leaf into the tree through addLeaf and keeps a copy for reset. find turns an address into an
// index; the methods that take an index do not check it, so callers must rule out -1 first.
// Answers, sets and text lines of a branch cover only the leaves that stand before its first child
// branch. dump writes the line format that load reads.
Value Value::ofInt(int32_t v)
{
    Value x;
    x.tag = 'i';
    x.i = v;
    return x;
}

Value Value::ofFloat(float v)
{
    Value x;
    x.tag = 'f';
    x.f = v;
    return x;
}

Value Value::ofString(std::string v)
{
    Value x;
    x.tag = 's';
    x.s = std::move(v);
    return x;
}

// Escapes exactly the two characters that splitWords treats specially inside quotes, so a text
// with quotes or backslashes reads back unchanged.
std::string quote(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Nine significant digits are enough to get the same float back when the text is parsed: 0.1 is
// written as 0.100000001.
std::string formatFloat(float f)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
}

// A quote opens a quoted word only at the start of a word; inside a bare word it is an ordinary
// character. On failure `words` keeps what was read so far.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error)
{
    words.clear();
    size_t i = 0;
    while (i < line.size())
    {
        // Carriage returns count as blanks, so text with CRLF line ends loads as well.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size())
            break;
        std::string w;
        if (line[i] == '"')
        {
            ++i;
            bool closed = false;
            while (i < line.size())
            {
                char c = line[i++];
                // A backslash takes the next character as it is, whichever it is: `\n` becomes the
                // letter n, not a line break.
                if (c == '\\' && i < line.size())
                    w += line[i++];
                else if (c == '"')
                {
                    closed = true;
                    break;
                }
                else
                    w += c;
            }
            if (!closed)
            {
                error = "unterminated quote";
                return false;
            }
            words.push_back("\x01" + w); // marks a quoted word, so that "" stays an empty text
        }
        else
        {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w += line[i++];
            words.push_back(w);
        }
    }
    return true;
}

// The marker also keeps a quoted word from being taken for a comment or for tags, since its first
// character is then neither # nor a comma.
static std::string unquoted(const std::string& w)
{
    return (!w.empty() && w[0] == '\x01') ? w.substr(1) : w;
}

// The whole word must be a decimal number, so "12x" is refused. `out` is left alone on failure.
static bool parseInt(const std::string& w, int32_t& out)
{
    if (w.empty())
        return false;
    // strtol reports an overflow only through errno and never clears it, so an old error would
    // otherwise count against this word. The range test is needed where long is wider than 32
    // bits.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(w.c_str(), &end, 10);
    if (*end != 0 || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Unlike parseInt this writes `out` even when it returns false, so callers must look at the result
// first.
static bool parseDouble(const std::string& w, double& out)
{
    if (w.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(w.c_str(), &end);
    return *end == 0;
}

// Having no words from `first` on is a success with no values. Otherwise that word holds the tags
// and the values follow, one for each tag.
bool parseValues(const std::vector<std::string>& words, size_t first, std::vector<Value>& values, std::string& error)
{
    values.clear();
    if (first >= words.size())
        return true;
    const std::string& tags = words[first];
    if (tags.empty() || tags[0] != ',')
    {
        error = "expected ,tags";
        return false;
    }
    // The comma is not a tag, hence the -1: ",if" needs two more words. Surplus words are not an
    // error here.
    if (words.size() - first - 1 < tags.size() - 1)
    {
        error = "fewer values than tags";
        return false;
    }
    for (size_t k = 1; k < tags.size(); ++k)
    {
        // Tag k belongs to word first + k, because the comma takes up place 0 of the tags.
        const std::string w = unquoted(words[first + k]);
        double d = 0.0;
        switch (tags[k])
        {
            case 'i':
            {
                int32_t v = 0;
                if (!parseInt(w, v))
                {
                    error = "bad int " + w;
                    return false;
                }
                values.push_back(Value::ofInt(v));
                break;
            }
            case 'f':
                if (!parseDouble(w, d))
                {
                    error = "bad float " + w;
                    return false;
                }
                values.push_back(Value::ofFloat(static_cast<float>(d)));
                break;
            case 's':
                values.push_back(Value::ofString(w));
                break;
            default:
                error = std::string("unsupported tag ") + tags[k];
                return false;
        }
    }
    return true;
}

// The law is optional, and without one the caller's default stays. The number of words is part of
// the match, so "lin" with two numbers is refused. `law` may be partly filled when the result is
// false.
static bool parseLaw(const std::vector<std::string>& words, size_t first, Law& law)
{
    if (first >= words.size())
        return true;
    const std::string& kind = words[first];
    const size_t extra = words.size() - first - 1;
    if (kind == "enum" && extra == 0)
        law.kind = Law::Enum;
    else if (kind == "enum" && extra == 1)
    {
        law.kind = Law::Enum;
        // With a number of texts, apply limits a set to 0 up to that number less 1; without one,
        // any integer is stored.
        int32_t texts = 0;
        if (!parseInt(words[first + 1], texts) || texts < 1)
            return false;
        law.steps = texts;
    }
    else if (kind == "inert" && extra == 0)
        law.kind = Law::Inert;
    else if (kind == "fader" && extra == 1)
    {
        law.kind = Law::Fader;
        int32_t steps = 0;
        // At least two positions, since faderDb divides by the position count less 1.
        if (!parseInt(words[first + 1], steps) || steps < 2)
            return false;
        law.steps = steps;
    }
    else if ((kind == "lin" || kind == "log") && extra == 3)
    {
        law.kind = kind == "lin" ? Law::Linear : Law::Log;
        int32_t steps = 0;
        if (!parseDouble(words[first + 1], law.lo) || !parseDouble(words[first + 2], law.hi) ||
            !parseInt(words[first + 3], steps) || steps < 1)
            return false;
        // leafText divides the ends of a log law and raises the ratio to a power, so both must be
        // above 0.
        if (law.kind == Law::Log && (law.lo <= 0.0 || law.hi <= 0.0))
            return false;
        law.steps = steps;
    }
    else
        return false;
    return true;
}

int Store::childNamed(int parent, const std::string& name) const
{
    for (int c : nodes[static_cast<size_t>(parent)].children)
        if (nodes[static_cast<size_t>(c)].name == name)
            return c;
    return -1;
}

// Builds the missing branches on the way down: "/ch/01/name" in an empty tree adds "/ch", "/ch/01"
// and then the leaf. Returns the leaf's index, or -1 with `error` set; branches already added then
// remain, which is why load clears the tree on a failure.
int Store::addLeaf(const std::string& address, const Value& v, const Law& law, std::string& error)
{
    if (address.size() < 2 || address[0] != '/' || address.back() == '/')
    {
        error = "bad address " + address;
        return -1;
    }
    int at = 0;
    size_t pos = 1;
    while (true)
    {
        size_t slash = address.find('/', pos);
        const bool last = slash == std::string::npos;
        std::string name = address.substr(pos, last ? std::string::npos : slash - pos);
        if (name.empty())
        {
            error = "empty name in " + address;
            return -1;
        }
        // Only the names before the last are looked up, to share branches that earlier lines
        // created.
        int child = last ? -1 : childNamed(at, name);
        if (child >= 0 && nodes[static_cast<size_t>(child)].leaf)
        {
            error = "a leaf cannot have children: " + address;
            return -1;
        }
        if (child < 0)
        {
            Node n;
            n.name = name;
            // A branch's path is the address up to the slash after its name, so each node carries
            // its full address.
            n.path = address.substr(0, last ? std::string::npos : slash);
            n.parent = at;
            n.leaf = last;
            if (last)
            {
                n.value = v;
                n.law = law;
            }
            // Adding a node may move the whole vector, so the parent is reached again by its index
            // instead of through a reference held across this call.
            nodes.push_back(n);
            child = static_cast<int>(nodes.size() - 1);
            nodes[static_cast<size_t>(at)].children.push_back(child);
        }
        if (last)
            return child;
        at = child;
        pos = slash + 1;
    }
}

// A failure empties the tree and names the line, but leaves the copy for reset untouched.
bool Store::load(const std::string& text, std::string& error)
{
    nodes.clear();
    Node root;
    root.name = root.path = "/";
    // The root must be the first node: lookups and tree walks start at index 0.
    nodes.push_back(root);

    size_t start = 0;
    int lineNo = 0;
    std::vector<std::string> words;
    std::vector<Value> values;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;

        std::string why;
        if (!splitWords(line, words, why))
        {
            error = "line " + std::to_string(lineNo) + ": " + why;
            nodes.clear();
            return false;
        }
        // A word always has a first character here: bare words are never empty and quoted ones
        // begin with the marker.
        if (words.empty() || words[0][0] == '#')
            continue;
        Law law;
        // Two characters in the second word mean a comma and a single tag, so values[0] exists
        // below. Just the first three words go to parseValues; the rest belongs to the law.
        if (words.size() < 3 || words[1].size() != 2 ||
            !parseValues({words.begin(), words.begin() + 3}, 1, values, why) || !parseLaw(words, 3, law))
        {
            error = "line " + std::to_string(lineNo) + ": expected `ADDRESS ,T VALUE [LAW]`" +
                    (why.empty() ? "" : " (" + why + ")");
            nodes.clear();
            return false;
        }
        if (addLeaf(words[0], values[0], law, why) < 0)
        {
            error = "line " + std::to_string(lineNo) + ": " + why;
            nodes.clear();
            return false;
        }
    }
    // Taken only once every line has been accepted, so reset never returns to a half-read tree.
    initial = nodes;
    return true;
}

// Makes the present values, types and laws the state that reset returns to.
void Store::keepAsInitial()
{
    initial = nodes;
}
void Store::reset()
{
    nodes = initial;
}

// Returns -1 for an empty store, a missing leading slash, an unknown name or an empty one, so
// "/ch/" and "/ch//01" are not found. The result may be a leaf or a branch.
int Store::find(const std::string& address) const
{
    if (nodes.empty() || address.empty() || address[0] != '/')
        return -1;
    if (address == "/")
        return 0;
    int at = 0;
    size_t pos = 1;
    while (true)
    {
        size_t slash = address.find('/', pos);
        const bool last = slash == std::string::npos;
        std::string name = address.substr(pos, last ? std::string::npos : slash - pos);
        if (name.empty())
            return -1;
        at = childNamed(at, name);
        if (at < 0 || last)
            return at;
        pos = slash + 1;
    }
}

bool Store::isLeaf(int node) const
{
    return nodes[static_cast<size_t>(node)].leaf;
}
const std::string& Store::path(int node) const
{
    return nodes[static_cast<size_t>(node)].path;
}

// A leaf gives its one value. A branch gives the values of its leading leaves, and none at all if
// its first child is a branch.
std::vector<Value> Store::answer(int node) const
{
    std::vector<Value> out;
    const Node& n = nodes[static_cast<size_t>(node)];
    if (n.leaf)
    {
        out.push_back(n.value);
        return out;
    }
    for (int c : n.children)
    {
        if (!nodes[static_cast<size_t>(c)].leaf)
            break;
        out.push_back(nodes[static_cast<size_t>(c)].value);
    }
    return out;
}

// A normalised value as a leaf of a stepped law stores it: the position trunc((positions - 1 + 0.5) * v), as the
// console takes a float, and that position's value. Other laws keep the value.
static float onGrid(const Law& law, float v)
{
    // Fewer than two steps leave no distance between positions and would divide by zero below.
    if ((law.kind != Law::Linear && law.kind != Law::Log) || law.steps < 2)
        return v;
    const int top = law.steps - 1;
    // With 11 steps the top is 10: 0.5 gives 5.25, so position 5 and 0.5 again; 0.98 gives 10.29,
    // so position 10 and 1.0. The input must already lie within 0 to 1.
    const int p = std::min(top, static_cast<int>((static_cast<float>(top) + 0.5f) * v));
    return static_cast<float>(p) / static_cast<float>(top);
}

// Arguments are matched to the branch's leading leaves by position, the same leaves in the same
// order as in answer. The result is the number stored, and surplus arguments are ignored.
int Store::apply(int node, const std::vector<Value>& args)
{
    std::vector<int> targets;
    const Node& n = nodes[static_cast<size_t>(node)];
    if (n.leaf)
        targets.push_back(node);
    else
        for (int c : n.children)
        {
            if (!nodes[static_cast<size_t>(c)].leaf)
                break;
            targets.push_back(c);
        }

    int stored = 0;
    for (size_t k = 0; k < args.size() && k < targets.size(); ++k)
    {
        Node& leaf = nodes[static_cast<size_t>(targets[k])];
        Value& v = leaf.value;
        const Value& a = args[k];
        // A skipped argument still uses up its place: an int and a float sent to two float leaves
        // store the second only, and the result is 1.
        if (a.tag != v.tag || leaf.law.kind == Law::Inert)
            continue;
        // An enum of 4 texts turns 9 into 3 and -1 into 0. A float that is not finite becomes 0
        // and others are limited to 0-1 before onGrid, whose conversion to int needs a bounded
        // number.
        if (v.tag == 's')
            v.s = a.s;
        else if (v.tag == 'i')
            v.i =
                leaf.law.kind == Law::Enum && leaf.law.steps > 0 ? std::max(0, std::min(leaf.law.steps - 1, a.i)) : a.i;
        else
            v.f = onGrid(leaf.law, std::isfinite(a.f) ? std::fmin(1.0f, std::fmax(0.0f, a.f)) : 0.0f);
        ++stored;
    }
    return stored;
}

// Replaces value and law as given, without apply's tag check, limits or grid, so it can change a
// leaf's type. The copy for reset keeps the old ones until keepAsInitial is called.
bool Store::define(int node, const Value& v, const Law& law)
{
    Node& n = nodes[static_cast<size_t>(node)];
    if (!n.leaf)
        return false;
    n.value = v;
    n.law = law;
    return true;
}

// `n` is the highest position, not the number of positions. Four straight pieces meet near -10,
// -30 and -60 dB, each lower one twice as steep and the last three times. With n = 1023, position
// 1023 gives 10 dB and position 512, where the top piece begins, about -9.98 dB.
static double faderDb(int p, int n)
{
    if (p <= 0)
        return -144.0;
    const double x = static_cast<double>(p);
    if (p >= (n + 1) / 2)
        return 40.0 * x / n - 30.0;
    if (p >= (n + 1) / 4)
        return 80.0 * x / n - 50.0;
    if (p >= (n + 1) / 16)
        return 160.0 * x / n - 70.0;
    return 480.0 * x / n - 90.0;
}

std::string Store::leafText(const Node& n) const
{
    const Value& v = n.value;
    char buf[64];
    if (v.tag == 's')
        return "\"" + v.s + "\"";
    // Tested after the texts, so an inert text still shows its content while inert numbers read as
    // 0.
    if (n.law.kind == Law::Inert)
        return "0";
    if (v.tag == 'i')
    {
        std::snprintf(buf, sizeof buf, n.law.kind == Law::Enum ? "#%d" : "%d", v.i);
        return buf;
    }
    const Law& l = n.law;
    const double f = v.f;
    switch (l.kind)
    {
        case Law::Linear:
            // The stored value is a fraction of the range: 0.75 between -12 and 12 gives 6.
            std::snprintf(buf, sizeof buf, "%.7g", l.lo + f * (l.hi - l.lo));
            break;
        case Law::Log:
            // Equal steps multiply by equal factors: 0.5 between 20 and 20000 gives 632.4555.
            std::snprintf(buf, sizeof buf, "%.7g", l.lo * std::pow(l.hi / l.lo, f));
            break;
        case Law::Fader:
        {
            const int top = l.steps - 1;
            // apply stores fader values without a grid, so the nearest position is found here.
            // With 1024 steps, 0.75 lands on position 767 and prints -0.010.
            const int p = static_cast<int>(std::lround(f * top));
            if (p <= 0)
                return "-oo";
            std::snprintf(buf, sizeof buf, "%.3f", faderDb(p, top));
            break;
        }
        default:
            std::snprintf(buf, sizeof buf, "%.7g", f);
            break;
    }
    return buf;
}

// Uses the same leaves as answer, but as readable text after the path. There is no newline at the
// end; handleNode adds it.
std::string Store::textLine(int node) const
{
    const Node& n = nodes[static_cast<size_t>(node)];
    std::string line = n.path;
    if (n.leaf)
        return line + " " + leafText(n);
    for (int c : n.children)
    {
        if (!nodes[static_cast<size_t>(c)].leaf)
            break;
        line += " " + leafText(nodes[static_cast<size_t>(c)]);
    }
    return line;
}

// Gives each matching leaf a value that differs from its present one and returns their indices in
// tree order, without telling any client. The prefix is compared as plain text, so "/ch/1" also
// covers "/ch/10".
std::vector<int> Store::recall(const std::string& prefix)
{
    std::vector<int> changed;
    std::vector<int> stack{0};
    while (!stack.empty())
    {
        const int index = stack.back();
        stack.pop_back();
        Node& n = nodes[static_cast<size_t>(index)];
        if (!n.leaf)
        {
            // Pushed in reverse, because the stack hands back the last one first; the children are
            // then visited in their own order.
            for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
                stack.push_back(*it);
            continue;
        }
        if (n.path.compare(0, prefix.size(), prefix) != 0 || n.law.kind == Law::Inert)
            continue;
        Value& v = n.value;
        // An enum of 4 goes from 3 back to 0, and other integers switch between 0 and 1. Floats
        // jump to the far end: 0.3 becomes 1, 0.5 becomes 0. Texts swap their first letter and
        // keep their length, "Rox" to "Sox" and back; an empty one becomes "R".
        if (v.tag == 'i')
            v.i = n.law.kind == Law::Enum && n.law.steps > 1 ? (v.i + 1) % n.law.steps : (v.i == 0 ? 1 : 0);
        else if (v.tag == 'f')
            v.f = v.f < 0.5f ? 1.0f : 0.0f;
        else if (v.tag == 's')
            v.s = v.s.empty() ? "R" : (v.s[0] == 'R' ? "S" : "R") + v.s.substr(1);
        else
            continue;
        changed.push_back(index);
    }
    return changed;
}

std::string Store::dump(const std::string& prefix) const
{
    std::string out;
    // Depth-first in child order, so that the dump reads back into the same tree.
    std::vector<int> stack{0};
    while (!stack.empty())
    {
        const Node& n = nodes[static_cast<size_t>(stack.back())];
        stack.pop_back();
        // Branches get no line of their own, as addLeaf creates them again from the leaf
        // addresses. They are walked whether or not they match the prefix, since only leaves are
        // filtered.
        if (!n.leaf)
        {
            for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
                stack.push_back(*it);
            continue;
        }
        if (n.path.compare(0, prefix.size(), prefix) != 0)
            continue;
        out += n.path + " ," + n.value.tag + " ";
        if (n.value.tag == 's')
            out += quote(n.value.s);
        else if (n.value.tag == 'i')
            out += std::to_string(n.value.i);
        else
            out += formatFloat(n.value.f);
        char buf[96];
        // Each law is written in the word order that parseLaw expects; a leaf without a special
        // law ends after its value, which reads back as the default.
        switch (n.law.kind)
        {
            case Law::Enum:
                out += n.law.steps > 0 ? " enum " + std::to_string(n.law.steps) : std::string(" enum");
                break;
            case Law::Inert:
                out += " inert";
                break;
            case Law::Linear:
            case Law::Log:
                std::snprintf(buf, sizeof buf, " %s %g %g %d", n.law.kind == Law::Linear ? "lin" : "log", n.law.lo,
                              n.law.hi, n.law.steps);
                out += buf;
                break;
            case Law::Fader:
                out += " fader " + std::to_string(n.law.steps);
                break;
            default:
                break;
        }
        out += "\n";
    }
    return out;
}

size_t Store::leafCount() const
{
    size_t count = 0;
    for (const auto& n : nodes)
        count += n.leaf ? 1 : 0;
    return count;
}
} // namespace emu
