// The routing pages: their shapes by kind and model, the row callbacks, the label column, the tap legend, the
// default-tap box and the preset buttons; and the routing-preset call-out.
#include "utility/routing.h"

#include "controls/colours.h"
#include "link/OscCom.h"
#include "model/application.h"
#include "model/logic.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "utility/TapSelector.h"
#include "utility/preset.h"

const char* const input_txt[19] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10",
                                   "11", "12", "13", "14", "15", "16", "17", "18", "Off"};
// As many entries as input_txt, so both models share 19 columns; just the 17th and 18th labels
// differ.
const char* const inputPV30_txt[19] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10",
                                       "11", "12", "13", "14", "15", "16", "L",  "R",  "Off"};
const char* const inputPV20_txt[15] = {"01", "02", "03", "04", "05", "06", "07", "08",
                                       "09", "10", "11", "12", "L",  "R",  "Off"};
// The order matters because pages take slices of this table: 0-15 channels, 16-17 aux in, 18-25
// effect returns, 26-31 buses, 32-35 effect sends, 36-37 main, 38-55 USB. Moving a block breaks
// the 38 used as a column count and as an offset in routingShape.
const char* const routing_txt[56] = {
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16", // channels
    "L",  "R",                                                                                      // aux in
    "1L", "1R", "2L", "2R", "3L", "3R", "4L", "4R",                                                 // effect returns
    "1",  "2",  "3",  "4",  "5",  "6",                                                              // buses
    "1",  "2",  "3",  "4",                                                                          // effect sends
    "L",  "R",                                                                                      // main
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16", "17", "18"}; // USB
// Models 2 and 3 show just the first two entries, so "Main L/R" and "Monitor" must stay in front.
const char* const mainrout_txt[11] = {"Main L/R", "Monitor",   "USB 1/2",   "USB 3/4",   "USB 5/6",  "USB 7/8",
                                      "USB 9/10", "USB 11/12", "USB 13/14", "USB 15/16", "USB 17/18"};
// Indexed by kind for kinds 0-4 and by 5 + row for kind 5, whose two entries are whole labels and
// not prefixes.
const char* const row_txt[7] = {"Channel ", "Channel ", "USB ", "Quillo ", "Aux ", "Main", "Phones"};
const char* const row_txt_usblr[5] = {"Aux L/R", "FX1 L/R", "FX2 L/R", "FX3 L/R", "FX4 L/R"};
// A flat table of three kinds by four buttons, read at 4 * (kind - 1) + j: kind 2, button 1 is
// entry 5, "Chn 1-16 / LR".
const char* const preset_txt[12] = {"Off (Analog)", "Chn 1-16",           "USB Plugin",  "USB 1-2 to Aux",
                                    "Chn 1-18",     "Chn 1-16 / LR",      "USB Plugin",  "Buses / FX",
                                    "Chn 1-16",     "Chn 1-8 / Bus / LR", "Ch 1-8 / FX", "USB Return"};

namespace
{
constexpr juce::uint32 lineColour = palette::grey;
constexpr juce::uint32 frameColour = 0xff3e3e3e;
constexpr int numKinds = 6;
// The routing outputs of kinds 2-5 start here: USB 01, Quillo 01, Aux 01, Main 01.
constexpr int firstOutput[numKinds] = {-1, -1, 24, 8, 2, 0};
// USB returns: input channels 1-16, then the aux and the four effect returns.
constexpr int numReturnRows = 21;

// Same order as the recalscope parameters, since toggle k takes its name from here and its
// parameter from there.
const char* const scopeNames[RoutingPresetSelect::numScopes] = {"Input",  "USB Returns", "USB Sends",
                                                                "Quillo", "Aux Out",     "Main Out"};

// The kind of the routing page painted last: the row callbacks resolve rows for it.
int actpage = 0;

juce::Font boldFont()
{
    return juce::Font("Arial", 14.0f, juce::Font::bold);
}

bool isValidKind(int kind)
{
    // Guards the tables indexed by kind, such as firstOutput.
    return kind >= 0 && kind < numKinds;
}

// The rows a kind has at most (on the 18-input models); the tree holds them on every model.
int maxRows(int kind)
{
    // Model 0 has the largest row count of each kind; kind 4, for example, has 6 rows there, 4 on
    // model 2 and 2 on model 3. An invalid kind gives 0, so a row check against this also rejects
    // bad kinds.
    return isValidKind(kind) ? routingShape(kind, 0).rows : 0;
}

bool isOn(const Cparam* p)
{
    // A missing parameter counts as off.
    return p != nullptr && p->getInt() != 0;
}
} // namespace

RoutingShape routingShape(int kind, int model)
{
    RoutingShape s;
    const bool small = model == 2 || model == 3;
    switch (kind)
    {
        case 0:
            s.rows = 16;
            s.columns = model == 3 ? 15 : 19;
            s.columnLabels = model == 3 ? inputPV20_txt : (model == 2 ? inputPV30_txt : input_txt);
            break;
        case 1:
            s.rows = numReturnRows;
            s.columns = 18;
            // Starts at the USB block of the shared table, so column 0 reads "01" and column 17
            // reads "18".
            s.columnLabels = routing_txt + 38;
            break;
        case 2:
            s.rows = 18;
            s.columns = 38;
            break;
        case 3:
            s.rows = 16;
            s.columns = 56;
            break;
        case 4:
            s.rows = model == 3 ? 2 : (model == 2 ? 4 : 6);
            // 38 columns end after the main pair and leave out the USB block; 56 take the whole
            // table.
            s.columns = small ? 38 : 56;
            break;
        case 5:
            s.rows = 2;
            s.columns = small ? 2 : 11;
            s.columnLabels = mainrout_txt;
            s.headerRows = 3;
            break;
        default:
            // Leaves with zero rows and no labels; maxRows and the row checks built on it rely on
            // that.
            return s;
    }
    if (kind >= 2 && kind <= 4)
        s.columnLabels = routing_txt;
    // Kinds 2-5 start at 28, below the strip from 4 to 26 in which resized places the preset
    // buttons.
    s.top = kind <= 1 ? 2 : 28;
    s.hasTapBox = kind >= 2 && kind <= 4;
    s.hasPresets = kind >= 1 && kind <= 3;
    return s;
}

juce::String routingRowLabel(int kind, int row)
{
    // Checked against the largest model, not the current one: "Aux 6" is a valid label even where
    // the page shows two rows.
    if (row < 0 || row >= maxRows(kind))
        return {};
    if (kind == 5)
        return row_txt[5 + row];
    // Rows 16-20 are stereo returns with their own names: row 18 reads entry 2, "FX2 L/R". This
    // must come before the numbered form, which would give "Channel 19".
    if (kind == 1 && row >= 16)
        return row_txt_usblr[row - 16];
    return juce::String(row_txt[kind]) + juce::String(row + 1);
}

Cparam* routingSource(int kind, int row)
{
    // The row check also keeps a bad kind away from firstOutput below, because such a kind has no
    // rows.
    if (root == nullptr || row < 0 || row >= maxRows(kind))
        return nullptr;
    if (kind <= 1)
    {
        Cchannel* strip = root->ch[row];
        if (strip == nullptr || strip->config == nullptr)
            return nullptr;
        // The input and the USB return page work on the same strips and differ just in which
        // source parameter of the strip they use.
        return kind == 0 ? strip->config->insrc : strip->config->rtnsrc;
    }
    // The output blocks follow one another: main 0-1, aux 2-7, Quillo 8-23, USB 24-41. Row 3 of
    // kind 4 is therefore output 5.
    Coutputs* out = root->outputs[firstOutput[kind] + row];
    return out != nullptr ? out->src : nullptr;
}

Cparam* routingTap(int kind, int row)
{
    if (row < 0 || row >= maxRows(kind))
        return nullptr;
    // These kinds take their tap from the local tree, not from an output. Kinds 0 and 1 share one
    // parameter among all their rows, so changing it changes the tap of the whole page; kind 5 has
    // one for each of its two rows.
    if (kind == 0 || kind == 1 || kind == 5)
    {
        if (local == nullptr)
            return nullptr;
        Croutnode* r = local->routing;
        if (kind == 5)
            return row == 0 ? r->maintap : r->phontap;
        return kind == 0 ? r->intap : r->usbtap;
    }
    if (root == nullptr)
        return nullptr;
    // For kinds 2-4 each row has its own tap, held by the same output that holds its source.
    Coutputs* out = root->outputs[firstOutput[kind] + row];
    return out != nullptr ? out->pos : nullptr;
}

// ---- Routing

Routing::Routing(int k) : kind(k), model(Xmdl.load()), shape(routingShape(k, model)), grid(k, shape.rows, shape.columns)
{
    // Members initialise in declaration order, so the model is read before the shape and the shape
    // before the grid. Reordering the fields in the class would build the grid from an unset
    // shape.
    setName("Routing " + juce::String(k));
    setOpaque(true);

    grid.setTextColumnHeight(cell);
    grid.setTextRowStrings(shape.columnLabels);
    // The grid hands over just a row number; the static callbacks add the kind from actpage.
    grid.setPosCallback(&Routing::cbroutpos);
    grid.setTapCallback(&Routing::cbrouttap);
    grid.setChooserFactory(&Routing::tapChooser);
    grid.setSize(cell * shape.columns + 1, gridHeight());

    // The false keeps ownership here: the grid is a member, and the viewport must not delete it.
    viewport.setViewedComponent(&grid, false);
    viewport.setScrollBarsShown(false, true);
    viewport.setWantsKeyboardFocus(false);
    viewport.setViewPosition(0, 0);
    viewport.getHorizontalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colour(palette::text));
    addAndMakeVisible(viewport);

    if (shape.hasTapBox)
    {
        tapBox = std::make_unique<xCombobox>();
        tapBox->setName("default tap");
        // Item ids start at 1 because a combo box uses 0 for "nothing selected". Tap t therefore
        // has id t + 2.
        tapBox->addItem("keep active tap", 1);
        tapBox->addSeparator();
        for (int t = 0; t < TapSelector::numTaps; ++t)
            tapBox->addItem(taps_txt[t], t + 2);
        addAndMakeVisible(*tapBox);
        if (local != nullptr)
            tapBox->setParam(local->routing->routtapsel);
    }
    // For the other kinds the array entries stay null, which is why later loops test them.
    if (shape.hasPresets)
    {
        for (int j = 0; j < numPresets; ++j)
        {
            auto& b = presetButtons[static_cast<size_t>(j)];
            b = std::make_unique<xButton>();
            const char* text = preset_txt[numPresets * (kind - 1) + j];
            b->setName(text);
            b->setButtonText(text);
            b->addListener(this);
            addAndMakeVisible(*b);
        }
    }
}

Routing::~Routing()
{
    // Kinds without presets have null entries here.
    for (auto& b : presetButtons)
        if (b != nullptr)
            b->removeListener(this);
    // Detaches the grid while both it and the viewport still exist, so the viewport is left with
    // no pointer to it.
    viewport.setViewedComponent(nullptr, false);
}

std::unique_ptr<juce::Component> Routing::tapChooser(Cparam* tap)
{
    // The caller owns the chooser; it edits the parameter it is given and does not depend on the
    // page painted last.
    return std::make_unique<TapSelector>(tap);
}

Cparam* Routing::cbroutpos(int row)
{
    return routingSource(actpage, row);
}

Cparam* Routing::cbrouttap(int row)
{
    return routingTap(actpage, row);
}

int Routing::paintedKind()
{
    return actpage;
}

xButton* Routing::getPresetButton(int j) const
{
    return j >= 0 && j < numPresets ? presetButtons[static_cast<size_t>(j)].get() : nullptr;
}

int Routing::gridHeight() const
{
    // Kind 5 gives 21 * (2 + 3) + 1 = 106 pixels; the extra one holds the closing line.
    return cell * (shape.rows + shape.headerRows) + 1;
}

int Routing::legendTop() const
{
    // The extra 20 pixels on kinds 3 and 4 clear the scroll bar room under the grid. Kind 2 gives
    // 28 + 378 + 42 = 448, kind 3 gives 28 + 336 + 42 + 20 = 426.
    return shape.top + cell * shape.rows + 2 * cell + (kind == 3 || kind == 4 ? 20 : 0);
}

void Routing::processMessage(sMSG* msg)
{
    // Other records, and a null one, are ignored.
    if (msg == nullptr || msg->kind != 'N')
        return;
    // Which strip or output changed is not checked: the repaint makes the grid ask for its rows
    // again.
    if (msg->op == ntConfig || msg->op == ntRouting)
        repaint();
    else if (msg->op == ntLocal && tapBox != nullptr && local != nullptr && msg->ptr == local->routing->routtapsel)
        tapBox->setValue();
}

void Routing::resized()
{
    const int w = getWidth();
    const int wide = cell * shape.columns;
    // When the grid does not fit, the viewport takes what is left after the 74 pixels of labels
    // and 2 of frame, and the rest is reached by scrolling.
    const int viewWidth = wide + 19 < w ? wide + 20 : w - 76;
    // The 20 extra pixels of height are room for the horizontal scroll bar.
    viewport.setBounds(labelRight, shape.top, viewWidth, cell * (shape.rows + shape.headerRows) + 20);
    viewport.setViewPosition(0, 0);
    // The grid keeps its full width even when the viewport is narrower; that is what makes it
    // scroll.
    grid.setBounds(0, 0, wide + 1, gridHeight());

    // Puts the box some 20 pixels below legendTop, under the "Default Signal Tap:" text: 468
    // against 448 on kind 2, 447 against 426 on kind 3.
    if (tapBox != nullptr)
        tapBox->setBounds(720, cell * (shape.rows + (kind == 2 ? 4 : 5)) + 6, 140, 22);
    for (int j = 0; j < numPresets; ++j)
        if (auto* b = getPresetButton(j))
            b->setBounds(w - 420 + 105 * j, 4, 100, 22);
}

void Routing::paint(juce::Graphics& g)
{
    // First: the grid painted after this page resolves its rows for this kind.
    actpage = kind;

    // The page is declared opaque, so it has to cover its whole area itself.
    g.fillAll(juce::Colour(palette::darkBack));
    g.setColour(juce::Colour(frameColour));
    g.drawRect(getLocalBounds(), 2);
    paintLabelColumn(g);
    paintLegend(g);
}

void Routing::paintLabelColumn(juce::Graphics& g) const
{
    const int top = shape.top;
    const int header = cell * shape.headerRows;
    const int bottom = top + cell * (shape.rows + shape.headerRows);
    const float right = static_cast<float>(labelRight + cell * shape.columns);
    const float left = static_cast<float>(labelLeft);

    g.setColour(juce::Colour(lineColour));
    g.drawHorizontalLine(top, left, right);
    g.drawHorizontalLine(bottom, left, right);
    // A diagonal through the empty header corner above the labels.
    g.drawLine(left, static_cast<float>(top), static_cast<float>(labelRight), static_cast<float>(top + header));
    g.drawVerticalLine(labelLeft, static_cast<float>(top), static_cast<float>(bottom));
    g.drawVerticalLine(labelRight, static_cast<float>(top), static_cast<float>(bottom));

    g.setFont(boldFont());
    for (int r = 0; r < shape.rows; ++r)
    {
        // The labels skip the header so that each lines up with its grid row: on kind 2, row 0 is
        // at 28 + 42 = 70 and row 17 at 427.
        const int y = top + header + cell * r;
        g.setColour(juce::Colour(lineColour));
        g.drawHorizontalLine(y, left, static_cast<float>(labelRight));
        g.setColour(juce::Colour(palette::text));
        g.drawText(routingRowLabel(kind, r), labelLeft, y, labelRight - labelLeft, cell, juce::Justification::centred,
                   true);
    }
    g.setColour(juce::Colour(lineColour));
    g.drawHorizontalLine(top + header + cell * shape.rows, left, static_cast<float>(labelRight));
}

void Routing::paintLegend(juce::Graphics& g) const
{
    // Row 0 stands for the whole page. Without a tap parameter, or with one of another step count,
    // there is no legend.
    const Cparam* tap = routingTap(kind, 0);
    if (tap == nullptr || tap->getNumSteps() != xRouting::tapPositions)
        return;
    const int y0 = legendTop();
    g.setFont(boldFont());
    for (int j = 0; j < TapSelector::numTaps; ++j)
    {
        // Taps go in pairs, one column of 120 pixels per pair, with the odd one on the lower line:
        // tap 5 is at x 246 in the second line.
        const int x = 6 + 120 * (j / 2);
        const bool muted = j % 2 == 1;
        drawTapMarker(
            g, j,
            juce::Rectangle<float>(static_cast<float>(x), static_cast<float>(y0 + (muted ? 23 : 5)), 14.0f, 14.0f));
        g.setColour(juce::Colour(palette::text));
        g.drawText(taps_txt[j], x + 20, y0 + (muted ? 20 : 2), 110, cell, juce::Justification::centredLeft, true);
    }
    g.setColour(juce::Colour(palette::text));
    g.drawText("Default Signal Tap:", 720, y0 + 2, 180, cell, juce::Justification::centredLeft, true);
}

void Routing::buttonClicked(juce::Button* b)
{
    int j = 0;
    // Finds the button by address; null entries cannot match, and an unknown button leaves j at
    // numPresets.
    while (j < numPresets && presetButtons[static_cast<size_t>(j)].get() != b)
        ++j;
    if (j == numPresets)
        return;
    // Taken before the question: the page may be rebuilt (a model change) while the box is open.
    const int presetKind = kind;
    const juce::String text = b->getButtonText();
    // With the preference off, or no tree, the preset loads without a question.
    if (root != nullptr && isOn(root->localprefs->confirm[2]))
    {
        osc::LinkDialogs* dialogs = osc_comm != nullptr ? osc_comm->getDialogs() : nullptr;
        // Without a dialog service the answer is -1, which counts as a refusal. Just 0, the "Ok"
        // button, goes on.
        const int answer = dialogs != nullptr
                               ? dialogs->ask(osc::Ticon::question, "Load routing preset? ", text, {"Ok", "Cancel"})
                               : -1;
        if (answer != 0)
            return;
    }
    // Works on local copies alone, so it does not matter whether this page still exists.
    loadRoutingPreset(presetKind, j);
}

// ---- RoutingPresetSelect

RoutingPresetSelect::RoutingPresetSelect(int)
    : startLoad(
          []
          {
              // Captures nothing and reads the global when it runs, so a copy of it stays usable
              // after the call-out is gone.
              if (preset != nullptr)
                  preset->loadRouting();
          }),
      loadButton("Load", juce::Colour(palette::accent)), selectAllButton("Select All", juce::Colour(palette::accent))
{
    setName("RoutingPresetSelect");
    loadButton.addListener(this);
    selectAllButton.addListener(this);
    addAndMakeVisible(loadButton);
    addAndMakeVisible(selectAllButton);
    for (int k = 0; k < numScopes; ++k)
    {
        auto& t = scopeToggles[static_cast<size_t>(k)];
        t = std::make_unique<tButton>(scopeNames[k], 0);
        t->setName(scopeNames[k]);
        addAndMakeVisible(*t);
        if (local != nullptr)
            t->setParam(local->routing->recalscope[k]);
    }
    // Must stay last: the size change calls resized, which uses every toggle without a null test.
    setSize(popupWidth, popupHeight);
}

RoutingPresetSelect::~RoutingPresetSelect()
{
    loadButton.removeListener(this);
    selectAllButton.removeListener(this);
}

void RoutingPresetSelect::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(palette::darkTrack));
    g.setColour(juce::Colour(palette::text));
    g.setFont(boldFont());
    g.drawText("I/O Preset", 2, 2, getWidth() - 4, 18, juce::Justification::centred);
}

void RoutingPresetSelect::resized()
{
    const int w = getWidth();
    loadButton.setBounds(2, 20, w - 4, 26);
    // A step of 22 puts the six toggles at 46 to 156, between the two buttons.
    for (int k = 0; k < numScopes; ++k)
        scopeToggles[static_cast<size_t>(k)]->setBounds(6, 46 + 22 * k, w - 4, 26);
    selectAllButton.setBounds(2, getHeight() - 24, w - 4, 22);
}

void RoutingPresetSelect::buttonClicked(juce::Button* b)
{
    if (local == nullptr)
        return;
    Croutnode* routing = local->routing;
    if (b == &selectAllButton)
    {
        // The new state flips the button's own toggle, whatever the single scopes are: with some
        // scopes on and the button off, a click turns all on.
        const bool on = !selectAllButton.getToggleState();
        selectAllButton.setToggleState(on, juce::dontSendNotification);
        for (int k = 0; k < numScopes; ++k)
        {
            routing->recalscope[k]->setInt(on ? 1 : 0);
            // The parameter is already written above, so the toggle is updated silently instead of
            // reporting a click of its own.
            scopeToggles[static_cast<size_t>(k)]->setToggleState(on, juce::dontSendNotification);
        }
        return;
    }
    if (b != &loadButton)
        return;
    bool any = false;
    for (int k = 0; k < numScopes; ++k)
        any = any || isOn(routing->recalscope[k]);
    // With no scope chosen nothing starts and the call-out stays open.
    if (!any)
        return;
    // The call-out goes first; the file dialog runs afterwards from the file manager, so nothing returns into a
    // call-out that a dismissal of every modal box (the link's automatic connection) has deleted.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
    {
        box->exitModalState(0);
        box->setVisible(false);
    }
    // The function is copied into the posted message, so it can run after this object has been
    // deleted.
    juce::MessageManager::callAsync(startLoad);
}
