// The node engine that both parameter trees are made of: `Cnode` (named nodes with circular child lists, paths, lookup
// by relative path, copying, change notification) and `Cparam` (a leaf holding an integer position under one of seven
// value laws), with their type and unit codes and small helpers that build schema rows in one line each.
//
// Design note. A tree is built once on the GUI thread before any other thread runs, its paths are built once, and no
// node is added, removed or renamed afterwards. Parameter values carry no lock: a position is one atomic 32-bit store
// or load, and the change record tells every reader to look again. Each value also carries a stamp on the change
// clock, which orders writes against queued records, so that the offline logic can tell a value set after a record
// was queued from one its copies may replace (see logic.h), and a message of the mixer is not applied over a value
// written after it was queued (CmixerScope). A parameter's law (type, range, steps, format, unit, text
// table) is one immutable record published by a single atomic pointer store, so a reader on another thread sees
// either the old law or the new one, never a mixture; every position-to-text lookup is bounds-checked, because a
// reader may pair a new law with a position of the old one. Change records leave the engine through one seam, the
// record sink, which the application queue installs; with no sink a change posts nothing.
#pragma once

#include "model/os_msg.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace osc
{
class OutboundPacketStream;
}

// Node type codes. The code of the notifying node travels as the op byte of every change record, so pages test
// changes by it. Codes 192 and above are parameters, one code per value law.
enum Tnodetype : int32_t
{
    ntRoot = 0,        // the mixer-tree root "/"
    ntChannel = 1,     // input channel strip
    ntReturn = 2,      // aux and effect return strip
    ntBus = 3,         // bus strip
    ntFxsend = 4,      // effect-send strip
    ntMain = 5,        // main LR strip
    ntConfig = 6,      // strip configuration
    ntPreamp = 7,      // preamp
    ntGate = 8,        // gate
    ntDyn = 9,         // dynamics
    ntInsert = 10,     // insert
    ntScfilter = 11,   // side-chain filter of a gate or dynamics
    ntEq = 12,         // parametric equaliser
    ntEqband = 13,     // equaliser band
    ntGeq = 14,        // graphic equaliser
    ntSend = 15,       // send of a strip mix
    ntMix = 16,        // mix, and group assignment
    ntAutomix = 17,    // automix of a channel
    ntDca = 18,        // DCA
    ntMutegroup = 19,  // mute groups
    ntFxunit = 20,     // effect unit
    ntFxparams = 21,   // parameter block of an effect unit
    ntLink = 22,       // stereo link switches
    ntLinkcfg = 23,    // link options
    ntRouting = 24,    // routing output
    ntHeadamp = 25,    // headamp
    ntTape = 26,       // recorder state
    ntSolo = 27,       // solo configuration
    ntSolosw = 28,     // solo switches
    ntPrefs = 29,      // mixer preferences and their address groups
    ntAmix = 30,       // automix enables and locks
    ntAction = 31,     // actions
    ntSnap = 33,       // snapshots
    ntStat = 34,       // status
    ntUsb = 35,        // recorder directory and its entries
    ntLocal = 36,      // every node of the local tree
    ntLocalprefs = 37, // local preferences and everything below them
    ntGroup = 38,      // plain grouping nodes
    ntParam = 192,     // first parameter code
    ntInt = 193,       // integer law
    ntEnum = 194,      // enumeration
    ntLin = 195,       // linear law
    ntLog = 196,       // logarithmic law
    ntString = 197,    // string
    ntFader = 198,     // fader law, format "#f"
    ntLevel = 199,     // level law, format "#l"
};

// Parameter units; their suffix texts belong to the controls.
enum Tunit : int32_t
{
    unitNone = 0,
    unitMs = 1,
    unitS = 2,
    unitHz = 3,
    unitDb = 4,
    unitPercent = 5,
    unitFt = 6,
    unitM = 7,
    unitKHz = 8,
};

// Whether stereo-link copying copies a parameter to the partner strip.
enum class Tlink : uint8_t
{
    linked,
    nolink,
};

class Cparam;

// Receives every change record the trees post. The application queue installs itself when it is created and removes
// itself once no producer can post any more; it applies its own duplicate suppression.
class CrecordSink
{
public:
    virtual ~CrecordSink() = default;

    // Called on whichever thread changed the parameter, so it must be safe from any thread.
    virtual void postRecord(const sMSG& record) = 0;
};

// Installs the sink for change records, or removes it with nullptr. Any thread.
void setRecordSink(CrecordSink* sink);
CrecordSink* getRecordSink();

// Hands a record to the installed sink; without one it is dropped. Any thread.
void postRecord(const sMSG& record);

// The change clock, which orders parameter writes against queued records: the application queue advances it once for
// every record it appends, and every write from outside the offline logic advances it too and stamps its parameter
// with the new moment, so the write is newer than every record appended and every write made before it. Any thread.
uint64_t changeClockNow();
// Advances the clock by one and returns the new moment. Any thread.
uint64_t advanceChangeClock();
// The stamp that the calling thread's latest write stored, when that write was of `p`; else 0. The record sink gives
// the record of a write this stamp, which another thread's write of the same parameter meanwhile cannot change.
// Any thread.
uint64_t stampOfLastWrite(const Cnode* p);

// The account a console's writes are judged by (the link keeps it; the model only asks). Queue thread.
class CmixerJudge
{
public:
    virtual ~CmixerJudge() = default;

    // A message of the console for `address` (`length` bytes, the path of the node or leaf it names), queued at the
    // moment `queued`: the moment it applies as of. The first message of an address queued after the editor asked
    // for it is that request's answer: it applies as of the request's moment, and `answer` is set.
    virtual uint64_t messageMoment(const char* address, int length, uint64_t queued, bool& answer) = 0;
    // Whether a value of the console may land on `p`: a position, or for a text leaf its storable text (`text` is
    // null for a position). `queued` and `answer` are those of the message that carries it.
    virtual bool mayLand(const Cparam& p, int position, const char* text, uint64_t queued, bool answer) = 0;
};

// While one is alive on a thread, that thread's writes are the console's: every change record they post (or any
// code posts meanwhile) reaches the queue as 'I', so it refreshes the pages and is never sent back. A scope opened
// with a moment applies a message the application queue took in at that moment: a parameter written after it (its
// stamp is newer) keeps its value, since the newer value is the user's and its own record sends it after this
// message; a value stored takes the moment as its stamp, so the later messages of the same burst still land on it.
// The judge, when there is one, decides first whether a value may land at all. A message scope (the second
// constructor) asks the enclosing scope's judge for the moment of one message. Queue thread (tests: any thread).
class CmixerScope
{
public:
    // The console's writes of a message or text block queued at `queued` (0: no moment rule), judged by `judge`.
    explicit CmixerScope(uint64_t queued, CmixerJudge* judge = nullptr);
    // One message of the console for `address` (`length` bytes) inside the current scope.
    CmixerScope(const char* address, int length);
    ~CmixerScope();
    CmixerScope(const CmixerScope&) = delete;
    CmixerScope& operator=(const CmixerScope&) = delete;

    // True while a scope is alive on the calling thread.
    static bool active();
    // The moment the innermost scope applies as of; 0 outside every scope or without a moment.
    static uint64_t moment();

    struct sState
    {
        int depth = 0;
        uint64_t moment = 0; // what the writes apply as of
        uint64_t queued = 0; // when the message was queued
        bool answer = false; // the message answers a request
        CmixerJudge* judge = nullptr;
    };

private:
    sState outer;
};

// A node of a parameter tree. Inner nodes group; leaves are `Cparam`. The children of a node form a circular list
// through it: the last child's `next` is the parent, and `child` is the node itself while it has none.
// Building (constructors, add, setNumberedName, the add helpers, createPath, the notification headers) happens on the
// GUI thread before other threads use the tree; everything else may be called from any thread.
class Cnode
{
public:
    // A node with a static name (not copied, not owned): no parent, no children, empty path, default header.
    Cnode(const char* name, Tnodetype type, int id);
    // The same, named by `number` formatted with `format` ("%02d" gives "07") into the node's own 8-byte buffer.
    Cnode(int number, const char* format, Tnodetype type, int id);
    // Deletes the subtree (the trees of the running program are never deleted; fixtures and scratch nodes are).
    virtual ~Cnode();

    Cnode(const Cnode&) = delete;
    Cnode& operator=(const Cnode&) = delete;

    // Hooks: update() runs on a parameter after its value changed (Cparam forwards it to its parent as update() and
    // then update(id)); a node class overrides them to react to changes below it. They run on the changing thread,
    // before the change's record is posted.
    virtual void update() {}
    virtual void update(int childId) { (void)childId; }

    // Appends `c`, a heap-allocated node without a parent, as the last child; the node takes ownership.
    void add(Cnode* c);

    // Builds the paths of this node and its whole subtree; called once on each tree root.
    void createPath();

    // Renames the node by a number, as the numbered constructor does; only before createPath.
    void setNumberedName(int number, const char* format);

    const char* getPath() const { return path; }
    const char* getName() const { return name; }
    int getPathLen() const { return pathLen; }
    Tnodetype getType() const;
    int getId() const { return id; }
    Cnode* getParent() const { return parent; }
    bool isParam() const { return paramNode; }

    // Child iteration: the first child, and the next sibling of this node; null at the end of the list.
    Cnode* firstChild() const { return child != this ? child : nullptr; }
    Cnode* nextSibling() const { return next != parent ? next : nullptr; }

    // The node that a relative path names, or null. Leading "." steps to the parent (".." the grandparent, "./" as
    // "."); a component ends at NUL, a blank or "/" and is compared whole; an empty component ends the lookup at the
    // node reached so far. At most `length` characters are read.
    Cnode* locateChild(const char* path, int length);
    Cnode* locateChild(const char* path);

    // Copies every parameter value of the same-shaped subtree `src` into this subtree through the ordinary setters
    // (strings by text, every other law by position), so each change is notified. Lists of unequal length are copied
    // up to the end of the shorter one.
    void copy(Cnode* src);

    // The stereo-link copy of the offline logic: like copy, by position only, skipping no-link parameters and the
    // sections whose link option under config/linkcfg of this tree is off.
    void copyLinkCh(Cnode* src);

    // Posts the 'N' record for a change of `p`, searching for the notifying node from this node up.
    void notify(Cparam* p);
    // On a parameter: posts its 'N' record without changing it, so every listener refreshes it. On any other node it
    // is a programming error (asserts in debug builds, does nothing otherwise).
    void notify();

    // The header search behind notify: builds the record for a change of `p` from this node up. A default header
    // gives `kind`, a custom header whose kind is 'N' gives `kind` too, any other custom kind is kept. Returns false
    // when nothing is to be posted (a custom header of kind 0, or no notifying ancestor). notify(p) posts the 'N'
    // form; inside a CmixerScope every 'N' is posted as 'I'.
    bool buildChangeRecord(Cparam* p, char kind, sMSG& out) const;
    // Builds the record with `kind` and hands it to the record sink.
    void postChange(Cparam* p, char kind);

    // OSC form (pfactory_osc.cpp). Received messages are hostile: every scan is bounded by `length`, malformed
    // messages are dropped, floats are clamped.
    // The OSC message of this parameter (address = path, one argument by its law) built into `buffer`; returns its
    // length in bytes, 0 for a node that is not a parameter or a buffer too small. `carried`, when given, is told
    // each value the message carries, as it was read: the parameter, its position, and for a text parameter the text
    // as sent (null for the others). Any thread.
    using TcarriedValue = std::function<void(const Cparam& p, int position, const char* text)>;
    int getOscMessage(char* buffer, int size, const TcarriedValue& carried = {}) const;
    // Appends this node's message to `stream` (a parameter: its own argument; a node: its leading parameter
    // children) and returns the stream's size; 0 when the stream has no room (the stream is then unusable). Any thread.
    int getOscMessage(osc::OutboundPacketStream* stream, const TcarriedValue& carried = {}) const;
    // Applies one received OSC message (raw bytes, address first) to the tree below this node, as a message of the
    // console (a CmixerScope of its address); true when every argument was applied. Queue thread.
    bool processOscMessage(const char* message, int length);
    // Applies the arguments of a received message to this node in child order, as the console's writes; true when
    // every argument was applied. Queue thread.
    bool updateFromOscMessage(const char* message, int length);

    // Parameter text form (pfactory_text.cpp).
    // Appends the text lines of this subtree (children named "-..." left out) at `position` of a buffer of `size`
    // bytes, leaving out the first `b` characters of every path, and returns the new position. No line is longer than
    // 512 bytes. A line that does not fit is not written, nor is any after it: the position reached is returned and
    // *complete (when given) is set false, so callers treat the short write as failure. Every value reads back to
    // its position: a number whose display text a neighbouring position shares is written with more decimals. Reads
    // the tree only; allocates nothing. Any thread.
    int getAllParams(char* buffer, int position, int b, int size, bool* complete = nullptr) const;
    // Applies one line with this node as base; `*current` is the current node, changed by path-only lines. False
    // when the path names no node, a value is refused, or (outside text) the line is confined away. Thread of the
    // caller.
    bool processLine(const char* line, Cnode** current, Ttextsource source = Ttextsource::program);
    // Applies a text block at once under FromRcFileCriticalSection; lines end at control characters and are cut at
    // 512 bytes. True when every line succeeded; a length of 0 or less does nothing and returns true. Any thread.
    bool loadFromRcFile(const char* text, int length, Ttextsource source = Ttextsource::program);
    // Applies a text file at once, line by line; false when it cannot be read or a line failed. GUI thread.
    bool loadFromFile(juce::File* file, Ttextsource source = Ttextsource::program);
    // Gives a list of values to this node's parameters depth-first, as a line's values are given; true when every
    // value given was accepted. Any thread.
    bool updateFromString(const char* values);
    // Queues `length` bytes of text to be applied to this node one line per idle turn of the queue thread, as an 'X'
    // record of ui::qmain. An owned text was allocated with new[] and is freed when done (also when nothing could be
    // queued). False when there is no queue or it is stopping. Any thread.
    bool enqueueUpdateBlock(const char* text, int length, Tblocktext ownership,
                            Ttextsource source = Ttextsource::program);
    // Applies the next line of `block` and re-queues it while text remains, else frees it. Queue thread.
    void idleExecuteUpdateBlock(sUpdateBlock* block);

    // A custom header: changes below this node post {kind, op, id, ptr}; kind 0 posts nothing.
    void overrideNotification(unsigned char kind, unsigned char op, unsigned short id, void* ptr);
    // The ask-parent header: this node always hands notifications to its parent.
    void enableParentNotification();

    // Schema rows: each builds one parameter, appends it as the last child and returns it.
    Cparam* addInt(const char* name, int id, int min, int max, Tunit unit = unitNone, Tlink link = Tlink::linked);
    Cparam* addInt(const char* name, int id, int min, int max, const char* format, Tunit unit = unitNone,
                   Tlink link = Tlink::linked);
    Cparam* addEnum(const char* name, int id, int count, const char* const* table, Tlink link = Tlink::linked);
    template <size_t N>
    Cparam* addEnum(const char* name, int id, const char* const (&table)[N], Tlink link = Tlink::linked)
    {
        return addEnum(name, id, static_cast<int>(N), table, link);
    }
    // Linear: `steps` positions from `lo` (position 0) to `hi` (the last position).
    Cparam* addLin(const char* name, int id, float lo, float hi, int steps, const char* format, Tunit unit = unitNone,
                   Tlink link = Tlink::linked);
    // Logarithmic: `steps` positions from `lo` (position 0) to `hi` (the last position); `hi` may be the smaller.
    Cparam* addLog(const char* name, int id, float lo, float hi, int steps, const char* format, Tunit unit = unitNone,
                   Tlink link = Tlink::linked);
    // Fader law (1024 positions on the strip faders) and level law (161 positions on sends and levels), unit dB.
    Cparam* addFader(const char* name, int id, int steps, Tlink link = Tlink::linked);
    Cparam* addLevel(const char* name, int id, int steps, Tlink link = Tlink::linked);
    // A text of at most `length` characters.
    Cparam* addString(const char* name, int id, int length, Tlink link = Tlink::linked);
    // Appends a node built by the caller and returns it with its own type.
    template <class T> T* addNode(T* node)
    {
        add(node);
        return node;
    }

    // A path of this many characters or more is a schema fault.
    static constexpr int maxPathLength = 64;

protected:
    struct ParamTag
    {
    };
    // For Cparam: a leaf that never has children.
    Cnode(const char* name, int id, ParamTag);

private:
    Cparam* addParam(Cparam* p, Tlink link);
    void copyLinked(Cnode* src, const bool sectionOn[4]);

    Cnode* next = nullptr;
    Cnode* child = this;
    Cnode* parent = nullptr;
    Cnode* lastChild = nullptr;
    Tnodetype type;
    int32_t id;
    uint64_t notifyHeader = 0;
    void* notifyPtr = nullptr;
    const char* name;
    char* path;
    int32_t pathLen = 0;
    bool paramNode = false;
    char numberName[8] = {};
};

// A parameter's value law, immutable once published. Records are pooled by content and live for the whole run, so a
// pointer to one stays valid while a redefinition publishes another.
struct sLaw
{
    Tnodetype type = ntInt;
    int32_t min = 0;   // lowest position (integer law; 0 otherwise)
    int32_t max = 0;   // highest position; for the string law the length of the text
    float fmin = 0.0f; // value at position 0 (linear, logarithmic)
    float fmax = 0.0f; // value at position max (linear); the upper end as defined (logarithmic)
    float k = 0.0f;    // logarithmic law: ln(fmax / fmin) / max
    Tunit unit = unitNone;
    const char* format = nullptr; // value text format (integer, linear, logarithmic; "#f" or "#l" for the dB laws)
    const char* const* table = nullptr; // enumeration texts, not owned
    int32_t tableCount = 0;

    // The engineering value of a position, by the law.
    float valueAt(int32_t p) const;
    // The position for an engineering value through the inverse law, clamped.
    int32_t positionFor(float v) const;
    // The position a number's text stands for under this law, as a parameter reads it: "-oo" is position 0 on the dB
    // laws, anything else a number (by myatof, with at least one digit) through the inverse law. False when the text
    // holds no number. `text` starts at the value; it need not end there.
    bool numberPosition(const char* text, int length, int32_t& position) const;
    // A float clamped into min..max in the float domain, then truncated; NaN gives min.
    int32_t clampToPosition(float x) const;
    // The table text of a position, or null when the position lies outside the table.
    const char* tableText(int32_t p) const;
    // The format of a number's value text: "%+5.1f" for the dB laws, `format` for the others.
    const char* numberFormat() const;
    // The value text of position p under any law but the string law (what a parameter shows); returns its length.
    // `out` has room for the longest text of the table or format over the law's range.
    int textAt(int32_t p, char* out) const;
};

// A parameter: a leaf holding its value as an integer position under one of seven laws (integer, enumeration,
// linear, logarithmic, string, fader law, level law). Setters clamp, compare, store, run update() and then post the
// change record; a set to the present position posts nothing once the parameter has been set. Every member may be
// called from any thread except define and defineEnum (the thread that owns the redefinition, one at a time) and the
// constructors.
class Cparam : public Cnode
{
public:
    // Float laws: a format "#f" makes a fader law, "#l" a level law (unit dB, steps positions); otherwise steps <= 0
    // makes a logarithmic law of -steps positions and steps >= 1 a linear law of steps positions.
    Cparam(const char* name, int id, float fmin, float fmax, int steps, const char* format, Tunit unit);
    Cparam(const char* name, int id, float fmin, float fmax, int steps, const char* format);
    // Integer law min..max; format "%d" unless given.
    Cparam(const char* name, int id, int min, int max, const char* format, Tunit unit);
    Cparam(const char* name, int id, int min, int max, const char* format);
    Cparam(const char* name, int id, int min, int max, Tunit unit);
    Cparam(const char* name, int id, int min, int max);
    // Enumeration of `count` texts (the table is not copied).
    Cparam(const char* name, int id, int count, const char* const* table);
    // String of at most `length` characters.
    Cparam(const char* name, int id, int length);
    ~Cparam() override;

    // Forwards to the parent: its update(), then its update(id) with this parameter's id.
    void update() override;

    // Writes the value text into `out` and returns its length. The caller provides room: length + 1 bytes for a
    // string, the longest text of the table or format over the law's range otherwise.
    virtual int getString(char* out) const;
    // The text of a string or of an enumeration's position; the empty text for every other law.
    virtual const char* getStringRef() const;
    // Sets from text; false (nothing changed) when the text does not parse. A text starting with a backslash is
    // accepted and changes nothing. A class that overrides it should also bring in the one-argument form.
    virtual bool setString(const char* text, int length);
    bool setString(const char* text);
    // setInt(position + delta).
    virtual void adjust(int delta);

    // Sets a string parameter from a received OSC text (its storable bytes, cut to the length) and posts its change
    // record when it changed or was never set; other laws ignore it. The console's message scope makes that record
    // 'I'. Queue thread.
    void setOscString(const char* text);

    // Redefinitions (an effect slot taking its algorithm's row): position 0, not valid, linkable; post nothing.
    void define(float fmin, float fmax, int steps, const char* format, Tunit unit);
    void defineEnum(int count, const char* const* table);

    int getInt() const { return pos.load(std::memory_order_relaxed); }
    Tunit getUnit() const { return law().unit; }
    int getNumSteps() const;
    void getFloatRange(float& lo, float& hi) const;
    float getFloat() const;
    int getMin() const { return law().min; }
    int getMax() const { return law().max; }
    bool isValid() const { return valid.load(std::memory_order_relaxed); }
    bool noLink() const { return nolink.load(std::memory_order_relaxed); }
    void disableLink() { nolink.store(true, std::memory_order_relaxed); }

    // The current law; the reference stays valid for the whole run.
    const sLaw& law() const { return *lawPtr.load(std::memory_order_acquire); }
    Tnodetype lawType() const { return law().type; }

    // The change stamp of the value: for a write from outside the offline logic the change clock's moment of the
    // write, newer than every record appended before it; for a value the mixer sent, the moment its message was
    // queued (CmixerScope); for a copy the offline logic made, the stamp of the change it copied. A stamp never
    // goes down; a parameter never written has 0. Any thread.
    uint64_t getStamp() const { return stamp.load(std::memory_order_relaxed); }
    // The position, with the stamp of the write that stored it or of a later one (the stamp is read after the
    // position). Any thread.
    int getStampedInt(uint64_t& stampOut) const;

    // What a copy of the offline logic did.
    enum class Tcopy : uint8_t
    {
        refused,   // another write stored a position after `expected` was read: nothing changed
        unchanged, // the position was p already: only the stamp was raised
        changed,   // p was stored and notified
    };
    // The offline logic's write of position p (clamped) with the stamp `changeStamp`, made only while the position is
    // still `expected` (read with getStampedInt): stores p and raises the stamp to `changeStamp`, runs update() and
    // posts the change record as setInt does; when p is the position of a valid parameter already, only raises the
    // stamp. Never lowers the stamp. Queue thread.
    Tcopy copyPosition(int expected, int p, uint64_t changeStamp);

    // Clamped set; notifies when the position changed or the parameter was never set.
    void setInt(int p);
    // setInt(1) when the position is 0, else setInt(0); returns the new position.
    int flip();
    // Set from an engineering value through the inverse law; ignored by the string law.
    void setFloat(float v);

    // Building blocks of the setters, for the OSC form of a parameter, which posts its own record kind: each stores
    // the value with a new stamp, marks the parameter valid and runs update(), and returns true, when the value
    // changed or the parameter was never set; otherwise it returns false and does nothing. Neither posts a record.
    // Inside a CmixerScope with a moment both store nothing the judge refuses or over a newer stamp, and stamp what
    // they store with the scope's moment (an unchanged value keeps its position and has its stamp raised to it).
    bool storePosition(int p);
    // String law only: the storable bytes of the text, cut to the parameter's length (see copyStorableText).
    bool storeText(const char* text, int length);
    // The user's store of position p (clamped), made only while the position is still `expected`: compared and
    // stored in one, so a position another thread stored meanwhile stays. Stamped, marked valid and updated as
    // storePosition; true when p was stored (the caller posts the record). Undo and redo write through it. Any thread.
    bool storePositionIf(int expected, int p);
    // String law only: stores the storable bytes of `text` only while the text is still `expected`, compared and
    // copied under the lock every text store takes. True when stored (the caller posts the record). Any thread.
    bool storeTextIf(const char* expected, const char* text, int length);

private:
    void publish(const sLaw& l);
    int clampPosition(int p) const;
    void raiseStamp(uint64_t to);
    void noteWrite(uint64_t written) const;
    bool storeMixerPosition(int p, const CmixerScope::sState& scope);

    std::atomic<const sLaw*> lawPtr{nullptr};
    std::atomic<uint64_t> stamp{0};
    std::atomic<int32_t> pos{0};
    std::atomic<bool> valid{false};
    std::atomic<bool> nolink{false};
    char* text = nullptr; // string law: owned buffer of max + 1 bytes, always terminated at max
};
