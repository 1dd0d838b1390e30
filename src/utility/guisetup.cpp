// The GUI setup page: its tick-box table, the three buttons and their questions, and the key-map editor in its
// owning call-out.
#include "utility/guisetup.h"

#include "app/shell.h"
#include "controls/colours.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "utility/setuppage.h"

namespace
{
const char* const auto_select[3] = {"Follow last Solo", "Channel fader move", "Exclusive Solo"};
const char* const confirm_pop[3] = {"General", "Overwrite/Delete", "Snapshot/Preset Load"};
const char* const updrate_txt[2] = {"Meter 50%", "RTA 50%"};
// The order must follow the indices of winontop, because the constructor pairs the two by
// position. Too few names would leave null entries at the end.
const char* const windowontop[Clocalprefs::numOnTop] = {"FX 1-4", "Snapshot", "Recorder", "RTA",       "Buses",
                                                        "DCAs",   "User 1",   "User 2",   "DCA Spill", "Main Meter"};

// One tick box: its text, the preference it is bound to, its place.
struct sTick
{
    const char* text;
    // A function rather than a stored pointer, so the preference is looked up when the page is
    // built and not when this static table is initialised.
    Cparam* (*param)(const Clocalprefs&);
    juce::Rectangle<int> bounds;
};
// The y values step by 30 to match the row labels that paint draws from y 48. "Fine" at 140, for
// example, sits beside the fourth label, "Fader Mode", at 48 + 3 * 30 = 138. Moving or inserting a
// row means changing this table and rowLabels together.
const sTick ticks[] = {
    {"Apply changes to all channels", [](const Clocalprefs& p) { return p.sendslink; }, {150, 50, 320, 26}},
    {auto_select[0], [](const Clocalprefs& p) { return p.autosel[0]; }, {150, 80, 160, 26}},
    {auto_select[1], [](const Clocalprefs& p) { return p.autosel[1]; }, {318, 80, 160, 26}},
    {auto_select[2], [](const Clocalprefs& p) { return p.autosel[2]; }, {150, 110, 160, 26}},
    {"Fine", [](const Clocalprefs& p) { return p.fdrfine; }, {150, 140, 160, 26}},
    {"Deactivate mouse wheel", [](const Clocalprefs& p) { return p.mousewheeloff; }, {318, 140, 160, 26}},
    {updrate_txt[0], [](const Clocalprefs& p) { return p.updrate[0]; }, {150, 170, 160, 26}},
    {updrate_txt[1], [](const Clocalprefs& p) { return p.updrate[1]; }, {318, 170, 160, 26}},
    {"Restore windows at startup", [](const Clocalprefs& p) { return p.winrestore; }, {150, 200, 320, 26}},
    {"Show bus names", [](const Clocalprefs& p) { return p.busnames; }, {150, 230, 160, 26}},
    {confirm_pop[0], [](const Clocalprefs& p) { return p.confirm[0]; }, {150, 260, 100, 26}},
    {confirm_pop[1], [](const Clocalprefs& p) { return p.confirm[1]; }, {234, 260, 150, 26}},
    {confirm_pop[2], [](const Clocalprefs& p) { return p.confirm[2]; }, {402, 260, 150, 26}},
};
constexpr int onTopPerRow = 5;

// Drawn top to bottom in this order, one every 30 pixels; the last, at 288, belongs to the two
// rows of boxes that the constructor places at 290 and 310.
const char* const rowLabels[] = {"Sends Taps",  "Auto Select", "Solo Mode",       "Fader Mode",   "Update Rate",
                                 "Window Mode", "Bus Buttons", "Confirm Pop-Ups", "Always on Top"};

// The call-out that owns the key-map editor it shows; deleted when dismissed.
class KeymapCallOut : public juce::CallOutBox
{
public:
    // The base is built before the member, so `*editor` is still valid when CallOutBox receives
    // it, and only then does `content` take ownership. With a null parent the box goes on the
    // desktop, so the area must be in screen coordinates.
    KeymapCallOut(std::unique_ptr<KeymapEditor> editor, juce::Rectangle<int> screenArea)
        : juce::CallOutBox(*editor, screenArea, nullptr), content(std::move(editor))
    {
    }

    KeymapEditor* getContent() const { return content.get(); }

private:
    std::unique_ptr<KeymapEditor> content;
};

// Becomes null by itself when the box is deleted, including when the framework deletes it on
// dismissal. It therefore serves both as the handle and as the test for an open editor, and is
// shared by all pages.
juce::Component::SafePointer<KeymapCallOut> openCallOut;

osc::LinkDialogs* dialogs()
{
    // Fetched anew for each question; without a link object there are no dialogs, and the reset
    // and initialise actions then do nothing.
    return osc_comm != nullptr ? osc_comm->getDialogs() : nullptr;
}

void caption(xButton& b, const char* text)
{
    b.setButtonText(text);
    b.setName(text);
}
} // namespace

// ---- KeymapEditor

KeymapEditor::KeymapEditor(juce::KeyPressMappingSet& mappings) : editor(mappings, false)
{
    // The `false` given to the framework's editor leaves out its own reset button; the page offers
    // resetKeys instead, which asks first.
    setName("KeymapEditor");
    setOpaque(true);
    setAlwaysOnTop(true);
    editor.setColours(juce::Colour(palette::darkBack), juce::Colour(palette::text));
    addAndMakeVisible(editor);
    // Comes last because it triggers resized, which lays out the inner editor. The call-out needs
    // this size, since it fits itself around its content.
    setSize(editorWidth, editorHeight);
}

void KeymapEditor::paint(juce::Graphics& g)
{
    // The component is declared opaque, so every pixel has to be filled here.
    g.fillAll(juce::Colour(0xff515050));
}

void KeymapEditor::resized()
{
    editor.setBounds(getLocalBounds().reduced(4));
}

// ---- GuiSetup

GuiSetup::GuiSetup()
{
    setName("GuiSetup");

    // Without a tree the boxes are still created, each with a null parameter, so the layout is the
    // same either way.
    const Clocalprefs* prefs = root != nullptr ? root->localprefs : nullptr;
    // Appends to boxes and boxBounds together; resized matches them by index, so neither may grow
    // alone.
    auto add = [&](const char* text, Cparam* param, juce::Rectangle<int> bounds)
    {
        auto box = std::make_unique<tButton>(text, 0);
        addChildComponent(*box);
        box->setParam(param);
        boxes.push_back(std::move(box));
        boxBounds.push_back(bounds);
    };
    for (const sTick& t : ticks)
        add(t.text, prefs != nullptr ? t.param(*prefs) : nullptr, t.bounds);
    // Five boxes to a row, 84 pixels apart. For j = 7 the column is 2, giving x = 150 + 168 = 318,
    // and the second row gives y = 310.
    for (int j = 0; j < Clocalprefs::numOnTop; ++j)
        add(windowontop[j], prefs != nullptr ? prefs->winontop[j] : nullptr,
            {150 + 84 * (j % onTopPerRow), j < onTopPerRow ? 290 : 310, 90, 26});

    caption(shortcutKeys, "Shortcut Keys");
    caption(resetKeys, "Reset to defaults");
    caption(initialize, "Initialize");
    for (xButton* b : {&shortcutKeys, &resetKeys, &initialize})
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
}

GuiSetup::~GuiSetup()
{
    // The call-out is a desktop window and not a child of this page, so it would otherwise stay
    // open after the page is gone.
    closeKeymapEditor();
}

void GuiSetup::paint(juce::Graphics& g)
{
    setuppage::paintPanel(g, *this, "GUI / Display Preferences:", 30, 220);
    int y = 48;
    for (const char* label : rowLabels)
    {
        setuppage::drawLabel(g, label, 50, y);
        y += 30;
    }
}

void GuiSetup::resized()
{
    for (size_t k = 0; k < boxes.size(); ++k)
        boxes[k]->setBounds(boxBounds[k]);
    shortcutKeys.setBounds(480, 12, 100, 26);
    resetKeys.setBounds(460, 40, 120, 26);
    initialize.setBounds(480, 200, 100, 26);
}

void GuiSetup::processMessage(sMSG* msg)
{
    // Only change records of the local preferences matter here. The root test also protects the
    // dereference further down.
    if (msg == nullptr || msg->kind != 'N' || msg->op != ntLocalprefs || root == nullptr)
        return;
    // Matches by parameter address and does not stop at the first hit, so each box bound to the
    // same parameter is refreshed.
    for (auto& box : boxes)
        if (box->param == msg->ptr)
            box->setValue();
    const Clocalprefs* prefs = root->localprefs;
    // Changing either update rate also needs the meter requests sent again; for the other
    // preferences refreshing the box is enough.
    if ((msg->ptr == prefs->updrate[0] || msg->ptr == prefs->updrate[1]) && osc_subs != nullptr)
        osc_subs->sendAllMeterRequests();
}

void GuiSetup::buttonClicked(juce::Button* b)
{
    if (b == &shortcutKeys)
        showKeymapEditor();
    else if (b == &resetKeys)
        resetKeyMappings();
    else if (b == &initialize)
        initializeWindows();
}

void GuiSetup::showKeymapEditor()
{
    juce::ApplicationCommandManager* manager = getMainApplicationCommandManager();
    // Pressing the button while the editor is open does nothing, so there is at most one call-out.
    if (manager == nullptr || openCallOut != nullptr)
        return;
    // The editor works on the manager's live mapping set, so edits take effect without a separate
    // commit step.
    auto* box =
        new KeymapCallOut(std::make_unique<KeymapEditor>(*manager->getKeyMappings()), shortcutKeys.getScreenBounds());
    openCallOut = box;
    box->setVisible(true);
    // Returns at once instead of waiting for the user. The last argument makes the framework
    // delete the box on dismissal, which is why the raw `new` has no matching delete here.
    box->enterModalState(true, nullptr, true);
}

void GuiSetup::resetKeyMappings()
{
    osc::LinkDialogs* d = dialogs();
    // Only answer 0, the first button, goes on; any other answer leaves the mappings alone.
    if (d == nullptr || d->ask(osc::Ticon::question, resetTitle, resetMessage, {"Reset", "Cancel"}) != 0)
        return;
    // Taken after the question: the manager could have gone while it was open.
    if (juce::ApplicationCommandManager* manager = getMainApplicationCommandManager())
        manager->getKeyMappings()->resetToDefaultMappings();
}

void GuiSetup::initializeWindows()
{
    osc::LinkDialogs* d = dialogs();
    if (d == nullptr || d->ask(osc::Ticon::question, initializeTitle, initializeMessage, {"Ok", "Cancel"}) != 0)
        return;
    // The page closes no window itself: it only sets this parameter to 1. `local` is tested after
    // the question because it may have changed while the box was open.
    if (local != nullptr)
        local->setup->closewindows->setInt(1);
}

KeymapEditor* GuiSetup::openKeymapEditor()
{
    // The pointer is borrowed from the call-out and dangles once that is dismissed, so callers
    // should not keep it.
    return openCallOut != nullptr ? openCallOut->getContent() : nullptr;
}

// With nothing open this deletes null, which does nothing. Otherwise the handle clears itself, so
// the editor can be opened again afterwards.
void GuiSetup::closeKeymapEditor()
{
    // Deleting a modal component ends its modal state; the editor goes with its call-out.
    delete openCallOut.getComponent();
}
