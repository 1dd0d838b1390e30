// `FxPanel`, the engine of the effect editor panels: a panel is its device face (an image by algorithm, or a drawn
// face) and a table of widgets (fxtable.h), plus hooks for what no table can say.
//
// How it runs. The constructor builds every row's widget at its place and size (one knob frame, the fader skin, one
// switch image, or the row's w × h) in table order. `setParams(slot, layer, alg)` stores the three, takes the shown
// side's first parameter index from `sideFirst`, then binds each row by its rule (`ruleFor`, by default the row's
// `FxBind`) to the parameter its reference names (`paramFor`, by default `resolve`), brings the local mirror switches
// in line with their enumerations (`FxMirror`), runs `bindExtras` and repaints. `processMessage` hands the slot's own
// block of the effect meter record to `meterChanged`; for an 'N' record it re-shows every widget bound to the changed
// parameter (several widgets may share one), carries a mirror in either direction, then asks `parameterChanged`.
// Clicks on click areas and on switches of no parameter reach `clicked(row)`.
//
// Mirrors send the mixer nothing it did not send: a mirror element is written locally from its enumeration; an element
// the user switched on writes the enumeration only when it names another value, and the lit element of the current
// value, switched off, is switched on again locally. The panel's own writes of an element are recognised when their
// record comes back and are not taken for a user's.
//
// A panel class is then: its faces, its rows (and mirrors) handed to this constructor, `sideFirst` where its sides or
// pages start elsewhere than 0, and only what the table cannot say in the hooks: `paintOver` for painted parts,
// `meterChanged` for meters, `parameterChanged` for readouts or pictures that follow a parameter, `clicked` for click
// areas. Widgets are reached by row number (`widgetAs<T>(row)`, `getBound(row)`).
#pragma once

#include "effects/effectcontent.h"
#include "effects/fxtable.h"

#include <array>
#include <cstddef>
#include <vector>

// One face of a panel: the image drawn at (0, 0) for algorithm `alg` (anyAlgorithm: for every algorithm the table
// names no other face for).
struct FxFace
{
    static constexpr int anyAlgorithm = -1;
    int alg;
    const char* image;
};

// The face of a panel without a face image: the outline and the top line in the text colour around `fill`, which
// starts at row `fillTop`.
struct FxDrawnFace
{
    juce::uint32 fill;
    int fillTop;
};

class FxPanel : public EffectContent, private juce::Button::Listener
{
public:
    ~FxPanel() override;

    // Stores slot, layer and algorithm, binds the table and the mirrors, runs `bindExtras` and repaints. GUI thread.
    void setParams(int slot, int layer, int alg) override;
    // The slot's meter block to `meterChanged`; an 'N' record to the widgets bound to its parameter, the mirrors and
    // `parameterChanged`. 1 when the record concerned the panel's table, mirrors or hook. GUI thread.
    int processMessage(sMSG* msg) override;
    // The face, then what the panel draws over it. GUI thread.
    void paint(juce::Graphics& g) override;

    int getSlot() const { return slot; }
    int getLayer() const { return layer; }
    int getAlgorithm() const { return alg; }
    // The effect parameter index where the shown side begins.
    int getFirst() const { return first; }
    // The face image's resource name for `algorithm`, null when the panel has none for it.
    const char* faceFor(int algorithm) const;

    // The table, for the panel and its tests. GUI thread.
    int getWidgetCount() const { return static_cast<int>(placed.size()); }
    const FxWidget& getRow(int row) const { return placed[static_cast<size_t>(row)].spec; }
    juce::Component* getWidget(int row) const;
    template <class T> T* widgetAs(int row) const { return dynamic_cast<T*>(getWidget(row)); }
    // The parameter the row's widget is bound to; null when unbound or hidden.
    Cparam* getBound(int row) const;
    // The parameter a reference names on the bound slot, side and algorithm; null where there is none.
    Cparam* resolve(const FxRef& ref) const;

protected:
    template <size_t N>
    explicit FxPanel(const FxFace (&table)[N], std::vector<FxWidget> widgets = {}, std::vector<FxMirror> mirrors = {})
        : FxPanel(table, static_cast<int>(N), FxDrawnFace{0, 0}, std::move(widgets), std::move(mirrors))
    {
    }
    explicit FxPanel(FxDrawnFace face, std::vector<FxWidget> widgets = {}, std::vector<FxMirror> mirrors = {})
        : FxPanel(nullptr, 0, face, std::move(widgets), std::move(mirrors))
    {
    }

    // The effect parameter index where the side of `layer` begins (paged and dual panels). Default 0.
    virtual int sideFirst(int layer, int algorithm) const;
    // Whether `algorithm` has sides that a side switch (`sideSwitch`) flips. Default: it has more than one layer.
    virtual bool hasSides(int algorithm) const;
    // The parameter row `row` binds to. Default: `resolve(ref)`.
    virtual Cparam* paramFor(int row, const FxRef& ref) const;
    // The rule row `row` binds by now. Default: the row's own.
    virtual FxBind ruleFor(int row) const;
    // Runs at the end of the binding in `setParams`, before the repaint.
    virtual void bindExtras() {}
    // After the table's refresh: the panel's own reaction to a changed parameter (`changed` is the record's pointer,
    // which may be any node). Returns 1 when it concerned the panel.
    virtual int parameterChanged(const void* changed);
    // The 14 values of the slot's block of an effect meter record.
    virtual void meterChanged(const int16_t* block);
    // A click on the click area or on the switch without parameter of row `row`.
    virtual void clicked(int row);
    // Draws the face of the stored algorithm at (0, 0), or the drawn face.
    virtual void paintBackground(juce::Graphics& g);
    virtual void paintOver(juce::Graphics& g) { (void)g; }

    // Effect parameter `index` of the shown side (first index + `index`); null outside 0-63.
    Cparam* sideParam(int index) const;
    // Binds row `row` again by its rule.
    void bindRow(int row);
    // Re-shows every widget bound to `changed`; returns how many.
    int refresh(const void* changed);
    // Writes local `fxbtn` element `element` (0-7) when it holds another value; the record it posts is known as the
    // panel's own when it comes back.
    void setLocalButton(int element, int value);

private:
    struct Row
    {
        FxWidget spec;
        std::unique_ptr<juce::Component> widget;
        Cparam* bound = nullptr;
    };

    FxPanel(const FxFace* faces, int count, FxDrawnFace face, std::vector<FxWidget> widgets,
            std::vector<FxMirror> mirrors);

    void build(const FxWidget& spec);
    void attach(Row& row, Cparam* p, FxBind rule);
    void detach(Row& row);
    void show(Row& row);
    Cparam* localElement(int element) const;
    bool takeOwnEcho(int element);
    void syncMirror(const FxMirror& m);
    int mirrorsChanged(const void* changed);
    void buttonClicked(juce::Button* b) override;

    const FxFace* faceTable = nullptr;
    int faceCount = 0;
    FxDrawnFace drawnFace{0, 0};
    std::vector<Row> placed;
    std::vector<FxMirror> mirrors;
    static constexpr int localButtons = 8;
    std::array<int, localButtons> ownWrites;
    int slot = -1;
    int layer = 0;
    int alg = -1;
    int first = 0;
};
