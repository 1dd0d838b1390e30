// The offline mixer logic: the couplings of one posted record, the solo indicator, and the change hooks of the strip
// and console nodes that belong to it.
#include "model/logic.h"

#include "model/application.h"
#include "model/pfactory_root.h"

#include <mutex>
#include <unordered_map>

int headampIndexFor(int v, int model)
{
    switch (model)
    {
        case 3:
            if (v >= 0 && v <= 3)
                return v;
            return v >= 4 && v <= 11 ? v + 12 : -1;
        case 2:
            if (v >= 0 && v <= 7)
                return v;
            return v >= 8 && v <= 15 ? v + 8 : -1;
        default:
            return v >= 0 && v < numInputs ? v : -1;
    }
}

namespace
{
constexpr int numBusSends = 6;
constexpr int firstBusSoloSwitch = 39; // id of the solo switch of bus 1 (/-stat/solosw/40)

bool isOn(const Cparam* p)
{
    return p != nullptr && p->getInt() != 0;
}

bool isAncestor(const Cnode* ancestor, const Cnode* node)
{
    for (const Cnode* n = node; n != nullptr; n = n->getParent())
        if (n == ancestor)
            return true;
    return false;
}

// The mixer tree a node belongs to, found through its ancestors; null for a node of any other tree or a detached one.
Croot* mixerTreeOf(const Cnode* node)
{
    if (node == nullptr)
        return nullptr;
    const Cnode* top = node;
    while (top->getParent() != nullptr)
        top = top->getParent();
    if (top == root)
        return root;
    return dynamic_cast<Croot*>(const_cast<Cnode*>(top));
}

Cheadamp* headampOf(const Croot& tree, const Cchannel* strip)
{
    if (strip == nullptr || strip->config == nullptr || strip->config->insrc == nullptr)
        return nullptr;
    const int h = headampIndexFor(strip->config->insrc->getInt(), Xmdl.load(std::memory_order_relaxed));
    return h >= 0 ? tree.headamp[h] : nullptr;
}

// A strip of the table, or null outside 0-31.
Cchannel* stripAt(const Croot& tree, int strip)
{
    return strip >= 0 && strip < numStrips ? tree.ch[strip] : nullptr;
}

// An input channel or bus whose stereo-link switch is on.
bool isLinked(const Croot& tree, int strip)
{
    const Cchannel* s = stripAt(tree, strip);
    return stripPartner(strip) >= 0 && s != nullptr && isOn(s->link);
}

void setupCuemix(Croot& tree)
{
    bool any = false;
    for (int strip = 0; strip < numStrips && !any; ++strip)
        any = isOn(tree.stat->soloSwitchOf(strip));
    tree.stat->solo->setInt(any ? 1 : 0);
}

// For every parameter the logic copied into and whose record has not come back yet: the parameter the copied value
// came from, and the position the copy stored. An entry is used up by the record of its parameter, and counts only
// while the parameter still holds the copied position (a newer change of it is a change of its own).
class CcopyOrigins
{
public:
    const Cparam* take(const Cparam* p)
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = entries.find(p);
        if (it == entries.end())
            return nullptr;
        const sEntry e = it->second;
        entries.erase(it);
        return e.position == p->getInt() ? e.origin : nullptr;
    }

    void note(const Cparam* dst, const Cparam* origin, int position)
    {
        std::lock_guard<std::mutex> guard(lock);
        // Entries whose records never came back (the link went online meanwhile) must not pile up.
        if (entries.size() >= maxEntries)
            entries.clear();
        entries[dst] = sEntry{origin, position};
    }

private:
    struct sEntry
    {
        const Cparam* origin;
        int position;
    };
    static constexpr size_t maxEntries = 8192;

    std::mutex lock;
    std::unordered_map<const Cparam*, sEntry> entries;
};

CcopyOrigins copyOrigins;

// For every parameter the logic wrote: the moment of the change clock of its latest write.
class CwriteTimes
{
public:
    void note(const Cparam* p, uint64_t moment)
    {
        std::lock_guard<std::mutex> guard(lock);
        // Bounded by the parameters of the trees; the guard only keeps a stray tree from growing it for ever.
        if (times.size() >= maxEntries)
            times.clear();
        times[p] = moment;
    }

    // Whether the logic wrote p at `moment` or later.
    bool writtenSince(const Cparam* p, uint64_t moment)
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto it = times.find(p);
        return it != times.end() && it->second >= moment;
    }

private:
    static constexpr size_t maxEntries = 1 << 17;

    std::mutex lock;
    std::unordered_map<const Cparam*, uint64_t> times;
};

CwriteTimes writeTimes;

// The couplings of one record of the mixer tree `tree`: `p` changed; the cascade it belongs to started at `origin`;
// the record was appended at the moment `posted` and reports a change with the stamp `cause`.
class Ccoupling
{
public:
    Ccoupling(Croot& t, Cparam* changed, const Cparam* cascadeOrigin, const sRecordStamps& stamps)
        : tree(t), cfg(*t.config), p(changed), origin(cascadeOrigin), posted(stamps.posted), cause(stamps.cause)
    {
    }

    void run(int type, int id);

private:
    // Writes a position for this record, with the stamp of the change the record reports (a copy reads the present
    // values, so what it writes is never older than that change). It never lands on a parameter whose stamp is
    // newer: a later change owns it, and the logic meets that change's record in its turn; nor on one that another
    // thread wrote meanwhile (copyPosition). A copy of another field of the changed send (`sibling`) carries a value
    // that is not the change itself: where the field holds that value already it leaves the field and its stamp
    // alone, and it does not land on a field that another change wrote after this record was posted (the user, or
    // the logic for that change): that change is on its way through the send pair, and may not have reached the
    // field copied from yet.
    Cparam::Tcopy write(Cparam* dst, int position, bool sibling = false) const
    {
        uint64_t held = 0;
        const int before = dst->getStampedInt(held);
        if (sibling && position == before && dst->isValid())
            return Cparam::Tcopy::unchanged;
        if (held > cause || (sibling && held != cause && (held > posted || writeTimes.writtenSince(dst, posted))))
            return Cparam::Tcopy::refused;
        const Cparam::Tcopy done = dst->copyPosition(before, position, cause);
        if (done != Cparam::Tcopy::refused)
            writeTimes.note(dst, changeClockNow());
        return done;
    }

    void setFloat(Cparam* dst, float value) const
    {
        if (dst != nullptr && dst->lawType() != ntString)
            write(dst, dst->law().positionFor(value));
    }

    // dst takes src's position, unless dst is where src's value came from: for p itself the origin of the cascade,
    // for any other source that source.
    void copy(Cparam* dst, const Cparam* src, bool sibling = false) const
    {
        if (dst == nullptr || src == nullptr || dst == src)
            return;
        const Cparam* from = src == p ? origin : src;
        if (dst == from)
            return;
        if (write(dst, src->getInt(), sibling && src != p) == Cparam::Tcopy::changed)
            copyOrigins.note(dst, from, dst->getInt());
    }

    void setupCuemix() const
    {
        bool any = false;
        for (int strip = 0; strip < numStrips && !any; ++strip)
            any = isOn(tree.stat->soloSwitchOf(strip));
        write(tree.stat->solo, any ? 1 : 0);
    }

    // Whether a link copy takes a parameter whose parent node has this type.
    bool sectionLinked(Tnodetype parentType) const
    {
        switch (parentType)
        {
            case ntPreamp:
                return isOn(cfg.linkPreamp);
            case ntEq:
            case ntEqband:
            case ntGeq:
                return isOn(cfg.linkEq);
            case ntGate:
            case ntDyn:
            case ntInsert:
                return isOn(cfg.linkDyn);
            case ntMix:
                return isOn(cfg.linkFdrmute);
            default:
                return true;
        }
    }

    // The stereo-link copy of a same-shaped subtree, position by position: no-link parameters are never copied, and a
    // parameter only while the link option of its parent's section is on.
    void linkCopy(Cnode* dst, Cnode* src) const;
    void copyHeadamps(int first) const;
    void linkSwitched(int first);
    void linkOptionOn();
    void soloPaired();
    void sendPaired(int strip);
    void generalCopy(int type, int strip);
    void headampLinked(int number);
    void muteGroup(int group);

    Croot& tree;
    Cconfig& cfg;
    Cparam* const p;
    const Cparam* const origin;
    const uint64_t posted;
    const uint64_t cause;
};

void Ccoupling::linkCopy(Cnode* dst, Cnode* src) const
{
    if (dst == nullptr || src == nullptr)
        return;
    if (dst->isParam() || src->isParam())
    {
        if (dst->isParam() && src->isParam())
        {
            auto* d = static_cast<Cparam*>(dst);
            if (!d->noLink() && d->getParent() != nullptr && sectionLinked(d->getParent()->getType()))
                copy(d, static_cast<Cparam*>(src));
        }
        return;
    }
    for (Cnode *d = dst->firstChild(), *s = src->firstChild(); d != nullptr && s != nullptr;
         d = d->nextSibling(), s = s->nextSibling())
        linkCopy(d, s);
}

// The headamp of the second channel of a pair takes the gain and then the phantom switch of the first one's, when the
// preamp link is on and both channels are fed by headamps.
void Ccoupling::copyHeadamps(int first) const
{
    if (!isOn(cfg.linkPreamp))
        return;
    const Cheadamp* a = headampOf(tree, stripAt(tree, first));
    Cheadamp* b = headampOf(tree, stripAt(tree, first + 1));
    if (a == nullptr || b == nullptr)
        return;
    copy(b->gain, a->gain);
    if (a->phantom != nullptr && b->phantom != nullptr)
        copy(b->phantom, a->phantom);
}

void Ccoupling::linkSwitched(int first)
{
    Cchannel* a = stripAt(tree, first);
    Cchannel* b = stripAt(tree, first + 1);
    if (a == nullptr || b == nullptr || stripPartner(first) != first + 1 || a->link != p)
        return;
    if (isOn(p))
    {
        linkCopy(b, a);
        if (first < numInputs)
        {
            copyHeadamps(first);
            setFloat(a->mix->pan, -100.0f);
            setFloat(b->mix->pan, 100.0f);
            for (int s = 0; s < numBusSends; s += 2)
            {
                setFloat(a->mix->send[s]->pan, -100.0f);
                setFloat(b->mix->send[s]->pan, 100.0f);
            }
        }
        else
        {
            setFloat(a->mix->pan, -100.0f);
            setFloat(b->mix->pan, 100.0f);
            const int from = first - stripFirstBus;
            for (int j = 0; j < numInputs; ++j)
            {
                const Cchsend* src = tree.ch[j]->mix->send[from];
                Cchsend* dst = tree.ch[j]->mix->send[from + 1];
                copy(dst->level, src->level);
                copy(dst->tap, src->tap);
                copy(dst->grpon, src->grpon);
            }
        }
        Cparam* soloA = tree.stat->soloSwitchOf(first);
        Cparam* soloB = tree.stat->soloSwitchOf(first + 1);
        if (isOn(soloA))
            write(soloB, 1);
        if (isOn(soloB))
            write(soloA, 1);
    }
    setupCuemix();
}

void Ccoupling::linkOptionOn()
{
    if (!isOn(p))
        return;
    int firsts[numChannelLinks + numBusLinks];
    for (int k = 0; k < numChannelLinks; ++k)
        firsts[k] = 2 * k;
    for (int j = 0; j < numBusLinks; ++j)
        firsts[numChannelLinks + j] = stripFirstBus + 2 * j;

    for (const int first : firsts)
    {
        Cchannel* a = tree.ch[first];
        Cchannel* b = tree.ch[first + 1];
        if (!isOn(a->link))
            continue;
        if (p == cfg.linkPreamp)
        {
            linkCopy(b->preamp, a->preamp);
            if (first < numInputs)
                copyHeadamps(first);
        }
        else if (p == cfg.linkEq)
        {
            linkCopy(b->eq, a->eq);
            linkCopy(b->geq, a->geq);
        }
        else if (p == cfg.linkDyn)
        {
            linkCopy(b->gate, a->gate);
            linkCopy(b->dyn, a->dyn);
        }
        else if (p == cfg.linkFdrmute)
        {
            linkCopy(b->mix, a->mix);
            linkCopy(b->grp, a->grp);
        }
    }
}

void Ccoupling::soloPaired()
{
    const int s = p->getId();
    if (s < 0 || s >= Cstate::numSoloSwitches || tree.stat->solosw[s] != p)
        return;
    if (s < numInputs && isLinked(tree, s))
        copy(tree.stat->solosw[s ^ 1], p);
    else if (s >= firstBusSoloSwitch && s < firstBusSoloSwitch + numBusSends &&
             isLinked(tree, s - firstBusSoloSwitch + stripFirstBus))
        copy(tree.stat->solosw[((s - firstBusSoloSwitch) ^ 1) + firstBusSoloSwitch], p);
}

void Ccoupling::sendPaired(int strip)
{
    const auto* send = dynamic_cast<const Cchsend*>(p->getParent());
    const Cchannel* s = stripAt(tree, strip);
    if (send == nullptr || s == nullptr || s->mix == nullptr || !isAncestor(s, send))
        return;
    const int d = send->send;
    if (d < 0 || d >= numBusSends || (d ^ 1) >= s->mix->sends || !isLinked(tree, stripFirstBus + d))
        return;
    Cchsend* other = s->mix->send[d ^ 1];
    copy(other->level, send->level, true);
    copy(other->tap, send->tap, true);
    copy(other->grpon, send->grpon, true);
}

void Ccoupling::generalCopy(int type, int strip)
{
    bool allowed = false;
    switch (type)
    {
        case ntPreamp:
            allowed = isOn(cfg.linkPreamp);
            break;
        case ntEq:
        case ntEqband:
        case ntGeq:
            allowed = isOn(cfg.linkEq);
            break;
        case ntGate:
        case ntDyn:
        case ntInsert:
            allowed = isOn(cfg.linkDyn);
            break;
        case ntMix:
            allowed = isOn(cfg.linkFdrmute);
            break;
        case ntConfig:
        case ntSend:
        case ntAutomix:
            allowed = true;
            break;
        default:
            break;
    }
    if (!allowed || p->noLink() || !isLinked(tree, strip))
        return;
    const Cchannel* s = tree.ch[strip];
    if (!isAncestor(s, p))
        return;
    // p lies below the strip, so its path is the strip's path, a "/" and the part below.
    const int cut = s->getPathLen() + 1;
    if (s->getPathLen() <= 0 || p->getPathLen() <= cut || p->getPath()[cut - 1] != '/')
        return;
    Cnode* target = tree.ch[stripPartner(strip)]->locateChild(p->getPath() + cut, p->getPathLen() - cut);
    if (target != nullptr && target->isParam() && !static_cast<Cparam*>(target)->noLink())
        copy(static_cast<Cparam*>(target), p);
}

void Ccoupling::headampLinked(int number)
{
    if (!isOn(cfg.linkPreamp) || number < 1 || number > numHeadamps)
        return;
    const Cheadamp* source = tree.headamp[number - 1];
    if (p != source->gain && (p != source->phantom || p == nullptr))
        return;
    for (int j = 0; j < numInputs; ++j)
    {
        if (!isLinked(tree, j) || headampOf(tree, tree.ch[j]) != source)
            continue;
        Cheadamp* partner = headampOf(tree, tree.ch[j ^ 1]);
        if (partner != nullptr)
            copy(p == source->gain ? partner->gain : partner->phantom, p);
    }
}

void Ccoupling::muteGroup(int group)
{
    if (group < 0 || group >= numMuteGroups || cfg.mute[group] != p || isOn(tree.prefs->hardmute))
        return;
    const int bit = 1 << group;
    if (isOn(p))
    {
        for (int i = 0; i < stripMain; ++i)
            if ((tree.ch[i]->grp->mute->getInt() & bit) != 0)
                write(tree.ch[i]->mix->on, 0);
        return;
    }
    int active = 0;
    for (int g = 0; g < numMuteGroups; ++g)
        if (isOn(cfg.mute[g]))
            active |= 1 << g;
    for (int i = 0; i < stripMain; ++i)
    {
        const int mask = tree.ch[i]->grp->mute->getInt();
        if ((mask & bit) != 0 && (mask & active) == 0)
            write(tree.ch[i]->mix->on, 1);
    }
}

void Ccoupling::run(int type, int id)
{
    const Csolo& solo = *cfg.solo;
    if (p == tree.stat->solo || p == tree.stat->keysolo || type == ntSolo || type == ntSolosw || p == solo.dimpfl ||
        (p == solo.dimatt && isOn(solo.dimpfl)))
        setupCuemix();

    switch (type)
    {
        case ntLink:
            linkSwitched(id);
            break;
        case ntLinkcfg:
            linkOptionOn();
            break;
        case ntSolosw:
            soloPaired();
            break;
        case ntHeadamp:
            headampLinked(id);
            break;
        case ntMutegroup:
            muteGroup(id);
            break;
        default:
            break;
    }
    if (type == ntSend)
        sendPaired(id);
    if (type >= ntConfig && type <= ntAutomix)
        generalCopy(type, id);
}
} // namespace

int logicprocessMessage(const sMSG* record)
{
    if (record == nullptr || record->kind != 'N' || record->ptr == nullptr)
        return 0;
    auto* node = static_cast<Cnode*>(record->ptr);
    if (!node->isParam())
        return 0;
    auto* p = static_cast<Cparam*>(node);
    Croot* tree = mixerTreeOf(p);
    if (tree == nullptr)
        return 0;
    const Cparam* origin = copyOrigins.take(p);
    sRecordStamps stamps = CmessageQueue::handledRecordStamps();
    if (stamps.posted == 0)
    {
        // Not handed over by the queue thread: the record counts as posted now, for the change p holds.
        stamps.posted = changeClockNow() + 1;
        stamps.cause = p->getStamp();
    }
    Ccoupling(*tree, p, origin != nullptr ? origin : p, stamps).run(record->op, record->id);
    return 0;
}

void solo_setupcuemix()
{
    if (root != nullptr)
        setupCuemix(*root);
}

// The two records are display refreshes, not changes: they are posted in the 'I' form, which the queue hands to the
// pages and the offline logic as 'N' but never sends, so a mask change never writes the editor's solo or hard-mute
// state over the mixer's.
void Cgrpmap::update()
{
    Croot* tree = mixerTreeOf(this);
    if (tree == nullptr)
        return;
    if (Cparam* solo = tree->stat->solo; isOn(solo))
        solo->postChange(solo, 'I');
    if (Cparam* hardmute = tree->prefs->hardmute; isOn(hardmute) || isOn(tree->prefs->dcamute))
        hardmute->postChange(hardmute, 'I');
}

void Cgeq::update()
{
    auto* s = dynamic_cast<Cchannel*>(getParent());
    if (s != nullptr && s->eq != nullptr && s->eq->mode != nullptr && s->eq->mode->getInt() != 0)
        s->eq->update();
}

void Cchpreamp::update()
{
    auto* s = dynamic_cast<Cchannel*>(getParent());
    if (rtnsw != nullptr && s != nullptr && s->config != nullptr)
        s->config->update();
}

void Cdca::update()
{
    const Croot* tree = mixerTreeOf(this);
    const int bit = getId() - stripFirstDca;
    if (tree == nullptr || bit < 0 || bit >= numDcas)
        return;
    for (int i = 0; i < stripMain; ++i)
    {
        Cchannel* s = tree->ch[i];
        if (s->grp->dca != nullptr && ((s->grp->dca->getInt() >> bit) & 1) != 0)
            s->mix->update();
    }
}
