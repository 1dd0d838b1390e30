// The emulated mixer's parameter store: a tree of nodes whose leaves hold one OSC value each (int, normalised float
// or text), loaded from fixture lines and written back as fixture lines. A node's answer is made of its leading leaf
// children in child order, and a set fills them in the same order, so leaves and nodes always agree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace emu
{
// One OSC argument as the emulator handles it.
struct Value
{
    char tag = 'i'; // 'i', 'f' or 's'; 'b' for a blob (never stored)
    int32_t i = 0;
    float f = 0.0f;
    std::string s;

    static Value ofInt(int32_t v);
    static Value ofFloat(float v);
    static Value ofString(std::string v);
};

// How a leaf's value reads as parameter text (for "node" answers).
struct Law
{
    enum Kind
    {
        Plain,  // integers as decimal numbers, texts in quotes, floats as the normalised value
        Enum,   // "#index"; with `steps` texts (0: not known) a set is clamped into 0 to steps - 1
        Linear, // lo + v * (hi - lo)
        Log,    // lo * (hi / lo) ^ v
        Fader,  // the four-segment dB law over `steps` positions
        Inert   // a slot without meaning (an effect slot beyond its algorithm's count): it keeps its value, "0"
    };
    Kind kind = Plain;
    double lo = 0.0, hi = 0.0;
    int steps = 0;
};

class Store
{
public:
    // Reads fixture text: `ADDRESS ,T VALUE [LAW]` per line, "#" comments. Returns false with a message naming the
    // first bad line; the store is then left empty.
    bool load(const std::string& text, std::string& error);

    // Remembers the current values as the state that reset() returns to.
    void keepAsInitial();
    void reset();

    // The node at an OSC address ("/ch/01/mix"), or -1. Names compare whole; the first of equal names wins.
    int find(const std::string& address) const;
    bool isLeaf(int node) const;
    const std::string& path(int node) const;

    // The values a request for the node is answered with: the leaf itself, or the node's leading leaves.
    std::vector<Value> answer(int node) const;

    // Applies the arguments of a set to the node as answer() orders them. Surplus arguments, arguments whose type is
    // not the leaf's own (an int for a float, a float for an int, a text for a number or the reverse) and arguments
    // for inert leaves are skipped; floats are clamped to 0..1 and enumerations of a known count to their texts.
    // Returns the number of arguments stored.
    int apply(int node, const std::vector<Value>& args);

    // Gives a leaf another type, value and law (an effect slot whose algorithm changed). False for a node that is not
    // a leaf.
    bool define(int node, const Value& v, const Law& law);

    // The node's answer as one line of parameter text: "/path v1 v2 ...".
    std::string textLine(int node) const;

    // Fixture lines of every leaf whose path starts with prefix (all leaves for an empty prefix).
    std::string dump(const std::string& prefix) const;

    // Gives every leaf whose path starts with prefix, inert ones aside, another value, as a scene recall on the
    // console does: an enumeration of a known count its next text, any other integer 1 (0 when it was not 0), a
    // float 1 (0 when it was at least 0.5), a text another first character ("R", or "S" for one that began with
    // "R"). Returns the leaves changed, in child order.
    std::vector<int> recall(const std::string& prefix);

    size_t leafCount() const;

private:
    struct Node
    {
        std::string name, path;
        int parent = -1;
        std::vector<int> children;
        bool leaf = false;
        Value value;
        Law law;
    };
    std::vector<Node> nodes, initial;

    int childNamed(int parent, const std::string& name) const;
    int addLeaf(const std::string& address, const Value& v, const Law& law, std::string& error);
    std::string leafText(const Node& n) const;
};

// Text helpers shared with the control channel.
std::string quote(const std::string& s);
std::string formatFloat(float f);

// Splits a line into words; a word in double quotes may hold blanks, and \" and \\ escape inside it.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

// Parses ",tags v1 v2 ..." words (from index first on) into values.
bool parseValues(const std::vector<std::string>& words, size_t first, std::vector<Value>& values, std::string& error);
} // namespace emu
