// The History window: the texts of its rows and outcomes, the list that draws them, and the window.
#include "app/HistoryWindow.h"

#include "app/utility_popups.h"
#include "controls/valuetext.h"
#include "model/pfactory.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

#include <cstring>

namespace
{
// Turns history rows into text and draws them. Free functions trace a changed leaf up to its
// nearest named ancestor and format the change; historyRowText gathers the pieces for a row, and
// the outcome texts build on it, so the list and the status line word a change alike. HistoryPanel
// paints from its own copy of the rows, which refresh replaces when the history's version has
// moved. A click on the button or a double-click ends in backTo, which hands the row's id to the
// history. A pointer from rowAt reaches into that copy, so it must not be held across a refresh.
constexpr juce::uint32 background = 0xff3e3e3e;
constexpr juce::uint32 textColour = 0xffededed;
constexpr juce::uint32 faintColour = 0xff9a9a9a;
constexpr juce::uint32 accentColour = 0xff00b5f6;
constexpr juce::uint32 selectedColour = 0xff1f4f73;
constexpr juce::uint32 buttonColour = 0xff2a2a2a;
constexpr float dimmedAlpha = 0.4f;
// Width of the time column at a row's left edge; the columns and the divider rule start 8 pixels
// after it.
constexpr int timeWidth = 62;

// The names of the leaves a strip's row names by a word; every other leaf is named by its path below its target.
struct sLeafName
{
    // Path below the target without a leading slash, compared whole: "mix/on" matches, a longer
    // path ending in it does not.
    const char* path;
    const char* name;
};
const sLeafName leafNames[] = {
    {"mix/fader", "Fader"},  {"mix/on", "On"},          {"mix/pan", "Pan"},      {"mix/st", "LR"},
    {"config/name", "Name"}, {"config/color", "Color"}, {"preamp/trim", "Trim"}, {"preamp/hpon", "Low Cut"},
};

// The node whose label names `p`: its strip, DCA, effect unit, headamp, or the configuration or routing branch.
const Cnode* targetNode(const Cparam& p, juce::String& name)
{
    // Climbs from the leaf towards the root and compares node addresses, so the nearest listed
    // ancestor wins. The returned node tells historyParameter where the target's part of the path
    // ends.
    for (const Cnode* n = &p; n != nullptr; n = n->getParent())
    {
        if (root == nullptr)
            break;
        for (int s = 0; s < numStrips; ++s)
            if (n == root->ch[s])
            {
                name = userchn_txt[s];
                return n;
            }
        for (int d = 0; d < numDcas; ++d)
            if (n == root->dca[d])
            {
                // The DCA labels follow the strip labels in the same table, hence the offset by
                // numStrips.
                name = userchn_txt[numStrips + d];
                return n;
            }
        for (int f = 0; f < Croot::numFxUnits; ++f)
            if (n == root->fx[f])
            {
                name = "FX " + juce::String(f + 1);
                return n;
            }
        for (int h = 0; h < numHeadamps; ++h)
            if (n == root->headamp[h])
            {
                name = "Headamp " + juce::String(h + 1).paddedLeft('0', 2);
                return n;
            }
        if (n == root->config)
        {
            name = "Config";
            return n;
        }
        // Routing is recognised by its name directly below the root, so a deeper node called
        // "routing" does not match.
        if (n->getParent() == root && std::strcmp(n->getName(), "routing") == 0)
        {
            name = "Routing";
            return n;
        }
    }
    // With no listed ancestor, or no root, the full path becomes the name and null tells the
    // caller that nothing is left for a parameter text.
    name = juce::String::fromUTF8(p.getPath());
    return nullptr;
}

juce::String valuesText(int n)
{
    return juce::String(n) + (n == 1 ? " value" : " values");
}

juce::String changeOf(const sHistoryRowView& row)
{
    if (row.first == nullptr)
        return {};
    juce::String change;
    // A string leaf has no position to format, and without a law a position cannot be turned into
    // text, so both cases use the texts stored in the row.
    if (row.first->lawType() == ntString || row.firstLaw == nullptr)
        change =
            juce::String::fromUTF8(row.beforeText.c_str()) + " -> " + juce::String::fromUTF8(row.afterText.c_str());
    else
        change = historyValueText(*row.firstLaw, row.before) + " -> " + historyValueText(*row.firstLaw, row.after);
    // The change spells out the first leaf only and counts the rest: 3 values give "and 2 more
    // values", 2 give "and 1 more value".
    if (row.values > 1)
        change << " and " << (row.values - 1) << " more " << (row.values == 2 ? "value" : "values");
    return change;
}
} // namespace

juce::String sHistoryRowText::line() const
{
    juce::String text = target;
    if (parameter.isNotEmpty())
        text << " " << parameter;
    // Without a parameter the change is set off by a comma, as in "Scene 'Sunday' loaded, 812
    // values"; otherwise a space is enough.
    if (change.isNotEmpty())
        text << (parameter.isEmpty() ? ", " : " ") << change;
    return text;
}

juce::String historyTarget(const Cparam& p)
{
    juce::String name;
    targetNode(p, name);
    return name;
}

juce::String historyParameter(const Cparam& p)
{
    juce::String name;
    const Cnode* target = targetNode(p, name);
    if (target == nullptr)
        return {};
    // Relies on the target's path being a prefix of the leaf's path. If the leaf is itself the
    // target, the rest is empty and so is the result.
    const char* below = p.getPath() + target->getPathLen();
    if (*below == '/')
        ++below;
    for (const sLeafName& n : leafNames)
        if (std::strcmp(below, n.path) == 0)
            return n.name;
    return juce::String::fromUTF8(below);
}

juce::String historyValueText(const sLaw& law, int position)
{
    if (law.type == ntString)
        return {};
    // Zeroed so that the text is an empty string, not stray bytes, if nothing is written to it.
    char text[512] = {};
    // The position is clamped into the law's range first. jmax keeps the upper limit from falling
    // below the lower one, which jlimit requires.
    law.textAt(juce::jlimit(law.min, juce::jmax(law.min, law.max), position), text);
    juce::String value = juce::String::fromUTF8(text).trimStart();
    if (law.unit > unitNone)
        value << unitSuffix(law.unit);
    return value;
}

sHistoryRowText historyRowText(const sHistoryRowView& row)
{
    sHistoryRowText t;
    t.time = juce::Time(row.time).formatted("%H:%M:%S");
    // The four kinds that return here carry only a time and a target; paintListBoxItem draws them
    // as a rule with the name in the middle. Steps and link changes go on to get a change text.
    switch (row.kind)
    {
        case Thistoryrow::mixerToPc:
            t.target = "Mixer -> PC";
            return t;
        case Thistoryrow::pcToMixer:
            t.target = "PC -> Mixer";
            return t;
        case Thistoryrow::connect:
            t.target = "Connected";
            return t;
        case Thistoryrow::initialise:
            t.target = "Initialise";
            return t;
        case Thistoryrow::step:
        case Thistoryrow::linkDivider:
            break;
    }
    // A label takes precedence over the first leaf: the row then names the whole operation and
    // counts its values, and the parameter stays empty.
    if (!row.label.empty())
    {
        t.target = juce::String::fromUTF8(row.label.c_str());
        t.change = valuesText(row.values);
        return t;
    }
    if (row.first != nullptr)
    {
        t.target = historyTarget(*row.first);
        t.parameter = historyParameter(*row.first);
    }
    t.change = changeOf(row);
    return t;
}

juce::String historyOutcomeSummary(const sHistoryOutcome& outcome, const sHistoryRowView* row)
{
    juce::String text = outcome.undo ? "Undo" : "Redo";
    if (row == nullptr)
        return text;
    const sHistoryRowText t = historyRowText(*row);
    text << ": " << t.target;
    if (t.parameter.isNotEmpty())
        text << " " << t.parameter;
    // The row names one change only, so several steps are counted after it: three steps add ", 3
    // changes".
    if (outcome.steps > 1)
        text << ", " << outcome.steps << " changes";
    return text;
}

juce::String historyOutcomeText(const sHistoryOutcome& outcome, const sHistoryRowView* row, bool online)
{
    // The stopped flag is looked at only when no step ran; once a step has run, the text depends
    // on the values left alone.
    if (outcome.steps == 0)
        return outcome.stopped ? juce::String("Undo stops at a link change") : juce::String();
    if (outcome.left == 0)
        return {};
    // The dash is given as UTF-8 bytes and needs fromUTF8, because a plain char literal is taken
    // as ASCII. With left 1 and values 3 the middle reads "1 of 3 values changed".
    return historyOutcomeSummary(outcome, row) + juce::String::fromUTF8(" \xe2\x80\x94 ") + juce::String(outcome.left) +
           " of " + valuesText(outcome.values) + " changed " + (online ? "on the mixer since" : "since") +
           ", left as it is";
}

HistoryPanel::HistoryPanel(Chistory& h) : history(h), list("history", this)
{
    setName("History");
    list.setRowHeight(rowHeight);
    list.setColour(juce::ListBox::backgroundColourId, juce::Colour(0xff222222));
    list.setColour(juce::ListBox::outlineColourId, juce::Colour(0xff111111));
    list.setOutlineThickness(1);
    // Looking and scrolling take no keyboard focus: the keys go on to the window and the commands.
    list.setWantsKeyboardFocus(false);
    list.getViewport()->setWantsKeyboardFocus(false);
    list.getViewport()->setScrollBarThickness(8);
    addAndMakeVisible(list);
    setSize(panelWidth, panelHeight);
    // shownVersion starts with all bits set, so this first call finds a different version and
    // loads the rows.
    refresh();
}

HistoryPanel::~HistoryPanel()
{
    // The list is a member and is destroyed after this body, so it is detached first and cannot
    // call back into a panel that is being torn down.
    list.setModel(nullptr);
}

void HistoryPanel::refresh()
{
    if (const uint64_t v = history.version(); v != shownVersion)
    {
        shownVersion = v;
        rows = history.rows(0, Chistory::maxRows);
        // Must follow the assignment to rows, since the list asks getNumRows for the new count
        // here.
        list.updateContent();
    }
    // Repaints even when the version is unchanged, because dimming is worked out during painting
    // and not kept in the rows.
    list.repaint();
}

void HistoryPanel::showStatus(const juce::String& text)
{
    status = text;
    repaint(getLocalBounds().removeFromBottom(statusHeight));
}

const sHistoryRowView* HistoryPanel::rowAt(int row) const
{
    return row >= 0 && row < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(row)] : nullptr;
}

juce::Rectangle<int> HistoryPanel::buttonArea(int width) const
{
    // Painting and click testing share this rectangle, so they agree as long as both pass the
    // row's width. A width of 440 gives x 386, y 7 and a size of 48 by 22.
    return {width - buttonWidth - 6, 7, buttonWidth, rowHeight - 14};
}

void HistoryPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(background));
    g.setColour(juce::Colour(textColour));
    g.setFont(juce::Font(13.0f));
    g.drawFittedText(status, getLocalBounds().removeFromBottom(statusHeight).reduced(6, 0),
                     juce::Justification::centredLeft, 1);
}

void HistoryPanel::resized()
{
    list.setBounds(getLocalBounds().withTrimmedBottom(statusHeight).reduced(4));
}

int HistoryPanel::getNumRows()
{
    return static_cast<int>(rows.size());
}

void HistoryPanel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    const sHistoryRowView* view = rowAt(row);
    // A list may ask for rows past the last one to fill its area; those are left blank.
    if (view == nullptr)
        return;
    if (selected)
        g.fillAll(juce::Colour(selectedColour));
    g.setColour(juce::Colour(0xff333333));
    g.fillRect(0, height - 1, width, 1);
    const sHistoryRowText t = historyRowText(*view);
    const bool undone = view->state == Thistorystate::undone;
    const bool step = view->kind == Thistoryrow::step;
    // The test for a step comes first, so the history is not queried for dividers, which are drawn
    // at full strength.
    const float alpha = step && history.everyLeafChangedSince(view->id) ? dimmedAlpha : 1.0f;

    g.setFont(juce::Font(12.0f));
    g.setColour(juce::Colour(faintColour).withMultipliedAlpha(alpha));
    g.drawText(t.time, 4, 0, timeWidth, height, juce::Justification::centredLeft, false);
    if (!step && view->kind != Thistoryrow::linkDivider)
    {
        // A divider: a rule across the row with its name in the middle.
        g.setColour(juce::Colour(accentColour));
        const int mid = height / 2;
        g.fillRect(timeWidth + 8, mid, width - timeWidth - 16, 1);
        juce::Font font(13.0f, juce::Font::bold);
        g.setFont(font);
        const int w = font.getStringWidth(t.target) + 16;
        // Centres the name between the time column and the right edge: with width 440 and w 100, x
        // is 201 and the middle 251, which is also the middle of the rule.
        const juce::Rectangle<int> label((width + timeWidth - w) / 2, 0, w, height);
        // Same colour as the list background set in the constructor; the 16 pixel high patch
        // interrupts the rule behind the name.
        g.setColour(juce::Colour(0xff222222));
        g.fillRect(label.reduced(0, height / 2 - 8));
        g.setColour(juce::Colour(accentColour));
        g.drawText(t.target, label, juce::Justification::centred, false);
        return;
    }
    const juce::Colour ink = juce::Colour(view->kind == Thistoryrow::linkDivider ? accentColour
                                          : undone                               ? faintColour
                                                                                 : textColour)
                                 .withMultipliedAlpha(alpha);
    // Link changes get no button but keep its space free, so their columns line up with those of
    // the steps.
    const juce::Rectangle<int> button = buttonArea(width);
    const int left = timeWidth + 8;
    const int right = button.getX() - 6;
    g.setColour(ink);
    g.setFont(juce::Font(14.0f, undone ? juce::Font::italic : juce::Font::bold));
    g.drawFittedText(t.target, left, 2, (right - left) / 2, height / 2, juce::Justification::bottomLeft, 1);
    g.setFont(juce::Font(12.0f, undone ? juce::Font::italic : juce::Font::plain));
    g.drawFittedText(t.parameter, left, height / 2, (right - left) / 2, height / 2 - 2, juce::Justification::topLeft,
                     1);
    g.setFont(juce::Font(13.0f));
    g.drawFittedText(t.change, left + (right - left) / 2, 0, (right - left) / 2, height,
                     juce::Justification::centredRight, 2);
    if (step)
    {
        g.setColour(juce::Colour(buttonColour));
        g.fillRoundedRectangle(button.toFloat(), 3.0f);
        g.setColour(juce::Colour(accentColour).withMultipliedAlpha(alpha));
        g.drawRoundedRectangle(button.toFloat().reduced(0.5f), 3.0f, 1.0f);
        g.setFont(juce::Font(12.0f, juce::Font::bold));
        g.drawText(undone ? "Redo" : "Undo", button, juce::Justification::centred, false);
    }
}

void HistoryPanel::listBoxItemClicked(int row, const juce::MouseEvent& e)
{
    // The event position is relative to the row, as buttonArea expects. A click elsewhere only
    // selects.
    if (buttonArea(list.getVisibleRowWidth()).contains(e.getPosition()))
        backTo(row);
}

void HistoryPanel::listBoxItemDoubleClicked(int row, const juce::MouseEvent&)
{
    backTo(row);
}

void HistoryPanel::backTo(int row)
{
    const sHistoryRowView* view = rowAt(row);
    // Dividers have no step to go back to, so clicks on them end here.
    if (view == nullptr || view->kind != Thistoryrow::step)
        return;
    // A false result means the request was not taken, and the user is told why; otherwise the
    // status line is left as it is.
    if (!history.requestBackTo(view->id))
        showStatus("Undo and redo wait until the change under way has ended");
}

HistoryWindow::HistoryWindow(std::unique_ptr<juce::DocumentWindow>& o, HistoryPanel& panel)
    : UtilityWindow("History", background, o, historySlot, noPin, false)
{
    // The window neither deletes the panel nor resizes itself to fit it, so the size is set
    // explicitly below.
    setContentNonOwned(&panel, false);
    setResizable(true, true);
    setResizeLimits(320, 200, 10000, 10000);
    setUsingNativeTitleBar(false);
    // Comes after the native title bar is switched off, because getTitleBarHeight returns 0 while
    // one is in use.
    setSize(HistoryPanel::panelWidth, HistoryPanel::panelHeight + getTitleBarHeight() + 2);
}
