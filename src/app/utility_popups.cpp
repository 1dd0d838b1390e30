// The window menu, the GUI size menu, the strip selector of the user and DCA Spill windows and the DCA chooser.
#include "app/utility_popups.h"

#include "app/Dialogs.h"
#include "app/MainComponent.h"
#include "controls/colours.h"
#include "link/OscCom.h"
#include "model/pfactory_console.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "surface/mainsection.h"

// The position is the strip index used throughout: 0-15 channels, 16 aux, 17-20 FX returns, 21-26
// buses, 27-30 FX sends, 31 main, 32-35 DCAs and 36 the blank. The strip selector's layout and the
// DCA chooser rely on this order.
const char* const userchn_txt[numUserChannelLabels] = {
    "Chan 01", "Chan 02",     "Chan 03",     "Chan 04",     "Chan 05",     "Chan 06",   "Chan 07",   "Chan 08",
    "Chan 09", "Chan 10",     "Chan 11",     "Chan 12",     "Chan 13",     "Chan 14",   "Chan 15",   "Chan 16",
    "Aux",     "FX 1 Return", "FX 2 Return", "FX 3 Return", "FX 4 Return", "Bus 01",    "Bus 02",    "Bus 03",
    "Bus 04",  "Bus 05",      "Bus 06",      "FX 1 Send",   "FX 2 Send",   "FX 3 Send", "FX 4 Send", "Main LR",
    "DCA 1",   "DCA 2",       "DCA 3",       "DCA 4",       "Blank"};

// Parallel to the first four buttons of the GUI size menu: button k applies factor k.
const float scaling[numScalings] = {1.0f, 1.3510638f, 1.7021277f, 2.0f};

namespace
{
constexpr juce::uint32 popupBackground = 0xff111111;
constexpr juce::uint32 captionColour = 0xffededed;
// The content's size before any scale factor; the fit entries divide by it to get their factor.
constexpr int baseWidth = 1154;
constexpr int baseHeight = 712;

// Ends the modal state of the call-out box that holds `popup`, which then deletes the box and the pop-up
// asynchronously. Nothing when the pop-up has no parent.
void closeCallOut(juce::Component& popup)
{
    if (juce::Component* box = popup.getParentComponent())
        box->exitModalState(0);
}

// Returns the slot of the clicked button, or -1. Slots may be empty, as in the strip selector of
// layer 2, and the null check keeps an empty slot from matching a null `button`.
template <size_t N> int indexOf(const std::array<std::unique_ptr<xButton>, N>& buttons, const juce::Button* button)
{
    for (size_t k = 0; k < N; ++k)
        if (buttons[k] != nullptr && buttons[k].get() == button)
            return static_cast<int>(k);
    return -1;
}

// Gives null both for an index outside the array and for a slot whose button was never made, so
// callers must test the result.
template <size_t N> xButton* buttonAt(const std::array<std::unique_ptr<xButton>, N>& buttons, int index)
{
    return index >= 0 && index < static_cast<int>(N) ? buttons[static_cast<size_t>(index)].get() : nullptr;
}

// The caller owns the returned button; `parent` only shows it as a child. The pop-ups keep the
// pointer in their arrays, and a button leaves its parent by itself when it is destroyed.
std::unique_ptr<xButton> makeButton(const juce::String& text, juce::Button::Listener* listener, juce::Component& parent)
{
    auto button = std::make_unique<xButton>();
    button->setName(text);
    button->setButtonText(text);
    button->addListener(listener);
    parent.addAndMakeVisible(*button);
    return button;
}

// The strip selector's rows: the first strip index of each row and the row's y.
constexpr int numRows = 6;
// Row r holds strips rowFirst[r] up to rowFirst[r + 1] - 1, so the extra last entry closes the
// final row. Strip 36, the blank, lies beyond it.
constexpr int rowFirst[numRows + 1] = {0, 8, 16, 21, 27, 32, 36};
constexpr int rowY[numRows] = {3, 38, 73, 108, 143, 178};

// Takes the first row whose end lies past the strip and places it at a 45 pixel pitch. Strip 18 is
// the third of row 2, giving x = 2 + 45 * 2 = 92 and y = 73. The blank falls through to a
// double-width place in the last row.
juce::Rectangle<int> stripButtonBounds(int strip)
{
    for (int r = 0; r < numRows; ++r)
        if (strip < rowFirst[r + 1])
            return {2 + 45 * (strip - rowFirst[r]), rowY[r], 43, 32};
    return {272, 178, 88, 32};
}

// The second loop limit keeps the read inside the array even if the stored count were larger than
// it.
bool listHolds(const Cuserchannels& list, int strip)
{
    const int count = list.count->getInt();
    for (int k = 0; k < count && k < Cuserchannels::numChannels; ++k)
        if (list.channel[k]->getInt() == strip)
            return true;
    return false;
}

// Takes entry k out of the list: the later entries move one place forward, the freed last entry becomes 0, and then
// the count shrinks by one (the entries are written before the count, which the user window follows).
void removeEntry(Cuserchannels& list, int k)
{
    // Needs 0 <= k < count. Removing k = 1 from 5, 9, 2, 7 shifts the tail to 5, 2, 7, 7, zeroes
    // the last entry to give 5, 2, 7, 0, and then sets the count to 3.
    const int count = list.count->getInt();
    for (int i = k; i + 1 < count; ++i)
        list.channel[i]->setInt(list.channel[i + 1]->getInt());
    list.channel[count - 1]->setInt(0);
    list.count->setInt(count - 1);
}

// The stereo partner of strip j (a channel 0-15 or a bus 21-26): channels pair as 0-1, 2-3 ..., buses as 21-22,
// 23-24, 25-26.
int stereoPartner(int j)
{
    // The buses start at the odd index 21, so the parity test turns round: channel 4 pairs with 5,
    // but bus 23 pairs with 24. Other strips have no meaningful partner, so the caller checks the
    // range first.
    if (j < stripAuxReturn)
        return j % 2 == 0 ? j + 1 : j - 1;
    return j % 2 == 1 ? j + 1 : j - 1;
}
} // namespace

// ---- window menu

Cutilityselect::Cutilityselect(MainContentComponent* mc) : mainContentComponent(mc)
{
    // The order must match the cases in buttonClicked, which works by index.
    static const char* const texts[numButtons] = {"Meter", "RTA", "Buses", "DCAs", "User 1", "User 2", "DCA Spill"};
    for (int k = 0; k < numButtons; ++k)
        buttons[static_cast<size_t>(k)] = makeButton(texts[k], this, *this);
    // Setting the size runs resized, which uses every button without a null check, so the buttons
    // must exist before this.
    setSize(popupWidth, popupHeight);
}

Cutilityselect::~Cutilityselect() = default;

void Cutilityselect::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(popupBackground));
}

void Cutilityselect::resized()
{
    for (int k = 0; k < numButtons; ++k)
        buttons[static_cast<size_t>(k)]->setBounds(2, 3 + 32 * k, getWidth() - 4, 26);
}

xButton* Cutilityselect::getButton(int index) const
{
    return buttonAt(buttons, index);
}

void Cutilityselect::buttonClicked(juce::Button* button)
{
    const int k = indexOf(buttons, button);
    if (k < 0)
        return;
    if (MainContentComponent* mc = mainContentComponent)
    {
        switch (k)
        {
            case 0:
                mc->showMainMeterWindow();
                break;
            case 1:
                // The RTA window opens only while the link is online; otherwise a warning appears
                // instead. The menu closes in both cases.
                if (osc_comm != nullptr && osc_comm->online.load(std::memory_order_relaxed))
                    mc->showRtaWindow();
                else
                    AppLinkDialogs::showWarningAsync("RTA not available!", "Go online...");
                break;
            case 2:
                mc->showBusesWindow();
                break;
            case 3:
                mc->showDcasWindow();
                break;
            case 4:
                mc->showUserWindow(0);
                break;
            case 5:
                mc->showUserWindow(1);
                break;
            default:
                mc->showDcaSpillWindow();
                break;
        }
    }
    // Runs even without a main content component. The box is deleted later, not inside this call,
    // so this object is still valid while the handler returns.
    closeCallOut(*this);
}

// ---- GUI size menu

GuiScaleSelect::GuiScaleSelect(MainContentComponent* mc) : mainContentComponent(mc)
{
    const juce::String texts[numButtons] = {TRANS("Standard"), TRANS("Medium"),       TRANS("High"),
                                            TRANS("Ultra"),    TRANS("Window Width"), TRANS("Window Height")};
    for (int k = 0; k < numButtons; ++k)
        buttons[static_cast<size_t>(k)] = makeButton(texts[k], this, *this);
    setSize(popupWidth, popupHeight);
}

GuiScaleSelect::~GuiScaleSelect() = default;

void GuiScaleSelect::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(popupBackground));
    g.setColour(juce::Colour(captionColour));
    g.setFont(juce::Font("Arial", 13.0f, juce::Font::bold));
    // Fills the gap between the fourth factor button, which ends at y 119, and the two fit
    // buttons, which start at 134.
    g.drawText("Fit current:", 2, 118, getWidth() - 4, 18, juce::Justification::centred, true);
}

void GuiScaleSelect::resized()
{
    for (int k = 0; k < numScalings; ++k)
        buttons[static_cast<size_t>(k)]->setBounds(2, 3 + 30 * k, getWidth() - 4, 26);
    buttons[4]->setBounds(2, 134, getWidth() - 4, 32);
    buttons[5]->setBounds(2, 170, getWidth() - 4, 32);
}

xButton* GuiScaleSelect::getButton(int index) const
{
    return buttonAt(buttons, index);
}

float GuiScaleSelect::fitScale(float pixels, float base)
{
    // Never goes below 0.5. A width of 1731 over the base 1154 gives 1.5, while 500 is under half
    // the base, 577, and gives 0.5.
    return pixels > base / 2.0f ? pixels / base : 0.5f;
}

void GuiScaleSelect::buttonClicked(juce::Button* button)
{
    const int k = indexOf(buttons, button);
    if (k < 0 || root == nullptr)
        return;
    Cparam* guiscale = root->localprefs->guiscale;
    MainContentComponent* mc = mainContentComponent;
    // Told before either branch touches guiscale, so the main section already has the note when
    // the new factor is posted.
    if (mc != nullptr && mc->mainSection != nullptr)
        mc->mainSection->noteScaleFromMenu();
    if (k < numScalings)
    {
        // Positions are compared, not floats: a factor that lands on the stored position would post nothing, so
        // the main section is told to apply the same factor again.
        const float f = scaling[k];
        if (guiscale->isValid() && guiscale->law().positionFor(f) == guiscale->getInt())
            guiscale->notify();
        else
            guiscale->setFloat(f);
        if (mc != nullptr)
        {
            // Full screen ends before the size is set. The content gets the unscaled 1154 by 712
            // whichever factor was picked, since the factor is carried by guiscale and not by this
            // size.
            if (mc->mainWindow != nullptr)
                mc->mainWindow->setFullScreen(false);
            mc->setSize(baseWidth, baseHeight);
        }
    }
    else if (mc != nullptr)
    {
        // Component sizes are in scaled units, so the desktop factor is multiplied back in before
        // the division. A content 1154 wide at desktop factor 1.5 counts as 1731 and yields 1.5
        // again; without the multiplication it would yield 1.
        const float desktopScale = juce::Desktop::getInstance().getGlobalScaleFactor();
        const bool width = k == 4;
        const float pixels = static_cast<float>(width ? mc->getWidth() : mc->getHeight()) * desktopScale;
        guiscale->setFloat(fitScale(pixels, static_cast<float>(width ? baseWidth : baseHeight)));
    }
    closeCallOut(*this);
}

// ---- strip selector

Cuserchnselect::Cuserchnselect(MainContentComponent* mc, int l) : mainContentComponent(mc), layer(juce::jlimit(0, 2, l))
{
    // Layer 2 makes only the first numSpillButtons buttons and leaves the other slots null, the
    // blank included. That is why the blank is set up only for the other layers.
    const int count = layer == 2 ? numSpillButtons : numUserChannelLabels;
    for (int j = 0; j < count; ++j)
    {
        auto button = makeButton(userchn_txt[j], this, *this);
        // The button flips its own state before the listener is called, so buttonClicked reads the
        // state the user has just asked for.
        button->setClickingTogglesState(true);
        buttons[static_cast<size_t>(j)] = std::move(button);
    }
    if (layer != 2)
    {
        // The blank is an action, not a membership: it stays shown as on and does not flip when
        // clicked. resized leaves its state alone for the same reason.
        xButton& blank = *buttons[blankIndex];
        blank.setColour(juce::TextButton::textColourOnId, juce::Colour(captionColour));
        blank.setClickingTogglesState(false);
        blank.setToggleState(true, juce::dontSendNotification);
    }
    setSize(popupWidth, layer == 2 ? spillHeight : popupHeight);
}

Cuserchnselect::~Cuserchnselect() = default;

// Null without a model. The editing methods dereference the result unchecked, relying on the test
// at the top of buttonClicked.
Cuserchannels* Cuserchnselect::list() const
{
    return root != nullptr ? root->localprefs->userlayer[layer] : nullptr;
}

void Cuserchnselect::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(popupBackground));
}

void Cuserchnselect::resized()
{
    // Layout also brings the toggle states in line with the stored list. It does so without
    // notification, so no strip is added or removed by it.
    const Cuserchannels* l = list();
    for (int j = 0; j < numUserChannelLabels; ++j)
    {
        xButton* button = buttons[static_cast<size_t>(j)].get();
        if (button == nullptr)
            continue;
        button->setBounds(stripButtonBounds(j));
        if (j != blankIndex && l != nullptr)
            button->setToggleState(listHolds(*l, j), juce::dontSendNotification);
    }
}

xButton* Cuserchnselect::getButton(int index) const
{
    return buttonAt(buttons, index);
}

void Cuserchnselect::buttonClicked(juce::Button* button)
{
    const int j = indexOf(buttons, button);
    if (j < 0 || list() == nullptr)
        return;
    xButton& b = *buttons[static_cast<size_t>(j)];
    // Layer 2 is handled first because its clicks change DCA assignments, not a strip list. On the
    // other layers a button now on means append, and one now off means remove.
    if (layer == 2)
        setSpillMembership(b, j);
    else if (j == blankIndex)
        appendBlank();
    else if (b.getToggleState())
        appendStrip(b, j);
    else
        removeStrip(j);
}

void Cuserchnselect::appendStrip(xButton& button, int strip)
{
    Cuserchannels& l = *list();
    const int count = l.count->getInt();
    if (count >= Cuserchannels::numChannels)
    {
        // The list is full, but the click has already switched the button on, so that is taken
        // back without notification.
        button.setToggleState(false, juce::dontSendNotification);
        return;
    }
    // The entry is written before the count that makes it part of the list. With a count of 3 the
    // strip goes to channel[3] and the count becomes 4.
    l.channel[count]->setInt(strip);
    l.count->setInt(count + 1);
}

void Cuserchnselect::appendBlank()
{
    Cuserchannels& l = *list();
    const int count = l.count->getInt();
    // Refuses a blank on an empty or full list and directly after another blank, so repeated
    // clicks add just one.
    if (count == 0 || count >= Cuserchannels::numChannels || l.channel[count - 1]->getInt() == blankIndex)
        return;
    l.channel[count]->setInt(blankIndex);
    l.count->setInt(count + 1);
}

void Cuserchnselect::removeStrip(int strip)
{
    Cuserchannels& l = *list();
    const int count = l.count->getInt();
    int k = 0;
    // Finds the first entry with this strip; if there is none, the list stays untouched.
    while (k < count && l.channel[k]->getInt() != strip)
        ++k;
    if (k >= count)
        return;
    // Taking a strip out can expose a blank at either end, which is trimmed afterwards. Removing 3
    // from 3, 36, 4 leaves 36, 4, and the next loop reduces that to 4.
    removeEntry(l, k);
    // A list never starts or ends with a blank.
    while (l.count->getInt() > 0 && l.channel[0]->getInt() == blankIndex)
        removeEntry(l, 0);
    // At the end nothing has to move up, so the entry is cleared and the count shrunk directly:
    // removing 4 from 3, 36, 4 leaves 3, 36 and then 3. The count is read again on every pass
    // because each pass changes it.
    while (l.count->getInt() > 0 && l.channel[l.count->getInt() - 1]->getInt() == blankIndex)
    {
        const int last = l.count->getInt() - 1;
        l.channel[last]->setInt(0);
        l.count->setInt(last);
    }
}

void Cuserchnselect::setSpillMembership(xButton& button, int strip)
{
    Cparam* activedca = root->localprefs->activedca;
    const int d = activedca->getInt();
    const bool on = button.getToggleState();
    Cchannel* channel = root->ch[strip];
    // The value is a bit mask that is replaced as a whole. With active DCA index 2, switching on
    // writes 1 << 2 = 4 and drops the strip's other DCAs; switching off writes 0. Strips without a
    // DCA parameter are passed over.
    if (channel->grp != nullptr && channel->grp->dca != nullptr)
        channel->grp->dca->setInt(on ? 1 << d : 0);
    // Only channels and buses can be linked in pairs. For a linked strip the partner's button
    // follows here, without notification; its DCA parameter is not written by this method.
    const bool pairable = strip < stripAuxReturn || (strip >= stripFirstBus && strip < stripFirstFxsend);
    if (pairable && channel->link != nullptr && channel->link->getInt() == 1)
        if (xButton* partner = getButton(stereoPartner(strip)))
            partner->setToggleState(on, juce::dontSendNotification);
    // The active DCA has not changed, but announcing it again lets whatever follows it react to
    // the new membership.
    activedca->notify();
}

// ---- DCA chooser

UserDcaSelect::UserDcaSelect(MainContentComponent* mc) : mainContentComponent(mc)
{
    for (int k = 0; k < numButtons; ++k)
    {
        auto button = makeButton(userchn_txt[32 + k], this, *this);
        button->setClickingTogglesState(true);
        if (root != nullptr)
        {
            // The mask keeps the table index within 0 to 7; a stored 11 would give 3. Setting the
            // same colour for both states keeps the label in the DCA's colour whether or not it is
            // lit.
            const juce::Colour colour(namecolours[root->dca[k]->config->color->getInt() & 7]);
            button->setColour(juce::TextButton::textColourOffId, colour);
            button->setColour(juce::TextButton::textColourOnId, colour);
        }
        buttons[static_cast<size_t>(k)] = std::move(button);
    }
    setAlwaysOnTop(true);
    setSize(popupWidth, popupHeight);
}

UserDcaSelect::~UserDcaSelect() = default;

void UserDcaSelect::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(popupBackground));
}

void UserDcaSelect::resized()
{
    // Without a model the index is -1, which matches no button, so none is lit.
    const int active = root != nullptr ? root->localprefs->activedca->getInt() : -1;
    for (int k = 0; k < numButtons; ++k)
    {
        buttons[static_cast<size_t>(k)]->setBounds(2 + 45 * k, 3, 43, 32);
        buttons[static_cast<size_t>(k)]->setToggleState(k == active, juce::dontSendNotification);
    }
}

xButton* UserDcaSelect::getButton(int index) const
{
    return buttonAt(buttons, index);
}

void UserDcaSelect::buttonClicked(juce::Button* button)
{
    const int k = indexOf(buttons, button);
    if (k < 0)
        return;
    if (root != nullptr)
        root->localprefs->activedca->setInt(k);
    closeCallOut(*this);
}
