// The parameter half of the engine: the seven value laws (value of a position, inverse, text), the pool of law
// records, and the setters with their change test. All law arithmetic is single-precision float; every conversion of
// a float to a position is clamped in the float domain first.
#include "model/pfactory.h"

#include "model/history.h"
#include "model/strings.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
// The latest write the calling thread made: its parameter and the stamp it stored. The record sink reads it, so the
// record of a write carries that write's stamp even when another thread has written the parameter since.
struct sLastWrite
{
    // stampOfLastWrite compares this as an address and never follows it.
    const Cnode* param = nullptr;
    uint64_t stamp = 0;
};
thread_local sLastWrite lastWrite;

// The console's scope the calling thread writes in (CmixerScope); depth 0 outside every scope.
thread_local CmixerScope::sState mixerScope;

// Every store of a text compares and copies under it.
std::mutex textLock;

// Law records, pooled by content: a tree shares a few hundred laws among thousands of parameters, and a
// redefinition finds its record again instead of leaking a new one each time.
struct LawHash
{
    // Leaves k and tableCount out although LawEqual compares them. That only puts a few unequal
    // laws into one bucket; the reverse, hashing something LawEqual ignores, would let equal laws
    // miss each other.
    size_t operator()(const sLaw* l) const
    {
        size_t h = std::hash<int>()(l->type);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::hash<int>()(l->min));
        mix(std::hash<int>()(l->max));
        mix(std::hash<float>()(l->fmin));
        mix(std::hash<float>()(l->fmax));
        mix(std::hash<int>()(l->unit));
        mix(std::hash<const void*>()(l->table));
        // The format is hashed by its characters, as LawEqual compares it with strcmp. Hashing the
        // pointer would give two copies of the same "%d" different hashes and split one law into
        // two records.
        if (l->format != nullptr)
            for (const char* f = l->format; *f != 0; ++f)
                mix(static_cast<unsigned char>(*f));
        return h;
    }
};

// The identity of a law: two laws share one record only if every field here agrees. A field that
// changes how a law behaves must be compared here, or a parameter would be handed the record of
// another law.
struct LawEqual
{
    bool operator()(const sLaw* a, const sLaw* b) const
    {
        const bool sameFormat = a->format == b->format || (a->format != nullptr && b->format != nullptr &&
                                                           std::strcmp(a->format, b->format) == 0);
        return a->type == b->type && a->min == b->min && a->max == b->max && a->fmin == b->fmin && a->fmax == b->fmax &&
               a->k == b->k && a->unit == b->unit && a->table == b->table && a->tableCount == b->tableCount &&
               sameFormat;
    }
};

// Returns the pooled record equal to `law`, adding a copy on first use. Records are not removed
// while the program runs, so a reader may keep using a parameter's previous law after a
// redefinition. Only the pointers to the format and the table are copied, so both must live as
// long as the pool.
const sLaw* internLaw(const sLaw& law)
{
    static std::mutex lock;
    static std::unordered_set<const sLaw*, LawHash, LawEqual> pool;
    static std::vector<std::unique_ptr<sLaw>> owned;

    std::lock_guard<std::mutex> guard(lock);
    auto found = pool.find(&law);
    if (found != pool.end())
        return *found;
    // The pool must hold the address of the heap copy, not of `law`, which belongs to the caller
    // and soon dies. When `owned` grows it moves the unique_ptrs, not the records, so the
    // addresses in the pool stay good.
    owned.push_back(std::make_unique<sLaw>(law));
    pool.insert(owned.back().get());
    return owned.back().get();
}

// Picks one of four laws from the arguments: a format of "#f" or "#l" gives a dB law, otherwise
// negative `steps` give a logarithmic law and positive ones a linear law. The last position is one
// less than the number of steps: 101 linear steps over 0 to 10 give max 100, and position 50 is
// 5.0.
sLaw floatLaw(float fmin, float fmax, int steps, const char* format, Tunit unit)
{
    sLaw l;
    l.fmin = fmin;
    l.fmax = fmax;
    l.format = format;
    l.unit = unit;
    // Tested before the sign of `steps`. The dB curve is fixed, so fmin and fmax do not shape it,
    // and the unit passed in is replaced by dB. A fader of 1024 steps gets max 1023.
    if (format != nullptr && format[0] == '#' && (format[1] == 'f' || format[1] == 'l'))
    {
        l.type = format[1] == 'f' ? ntFader : ntLevel;
        l.unit = unitDb;
        l.max = steps > 1 ? steps - 1 : 0;
        return l;
    }
    jassert(format == nullptr || format[0] != '#');
    if (steps <= 0)
    {
        jassert(steps < 0);
        l.type = ntLog;
        l.max = steps < 0 ? -steps - 1 : 0;
        // k is the natural logarithm of the ratio between neighbouring positions. For 20 to 20000
        // in -201 steps, max is 200 and k = ln(1000) / 200 = 0.0345, so position 100 is 20 *
        // e^3.45, about 632. With a single position k stays 0 and the division by zero is avoided.
        l.k = l.max > 0 ? std::log(fmax / fmin) / static_cast<float>(l.max) : 0.0f;
        return l;
    }
    l.type = ntLin;
    l.max = steps - 1;
    return l;
}

// An integer's position is its value, so min may be negative and no scaling takes place.
sLaw intLaw(int min, int max, const char* format, Tunit unit)
{
    sLaw l;
    l.type = ntInt;
    l.min = min;
    l.max = max;
    l.format = format;
    l.unit = unit;
    return l;
}

// Positions are indexes into `table`. tableCount stays 0 for a missing table or a count below 1,
// so tableText refuses every index even in a build without assertions.
sLaw enumLaw(int count, const char* const* table)
{
    jassert(count >= 1 && table != nullptr);
    sLaw l;
    l.type = ntEnum;
    l.max = count > 1 ? count - 1 : 0;
    l.table = table;
    l.tableCount = table != nullptr && count > 0 ? count : 0;
    return l;
}

// For a string, max is the capacity in characters without the closing NUL, which is why the
// buffers are allocated with max + 1 bytes.
sLaw stringLaw(int length)
{
    sLaw l;
    l.type = ntString;
    l.max = length > 0 ? length : 0;
    return l;
}

// The four-segment dB law shared by faders (n = 1023) and levels (n = 160).
float dbLawValue(int32_t p, int32_t n)
{
    if (p <= 0 || n <= 0)
        return -144.0f;
    const float fp = static_cast<float>(p);
    const float fn = static_cast<float>(n);
    // The segments meet at 1/2, 1/4 and 1/16 of the travel. For n = 160 they start at 80, 40 and
    // 10, where the formulas give -10, -30 and -60 dB; the top position gives +10 dB.
    // dbLawPosition switches at these same dB values, so a change to one function needs the
    // matching change in the other.
    if (p >= (n + 1) / 2)
        return 40.0f * fp / fn - 30.0f;
    if (p >= (n + 1) / 4)
        return 80.0f * fp / fn - 50.0f;
    if (p >= (n + 1) / 16)
        return 160.0f * fp / fn - 70.0f;
    return 480.0f * fp / fn - 90.0f;
}

// The inverse of dbLawValue. The added 0.5 makes the later truncation pick the nearest position: 0
// dB with n = 1023 gives 767.25 + 0.5, hence 767. Anything at or below -90 dB, and NaN, which
// fails every comparison, ends at 0. Values above +10 dB run past n and are left to
// clampToPosition.
float dbLawPosition(float v, int32_t n)
{
    const float fn = static_cast<float>(n);
    if (v >= -10.0f)
        return (v + 30.0f) * fn / 40.0f + 0.5f;
    if (v >= -30.0f)
        return (v + 50.0f) * fn / 80.0f + 0.5f;
    if (v >= -60.0f)
        return (v + 70.0f) * fn / 160.0f + 0.5f;
    if (v > -90.0f)
        return (v + 90.0f) * fn / 480.0f + 0.5f;
    return 0.0f;
}

// Digits decide whether a numeric text parsed at all: a lone sign or "%" is no number.
bool hasDigit(const char* text, int used)
{
    for (int i = 0; i < used; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            return true;
    return false;
}

// Cuts `length` at the first NUL, so that later code can rely on there being none inside the text.
// A zero or negative length gives 0 without reading `text`.
int textLength(const char* text, int length)
{
    return length > 0 ? static_cast<int>(strnlen(text, static_cast<size_t>(length))) : 0;
}
} // namespace

// Does not clamp: a position outside the range is extrapolated by the linear and logarithmic laws.
// Callers pass positions that were clamped when stored.
float sLaw::valueAt(int32_t p) const
{
    switch (type)
    {
        case ntInt:
        case ntEnum:
            return static_cast<float>(p);
        case ntLin:
            // A law with a single position has max 0, and the formula below would divide by it.
            if (max <= 0)
                return fmin;
            return (fmax - fmin) * static_cast<float>(p) / static_cast<float>(max) + fmin;
        case ntLog:
            if (max <= 0)
                return fmin;
            return fmin * std::exp(static_cast<float>(p) * k);
        case ntFader:
        case ntLevel:
            return dbLawValue(p, max);
        default:
            return 0.0f;
    }
}

// Converting a float outside the int range is undefined, so the limits are compared first and only
// a value strictly between them is cast. NaN needs its own test, since it would fail both
// comparisons and reach the cast; it becomes min.
int32_t sLaw::clampToPosition(float x) const
{
    if (std::isnan(x))
        return min;
    if (x <= static_cast<float>(min))
        return min;
    if (x >= static_cast<float>(max))
        return max;
    return static_cast<int32_t>(x);
}

int32_t sLaw::positionFor(float v) const
{
    switch (type)
    {
        case ntInt:
        case ntEnum:
            return clampToPosition(v + 0.5f);
        case ntLin:
            if (max <= 0)
                return min;
            // With 101 steps over 0 to 10, the value 5.04 gives 50.4 + 0.5 and is cut to position
            // 50. A falling range works too, because both differences then change sign.
            return clampToPosition((v - fmin) * static_cast<float>(max) / (fmax - fmin) + 0.5f);
        case ntLog:
            // Written as !(v > 0) so that NaN is caught together with zero and negative values,
            // before the logarithm is taken.
            if (max <= 0 || !(v > 0.0f))
                return 0;
            return clampToPosition(std::log(v / fmin) / k + 0.5f);
        case ntFader:
        case ntLevel:
            return clampToPosition(dbLawPosition(v, max));
        default:
            return min;
    }
}

// Reads a number as a position of this law. On false, `position` is left untouched. "-oo" is
// handled first because it has no digits and stands for the bottom of a dB law.
bool sLaw::numberPosition(const char* text, int length, int32_t& position) const
{
    if ((type == ntFader || type == ntLevel) && length > 2 && std::strncmp(text, "-oo", 3) == 0)
    {
        position = 0;
        return true;
    }
    float v = 0.0f;
    const int used = myatof(&v, text, length);
    if (used < 1 || !hasDigit(text, used))
        return false;
    position = positionFor(v);
    return true;
}

// Null means no entry at `p`; textAt and getStringRef both turn that into an empty string.
const char* sLaw::tableText(int32_t p) const
{
    if (table == nullptr || p < 0 || p >= tableCount)
        return nullptr;
    return table[p];
}

// The dB laws keep "#f" or "#l" as their format. Those are markers for floatLaw and cannot print a
// number, so a real format is substituted here.
const char* sLaw::numberFormat() const
{
    return type == ntFader || type == ntLevel ? "%+5.1f" : format;
}

// Writes the text of position `p` to `out` and returns its length. The size of `out` is not known
// here: `room` is only a nominal limit, so the caller must provide space for the longest text of
// the law and its NUL.
int sLaw::textAt(int32_t p, char* out) const
{
    constexpr int room = 1000000;
    switch (type)
    {
        case ntInt:
            return myspfValue(out, room, format, p);
        case ntEnum:
        {
            const char* t = tableText(p);
            if (t == nullptr)
                t = "";
            const size_t n = std::strlen(t);
            std::memcpy(out, t, n + 1);
            return static_cast<int>(n);
        }
        case ntLin:
        case ntLog:
            return myspfValue(out, room, format, valueAt(p));
        case ntFader:
        case ntLevel:
        {
            const float v = valueAt(p);
            // No fader position need fall exactly on 0 dB: 767 of 1023 is -0.0098, which the
            // signed format would print as -0.0. The narrow window prints it as a plain zero.
            if (v > -0.01f && v < 0.01f)
                return myspfValue(out, room, "  0.0", 0.0);
            // Position 1 of 1023 is about -89.5 dB and still prints as a number; only position 0,
            // at -144, falls through to the infinity text.
            if (v > -90.0f)
                return myspfValue(out, room, numberFormat(), v);
            return myspfValue(out, room, "  -oo", 0.0);
        }
        default:
            out[0] = 0;
            return 0;
    }
}

Cparam::Cparam(const char* paramName, int paramId, float fmin, float fmax, int steps, const char* format, Tunit unit)
    : Cnode(paramName, paramId, ParamTag{})
{
    publish(floatLaw(fmin, fmax, steps, format, unit));
}

Cparam::Cparam(const char* paramName, int paramId, float fmin, float fmax, int steps, const char* format)
    : Cparam(paramName, paramId, fmin, fmax, steps, format, unitNone)
{
}

Cparam::Cparam(const char* paramName, int paramId, int min, int max, const char* format, Tunit unit)
    : Cnode(paramName, paramId, ParamTag{})
{
    publish(intLaw(min, max, format, unit));
    // Zero may lie outside an integer's range, so the position starts at min. Relaxed order is
    // enough because no other thread knows the parameter yet.
    pos.store(min, std::memory_order_relaxed);
}

Cparam::Cparam(const char* paramName, int paramId, int min, int max, const char* format)
    : Cparam(paramName, paramId, min, max, format, unitNone)
{
}

Cparam::Cparam(const char* paramName, int paramId, int min, int max, Tunit unit)
    : Cparam(paramName, paramId, min, max, "%d", unit)
{
}

Cparam::Cparam(const char* paramName, int paramId, int min, int max) : Cparam(paramName, paramId, min, max, "%d") {}

Cparam::Cparam(const char* paramName, int paramId, int count, const char* const* table)
    : Cnode(paramName, paramId, ParamTag{})
{
    publish(enumLaw(count, table));
}

Cparam::Cparam(const char* paramName, int paramId, int length) : Cnode(paramName, paramId, ParamTag{})
{
    publish(stringLaw(length));
    // The trailing parentheses zero the buffer, so the text starts empty. storeText copies max + 1
    // bytes into it, so a string law's max must not grow while this buffer is in use.
    text = new char[static_cast<size_t>(law().max) + 1]();
}

Cparam::~Cparam()
{
    delete[] text;
}

// internLaw has finished the record before the pointer is released to other threads. The previous
// record stays in the pool, so a thread still holding it can go on reading.
void Cparam::publish(const sLaw& l)
{
    lawPtr.store(internLaw(l), std::memory_order_release);
}

// Replaces the law and returns to position 0, marked not valid. The store functions skip an equal
// position only when the parameter is valid, so the first write after this counts as a change even
// if it sets 0. Nothing is notified here.
void Cparam::define(float fmin, float fmax, int steps, const char* format, Tunit unit)
{
    publish(floatLaw(fmin, fmax, steps, format, unit));
    pos.store(0, std::memory_order_relaxed);
    valid.store(false, std::memory_order_relaxed);
    nolink.store(false, std::memory_order_relaxed);
}

// The same reset as in define: the next store counts as a change even when it selects entry 0.
void Cparam::defineEnum(int count, const char* const* table)
{
    publish(enumLaw(count, table));
    pos.store(0, std::memory_order_relaxed);
    valid.store(false, std::memory_order_relaxed);
    nolink.store(false, std::memory_order_relaxed);
}

// Tells the direct parent that this child has changed; without a parent nothing happens. Every
// store calls it after the new value is in place, so the parent reads the new value and not the
// old one.
void Cparam::update()
{
    if (Cnode* p = getParent())
    {
        p->update();
        p->update(getId());
    }
}

int Cparam::getNumSteps() const
{
    const sLaw& l = law();
    switch (l.type)
    {
        case ntInt:
        {
            // Taken in 64 bits because max - min can overflow an int: the full int range spans
            // 4294967295. A range of -12 to 12 gives 25 steps, and min and max in the wrong order
            // give the same count.
            const int64_t span = int64_t(l.max) - int64_t(l.min);
            const int64_t steps = (span < 0 ? -span : span) + 1;
            return steps > INT32_MAX ? INT32_MAX : static_cast<int>(steps);
        }
        case ntString:
            // A string has no steps; its capacity in characters is returned instead.
            return l.max;
        default:
            return l.max + 1;
    }
}

void Cparam::getFloatRange(float& lo, float& hi) const
{
    const sLaw& l = law();
    switch (l.type)
    {
        case ntInt:
        case ntEnum:
            lo = static_cast<float>(l.min);
            hi = static_cast<float>(l.max);
            break;
        case ntLin:
            lo = l.fmin;
            hi = l.fmax;
            break;
        case ntLog:
            lo = l.fmin;
            // Recomputed from k so that it equals what valueAt gives for the last position,
            // rounding included. A law with one position has k = 0, so hi equals lo.
            hi = l.fmin * std::exp(static_cast<float>(l.max) * l.k);
            break;
        case ntFader:
        case ntLevel:
            // The ends of the dB curve: position 0 is -144, and the last position is 40 - 30 = 10.
            lo = -144.0f;
            hi = 10.0f;
            break;
        default:
            lo = 0.0f;
            hi = 0.0f;
            break;
    }
}

float Cparam::getFloat() const
{
    return law().valueAt(getInt());
}

int Cparam::getString(char* out) const
{
    const sLaw& l = law();
    if (l.type == ntString)
        return copyStorableText(out, l.max, text != nullptr ? text : "", l.max);
    return l.textAt(getInt(), out);
}

// Returns a pointer, not a copy: either the parameter's own buffer, whose content the next text
// store changes, or an entry of the enum table. Numeric laws give an empty string, not the number
// as text; getString formats that.
const char* Cparam::getStringRef() const
{
    const sLaw& l = law();
    if (l.type == ntString && text != nullptr)
        return text;
    if (l.type == ntEnum)
        if (const char* t = l.tableText(getInt()))
            return t;
    return "";
}

// Applied at the head of storePosition, storePositionIf and copyPosition, so callers may pass any
// int. storeMixerPosition relies on storePosition having done it.
int Cparam::clampPosition(int p) const
{
    const sLaw& l = law();
    return p < l.min ? l.min : (p > l.max ? l.max : p);
}

// Raises the stamp to `to` and never lowers it: a stamp of 7 stays 7 when raised to 5 and becomes
// 9 when raised to 9. A failed exchange reloads `held`, so the loop ends as soon as another thread
// has stored something as new.
void Cparam::raiseStamp(uint64_t to)
{
    uint64_t held = stamp.load(std::memory_order_relaxed);
    while (held < to && !stamp.compare_exchange_weak(held, to, std::memory_order_relaxed))
    {
    }
}

int Cparam::getStampedInt(uint64_t& stampOut) const
{
    // Pairs with the release store of a write: a position read here comes with its write's stamp or a newer one.
    const int p = pos.load(std::memory_order_acquire);
    stampOut = stamp.load(std::memory_order_relaxed);
    return p;
}

// Called after update(), because a parent may react by writing other parameters on this same
// thread, and each such write replaces the note. It must also come before notify, during which the
// sink may ask for the stamp.
void Cparam::noteWrite(uint64_t written) const
{
    lastWrite = sLastWrite{this, written};
}

// Returns 0 when the calling thread's latest write was to another parameter. The change clock
// hands out numbers from 1, so 0 is no real stamp.
uint64_t stampOfLastWrite(const Cnode* p)
{
    return lastWrite.param == p ? lastWrite.stamp : 0;
}

// `outer` takes its copy before anything changes, which lets the destructor undo all of it. A zero
// `queued` or a null `judge` keeps the enclosing scope's value, so a nested scope can deepen the
// nesting without changing the moment.
CmixerScope::CmixerScope(uint64_t queued, CmixerJudge* judge) : outer(mixerScope)
{
    ++mixerScope.depth;
    if (queued != 0)
    {
        mixerScope.moment = queued;
        mixerScope.queued = queued;
        mixerScope.answer = false;
    }
    if (judge != nullptr)
        mixerScope.judge = judge;
}

// A scope for a single message inside one that already has a judge and a queue time: the judge
// turns the address into the moment that this message's writes will carry. Without either, the
// enclosing moment stays in force.
CmixerScope::CmixerScope(const char* address, int length) : outer(mixerScope)
{
    ++mixerScope.depth;
    if (mixerScope.judge != nullptr && mixerScope.queued != 0 && address != nullptr && length > 0)
    {
        bool answer = false;
        mixerScope.moment = mixerScope.judge->messageMoment(address, length, mixerScope.queued, answer);
        mixerScope.answer = answer;
    }
}

// Puts back the whole saved state. Scopes must therefore end in reverse order and on the thread
// that opened them, as the state is thread-local.
CmixerScope::~CmixerScope()
{
    mixerScope = outer;
}

bool CmixerScope::active()
{
    return mixerScope.depth > 0;
}

uint64_t CmixerScope::moment()
{
    return mixerScope.depth > 0 ? mixerScope.moment : 0;
}

// Stores a position received from the mixer under its message's moment instead of a new one.
// Returns true only if the position was replaced, or confirmed for a parameter that was not valid,
// which makes setInt notify.
bool Cparam::storeMixerPosition(int p, const CmixerScope::sState& scope)
{
    if (scope.judge != nullptr && !scope.judge->mayLand(*this, p, nullptr, scope.queued, scope.answer))
        return false;
    const uint64_t queued = scope.moment;
    uint64_t held = 0;
    int expected = getStampedInt(held);
    // A newer write stays: with a held stamp of 42, a message of moment 40 is refused, while a
    // held stamp of 40 lets it land.
    if (held > queued)
        return false;
    // The stamp goes first, as in every write. A write that another thread makes meanwhile stores its newer stamp
    // before its position, so it either makes the exchange fail or stores its position after it: its value stays.
    raiseStamp(queued);
    if (p == expected && isValid())
        return false;
    if (!pos.compare_exchange_strong(expected, p, std::memory_order_acq_rel, std::memory_order_relaxed))
        return false;
    valid.store(true, std::memory_order_relaxed);
    update();
    noteWrite(queued);
    return true;
}

// The path of every setInt. The result says whether there is something to notify. Inside a mixer
// scope that has a moment, the write is handed to storeMixerPosition and takes no new number from
// the clock.
bool Cparam::storePosition(int p)
{
    p = clampPosition(p);
    if (mixerScope.depth > 0 && mixerScope.moment != 0)
        return storeMixerPosition(p, mixerScope);
    if (p == getInt() && isValid())
        return false;
    // The stamp goes first: whoever reads the new position with getStampedInt sees the new stamp too, and a copy
    // that read the old position fails on it (copyPosition).
    const uint64_t written = advanceChangeClock();
    stamp.store(written, std::memory_order_relaxed);
    // The exchange returns the position actually overwritten, which may differ from the one tested
    // above if another thread wrote in between.
    const int replaced = pos.exchange(p, std::memory_order_acq_rel);
    const bool wasValid = valid.exchange(true, std::memory_order_relaxed);
    // A named object, so it lives until the function returns, past update() and noteWrite; a
    // temporary would end on this line.
    const ChistoryStore looked(*this, replaced, p, wasValid);
    update();
    noteWrite(written);
    return true;
}

// Stores `p` only if the position is still `expected`, so a value computed from an earlier reading
// cannot overwrite a later write. It ignores the mixer scope and does not notify; the caller does
// that when it returns true.
bool Cparam::storePositionIf(int expected, int p)
{
    p = clampPosition(p);
    if (p == expected && isValid())
        return false;
    const uint64_t written = advanceChangeClock();
    raiseStamp(written);
    if (!pos.compare_exchange_strong(expected, p, std::memory_order_acq_rel, std::memory_order_relaxed))
        return false;
    valid.store(true, std::memory_order_relaxed);
    update();
    noteWrite(written);
    return true;
}

// Takes over a position along with the stamp of the change it came from, instead of drawing a new
// one. Only `changed` notifies; `unchanged` still raises the stamp, and `refused` means another
// write came first and leaves the stamp alone.
Cparam::Tcopy Cparam::copyPosition(int expected, int p, uint64_t changeStamp)
{
    p = clampPosition(p);
    if (p == expected && isValid())
    {
        raiseStamp(changeStamp);
        return Tcopy::unchanged;
    }
    if (!pos.compare_exchange_strong(expected, p, std::memory_order_acq_rel, std::memory_order_relaxed))
        return Tcopy::refused;
    raiseStamp(changeStamp);
    valid.store(true, std::memory_order_relaxed);
    update();
    noteWrite(changeStamp);
    notify(this);
    return Tcopy::changed;
}

bool Cparam::storeText(const char* newText, int length)
{
    const sLaw& l = law();
    if (l.type != ntString || text == nullptr || newText == nullptr)
        return false;

    // The text is brought into its stored form before any comparison, so input that differs only
    // in what copyStorableText drops counts as unchanged. The vector starts zeroed, so copying all
    // max + 1 bytes later copies no undefined ones.
    std::vector<char> storable(static_cast<size_t>(l.max) + 1);
    copyStorableText(storable.data(), l.max, newText, length);
    // A value from the mixer is judged, then stamped with its message's moment (none outside a scope); any other
    // value takes a new moment.
    uint64_t written = CmixerScope::moment();
    if (written != 0)
    {
        if (mixerScope.judge != nullptr &&
            !mixerScope.judge->mayLand(*this, 0, storable.data(), mixerScope.queued, mixerScope.answer))
            return false;
        if (getStamp() > written)
            return false;
        raiseStamp(written);
    }
    std::string replaced;
    bool wasValid = false;
    {
        // Compared and copied under the lock every text store takes, so a compare-and-store (storeTextIf) is whole.
        const std::lock_guard<std::mutex> guard(textLock);
        const bool same = std::strcmp(storable.data(), text) == 0;
        if (same && isValid())
            return false;
        // Drawn inside the lock, so that local writes get their stamps in the order in which their
        // texts land.
        if (written == 0)
        {
            written = advanceChangeClock();
            stamp.store(written, std::memory_order_relaxed);
        }
        replaced = text;
        if (!same)
            std::memcpy(text, storable.data(), storable.size());
        wasValid = valid.exchange(true, std::memory_order_relaxed);
    }
    // Runs after the lock is released: update() may lead to another text store on this thread, and
    // textLock is not recursive. `replaced` was copied under the lock because the old text is gone
    // by now.
    const ChistoryStore looked(*this, replaced.c_str(), wasValid);
    update();
    noteWrite(written);
    return true;
}

// The text counterpart of storePositionIf. `expected` is compared with the stored form of the
// text, and the stamp is raised only once the store is certain. Like its counterpart it leaves the
// notification to the caller.
bool Cparam::storeTextIf(const char* expected, const char* newText, int length)
{
    const sLaw& l = law();
    if (l.type != ntString || text == nullptr || newText == nullptr || expected == nullptr)
        return false;
    std::vector<char> storable(static_cast<size_t>(l.max) + 1);
    copyStorableText(storable.data(), l.max, newText, length);
    uint64_t written = 0;
    {
        const std::lock_guard<std::mutex> guard(textLock);
        if (std::strcmp(text, expected) != 0 || (std::strcmp(text, storable.data()) == 0 && isValid()))
            return false;
        written = advanceChangeClock();
        raiseStamp(written);
        std::memcpy(text, storable.data(), storable.size());
        valid.store(true, std::memory_order_relaxed);
    }
    update();
    noteWrite(written);
    return true;
}

// Notifies only on a change, so a listener that writes the same value back does not start an
// endless exchange.
void Cparam::setInt(int p)
{
    if (storePosition(p))
        notify(this);
}

// Added in 64 bits, since the sum of two ints can overflow. The result is cut to the int range
// here and to the law's range in storePosition.
void Cparam::adjust(int delta)
{
    const int64_t target = int64_t(getInt()) + delta;
    setInt(target > INT32_MAX ? INT32_MAX : (target < INT32_MIN ? INT32_MIN : static_cast<int>(target)));
}

// Any nonzero position becomes 0. The position is read again for the result because the store may
// have clamped or refused the request: with a range of 1 to 5, flipping 3 yields 1.
int Cparam::flip()
{
    setInt(getInt() == 0 ? 1 : 0);
    return getInt();
}

void Cparam::setFloat(float v)
{
    const sLaw& l = law();
    if (l.type == ntString)
        return;
    setInt(l.positionFor(v));
}

bool Cparam::setString(const char* newText)
{
    if (newText == nullptr)
        return false;
    return setString(newText, static_cast<int>(std::strlen(newText)));
}

// The result tells whether the text was understood, not whether the value changed. Numbers out of
// range are accepted and clamped by setInt.
bool Cparam::setString(const char* newText, int length)
{
    if (newText == nullptr)
        return false;
    length = textLength(newText, length);
    // A text starting with a backslash is accepted but stores nothing, whatever the law.
    if (length > 0 && newText[0] == '\\')
        return true;

    const sLaw& l = law();
    switch (l.type)
    {
        case ntString:
            if (storeText(newText, length))
                notify(this);
            return true;
        case ntInt:
        {
            int v = 0;
            const int used = myatoi(&v, newText, length);
            if (used < 1 || !hasDigit(newText, used))
                return false;
            setInt(v);
            return true;
        }
        case ntEnum:
        {
            // "#" followed by a number selects an entry by index, clamped by setInt: "#9" on a
            // table of four gives entry 3. It is tested before the names, so an entry that itself
            // begins with "#" cannot be chosen by its name.
            if (length > 0 && newText[0] == '#')
            {
                int v = 0;
                const int used = myatoi(&v, newText + 1, length - 1);
                if (used < 1 || !hasDigit(newText + 1, used))
                    return false;
                setInt(v);
                return true;
            }
            for (int i = 0; i < l.tableCount; ++i)
            {
                const char* entry = l.table[i];
                // Both tests together demand the whole name: "EQ" does not select "EQ2". The text
                // holds no NUL within `length`, so a match proves the entry is at least that long
                // and entry[length] can be read. Among equal entries the first one wins.
                if (entry != nullptr && std::strncmp(entry, newText, static_cast<size_t>(length)) == 0 &&
                    entry[length] == 0)
                {
                    setInt(i);
                    return true;
                }
            }
            return false;
        }
        case ntFader:
        case ntLevel:
        case ntLin:
        case ntLog:
        {
            int32_t position = 0;
            if (!l.numberPosition(newText, length, position))
                return false;
            setInt(position);
            return true;
        }
        default:
            return false;
    }
}
