// The In/Out routing pages and the routing-preset call-out.
//
// `Routing` is one routing page, kind 0 Input, 1 USB Returns, 2 USB Sends, 3 Quillo, 4 Aux Out, 5 Main Out, shown in
// the In/Out module's tabs: a grid of destinations (rows) by sources (columns) whose row marker sits in the column
// of the row's source and tells the row's signal tap. The page owns the grid in a horizontally scrolling viewport,
// paints the row labels and, for the pages whose rows carry an 11-position tap, the tap legend and the default-tap
// box; three kinds offer four built-in presets. Its shape follows the model index read when it is built, so the
// main content component builds the pages anew after a model change.
//
// The grid resolves rows through two static callbacks that read the kind of the page painted last (`actpage`): the
// framework paints a page before its grid, and only the page in view paints, so the grid always works on the rows
// of the page on screen.
//
// `RoutingPresetSelect` is the call-out of the In/Out module's load button: the six routing-load scopes, "Select
// All" and "Load", which starts the routing-file load.
//
// Everything here runs on the GUI thread.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/combobox.h"
#include "controls/routcontrol.h"
#include "model/os_msg.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class Cparam;

// Column labels of the routing pages.
extern const char* const input_txt[19];     // "01".."18", "Off" (model indices 0 and 1)
extern const char* const inputPV30_txt[19]; // "01".."16", "L", "R", "Off" (model index 2)
extern const char* const inputPV20_txt[15]; // "01".."12", "L", "R", "Off" (model index 3)
extern const char* const routing_txt[56];   // channels, aux in, effect returns, buses, effect sends, main, USB
extern const char* const mainrout_txt[11];  // "Main L/R", "Monitor", "USB 1/2" .. "USB 17/18"
extern const char* const row_txt[7];        // row label prefixes by kind; "Main", "Phones" for kind 5
extern const char* const row_txt_usblr[5];  // the stereo return rows of the USB Returns page
extern const char* const preset_txt[12];    // four preset button texts for each of kinds 1-3

// The shape of a routing page: what the kind and the model index decide.
struct RoutingShape
{
    int rows = 0;
    int columns = 0;
    const char* const* columnLabels = nullptr;
    int top = 2;        // the top edge of the grid and the label column
    int headerRows = 2; // grid header rows, 21 pixels each
    bool hasTapBox = false;
    bool hasPresets = false;
};

// The shape of page `kind` (0-5) on model index `model` (0-3); a kind outside 0-5 has no rows. Any thread.
RoutingShape routingShape(int kind, int model);
// The label of row `row` of page `kind` ("Channel 1", "FX2 L/R", "USB 18", "Main"); empty outside the page.
juce::String routingRowLabel(int kind, int row);
// The source and the tap parameter of row `row` of page `kind`; null for a row or kind that does not exist.
// GUI thread.
Cparam* routingSource(int kind, int row);
Cparam* routingTap(int kind, int row);

class Routing : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int cell = 21;
    static constexpr int labelLeft = 2;
    static constexpr int labelRight = 74;
    static constexpr int numPresets = 4;

    // The page of kind 0-5 for the model index `Xmdl` read now. GUI thread.
    explicit Routing(int kind);
    ~Routing() override;

    const int kind;
    // The model index the page was built for.
    const int model;

    // Every record while the In/Out window is open: a source or tap change (strip config, routing output)
    // repaints the page, a default-tap change re-reads the default-tap box. GUI thread.
    void processMessage(sMSG* msg);

    // The grid's row callbacks: the source and the tap parameter of `row` on the page painted last. GUI thread.
    static Cparam* cbroutpos(int row);
    static Cparam* cbrouttap(int row);
    // The kind of the page painted last (0 before any page painted). GUI thread.
    static int paintedKind();
    // The tap-point chooser the page's grid opens for a tap parameter. GUI thread.
    static std::unique_ptr<juce::Component> tapChooser(Cparam* tap);

    const RoutingShape& getShape() const { return shape; }
    xRouting& getGrid() { return grid; }
    juce::Viewport& getViewport() { return viewport; }
    // The default-tap box of kinds 2-4, else null.
    xCombobox* getTapBox() const { return tapBox.get(); }
    // Preset button j (0-3) of kinds 1-3, else null.
    xButton* getPresetButton(int j) const;
    // The top edge of the tap legend (kinds 2-4).
    int legendTop() const;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* b) override;
    void paintLabelColumn(juce::Graphics& g) const;
    void paintLegend(juce::Graphics& g) const;
    // The height of the grid: its header and body rows, plus the closing line.
    int gridHeight() const;

    const RoutingShape shape;
    xRouting grid;
    juce::Viewport viewport;
    std::unique_ptr<xCombobox> tapBox;
    std::array<std::unique_ptr<xButton>, numPresets> presetButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Routing)
};

class RoutingPresetSelect : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int popupWidth = 100;
    static constexpr int popupHeight = 204;
    static constexpr int numScopes = 6;

    // The call-out, 100 x 204; the tab index the In/Out module passes is not used. GUI thread.
    explicit RoutingPresetSelect(int tab);
    ~RoutingPresetSelect() override;

    // What "Load" starts once the call-out is gone: the file manager's routing load unless replaced (tests).
    std::function<void()> startLoad;

    xButton& getLoadButton() { return loadButton; }
    xButton& getSelectAllButton() { return selectAllButton; }
    tButton& getScopeToggle(int k) { return *scopeToggles[static_cast<size_t>(k)]; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked(juce::Button* b) override;

    xButton loadButton;
    xButton selectAllButton;
    std::array<std::unique_ptr<tButton>, numScopes> scopeToggles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RoutingPresetSelect)
};
