// The node half of the engine: child lists, path building, lookup by relative path, subtree copies, the notification
// header search and the record sink. The parameter half is in param.cpp.
#include "model/pfactory.h"

#include "model/strings.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace
{
// The sink is not owned here; whoever sets it must keep it alive while records can be posted. Null
// means that records are dropped.
std::atomic<CrecordSink*> recordSink{nullptr};
std::atomic<uint64_t> changeClock{0};

// The shared default for names and paths. It is recognised by its address: a path that points here
// was not allocated and must not be deleted.
char emptyText[] = "";

// Notification headers: 0 is the default, this value asks the parent; a custom header carries its kind, op and id in
// the low 32 bits and this marker above them, so that every custom header differs from both.
constexpr uint64_t askParentHeader = 0xFFFFFFFFu;
constexpr uint64_t customHeaderMark = uint64_t(1) << 32;

// The sections whose stereo-link copy follows a link option of config/linkcfg, in the order of the options.
enum LinkSection
{
    linkPreamp,
    linkEq,
    linkDyn,
    linkFaderMute,
};
const char* const linkOptionNames[4] = {"preamp", "eq", "dyn", "fdrmute"};
} // namespace

// The release store pairs with the acquire load in getRecordSink, so a thread that sees the
// pointer also sees the finished sink.
void setRecordSink(CrecordSink* sink)
{
    recordSink.store(sink, std::memory_order_release);
}

CrecordSink* getRecordSink()
{
    return recordSink.load(std::memory_order_acquire);
}

uint64_t changeClockNow()
{
    return changeClock.load(std::memory_order_acquire);
}

// fetch_add returns the old count, hence the + 1: every caller gets a number of its own, starting
// at 1, which leaves 0 free to mean no stamp.
uint64_t advanceChangeClock()
{
    return changeClock.fetch_add(1, std::memory_order_acq_rel) + 1;
}

void postRecord(const sMSG& record)
{
    if (CrecordSink* sink = getRecordSink())
        sink->postRecord(record);
}

// Only the pointer to the name is kept, so the string must outlive the node.
Cnode::Cnode(const char* nodeName, Tnodetype nodeType, int nodeId)
    : type(nodeType), id(nodeId), name(nodeName != nullptr ? nodeName : emptyText), path(emptyText)
{
    jassert(nodeType < ntParam);
}

Cnode::Cnode(int number, const char* format, Tnodetype nodeType, int nodeId) : Cnode(emptyText, nodeType, nodeId)
{
    setNumberedName(number, format);
}

Cnode::Cnode(const char* nodeName, int nodeId, ParamTag)
    : type(ntParam), id(nodeId), name(nodeName != nullptr ? nodeName : emptyText), path(emptyText), paramNode(true)
{
}

// A node owns its children, so each must have been created with new. The next sibling is fetched
// before the delete, because the link lies in the deleted node. The node does not take itself out
// of its parent's list.
Cnode::~Cnode()
{
    Cnode* c = firstChild();
    while (c != nullptr)
    {
        Cnode* following = c->nextSibling();
        delete c;
        c = following;
    }
    if (path != emptyText)
        delete[] path;
}

// The name points into the node's own buffer, so a node copied byte by byte would still refer to
// the original's name.
void Cnode::setNumberedName(int number, const char* format)
{
    myspfValue(numberName, sizeof(numberName), format, number);
    name = numberName;
}

// A parameter's type comes from its current law, since a redefinition can change it; the `type`
// field of a parameter is only ntParam.
Tnodetype Cnode::getType() const
{
    return paramNode ? static_cast<const Cparam*>(this)->lawType() : type;
}

// Appends `c` and takes ownership of it. A null, a node that already has a parent, the node
// itself, or a parameter as parent is refused, also where assertions are compiled out; a refused
// child stays with the caller.
void Cnode::add(Cnode* c)
{
    jassert(c != nullptr && c->parent == nullptr && c != this);
    jassert(!paramNode);
    if (c == nullptr || c->parent != nullptr || c == this || paramNode)
        return;

    if (lastChild == nullptr)
        child = c;
    else
        lastChild->next = c;
    lastChild = c;
    // The last child's raw link leads back to the parent instead of being null. Loops must
    // therefore go through nextSibling() and not follow `next` themselves.
    c->next = this;
    c->parent = this;
}

// Builds the paths of the whole subtree, each from the parent's path, a slash and the name: "/ch"
// and "01" give "/ch/01". It can run again after nodes are added, but it frees the old paths, so
// pointers to them must not be kept.
void Cnode::createPath()
{
    // Only a node without a path starts from its own name. Called on a node inside a tree that
    // already has paths, this keeps the prefix leading to it.
    if (pathLen == 0)
    {
        const size_t n = std::strlen(name);
        if (n > 0)
        {
            if (path != emptyText)
                delete[] path;
            path = new char[n + 1];
            std::memcpy(path, name, n + 1);
            pathLen = static_cast<int32_t>(n);
        }
    }
    jassert(pathLen < maxPathLength);

    // A path that already ends in a slash gets no second one: "/" and "ch" give "/ch". An empty
    // path does get one, with the same result.
    const bool slashEnded = pathLen > 0 && path[pathLen - 1] == '/';
    for (Cnode* c = firstChild(); c != nullptr; c = c->nextSibling())
    {
        const size_t nameLength = std::strlen(c->name);
        const size_t length = static_cast<size_t>(pathLen) + (slashEnded ? 0 : 1) + nameLength;
        char* p = new char[length + 1];
        std::memcpy(p, path, static_cast<size_t>(pathLen));
        size_t at = static_cast<size_t>(pathLen);
        if (!slashEnded)
            p[at++] = '/';
        std::memcpy(p + at, c->name, nameLength + 1);

        if (c->path != emptyText)
            delete[] c->path;
        c->path = p;
        c->pathLen = static_cast<int32_t>(length);
        c->createPath();
    }
}

// Follows a relative path down from this node and returns null if a component has no match. An
// empty path, or one that begins with "/" , returns the starting node itself.
Cnode* Cnode::locateChild(const char* text, int length)
{
    if (text == nullptr)
        return nullptr;

    Cnode* current = this;
    int at = 0;
    // Each leading dot climbs one level and may be followed by a slash, so "./02" asked of "ch/01"
    // finds "ch/02", while ".." climbs two levels. At the root a dot is not consumed and is read
    // as part of a name.
    while (at < length && text[at] == '.' && current->parent != nullptr)
    {
        current = current->parent;
        ++at;
        if (at < length && text[at] == '/')
            ++at;
    }

    for (;;)
    {
        if (at >= length)
            return current;

        int end = at;
        while (end < length && text[end] != 0 && text[end] != ' ' && text[end] != '/')
            ++end;
        if (end == at)
            return current;

        const size_t n = static_cast<size_t>(end - at);
        Cnode* match = nullptr;
        // The NUL test after the n matching characters demands the whole name; otherwise "eq"
        // could find "eq1".
        for (Cnode* c = current->firstChild(); c != nullptr; c = c->nextSibling())
            if (std::strncmp(c->name, text + at, n) == 0 && c->name[n] == 0)
            {
                match = c;
                break;
            }
        if (match == nullptr)
            return nullptr;

        if (end < length && text[end] == '/')
        {
            current = match;
            at = end + 1;
            continue;
        }
        return match;
    }
}

Cnode* Cnode::locateChild(const char* text)
{
    if (text == nullptr)
        return nullptr;
    return locateChild(text, static_cast<int>(std::strlen(text)));
}

// Pairs children by their order, not by name, so both subtrees should have the same layout;
// surplus children on either side are ignored. Values go through the ordinary setters, so each
// real change is notified.
void Cnode::copy(Cnode* src)
{
    if (src == nullptr)
        return;

    if (!paramNode)
    {
        Cnode* d = firstChild();
        Cnode* s = src->firstChild();
        for (; d != nullptr && s != nullptr; d = d->nextSibling(), s = s->nextSibling())
            d->copy(s);
        return;
    }

    if (!src->paramNode)
        return;
    auto* destination = static_cast<Cparam*>(this);
    auto* source = static_cast<Cparam*>(src);
    // Texts are copied as texts, everything else as positions. The numbers therefore agree only if
    // both parameters have the same law.
    if (destination->lawType() == ntString)
    {
        const char* t = source->getStringRef();
        destination->setString(t, static_cast<int>(std::strlen(t)));
    }
    else
        destination->setInt(source->getInt());
}

// Reads the four link options from the root of the tree once and passes them down. An option that
// is missing or is not a parameter counts as off.
void Cnode::copyLinkCh(Cnode* src)
{
    Cnode* top = this;
    while (top->parent != nullptr)
        top = top->parent;

    bool sectionOn[4] = {false, false, false, false};
    if (Cnode* options = top->locateChild("config/linkcfg"))
        for (int i = 0; i < 4; ++i)
            if (Cnode* option = options->locateChild(linkOptionNames[i]); option != nullptr && option->paramNode)
                sectionOn[i] = static_cast<Cparam*>(option)->getInt() != 0;

    copyLinked(src, sectionOn);
}

void Cnode::copyLinked(Cnode* src, const bool sectionOn[4])
{
    if (src == nullptr)
        return;

    if (!paramNode)
    {
        Cnode* d = firstChild();
        Cnode* s = src->firstChild();
        for (; d != nullptr && s != nullptr; d = d->nextSibling(), s = s->nextSibling())
            d->copyLinked(s, sectionOn);
        return;
    }

    if (!src->paramNode)
        return;
    auto* destination = static_cast<Cparam*>(this);
    auto* source = static_cast<Cparam*>(src);
    // Either side can keep a parameter out of the link.
    if (destination->noLink() || source->noLink())
        return;

    // The type of the destination's direct parent decides which option applies. Parameters under
    // any other type of node are copied whatever the options say.
    if (parent != nullptr)
        switch (parent->getType())
        {
            case ntPreamp:
                if (!sectionOn[linkPreamp])
                    return;
                break;
            case ntEq:
            case ntEqband:
            case ntGeq:
                if (!sectionOn[linkEq])
                    return;
                break;
            case ntGate:
            case ntDyn:
            case ntInsert:
                if (!sectionOn[linkDyn])
                    return;
                break;
            case ntMix:
                if (!sectionOn[linkFaderMute])
                    return;
                break;
            default:
                break;
        }
    destination->setInt(source->getInt());
}

// Climbs from this node until one answers for the change. A custom header decides at once; a group
// with the default header answers with its own type and id; parameters with the default header and
// nodes set to ask their parent pass it on. False means there is nothing to post.
bool Cnode::buildChangeRecord(Cparam* p, char kind, sMSG& out) const
{
    for (const Cnode* n = this; n != nullptr; n = n->parent)
    {
        const uint64_t header = n->notifyHeader;
        if (header != 0 && header != askParentHeader)
        {
            const char headerKind = static_cast<char>(header & 0xFFu);
            // A custom header of kind 0 silences the subtree below it, unless a lower node answers
            // first.
            if (headerKind == 0)
                return false;
            out = sMSG{};
            // A header of kind 'N' takes the caller's kind, so the 'I' set by postChange is kept;
            // any other kind replaces it.
            out.kind = headerKind == 'N' ? kind : headerKind;
            out.op = static_cast<uint8_t>((header >> 8) & 0xFFu);
            out.id = static_cast<uint16_t>((header >> 16) & 0xFFFFu);
            out.ptr = n->notifyPtr;
            return true;
        }
        if (header == 0 && !n->paramNode)
        {
            out = sMSG{};
            out.kind = kind;
            out.op = static_cast<uint8_t>(n->type);
            out.id = static_cast<uint16_t>(n->id);
            out.ptr = p;
            return true;
        }
    }
    return false;
}

void Cnode::postChange(Cparam* p, char kind)
{
    // What the console wrote, and whatever a write of it made the program post, is never sent back.
    if (kind == 'N' && CmixerScope::active())
        kind = 'I';
    sMSG record;
    if (buildChangeRecord(p, kind, record))
        postRecord(record);
}

void Cnode::notify(Cparam* p)
{
    postChange(p, 'N');
}

void Cnode::notify()
{
    jassert(paramNode);
    if (paramNode)
        notify(static_cast<Cparam*>(this));
}

void Cnode::overrideNotification(unsigned char kind, unsigned char op, unsigned short nodeId, void* ptr)
{
    // Packed as buildChangeRecord unpacks it: kind 'N' (0x4E), op 5 and id 3 give 0x0003054E below
    // the marker.
    notifyHeader = customHeaderMark | kind | (uint64_t(op) << 8) | (uint64_t(nodeId) << 16);
    notifyPtr = ptr;
}

// Also discards an earlier override, including its pointer.
void Cnode::enableParentNotification()
{
    notifyHeader = askParentHeader;
    notifyPtr = nullptr;
}

// The node owns the parameter from here on; the returned pointer is for further setup and must not
// be deleted.
Cparam* Cnode::addParam(Cparam* p, Tlink link)
{
    if (link == Tlink::nolink)
        p->disableLink();
    add(p);
    return p;
}

Cparam* Cnode::addInt(const char* paramName, int paramId, int min, int max, Tunit unit, Tlink link)
{
    return addParam(new Cparam(paramName, paramId, min, max, unit), link);
}

Cparam* Cnode::addInt(const char* paramName, int paramId, int min, int max, const char* format, Tunit unit, Tlink link)
{
    return addParam(new Cparam(paramName, paramId, min, max, format, unit), link);
}

Cparam* Cnode::addEnum(const char* paramName, int paramId, int count, const char* const* table, Tlink link)
{
    return addParam(new Cparam(paramName, paramId, count, table), link);
}

Cparam* Cnode::addLin(const char* paramName, int paramId, float lo, float hi, int steps, const char* format, Tunit unit,
                      Tlink link)
{
    jassert(steps >= 1 && format != nullptr && format[0] != '#');
    // A positive count selects the linear law in floatLaw.
    return addParam(new Cparam(paramName, paramId, lo, hi, steps, format, unit), link);
}

Cparam* Cnode::addLog(const char* paramName, int paramId, float lo, float hi, int steps, const char* format, Tunit unit,
                      Tlink link)
{
    jassert(steps >= 2 && format != nullptr && format[0] != '#');
    // The minus sign is what selects the logarithmic law: 201 steps are passed as -201 and give
    // positions 0 to 200. The law uses the logarithm of hi / lo, so both limits must be nonzero
    // and of the same sign.
    return addParam(new Cparam(paramName, paramId, lo, hi, -steps, format, unit), link);
}

Cparam* Cnode::addFader(const char* paramName, int paramId, int steps, Tlink link)
{
    // The zero limits are placeholders, as the "#f" marker selects the fixed dB curve.
    return addParam(new Cparam(paramName, paramId, 0.0f, 0.0f, steps, "#f", unitDb), link);
}

Cparam* Cnode::addLevel(const char* paramName, int paramId, int steps, Tlink link)
{
    return addParam(new Cparam(paramName, paramId, 0.0f, 0.0f, steps, "#l", unitDb), link);
}

Cparam* Cnode::addString(const char* paramName, int paramId, int length, Tlink link)
{
    return addParam(new Cparam(paramName, paramId, length), link);
}
