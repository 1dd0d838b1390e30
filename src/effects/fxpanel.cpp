// The panel engine: the face by algorithm, the widget table built, bound, refreshed and hidden by its rules, the local
// mirror switches of enumerations, and the hooks; also the effect meter block and parameter helpers of the contract.
#include "effects/fxpanel.h"

#include "controls/buttoncontrol.h"
#include "controls/fadercontrol.h"
#include "controls/rotarycontrol.h"
#include "effects/fx.h"
#include "images/ImageResources.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

namespace
{
constexpr juce::uint32 faceLine = 0xffededed;

// The size a fader of `skin` takes: its track image, or the hidden slider's extent.
juce::Rectangle<int> faderArea(FadType skin)
{
    // A skin with a track image takes the image's size. Without one the size comes from the hidden
    // slider, which starts `sliderTop` below the top edge, so that offset is part of the height.
    const FxFader::Skin s = FxFader::skin(skin);
    if (s.background != nullptr)
    {
        const juce::Image track = corvel::getImage(s.background);
        return {track.getWidth(), track.getHeight()};
    }
    return {s.sliderWidth, s.sliderTop + s.sliderHeight};
}

bool isButton(FxKind kind)
{
    // A click area is left out on purpose: `build` makes it a `jButton`, while `detach` casts
    // whatever passes this test to `FxButton`.
    return kind == FxKind::button || kind == FxKind::stackedButton || kind == FxKind::splitButton;
}
} // namespace

const int16_t* effectMeterBlock(const sMSG* msg, int slot)
{
    // A record of another kind, another id, no data or a slot out of range all give null, so
    // `processMessage` can pass its slot unchecked, even the -1 it holds before the first
    // `setParams`.
    if (msg == nullptr || !isMeterRecord(*msg) || msg->id != effectMeterSlot || msg->ptr == nullptr || slot < 0 ||
        slot >= Croot::numFxUnits)
        return nullptr;
    // The offset counts 16-bit values, not bytes. With 14 values to a block, slot 3 begins at
    // value 42.
    return static_cast<const int16_t*>(msg->ptr) + effectMeterValues * slot;
}

Cparam* effectParam(int slot, int index)
{
    // Both indexes are range-checked here, which lets callers compute an index (side start plus
    // offset, or a band's stride) and simply test the result for null.
    if (root == nullptr || slot < 0 || slot >= Croot::numFxUnits || index < 0 || index >= Cfxunit::numSlots)
        return nullptr;
    return root->fx[slot]->par[index];
}

// ---- building

FxPanel::FxPanel(const FxFace* faces, int count, FxDrawnFace face, std::vector<FxWidget> widgets,
                 std::vector<FxMirror> mirrorTable)
    : faceTable(faces), faceCount(count), drawnFace(face), mirrors(std::move(mirrorTable))
{
    // `localElement` checks against `localButtons` and then indexes the node's `fxbtn`, and
    // `ownWrites` has that length too. The two counts must therefore agree.
    static_assert(localButtons == Cfxnode::numButtons);
    // -1 means that no write of the panel's own is pending. 0 would not do, as it is a value the
    // panel does write.
    ownWrites.fill(-1);
    placed.reserve(widgets.size());
    for (const FxWidget& w : widgets)
        build(w);
}

// Buttons are taken off the listener list before the rows are destroyed. The loop need not know
// which ones `build` registered: removing a listener that was never added does nothing.
FxPanel::~FxPanel()
{
    for (Row& r : placed)
        if (auto* b = dynamic_cast<juce::Button*>(r.widget.get()))
            b->removeListener(this);
}

void FxPanel::build(const FxWidget& spec)
{
    Row row;
    row.spec = spec;
    // The row's own w × h holds for click areas and views. The other kinds replace it below with a
    // size taken from their image or skin.
    juce::Rectangle<int> area{spec.w, spec.h};
    switch (spec.kind)
    {
        case FxKind::knob:
        case FxKind::needle:
        {
            const juce::Image strip = corvel::getImage(spec.image);
            // At least one frame, because the count divides the strip's width below.
            const int frames = juce::jmax(1, spec.frames);
            row.widget = std::make_unique<FxRotary>(strip, frames, spec.step, spec.offset);
            // Frames lie side by side, so one frame is the strip's width divided by the count at
            // full height: a strip 2560 wide with 64 frames gives a widget 40 wide.
            area = {strip.getWidth() / frames, strip.getHeight()};
            break;
        }
        case FxKind::fader:
            row.widget = std::make_unique<FxFader>(spec.skin, 0, spec.highest);
            area = faderArea(spec.skin);
            break;
        case FxKind::button:
        case FxKind::stackedButton:
        case FxKind::splitButton:
        {
            std::unique_ptr<FxButton> b;
            if (spec.kind == FxKind::button)
                b = std::make_unique<FxButton>(corvel::getImage(spec.image), corvel::getImage(spec.image2));
            else if (spec.kind == FxKind::stackedButton)
                b = std::make_unique<FxButton>(corvel::getImage(spec.image));
            else
                b = std::make_unique<FxButton>(corvel::getImage(spec.image), FxButton::Split::leftRight);
            // The size has to be read here, before the pointer is moved into the row.
            area = {b->imageWidth, b->imageHeight};
            // Only a switch without a parameter reports to the panel, through `buttonClicked` to
            // `clicked`. One with a parameter is served by its binding and must not arrive there
            // as well.
            if (spec.ref.source == FxSource::none)
                b->addListener(this);
            row.widget = std::move(b);
            break;
        }
        case FxKind::clickArea:
        {
            auto b = std::make_unique<jButton>();
            b->addListener(this);
            row.widget = std::move(b);
            break;
        }
        case FxKind::view:
            if (spec.make != nullptr)
                row.widget = spec.make(spec.arg);
            // A view row without a factory, or whose factory returns null, gets an empty
            // component. The row keeps its number and the lines below can use the widget
            // unchecked. `attach`, `detach` and `show` pass over it because it is no `FxView`.
            if (row.widget == nullptr)
                row.widget = std::make_unique<juce::Component>();
            break;
    }
    row.widget->setBounds(area.withPosition(spec.x, spec.y));
    addAndMakeVisible(*row.widget);
    // Rows are appended in table order, so a row's number is its place in the table. `clicked`,
    // `paramFor` and the panels' row constants rely on that.
    placed.push_back(std::move(row));
}

juce::Component* FxPanel::getWidget(int row) const
{
    return row >= 0 && row < getWidgetCount() ? placed[static_cast<size_t>(row)].widget.get() : nullptr;
}

Cparam* FxPanel::getBound(int row) const
{
    return row >= 0 && row < getWidgetCount() ? placed[static_cast<size_t>(row)].bound : nullptr;
}

// ---- binding

int FxPanel::sideFirst(int, int) const
{
    return 0;
}

bool FxPanel::hasSides(int algorithm) const
{
    return ChannelEffect::getFxLayerMax(algorithm) > 1;
}

Cparam* FxPanel::resolve(const FxRef& ref) const
{
    if (slot < 0 || slot >= Croot::numFxUnits)
        return nullptr;
    // `effects` may be indexed only after the range check above. Without a local tree `node` is
    // null, and the local references below resolve to null.
    Cfxnode* node = local != nullptr ? local->effects[slot] : nullptr;
    switch (ref.source)
    {
        case FxSource::none:
            return nullptr;
        case FxSource::unit:
            return effectParam(slot, ref.index);
        case FxSource::side:
            return sideParam(ref.index);
        case FxSource::computed:
            // The function gets the stored layer and algorithm and returns an index into the whole
            // unit. `first` is not added, so it must account for the side itself.
            return ref.function != nullptr ? effectParam(slot, ref.function(ref.index, layer, alg)) : nullptr;
        case FxSource::fxbtn:
            return localElement(ref.index);
        case FxSource::fxlayer:
            // An algorithm without sides yields null here, and `bindRow` then hides the side
            // switch under the default rule.
            return node != nullptr && hasSides(alg) ? node->fxlayer : nullptr;
        case FxSource::haldenVu:
            return node != nullptr ? node->fxhaldencomp_vu : nullptr;
        case FxSource::prentaVu:
            return node != nullptr ? node->fxprentacomp_vu : nullptr;
        case FxSource::quintorSel:
            return node != nullptr ? node->fxquintorsel : nullptr;
    }
    return nullptr;
}

Cparam* FxPanel::paramFor(int, const FxRef& ref) const
{
    return resolve(ref);
}

Cparam* FxPanel::sideParam(int index) const
{
    // A negative index is refused before `first` is added. With a side starting at 6, index -1
    // would otherwise name parameter 5, which belongs to the other side.
    return index < 0 ? nullptr : effectParam(slot, first + index);
}

Cparam* FxPanel::localElement(int element) const
{
    if (local == nullptr || slot < 0 || slot >= Croot::numFxUnits || element < 0 || element >= localButtons)
        return nullptr;
    return local->effects[slot]->fxbtn[element];
}

void FxPanel::setParams(int s, int l, int a)
{
    // `resolve`, `sideParam` and the hooks read these four fields, so all of them must be set
    // before the first row is bound.
    slot = s;
    layer = l;
    alg = a;
    first = sideFirst(l, a);
    for (int i = 0; i < getWidgetCount(); ++i)
        bindRow(i);
    // Mirrors come after the rows because `syncMirror` re-shows widgets through `refresh`, which
    // finds them by the binding just made.
    for (const FxMirror& m : mirrors)
        syncMirror(m);
    bindExtras();
    repaint();
}

void FxPanel::bindRow(int index)
{
    if (index < 0 || index >= getWidgetCount())
        return;
    Row& row = placed[static_cast<size_t>(index)];
    // A row without a reference stays as it was built, visible and unbound. It has no parameter
    // whose absence could hide it.
    if (row.spec.ref.source == FxSource::none)
        return;
    Cparam* p = paramFor(index, row.spec.ref);
    const FxBind rule = ruleFor(index);
    // Under these two rules a parameter with one step or fewer counts as absent. They differ in
    // what follows: `hideSingle` unbinds and hides the row, while `keepSingle` leaves its earlier
    // binding and visibility untouched.
    const bool tested = rule == FxBind::hideSingle || rule == FxBind::keepSingle;
    if (p != nullptr && (!tested || p->getNumSteps() > 1))
    {
        attach(row, p, rule);
        row.widget->setVisible(true);
    }
    else if (rule != FxBind::keepSingle)
    {
        detach(row);
        row.widget->setVisible(false);
    }
}

FxBind FxPanel::ruleFor(int row) const
{
    return getRow(row).rule;
}

void FxPanel::attach(Row& row, Cparam* p, FxBind rule)
{
    // `refresh` goes by this pointer, not by what the widget holds, so it is set for each kind,
    // even for a click area that takes no parameter.
    row.bound = p;
    const bool displayOnly = rule == FxBind::display;
    juce::Component* w = row.widget.get();
    switch (row.spec.kind)
    {
        case FxKind::knob:
        case FxKind::needle:
        {
            auto* knob = static_cast<FxRotary*>(w);
            knob->setParam(p);
            if (displayOnly || row.spec.kind == FxKind::needle)
                knob->setAsMeter();
            break;
        }
        case FxKind::fader:
            static_cast<FxFader*>(w)->setParam(p);
            break;
        case FxKind::button:
        case FxKind::stackedButton:
        case FxKind::splitButton:
            // A display button is attached without its listener. What a click on it does is then
            // up to the panel, as with the ratio buttons of `Cfxprentacomp`, which act in
            // `onClick`.
            if (displayOnly)
                static_cast<FxButton*>(w)->setParamWithoutListener(p);
            else
                static_cast<FxButton*>(w)->setParam(p);
            break;
        case FxKind::view:
            if (auto* view = dynamic_cast<FxView*>(w))
                view->setParam(p);
            break;
        case FxKind::clickArea:
            break;
    }
}

void FxPanel::detach(Row& row)
{
    // With the pointer cleared, `refresh` no longer matches the row, and `getBound` reports null
    // for it.
    row.bound = nullptr;
    juce::Component* w = row.widget.get();
    if (row.spec.kind == FxKind::knob || row.spec.kind == FxKind::needle)
        static_cast<FxRotary*>(w)->setParam(nullptr);
    else if (isButton(row.spec.kind))
        static_cast<FxButton*>(w)->setParam(nullptr);
    else if (auto* view = dynamic_cast<FxView*>(w))
        view->setParam(nullptr);
}

// ---- records

int FxPanel::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return 0;
    if (isMeterRecord(*msg))
    {
        // Meter records return 0 even when a block was found: the result tells about parameters
        // alone.
        if (const int16_t* block = effectMeterBlock(msg, slot))
            meterChanged(block);
        return 0;
    }
    if (msg->kind != 'N' || msg->ptr == nullptr)
        return 0;
    // All three steps run whatever the earlier ones found, since one parameter may be bound to a
    // widget, drive a mirror and interest the panel at once. The counts are added and reduced to 0
    // or 1.
    int hit = refresh(msg->ptr);
    hit += mirrorsChanged(msg->ptr);
    hit += parameterChanged(msg->ptr);
    return hit > 0 ? 1 : 0;
}

int FxPanel::refresh(const void* changed)
{
    int n = 0;
    // The comparison is by address and `changed` is never dereferenced, so a pointer to any node
    // may be passed. Null matches nothing. The loop goes on after a hit because several rows may
    // share a parameter.
    for (Row& row : placed)
        if (row.bound != nullptr && row.bound == changed)
        {
            show(row);
            ++n;
        }
    return n;
}

void FxPanel::show(Row& row)
{
    juce::Component* w = row.widget.get();
    switch (row.spec.kind)
    {
        case FxKind::knob:
        case FxKind::needle:
            static_cast<FxRotary*>(w)->resetValue();
            break;
        case FxKind::fader:
            static_cast<FxFader*>(w)->resetValue();
            break;
        case FxKind::button:
        case FxKind::stackedButton:
        case FxKind::splitButton:
            static_cast<FxButton*>(w)->resetValue();
            break;
        case FxKind::view:
            if (auto* view = dynamic_cast<FxView*>(w))
                view->resetValue();
            break;
        case FxKind::clickArea:
            break;
    }
}

int FxPanel::parameterChanged(const void*)
{
    return 0;
}

void FxPanel::meterChanged(const int16_t*) {}

void FxPanel::clicked(int) {}

void FxPanel::buttonClicked(juce::Button* b)
{
    // The listener callback brings just the button, so the row number is found by comparing
    // pointers.
    for (int i = 0; i < getWidgetCount(); ++i)
        if (placed[static_cast<size_t>(i)].widget.get() == b)
        {
            clicked(i);
            return;
        }
}

// ---- mirrors

void FxPanel::setLocalButton(int element, int value)
{
    Cparam* e = localElement(element);
    // An element that already holds the value must not be marked: no change would follow to use up
    // the mark, and it could later swallow a user's click.
    if (e == nullptr || e->getInt() == value)
        return;
    // The mark is set before the write, so that it stands even if the record is handled while
    // `setInt` is still running.
    ownWrites[static_cast<size_t>(element)] = value;
    e->setInt(value);
}

bool FxPanel::takeOwnEcho(int element)
{
    int& own = ownWrites[static_cast<size_t>(element)];
    // The mark counts only while the element still holds the written value. If the panel wrote 1
    // and the user switched to 0 before the record arrived, 1 differs from 0 and the change is
    // taken as the user's. The element must exist; callers check that first.
    const bool mine = own >= 0 && own == localElement(element)->getInt();
    // Cleared whether it matched or not, so one mark answers for one record at most.
    own = -1;
    return mine;
}

void FxPanel::syncMirror(const FxMirror& m)
{
    Cparam* p = resolve(m.parameter);
    if (p == nullptr)
        return;
    const int v = p->getInt();
    for (int j = 0; j < m.count; ++j)
    {
        // A radio mirror lights the element whose place equals the value: three elements at value
        // 2 become 0, 0, 1, and a value beyond the count lights none. A toggle lights all its
        // elements for any value above 0.
        const bool on = m.kind == FxMirrorKind::radio ? v == j : v > 0;
        setLocalButton(m.firstButton + j, on ? 1 : 0);
        // Re-shown here even when the element did not change, so the button is right at once and
        // does not wait for the record.
        refresh(localElement(m.firstButton + j));
    }
}

int FxPanel::mirrorsChanged(const void* changed)
{
    int hit = 0;
    for (const FxMirror& m : mirrors)
    {
        Cparam* p = resolve(m.parameter);
        if (p == nullptr)
            continue;
        // From parameter to elements. The loop moves on to the next mirror, since one parameter
        // may drive several.
        if (changed == p)
        {
            syncMirror(m);
            ++hit;
            continue;
        }
        for (int j = 0; j < m.count; ++j)
        {
            const int element = m.firstButton + j;
            Cparam* e = localElement(element);
            if (e == nullptr || changed != e)
                continue;
            ++hit;
            // The record still counts as a hit, but the panel's own write must not travel back to
            // the enumeration.
            if (takeOwnEcho(element))
                break;
            const int on = e->getInt();
            // A toggle copies the element's state to the parameter. The radio branches after it
            // tell apart a button beyond the enumeration's steps, a new choice and the current
            // choice switched off. With three steps, a fourth button goes dark again and writes
            // nothing.
            if (m.kind == FxMirrorKind::toggle)
            {
                if (p->getInt() != on)
                    p->setInt(on);
            }
            else if (on > 0 && j >= p->getNumSteps())
                setLocalButton(element, 0);
            else if (on > 0)
            {
                // The button lit before is not cleared here. The enumeration's own record does
                // that when it comes back and runs `syncMirror`.
                if (p->getInt() != j)
                    p->setInt(j);
            }
            else if (p->getInt() == j)
                setLocalButton(element, 1);
            break;
        }
    }
    return hit;
}

// ---- painting

void FxPanel::paint(juce::Graphics& g)
{
    paintBackground(g);
    paintOver(g);
}

const char* FxPanel::faceFor(int algorithm) const
{
    // An exact match wins wherever it stands in the table, so the general face is only remembered
    // while the search goes on. Null means there is nothing to draw.
    const char* fallback = nullptr;
    for (int k = 0; k < faceCount; ++k)
    {
        if (faceTable[k].alg == algorithm)
            return faceTable[k].image;
        if (faceTable[k].alg == FxFace::anyAlgorithm)
            fallback = faceTable[k].image;
    }
    return fallback;
}

void FxPanel::paintBackground(juce::Graphics& g)
{
    if (faceTable == nullptr)
    {
        g.setColour(juce::Colour(faceLine));
        g.drawRect(0, 0, faceWidth, faceHeight, 1);
        g.drawRect(1, 1, faceWidth - 2, 2, 1);
        g.setColour(juce::Colour(drawnFace.fill));
        // The fill starts at column 1 and is two columns narrower than the face, which leaves the
        // outline's left and right edges standing.
        g.fillRect(1, drawnFace.fillTop, faceWidth - 2, 205);
    }
    else if (const char* name = faceFor(alg))
        g.drawImageAt(corvel::getImage(name), 0, 0);
}
