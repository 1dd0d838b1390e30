// The snapshot page: construction and layout, painting, the slot table, Save, Load and Delete with their questions,
// the scope toggles and "All" switches, and the records.
#include "utility/snapshotcontrol.h"

#include "app/shell.h"
#include "controls/controlimages.h"
#include "link/OscCom.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "pages/charbuffer.h"
#include "utility/slotlist.h"

using snapshots::ScopeGroup;
using snapshots::ScopeSwitches;

namespace
{
const juce::Colour accent{0xff63a9ff};
const juce::Colour pageText{0xffededed};
const juce::Colour pageBack{0xff111111};
const juce::Colour outline{0xff4b4b4b};

// Limit for typing in the name box; together with `charbuffer`, the accepted characters, it goes
// into `setRestrictions`.
constexpr int nameLength = 31;
constexpr int toggleWidth = 80;
constexpr int toggleHeight = 26;
// Smaller than `toggleHeight`, so the bounds of stacked toggles overlap by 8 pixels.
constexpr int togglePitch = 18;

// One column of scope toggles in the full layout: scopes first-last stacked from (x, y).
struct sScopeColumn
{
    int first, last, x, y;
};
// The ranges together cover scopes 0-58 once each. `resized` places and shows toggles through this
// table alone, so an index left out here would stay hidden for good. Scope 47, for example, is the
// third of the 45-50 column and lands at x 520, y 308 + 18 * 2 = 344.
constexpr sScopeColumn scopeColumns[] = {
    {0, 9, 420, 70},    {10, 20, 520, 70},  {21, 31, 620, 70},  {32, 35, 520, 450}, {36, 39, 620, 450},
    {40, 44, 420, 290}, {45, 50, 520, 308}, {51, 54, 620, 308}, {55, 56, 420, 380}, {57, 58, 420, 450},
};

// The "All" switches by group, at x 382.
constexpr int allToggleY[snapshots::numGroups] = {70, 290, 450};
const char* const allToggleName[snapshots::numGroups] = {"All Channel Selection", "All Parameter Selection",
                                                         "All Global Settings"};

juce::Font arial(float size, int style = juce::Font::plain)
{
    return juce::Font("Arial", size, style);
}

// Null for a row outside 0-63. The page passes its selection here unchecked, -1 for none included,
// and relies on this null to stop.
Csnapitem* slotAt(int row)
{
    return row >= 0 && row < snapshots::numSlots ? root->snap->slot[row] : nullptr;
}

// Empty both for a row out of range and for a slot without a name; the page treats an empty name
// as an empty slot.
juce::String slotName(int row)
{
    const Csnapitem* s = slotAt(row);
    return s != nullptr ? juce::String::fromUTF8(s->name->getStringRef()) : juce::String();
}

bool online()
{
    return osc_comm != nullptr && osc_comm->online.load();
}

// The order ties the preference indices to the fields of `Confirm`: 0 is general, 1
// overwriteDelete, 2 presetLoad. Reordering either side would make an action consult the wrong
// switch.
snapshots::Confirm confirmSwitches()
{
    const Clocalprefs* p = root->localprefs;
    return {p->confirm[0]->getInt() != 0, p->confirm[1]->getInt() != 0, p->confirm[2]->getInt() != 0};
}
} // namespace

Csnapshotcontrol::Csnapshotcontrol(MainContentComponent* main) : mainContentComponent(main)
{
    setName("Csnapshotcontrol");

    slotlist::setUpTable(table, "snapshot table", "Snapshot");
    table.setRowHeight(20);
    table.setModel(this);
    addAndMakeVisible(table);

    nameBox.setName("snapshot name");
    nameBox.setParam(root->snap->name);
    nameBox.setRestrictions(nameLength, charbuffer, false);
    nameBox.setSelectAllWhenFocused(true);
    nameBox.setFont(arial(16.0f));
    nameBox.applyFontToAllText(arial(16.0f));
    nameBox.setColour(juce::TextEditor::backgroundColourId, pageBack);
    nameBox.setColour(juce::TextEditor::outlineColourId, outline);
    nameBox.setIndents(4, 4);
    addAndMakeVisible(nameBox);

    for (xButton* b : {&saveButton, &loadButton, &deleteButton})
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }

    for (int j = 0; j < numScopes; ++j)
    {
        auto& toggle = scopeToggles[static_cast<size_t>(j)];
        toggle = std::make_unique<tButton>(snapshots::scope_txt[j], 0);
        toggle->setName("scope " + juce::String(j));
        // Binds the toggle to the local switch, not to a slot. The slot's scope text gets the
        // change only through the `onClick` below.
        toggle->setParam(local->scenes->scope[j]);
        // Runs after the toggle has written its switch: a toggle is a scope change of the selected slot.
        toggle->onClick = [this] { setSnapshotScopes(); };
        // Added hidden: `resized` decides from the compact switch whether the toggles are shown.
        addChildComponent(*toggle);
    }
    // The index k doubles as the `ScopeGroup` value in `buttonClicked`, so the names, the y
    // positions and the enumerators must keep the same order.
    for (int k = 0; k < snapshots::numGroups; ++k)
    {
        auto& all = allToggles[static_cast<size_t>(k)];
        all = std::make_unique<xButton>("All", accent);
        all->setName(allToggleName[k]);
        all->addListener(this);
        addChildComponent(*all);
    }

    compactToggle.setName("compact");
    compactToggle.setButtonImages(controlImage("compressOn_png"), controlImage("expandOn_png"));
    compactToggle.setParam(root->localprefs->snapcompact);
    addAndMakeVisible(compactToggle);
}

Csnapshotcontrol::~Csnapshotcontrol()
{
    // The table is a member and outlives this body, so it is detached first and can't call back
    // into a page that is being torn down.
    table.setModel(nullptr);
}

bool Csnapshotcontrol::compact() const
{
    return root->localprefs->snapcompact->getInt() != 0;
}

// ---- layout and painting

void Csnapshotcontrol::resized()
{
    // `processMessage` also calls this directly when the compact switch changes, so it must work
    // without a change of size.
    const bool small = compact();
    compactToggle.setBounds(15, 12, 36, 36);
    nameBox.setBounds(64, 24, 282, 24);
    // The table starts at y 60 and the buttons sit 6 pixels below its end: 60 + 222 = 282 gives
    // 288 in the compact layout, 60 + 440 = 500 gives 506 in the full one. The compact height
    // holds eleven 20-pixel rows inside the 1-pixel outline.
    table.setBounds(15, 60, 350, small ? 222 : 440);
    const int y = small ? 288 : 506;
    saveButton.setBounds(45, y, 60, 26);
    loadButton.setBounds(125, y, 60, 26);
    deleteButton.setBounds(285, y, 60, 26);

    for (int k = 0; k < snapshots::numGroups; ++k)
    {
        xButton& all = *allToggles[static_cast<size_t>(k)];
        all.setVisible(!small);
        if (!small)
            all.setBounds(382, allToggleY[k], 28, 20);
    }
    for (const sScopeColumn& column : scopeColumns)
        for (int j = column.first; j <= column.last; ++j)
        {
            tButton& toggle = *scopeToggles[static_cast<size_t>(j)];
            toggle.setVisible(!small);
            if (!small)
                toggle.setBounds(column.x, column.y + togglePitch * (j - column.first), toggleWidth, toggleHeight);
        }
}

void Csnapshotcontrol::paint(juce::Graphics& g)
{
    g.fillAll(pageBack);
    g.setColour(pageText);
    g.setFont(arial(15.0f, juce::Font::bold));
    g.drawText("Snapshot Name", 66, 6, 160, 20, juce::Justification::centredLeft);
    // The remaining captions belong to the scope toggles, which the compact layout hides.
    if (compact())
        return;
    g.drawText("Snapshot Specific Recall Scope", 430, 6, 260, 20, juce::Justification::centredLeft);
    g.setFont(arial(15.0f, juce::Font::bold | juce::Font::italic));
    g.drawText("Channel Selection", 460, 32, 160, 20, juce::Justification::centred);
    g.drawText("Parameter Selection", 460, 272, 160, 20, juce::Justification::centred);
    g.drawText("Global Settings", 460, 432, 160, 20, juce::Justification::centred);
    g.setFont(arial(15.0f));
    g.drawText("Inputs:", 420, 52, 100, 20, juce::Justification::centredLeft);
    g.drawText("Inputs:", 520, 52, 100, 20, juce::Justification::centredLeft);
    g.drawText("Master:", 620, 52, 100, 20, juce::Justification::centredLeft);
    g.drawText("Sends:", 520, 292, 100, 20, juce::Justification::centredLeft);
    g.drawText("Sends:", 620, 292, 100, 20, juce::Justification::centredLeft);
}

// ---- the table

int Csnapshotcontrol::getNumRows()
{
    return numRows;
}

// The table's own selected flag is ignored in favour of `currentRow` and `selectedRow`. Code that
// changes either of them therefore has to repaint the table itself.
void Csnapshotcontrol::paintRowBackground(juce::Graphics& g, int row, int width, int height, bool)
{
    slotlist::paintRowBackground(g, width, height, row == currentRow, row == selectedRow);
}

void Csnapshotcontrol::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    if (row < 0 || row >= numRows)
        return;
    // Same precedence as the row background, active before selected, so the dark text always lands
    // on the accent fill.
    const juce::Colour colour = row == currentRow    ? slotlist::activeText
                                : row == selectedRow ? slotlist::selectedText
                                                     : slotlist::plainText;
    if (columnId == 1)
        slotlist::paintCellText(g, juce::String(row + 1), colour, juce::Justification::centred, width, height);
    else
        slotlist::paintCellText(g, slotName(row), colour, juce::Justification::centredLeft, width, height);
}

void Csnapshotcontrol::selectSlot(int row)
{
    // Must be set before `getSnapshotScopes`, which loads whichever slot `selectedRow` names.
    selectedRow = row;
    table.selectRow(row);
    getSnapshotScopes();
    table.repaint();
}

void Csnapshotcontrol::cellClicked(int row, int, const juce::MouseEvent& event)
{
    // A press that turned into a drag doesn't pick a slot.
    if (event.mouseWasDraggedSinceMouseDown() || row < 0 || row >= numRows)
        return;
    selectSlot(row);
}

void Csnapshotcontrol::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    if (row < 0 || row >= numRows)
        return;
    selectSlot(row);
    // The trigger holds slot + 1, so row 0 writes 1 and the value 0 stays free to mean idle.
    // `isSnapshotScope` stands last because it may open a warning box, which a busy trigger or an
    // empty slot shouldn't cause.
    if (root->snap->load->getInt() == 0 && slotName(row).isNotEmpty() && isSnapshotScope())
        root->snap->load->setInt(row + 1);
}

// ---- scopes

ScopeSwitches Csnapshotcontrol::switches() const
{
    ScopeSwitches on{};
    // Reads the local switches, not the buttons; only the value 1 counts as on.
    for (int j = 0; j < numScopes; ++j)
        on[static_cast<size_t>(j)] = local->scenes->scope[j]->getInt() == 1;
    return on;
}

// Changes the local switches and the toggles but no slot's scope text. Callers that mean to change
// the slot follow it with `setSnapshotScopes`; the handler for a scope record from the link must
// not.
void Csnapshotcontrol::showSwitches(const ScopeSwitches& on)
{
    for (int j = 0; j < numScopes; ++j)
    {
        // The switch is written before its toggle is refreshed, since `setValue` is handed no
        // value here.
        local->scenes->scope[j]->setInt(on[static_cast<size_t>(j)] ? 1 : 0);
        scopeToggles[static_cast<size_t>(j)]->setValue();
    }
}

void Csnapshotcontrol::writeScope(int slot, const ScopeSwitches& on)
{
    if (Csnapitem* s = slotAt(slot))
        s->scope->setString(snapshots::scopeText(on).c_str());
}

void Csnapshotcontrol::getSnapshotScopes()
{
    const Csnapitem* s = slotAt(selectedRow);
    // Picking an empty slot leaves the name box and the toggles as they are, so a name and scope
    // already set up can be saved into it.
    if (s == nullptr || slotName(selectedRow).isEmpty())
        return;
    showSwitches(snapshots::scopeSwitches(s->scope->getStringRef()));
    nameBox.showText(slotName(selectedRow));
    // The "All" buttons carry no information about the loaded scope, so they go back to off; the
    // next click on one then switches its whole group on.
    for (auto& all : allToggles)
        all->setToggleState(false, juce::dontSendNotification);
    // The page's own load of a slot: the scope text as the toggles now read it (unchanged for a well-formed text).
    setSnapshotScopes();
}

void Csnapshotcontrol::setSnapshotScopes()
{
    // Takes the scope from the local switches, so these must be up to date before the call, as in
    // `getSnapshotScopes` and `setGroup`.
    if (selectedRow >= 0)
        writeScope(selectedRow, switches());
}

bool Csnapshotcontrol::isSnapshotScope()
{
    // No slot selected answers false silently; the warning below is kept for a selected slot with
    // all switches off.
    if (selectedRow < 0)
        return false;
    if (snapshots::anyOn(switches()))
        return true;
    if (osc::LinkDialogs* d = osc_comm != nullptr ? osc_comm->getDialogs() : nullptr)
        d->ask(osc::Ticon::warning, noScopeTitle, noScopeMessage, {"OK"});
    return false;
}

// Starts from the present switches and replaces only those of `group`: for the parameters group
// 40-56 change and the other 42 keep their state. The slot's text is then written once for the
// whole group.
void Csnapshotcontrol::setGroup(ScopeGroup group, bool on)
{
    ScopeSwitches now = switches();
    for (int j = 0; j < numScopes; ++j)
        if (snapshots::groupOf(j) == group)
            now[static_cast<size_t>(j)] = on;
    showSwitches(now);
    setSnapshotScopes();
}

// ---- buttons

bool Csnapshotcontrol::confirmed(const juce::String& title, const juce::String& message)
{
    osc::LinkDialogs* d = osc_comm != nullptr ? osc_comm->getDialogs() : nullptr;
    // `ask` returns the index of the chosen button, so 0 is "Ok" because it comes first in the
    // list. Swapping the two captions would turn Cancel into consent.
    return d != nullptr && d->ask(osc::Ticon::question, title, message, {"Ok", "Cancel"}) == 0;
}

void Csnapshotcontrol::buttonClicked(juce::Button* button)
{
    if (button == &saveButton)
        save();
    else if (button == &loadButton)
        load();
    else if (button == &deleteButton)
        remove();
    for (int k = 0; k < snapshots::numGroups; ++k)
        if (button == allToggles[static_cast<size_t>(k)].get())
        {
            // The state is flipped by hand, so clicks alternate between switching the whole group
            // on and off, whatever the single toggles show.
            const bool on = !button->getToggleState();
            button->setToggleState(on, juce::dontSendNotification);
            setGroup(static_cast<ScopeGroup>(k), on);
        }
}

void Csnapshotcontrol::save()
{
    // What the user confirms: records arriving while the box is open may move the selection and the name box.
    const int slot = selectedRow;
    if (slotAt(slot) == nullptr)
        return;
    const juce::String name = nameBox.getText();
    const ScopeSwitches scope = switches();
    if (snapshots::asksFirst(snapshots::Action::save, slotName(slot).isNotEmpty(), confirmSwitches()) &&
        !confirmed(saveTitle, juce::String(slot + 1) + ": " + name))
        return;
    // Tested after the question, because the link may have dropped or the trigger may have been
    // taken while the box was open. A trigger that isn't 0 still holds an earlier request, which
    // must not be overwritten.
    if (!online() || root->snap->save->getInt() != 0)
        return;
    const std::string text = xTextbox::committedText(*root->snap->name, name.toStdString());
    // The length is passed in bytes of the UTF-8 text, which may exceed the number of characters
    // shown.
    root->snap->name->setString(text.c_str(), static_cast<int>(text.size()));
    writeScope(slot, scope);
    // Written last, so that the name and the scope text are already in place when the save is
    // requested. Row 4 writes 5.
    root->snap->save->setInt(slot + 1);
}

void Csnapshotcontrol::load()
{
    const int slot = selectedRow;
    const juce::String name = slotName(slot);
    // The scope test comes last since it may show a warning, which makes sense only for a slot
    // that can be loaded.
    if (slotAt(slot) == nullptr || name.isEmpty() || !isSnapshotScope())
        return;
    // `name` is known to be non-empty here, hence the fixed true; the rule for a load doesn't look
    // at it anyway.
    if (snapshots::asksFirst(snapshots::Action::load, true, confirmSwitches()) &&
        !confirmed(loadTitle, juce::String(slot + 1) + ": " + name))
        return;
    if (!online() || root->snap->load->getInt() != 0)
        return;
    root->snap->load->setInt(slot + 1);
}

void Csnapshotcontrol::remove()
{
    const int slot = selectedRow;
    const juce::String name = slotName(slot);
    if (slotAt(slot) == nullptr || name.isEmpty())
        return;
    if (snapshots::asksFirst(snapshots::Action::remove, true, confirmSwitches()) && !confirmed(deleteTitle, name))
        return;
    if (!online() || root->snap->del->getInt() != 0)
        return;
    root->snap->del->setInt(slot + 1);
    // A deleted slot can no longer be the active one, so its accent fill goes. The selection stays
    // on the row.
    if (slot == currentRow)
        currentRow = -1;
    table.repaint();
}

// ---- records

void Csnapshotcontrol::processMessage(sMSG* msg)
{
    // Only change records matter here; from then on `ptr` tells by address which parameter
    // changed.
    if (msg == nullptr || msg->kind != 'N')
        return;
    Csnapshot* snap = root->snap;
    if (msg->op == ntSnap)
    {
        if (msg->ptr == snap->index)
        {
            // The index counts from 1, so 5 marks row 4 and 0 gives -1, no active row. The
            // selection follows the loaded slot, which also brings its scope and name into the
            // page.
            currentRow = snap->index->getInt() - 1;
            selectedRow = currentRow;
            table.selectRow(currentRow);
            getSnapshotScopes();
        }
        else if (msg->ptr == snap->name)
            nameBox.resetValue();
        else if (const Csnapitem* s = slotAt(selectedRow); s != nullptr && msg->ptr == s->scope)
            showSwitches(snapshots::scopeSwitches(s->scope->getStringRef()));
        // Done for each /-snap record, since the cells read slot names straight from the tree
        // while painting and would otherwise show old ones.
        table.updateContent();
        table.repaint();
        return;
    }
    if (msg->ptr == root->localprefs->snapcompact)
    {
        compactToggle.setValue();
        shell::resizeWindows(mainContentComponent);
        // Called explicitly because the layout depends on the compact switch, while JUCE calls
        // `resized` by itself only when the size changes, which it doesn't when there is no main
        // component.
        resized();
        repaint();
    }
}
