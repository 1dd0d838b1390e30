// The parameter text format: the writer of a subtree's lines (getAllParams), the line reader (processLine) with its
// value assignment, and the loaders built on it: whole blocks at once, files, value lists and the queued blocks that
// the queue thread applies one line per idle turn.
//
// Design note. A line names a node and gives values for its parameters depth-first in child order. The writer keeps
// every line within the reader's 512 bytes: a run of parameters too long for one line continues on another line of
// the same path whose first values are backslashes (unchanged values), so it reads back to the same parameters. A
// number is written as it is shown unless a neighbouring position shows the same text; then it carries the decimals
// that make the reader return its own position, so no file moves a value. Text from outside the program is
// confined: no path may enter a "-" branch or climb above the base node, and values of a line never spill into a
// "-" branch.
#include "model/pfactory.h"

#include "model/history.h"
#include "model/strings.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <optional>
#include <string>

namespace
{
// The longest line the reader takes in one piece; also the longest line the writer writes (without its line end).
constexpr int maxLineLength = 512;
// Room for one value text: the longest format text of the trees, or a string value with its quotes.
constexpr int maxValueText = 1024;

juce::CriticalSection FromRcFileCriticalSection;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isControl(char c)
{
    return static_cast<unsigned char>(c) < 32;
}

bool isDashName(const Cnode* n)
{
    return n->getName()[0] == '-';
}

// The running position in one line of text.
struct sCursor
{
    const char* text;
    int length;
    int at = 0;

    bool atEnd() const { return at >= length; }
    void skipBlanks()
    {
        while (at < length && isBlank(text[at]))
            ++at;
    }
};

// Reads one value: a run of non-blank characters, or the text between double quotes (to the end of the line when
// the closing quote is missing). At the end of the line the value is the empty text.
void readValue(sCursor& c, const char*& value, int& length)
{
    c.skipBlanks();
    if (c.atEnd())
    {
        value = c.text + c.length;
        length = 0;
        return;
    }
    if (c.text[c.at] == '"')
    {
        const int start = c.at + 1;
        int end = start;
        while (end < c.length && c.text[end] != '"')
            ++end;
        value = c.text + start;
        length = end - start;
        c.at = end < c.length ? end + 1 : c.length;
        return;
    }
    const int start = c.at;
    while (!c.atEnd() && !isBlank(c.text[c.at]))
        ++c.at;
    value = c.text + start;
    length = c.at - start;
}

// Gives values to `f`: to the parameter itself, or to its parameters depth-first. Once the text is used up, the
// remaining children succeed unchanged. Confined text stops, failing, at a child named "-...".
bool assignValues(Cnode* f, sCursor& c, bool confined)
{
    if (f->isParam())
    {
        const char* value = nullptr;
        int length = 0;
        readValue(c, value, length);
        return static_cast<Cparam*>(f)->setString(value, length);
    }
    Cnode* child = f->firstChild();
    if (child == nullptr)
        return false;
    for (; child != nullptr && !c.atEnd(); child = child->nextSibling())
    {
        if (confined && isDashName(child))
            return false;
        if (!assignValues(child, c, confined))
            return false;
    }
    return true;
}

// True when the leading "." steps of `path`, taken from `from` as the lookup takes them, step above `base`.
bool climbsAbove(const Cnode* from, const char* path, int length, const Cnode* base)
{
    int at = 0;
    for (const Cnode* n = from; at < length && path[at] == '.' && n->getParent() != nullptr; n = n->getParent())
    {
        if (n == base)
            return true;
        ++at;
        if (at < length && path[at] == '/')
            ++at;
    }
    return false;
}

// True when `f` is `base` or lies below it without passing through a node named "-...".
bool staysWithin(const Cnode* f, const Cnode* base)
{
    for (const Cnode* n = f; n != nullptr; n = n->getParent())
    {
        if (n == base)
            return true;
        if (isDashName(n))
            return false;
    }
    return false;
}

// Copies the next line of a block into `line` (at most 512 bytes, terminated) and moves `position` past it and past
// the control characters that follow it. A line ends at the first control character or the end of the text.
void nextLine(const char* text, int length, int& position, char (&line)[maxLineLength + 1])
{
    const int start = position;
    int end = start;
    while (end < length && end - start < maxLineLength && !isControl(text[end]))
        ++end;
    std::memcpy(line, text + start, static_cast<size_t>(end - start));
    line[end - start] = 0;
    while (end < length && isControl(text[end]))
        ++end;
    position = end;
}

// Builds lines of at most 512 bytes and appends each whole line, with its line end, to the caller's buffer while it
// fits (with room left for a terminating NUL); the first line that does not fit stops all writing.
class CtextWriter
{
public:
    CtextWriter(char* out, int at, int limit) : buffer(out), position(at), size(limit) { terminate(); }

    bool full() const { return failed; }
    int end() const { return position; }

    void begin(const char* head, int headLength)
    {
        length = 0;
        append(head, headLength);
    }
    bool fits(int n) const { return length + n <= maxLineLength; }
    void append(const char* text, int n)
    {
        jassert(fits(n));
        std::memcpy(line + length, text, static_cast<size_t>(n));
        length += n;
    }
    void commit()
    {
        if (failed)
            return;
        if (position + length + 1 >= size)
        {
            failed = true;
            return;
        }
        std::memcpy(buffer + position, line, static_cast<size_t>(length));
        position += length;
        buffer[position++] = '\n';
        terminate();
    }
    void fail() { failed = true; }

private:
    void terminate()
    {
        if (position >= 0 && position < size)
            buffer[position] = 0;
    }

    char* buffer;
    int position;
    int size;
    bool failed = false;
    char line[maxLineLength];
    int length = 0;
};

// True when the reader takes `text` back to position p of law `l`: the value after its leading blanks, read as the
// parameter reads a number. The parse stops at the blank that would end the value, so the value's end need not be
// found first.
bool readsBack(const sLaw& l, const char* text, int length, int32_t p)
{
    int at = 0;
    while (at < length && isBlank(text[at]))
        ++at;
    int32_t position = 0;
    return l.numberPosition(text + at, length - at, position) && position == p;
}

// A format with one fixed-point conversion, taken apart so that it can be written again without the conversion's
// width and with another precision.
struct sFixedFormat
{
    const char* format = nullptr;
    int start = 0; // the conversion's "%"
    int end = 0;   // just past its "f"
    bool plus = false;
    bool kilo = false;
    int precision = 0; // 0 when the format gives none, as the formatter reads it

    // Finds the first "f" conversion of `text`; false when there is none.
    bool parse(const char* text)
    {
        format = text;
        if (text == nullptr)
            return false;
        for (int at = 0; text[at] != 0;)
        {
            if (text[at] != '%')
            {
                ++at;
                continue;
            }
            start = at++;
            plus = kilo = false;
            precision = 0;
            bool inPrecision = false;
            for (;; ++at)
            {
                const char m = text[at];
                if (m == '+')
                    plus = true;
                else if (m == '.')
                    inPrecision = true;
                else if (m == 'k')
                    kilo = inPrecision = true;
                else if (m >= '0' && m <= '9')
                {
                    if (inPrecision && precision < 100)
                        precision = precision * 10 + (m - '0');
                }
                else
                    break;
            }
            if (text[at] == 0)
                return false;
            if (text[at++] == 'f')
            {
                end = at;
                return true;
            }
        }
        return false;
    }

    // The format with the conversion written as "%", the sign flag, "." and `decimals` (0-99), "k" in kilo mode and
    // "f" ("%+5.2f" with 3 gives "%+.3f", "%k1f" with 2 gives "%.2kf"); false when it does not fit in `out`.
    bool write(int decimals, char (&out)[32]) const
    {
        const int rest = static_cast<int>(std::strlen(format + end));
        if (start + 7 + rest >= static_cast<int>(sizeof(out)))
            return false;
        std::memcpy(out, format, static_cast<size_t>(start));
        int n = start;
        out[n++] = '%';
        if (plus)
            out[n++] = '+';
        out[n++] = '.';
        if (decimals >= 10)
            out[n++] = static_cast<char>('0' + decimals / 10 % 10);
        out[n++] = static_cast<char>('0' + decimals % 10);
        if (kilo)
            out[n++] = 'k';
        out[n++] = 'f';
        std::memcpy(out + n, format + end, static_cast<size_t>(rest) + 1);
        return true;
    }
};

// The value text of a number that the reader takes back to its position: the display text when it does, otherwise
// the display format without its width (a width can cut decimals: "%+5.2f" of -29.7458 is "-29.7") and with one
// decimal more at a time until the text does. A display text shared by neighbouring positions would otherwise move
// a value by a step or more on every save and load. When no text reads back, the display text.
int numberText(const sLaw& l, int32_t p, char (&out)[maxValueText])
{
    // Decimals beyond what a float holds change nothing.
    constexpr int mostDecimals = 9;
    const int shown = l.textAt(p, out);
    if (readsBack(l, out, shown, p))
        return shown;
    sFixedFormat fixed;
    if (!fixed.parse(l.numberFormat()))
        return shown;
    const double value = l.valueAt(p);
    char format[32];
    char text[64];
    for (int decimals = fixed.precision; decimals <= mostDecimals; ++decimals)
    {
        if (!fixed.write(decimals, format))
            break;
        const int n = myspfValue(text, static_cast<int>(sizeof(text)), format, value);
        if (readsBack(l, text, n, p))
        {
            std::memcpy(out, text, static_cast<size_t>(n) + 1);
            return n;
        }
    }
    return shown;
}

// The value text of a parameter as the format writes it, from one reading of its law and position: strings between
// double quotes, numbers in a text that reads back to their position.
int valueText(const Cparam& p, char (&out)[maxValueText])
{
    const sLaw& l = p.law();
    switch (l.type)
    {
        case ntString:
        {
            const int room = l.max < maxValueText - 3 ? l.max : maxValueText - 3;
            const int n = copyStorableText(out + 1, room, p.getStringRef(), l.max);
            out[0] = '"';
            out[n + 1] = '"';
            out[n + 2] = 0;
            return n + 2;
        }
        case ntLin:
        case ntLog:
        case ntFader:
        case ntLevel:
            return numberText(l, p.getInt(), out);
        default:
            return l.textAt(p.getInt(), out);
    }
}

// One line "head value" for a parameter written on its own.
void writeSingle(CtextWriter& w, const char* head, int headLength, const Cparam& p)
{
    char value[maxValueText];
    const int n = valueText(p, value);
    w.begin(head, headLength);
    if (!w.fits(1 + n))
    {
        w.fail();
        return;
    }
    w.append(" ", 1);
    w.append(value, n);
    w.commit();
}

void writeNode(CtextWriter& w, const Cnode& node, int b)
{
    const bool cut = node.getPathLen() <= b;
    const char* head = node.getPath() + (cut ? 0 : b);
    const int headLength = cut ? 0 : node.getPathLen() - b;

    bool open = false;
    int inLine = 0; // values of the open run written so far
    for (const Cnode* c = node.firstChild(); c != nullptr && !w.full(); c = c->nextSibling())
    {
        if (!c->isParam())
        {
            if (open)
                w.commit();
            open = false;
            if (!isDashName(c))
                writeNode(w, *c, b);
            continue;
        }
        const auto& p = *static_cast<const Cparam*>(c);
        if (cut)
        {
            writeSingle(w, p.getName(), static_cast<int>(std::strlen(p.getName())), p);
            continue;
        }
        char value[maxValueText];
        const int n = valueText(p, value);
        if (!open)
        {
            w.begin(head, headLength);
            open = true;
            inLine = 0;
        }
        if (!w.fits(1 + n))
        {
            // Continue the run on a new line of the same path, keeping the values written so far unchanged.
            w.commit();
            w.begin(head, headLength);
            if (w.full() || !w.fits(2 * inLine + 1 + n))
            {
                w.fail();
                return;
            }
            for (int k = 0; k < inLine; ++k)
                w.append(" \\", 2);
        }
        w.append(" ", 1);
        w.append(value, n);
        ++inLine;
    }
    if (open)
        w.commit();
}
} // namespace

int Cnode::getAllParams(char* buffer, int position, int b, int size, bool* complete) const
{
    if (complete != nullptr)
        *complete = false;
    if (buffer == nullptr || position < 0 || position >= size)
        return position;
    if (b < 0)
        b = 0;

    CtextWriter w(buffer, position, size);
    if (isParam())
    {
        const bool cut = getPathLen() <= b;
        const char* head = cut ? getName() : getPath() + b;
        writeSingle(w, head, static_cast<int>(std::strlen(head)), *static_cast<const Cparam*>(this));
    }
    else
        writeNode(w, *this, b);

    if (complete != nullptr)
        *complete = !w.full();
    return w.end();
}

bool Cnode::processLine(const char* line, Cnode** current, Ttextsource source)
{
    if (line == nullptr)
        return false;
    sCursor c{line, static_cast<int>(std::strlen(line))};
    c.skipBlanks();
    if (c.atEnd() || line[c.at] == '#')
        return true;

    const int start = c.at;
    while (!c.atEnd() && !isBlank(line[c.at]))
        ++c.at;
    const char* path = line + start;
    int pathLength = c.at - start;

    Cnode* from = current != nullptr && *current != nullptr ? *current : this;
    if (path[0] == '/')
    {
        from = this;
        ++path;
        --pathLength;
    }
    const bool confined = source == Ttextsource::outside;
    if (confined && climbsAbove(from, path, pathLength, this))
        return false;
    Cnode* found = from->locateChild(path, pathLength);
    if (found == nullptr || (confined && !staysWithin(found, this)))
        return false;

    c.skipBlanks();
    if (c.atEnd())
    {
        if (current != nullptr)
            *current = found;
        return true;
    }
    // A line of the console's text is judged as a message of its node.
    std::optional<CmixerScope> console;
    if (source == Ttextsource::mixer)
        console.emplace(found->getPath(), found->getPathLen());
    return assignValues(found, c, confined);
}

bool Cnode::loadFromRcFile(const char* text, int length, Ttextsource source)
{
    if (length <= 0)
        return true;
    if (text == nullptr)
        return false;

    const juce::ScopedLock lock(FromRcFileCriticalSection);
    Cnode* current = this;
    bool ok = true;
    char line[maxLineLength + 1];
    for (int position = 0; position < length;)
    {
        nextLine(text, length, position, line);
        if (!processLine(line, &current, source))
            ok = false;
    }
    return ok;
}

bool Cnode::loadFromFile(juce::File* file, Ttextsource source)
{
    if (file == nullptr || !file->existsAsFile())
        return false;
    juce::MemoryBlock data;
    if (!file->loadFileAsData(data))
        return false;

    // Lines end at a line feed, a carriage return, or both together.
    const char* text = static_cast<const char*>(data.getData());
    const int length = static_cast<int>(data.getSize());
    Cnode* current = this;
    bool ok = true;
    std::string line;
    for (int position = 0; position < length;)
    {
        int end = position;
        while (end < length && text[end] != '\n' && text[end] != '\r')
            ++end;
        line.assign(text + position, static_cast<size_t>(end - position));
        if (!processLine(line.c_str(), &current, source))
            ok = false;
        if (end < length && text[end] == '\r' && end + 1 < length && text[end + 1] == '\n')
            ++end;
        position = end + 1;
    }
    return ok;
}

bool Cnode::updateFromString(const char* values)
{
    if (values == nullptr)
        return false;
    sCursor c{values, static_cast<int>(std::strlen(values))};
    c.skipBlanks();
    if (c.atEnd())
        return true;
    return assignValues(this, c, false);
}

bool Cnode::enqueueUpdateBlock(const char* text, int length, Tblocktext ownership, Ttextsource source)
{
    char* owned = ownership == Tblocktext::owned ? const_cast<char*>(text) : nullptr;
    if (text == nullptr || length <= 0)
    {
        delete[] owned;
        return text != nullptr || length <= 0;
    }
    CmessageQueue* queue = ui::qmain;
    if (queue == nullptr)
    {
        delete[] owned;
        return false;
    }

    auto* block = new sUpdateBlock;
    block->text = const_cast<char*>(text);
    block->own = ownership == Tblocktext::owned;
    block->length = length;
    block->base = this;
    block->current = this;
    block->source = source;
    if (source != Ttextsource::mixer)
        block->step = Chistory::stepForBlock();
    const sMSG record = makeMessageRecord('X', 0, 0, block);
    if (!queue->sendMessagePos(&record, false, false))
    {
        freeUpdateBlock(block);
        return false;
    }
    return true;
}

void Cnode::idleExecuteUpdateBlock(sUpdateBlock* block)
{
    if (block == nullptr)
        return;
    Cnode* base = block->base != nullptr ? block->base : this;
    if (block->text != nullptr && block->position < block->length)
    {
        char line[maxLineLength + 1];
        nextLine(block->text, block->length, block->position, line);
        Cnode* current = block->current != nullptr ? block->current : base;
        base->processLine(line, &current, block->source);
        block->current = current;
    }

    if (block->text != nullptr && block->position < block->length && ui::qmain != nullptr)
    {
        const sMSG record = makeMessageRecord('X', 0, 0, block);
        if (ui::qmain->sendMessagePos(&record, false, false))
            return;
    }
    freeUpdateBlock(block);
}
