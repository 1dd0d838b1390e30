// The channel details page: its rules (strip classes, the bind-or-hide matrix, the sends, the DCA colours), its
// controls and layout, binding, records, the user's choices and drawing.
#include "pages/channel.h"

#include "controls/colours.h"
#include "controls/controlimages.h"
#include "model/application.h"
#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/input.h"
#include "pages/insertcodes.h"
#include "pages/pagelook.h"

// The strings sit in the left-to-right order of the page's columns, and paint() uses one column
// number for both this table and `panelXs`, so the two must be reordered together.
const char* const field_txt[6] = {"Channel Input", "Noise Gate",    "Equalizer",
                                  "Compressor",    "Aux Bus Sends", "Main Out"};

namespace detailspage
{
namespace
{
constexpr int auxReturn = 16;
constexpr int firstBus = 21;
constexpr int mainStrip = 31;
// A bus send whose `tap` holds this value is switched on or off rather than levelled, so sendsOf
// gives it a button in place of a fader.
constexpr int groupTap = 5; // the sub-group tap of a bus send

// The range check lets callers pass the -1 that headampOf returns for "no headamp"; they get null,
// and the controls that depend on it are hidden.
Cheadamp* headampAt(int h)
{
    return h >= 0 && h < numHeadamps ? root->headamp[h] : nullptr;
}
} // namespace

// The tests run in ascending strip order. Strips 27-30 fall between the last bus (21 + 6 - 1 = 26)
// and the main LR at 31, so they reach the final return together with negative and larger numbers.
StripClass classOf(int strip)
{
    if (strip >= 0 && strip < numInputs)
        return StripClass::channel;
    if (strip == auxReturn)
        return StripClass::auxReturn;
    if (strip > auxReturn && strip < firstBus)
        return StripClass::fxReturn;
    if (strip >= firstBus && strip < firstBus + numBusSends)
        return StripClass::bus;
    if (strip == mainStrip)
        return StripClass::mainLR;
    return StripClass::none;
}

// For a channel the answer depends on its current source setting as well as on the model, so it
// has to be asked again whenever `insrc` changes; processMessage does that through bindHeadamp.
int headampOf(int strip, int model)
{
    if (root == nullptr)
        return -1;
    switch (classOf(strip))
    {
        case StripClass::channel:
            return inputpage::detailsHeadampForSource(root->ch[strip]->config->insrc->getInt(), model);
        case StripClass::auxReturn:
            return model < 2 ? 16 : -1;
        default:
            return -1;
    }
}

// One switch decides both what a control is bound to and whether it is seen, because callers hide
// a control that gets null. The strip class is checked before `root->ch[strip]` is read, so a
// strip number outside the served ranges never indexes the array.
Cparam* paramOf(Control c, int strip, int model)
{
    const StripClass k = classOf(strip);
    if (root == nullptr || k == StripClass::none)
        return nullptr;
    const Cchannel& ch = *root->ch[strip];
    const bool input = k == StripClass::channel;
    const bool returnStrip = k == StripClass::auxReturn || k == StripClass::fxReturn;
    const bool dynamics = input || k == StripClass::bus || k == StripClass::mainLR;
    const bool old = model < 2;
    const Cheadamp* amp = headampAt(headampOf(strip, model));
    switch (c)
    {
        case Control::usb:
        case Control::trim:
            // The USB return switch and its trim exist here for channels and returns on models 0
            // and 1 only; buses, the main LR and higher models get null.
            if ((input || returnStrip) && old)
                return c == Control::usb ? ch.preamp->rtnsw : ch.preamp->rtntrim;
            return nullptr;
        case Control::phantom:
            // The aux return can have a headamp too, but it shows only the gain: phantom
            // additionally requires a channel.
            return input && amp != nullptr ? amp->phantom : nullptr;
        case Control::gain:
            return amp != nullptr ? amp->gain : nullptr;
        case Control::polarity:
            return input ? ch.preamp->invert : nullptr;
        case Control::link:
            return input || k == StripClass::bus ? ch.link : nullptr;
        case Control::insertOn:
            return dynamics ? ch.insert->on : nullptr;
        case Control::lowCut:
            return input ? ch.preamp->hpon : nullptr;
        case Control::mainLR:
            // The main LR cannot be assigned to itself, so this is the one served class without
            // the button.
            return k != StripClass::mainLR ? ch.mix->lr : nullptr;
        case Control::frequency:
            return input ? ch.preamp->hpf : nullptr;
        case Control::gateThreshold:
            return input ? ch.gate->thr : nullptr;
        case Control::gateOn:
            return input ? ch.gate->on : nullptr;
        case Control::compThreshold:
            return dynamics ? ch.dyn->thr : nullptr;
        case Control::compOn:
            return dynamics ? ch.dyn->on : nullptr;
        case Control::insertSel:
            // The insert selection is split over two controls because the main LR uses a combo
            // with its own list. The two conditions exclude each other, so at most one of the
            // combos has a parameter.
            return input || k == StripClass::bus ? ch.insert->sel : nullptr;
        case Control::mainInsertSel:
            return k == StripClass::mainLR ? ch.insert->sel : nullptr;
        case Control::eqOn:
            // The equaliser switch and the pan need no class test: the strips without a page were
            // turned away at the top.
            return ch.eq->on;
        case Control::pan:
            return ch.mix->pan;
    }
    return nullptr;
}

uint32_t sendColourOf(int n)
{
    if (root == nullptr || n < 0 || n >= numSends)
        return 0;
    // The mask folds colours 8-15 onto the same eight entries as 0-7, so colour 10 gives entry 2,
    // and the index stays within the eight entries.
    return namecolours[root->ch[firstBus + n]->config->color->getInt() & 7];
}

int sendOfColour(const void* p)
{
    if (root == nullptr || p == nullptr)
        return -1;
    // The match is by parameter address, not by value: two destinations with the same colour are
    // still told apart.
    for (int n = 0; n < numSends; ++n)
        if (p == root->ch[firstBus + n]->config->color)
            return n;
    return -1;
}

// Starts with every pointer null and fills in only what is to be seen, so an early return means
// that all sends are hidden. The result is a snapshot: a later change of a tap or a bus link is
// not reflected in it.
Sends sendsOf(int strip)
{
    Sends s;
    if (root == nullptr || strip < 0 || strip >= firstBus)
        return s;
    const Cchmix& mix = *root->ch[strip]->mix;
    for (int n = 0; n < numSends; ++n)
    {
        const Cchsend& send = *mix.send[n];
        // A bus send gets either a level or an on button, never both. Effect sends (n of 6 and
        // above) skip the tap test and always get a level fader.
        if (n < numBusSends && send.tap->getInt() == groupTap)
            s.groupOn[static_cast<size_t>(n)] = send.grpon;
        else
        {
            s.level[static_cast<size_t>(n)] = send.level;
            s.colour[static_cast<size_t>(n)] = sendColourOf(n);
        }
    }
    // A linked bus pair is sent to through its first send; the pair's pan stands where the second send was.
    for (int p = 0; p < numBusPairs; ++p)
        if (root->config->buslink[p]->getInt() != 0)
        {
            // This has to follow the loop above, since it takes back what that loop set for the
            // second send. With buses 3 and 4 linked (p = 1), send 3 loses its fader and button,
            // and the pan of send 2 takes the place.
            s.level[static_cast<size_t>(2 * p + 1)] = nullptr;
            s.groupOn[static_cast<size_t>(2 * p + 1)] = nullptr;
            s.pairPan[static_cast<size_t>(p)] = mix.send[2 * p]->pan;
        }
    return s;
}

DcaColours dcaColoursOf(int c)
{
    // Colours 0-7 fill the button and keep the text black, except that colour 0 gets grey text.
    // Colours from 8 on are the inverted set: colour 10 gives a black button with text in entry 2,
    // and colour 8 a grey button with text in entry 0.
    if (c <= 7)
        return {namecolours[juce::jlimit(0, 7, c)], c == 0 ? 0xff808080u : 0xff000000u};
    return {c == 8 ? 0xff808080u : 0xff000000u, namecolours[juce::jmin(c - 8, 7)]};
}
} // namespace detailspage

namespace
{
using detailspage::StripClass;
using pagelook::PageText;
using pagelook::Weight;

// Strip classes as bits, for the text tables.
enum : unsigned
{
    // One bit per class lets a row of `texts` name several classes at once, for example `kAll &
    // ~kL` for every strip but the main LR.
    kC = 1,
    kA = 2,
    kR = 4,
    kB = 8,
    kL = 16,
    kInputs = kC | kA | kR,
    kAll = kC | kA | kR | kB | kL,
};

unsigned bitOf(StripClass k)
{
    switch (k)
    {
        case StripClass::channel:
            return kC;
        case StripClass::auxReturn:
            return kA;
        case StripClass::fxReturn:
            return kR;
        case StripClass::bus:
            return kB;
        case StripClass::mainLR:
            return kL;
        case StripClass::none:
            break;
    }
    // Zero shares no bit with any mask in the table.
    return 0;
}

using pagelook::When;

// Each row holds a caption with its x, y, width, alignment and weight, then the classes it belongs
// to and a further condition. Some rows share a position, such as "Mic Gain" with "Gain" and
// "Balance" with "Panorama"; their class masks must stay disjoint or the captions would be drawn
// over each other.
const pagelook::PageLabel texts[] = {
    {{"Effect Sends", 558, 176, 116, pagelook::centred, Weight::title}, kInputs, When::always},
    {{"Auto Mix", 677, 150, 116, pagelook::centred, Weight::title}, kAll, When::always},
    {{"DCA Groups", 677, 200, 116, pagelook::centred, Weight::title}, kAll, When::always},
    {{"Mute Groups", 677, 250, 116, pagelook::centred, Weight::title}, kAll, When::always},
    {{"Return", 95, 31, 95, pagelook::left, Weight::label}, kInputs, When::oldModel},
    {{"Phantom", 95, 58, 95, pagelook::right, Weight::label}, kC, When::phantomShown},
    {{"Polarity", 95, 85, 95, pagelook::right, Weight::label}, kC, When::always},
    {{"StereoLink", 95, 112, 95, pagelook::right, Weight::label}, kC | kB, When::always},
    {{"Threshold", 204, 274, 60, pagelook::left, Weight::label}, kC, When::always},
    {{"GR", 277, 274, 30, pagelook::left, Weight::label}, kC, When::always},
    {{"Low Cut", 333, 139, 95, pagelook::right, Weight::label}, kC, When::always},
    {{"Frequency", 342, 274, 80, pagelook::left, Weight::label}, kC, When::always},
    {{"Mic Gain", 85, 274, 56, pagelook::left, Weight::label}, kC, When::always},
    {{"Gain", 85, 274, 50, pagelook::centred, Weight::label}, kA, When::oldModel},
    {{"USB Trim", 140, 274, 56, pagelook::left, Weight::label}, kInputs, When::oldModel},
    {{"Threshold", 442, 274, 60, pagelook::left, Weight::label}, kC | kB | kL, When::always},
    {{"GR", 513, 274, 30, pagelook::left, Weight::label}, kC | kB | kL, When::always},
    {{"Balance", 677, 64, 116, pagelook::centred, Weight::label}, kL, When::always},
    {{"Main Stereo", 699, 33, 84, pagelook::right, Weight::label}, kAll & ~kL, When::always},
    {{"Panorama", 677, 64, 116, pagelook::centred, Weight::label}, kAll & ~kL, When::always},
};

// The columns are 119 pixels apart and 116 wide, which leaves a gap of 3. The control positions in
// resized() and the captions in `texts` are absolute numbers chosen for these columns, so moving a
// column means changing all three places.
constexpr int panelXs[6] = {82, 201, 320, 439, 558, 677};
constexpr int panelWidth = 116;

const char* const sendNames[detailspage::numSends] = {"1", "2", "3", "4", "5", "6", "1", "2", "3", "4"};
} // namespace

// Builds and styles every control once for all strip classes; setParams later decides which of
// them are seen and what they are bound to. `root` may still be null here, so the steps that read
// it check first.
ChannelDetails::ChannelDetails(MainContentComponent* main)
    : inField(main, 0), outField(main, 0), mainContentComponent(main)
{
    setName("ChannelDetails");
    pagelook::addImageButtons(*this, {{&usbButton, "usbButtonOff_png", "usbButtonOn_png"},
                                      {&phantomButton, "_48VButtonOff_png", "_48VButtonOn_png"},
                                      {&polarityButton, "phaseButtonOff_png", "phaseButtonOn_png"},
                                      {&linkButton, "leftButtonOff_png", "leftButtonOn_png"},
                                      {&insertButton, "fxInsertButtonsOff_png", "fxInsertButtonsOn_png"},
                                      {&lowCutButton, "lowCutButtonOff_png", "lowCutButtonOn_png"},
                                      {&lrButton, "LRButtonOff_png", "LRButtonOn_png"}});
    pagelook::addScaledFaders(*this, {{&gainScale, &gainFader}, {&trimScale, &trimFader}, {&freqScale, &freqFader}});
    addAndMakeVisible(gateThreshold);
    addAndMakeVisible(compThreshold);
    for (gMeter* m : {&gateMeter, &compMeter})
    {
        m->setBackgroundDark(true);
        addAndMakeVisible(*m);
    }
    addAndMakeVisible(gateGraph);
    addAndMakeVisible(compGraph);
    eqCurve.setLineColour(0, juce::Colour(pagelook::active));
    eqCurve.setLineColour(1, juce::Colour(pagelook::active));
    eqCurve.setFillColour(0, juce::Colour(pagelook::active).withAlpha(0.5f));
    eqCurve.setFillColour(1, juce::Colour(pagelook::active).withAlpha(0.5f));
    addAndMakeVisible(eqCurve);

    const std::pair<xButton*, const char*> switches[] = {
        {&gateButton, "Noise Gate"}, {&eqButton, "Equalizer"}, {&compButton, "Compressor"}};
    for (auto [b, text] : switches)
    {
        b->setButtonText(TRANS(text));
        addAndMakeVisible(*b);
    }
    pagelook::styleCombo(insertBox, fxins, 9);
    pagelook::styleCombo(mainInsertBox, fxins_bus, 5);
    for (xCombobox* c : {&insertBox, &mainInsertBox})
    {
        // The page listens to the insert combos itself because a choice has to go through the
        // insert assignment in comboBoxChanged rather than straight into the parameter.
        c->addListener(this);
        addAndMakeVisible(*c);
    }

    for (int n = 0; n < detailspage::numSends; ++n)
    {
        auto& f = sendFaders[static_cast<size_t>(n)];
        f = std::make_unique<xFader>(xFaderHorizontal);
        f->setName(sendNames[n]);
        // These fill colours are only a starting point: bindSends replaces them with the colour of
        // the destination as soon as a fader is bound.
        f->setColour(juce::Slider::rotarySliderFillColourId,
                     juce::Colour(n < detailspage::numBusSends ? pagelook::active : pagelook::frame));
        f->setColour(juce::Slider::backgroundColourId, juce::Colour(pagelook::frame));
        addAndMakeVisible(*f);
    }
    for (iButton& b : sendOnButtons)
    {
        b.setButtonImages(controlImage("button_power_OFF_png"), controlImage("button_power_ON_png"));
        addAndMakeVisible(b);
    }
    // The bar faders return to the centre of the pan range (the same on every strip).
    const int middle = root != nullptr ? root->ch[0]->mix->pan->getNumSteps() / 2 : 50;
    for (auto& f : pairPanFaders)
    {
        f = std::make_unique<xFader>(xFaderVertical);
        styleBarFader(*f, middle);
        // Added without being made visible, unlike the send faders, because a pair's pan is shown
        // only once its buses are found to be linked.
        addChildComponent(*f);
    }
    pagelook::styleValueBox(panBox);
    addAndMakeVisible(panBox);
    styleBarFader(panFader, middle);
    addAndMakeVisible(panFader);

    pagelook::styleGroupButton(automixX, "X");
    pagelook::styleGroupButton(automixY, "Y");
    const char* const numbers[4] = {"1", "2", "3", "4"};
    for (int n = 0; n < 4; ++n)
    {
        pagelook::styleGroupButton(dcaButtons[static_cast<size_t>(n)], numbers[n]);
        xButton& m = muteButtons[static_cast<size_t>(n)];
        m.setButtonText(numbers[n]);
        m.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffff4242));
    }
    for (juce::Button* b : {static_cast<juce::Button*>(&automixX), static_cast<juce::Button*>(&automixY)})
    {
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    for (int n = 0; n < 4; ++n)
    {
        dcaButtons[static_cast<size_t>(n)].addListener(this);
        muteButtons[static_cast<size_t>(n)].addListener(this);
        addAndMakeVisible(dcaButtons[static_cast<size_t>(n)]);
        addAndMakeVisible(muteButtons[static_cast<size_t>(n)]);
        // The DCA colours do not depend on the shown strip, so setParams leaves them alone. They
        // are set here and afterwards only by a configuration record, which makes this call
        // necessary for the first display.
        recolourDcaButton(n);
    }
    addAndMakeVisible(inField);
    addAndMakeVisible(outField);
    // The graphs are sized before their first curve is computed.
    setSize(882, 333);
}

// Undoes each listener registration made in the constructor while the controls still exist.
ChannelDetails::~ChannelDetails()
{
    for (xCombobox* c : {&insertBox, &mainInsertBox})
        c->removeListener(this);
    automixX.removeListener(this);
    automixY.removeListener(this);
    for (int n = 0; n < 4; ++n)
    {
        dcaButtons[static_cast<size_t>(n)].removeListener(this);
        muteButtons[static_cast<size_t>(n)].removeListener(this);
    }
}

// Shared by the pan fader and the pair pans. `middle` is the value a double-click returns to; the
// value bubble belongs to this page and appears while dragging, not on hovering.
void ChannelDetails::styleBarFader(xFader& f, int middle)
{
    f.setSliderStyle(juce::Slider::LinearBar);
    f.setColour(juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    f.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(pagelook::active));
    f.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(pagelook::background));
    f.setDoubleClickReturnValue(true, middle);
    f.setPopupDisplayEnabled(true, false, this, 2000);
}

// Draws from back to front: background, panels, titles, lines and frames, then the captions. It
// reads the visibility of several controls, so code that shows or hides them must also repaint the
// page.
void ChannelDetails::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(pagelook::background));
    if (shownClass == StripClass::none)
        return;
    const bool input = shownClass == StripClass::channel;
    const bool returnStrip = shownClass == StripClass::auxReturn || shownClass == StripClass::fxReturn;
    const bool old = Xmdl.load() < 2;
    const int panelHeight = getHeight() - 6;

    // Panels and their titles: six columns for a channel, at most four for the other strips.
    const auto panel = [&](int column)
    {
        g.setColour(juce::Colour(pagelook::panel));
        g.fillRect(panelXs[column], 3, panelWidth, panelHeight);
    };
    const auto title = [&](int column) {
        pagelook::drawPageText(g,
                               {field_txt[column], panelXs[column], 6, panelWidth, pagelook::centred, Weight::title});
    };
    // Only the first `count` entries are used. A bus or the main LR ends with columns 0, 2, 3 and
    // 5; a return on models 0 and 1 with 0, 2, 4 and 5; a return on a higher model with 2, 4 and
    // 5.
    int columns[6] = {0, 1, 2, 3, 4, 5};
    int count = 6;
    if (!input)
    {
        count = 0;
        // On higher models the returns have no control left in the input column, so it is dropped.
        // Buses and the main LR keep it on every model for their insert.
        if (old || strip > 20)
            columns[count++] = 0;
        columns[count++] = 2;
        columns[count++] = returnStrip ? 4 : 3;
        columns[count++] = 5;
    }
    for (int i = 0; i < count; ++i)
        panel(columns[i]);
    for (int i = 0; i < count; ++i)
        title(columns[i]);

    // A line beside each shown bus send, and one across the effect sends.
    g.setColour(juce::Colour(pagelook::frame));
    // Each line is 25 pixels high, the same as the row spacing, so neighbouring sends join into
    // one line. A send replaced by an on button or a pair pan has a hidden fader and leaves a gap.
    for (int n = 0; n < detailspage::numBusSends; ++n)
        if (sendFaders[static_cast<size_t>(n)]->isVisible())
            g.drawVerticalLine(637, static_cast<float>(26 + 25 * n), static_cast<float>(51 + 25 * n));
    // The first effect send can speak for all four because sendsOf shows or hides them together.
    if (sendFaders[6]->isVisible())
        g.drawVerticalLine(637, 193.0f, 294.0f);

    // Each frame lies 2 pixels outside the graph it surrounds: 207, 28 with a side of 104 goes
    // with the 100 pixel graph placed at 209, 30 in resized(). The equaliser frame is drawn for
    // every class that has a page.
    if (input)
        g.drawRect(207, 28, 104, 104, 1);
    if (input || shownClass == StripClass::bus || shownClass == StripClass::mainLR)
        g.drawRect(445, 28, 104, 104, 1);
    g.drawRect(326, 28, 104, 77, 1);

    // The visibility of the phantom button decides its caption, which keeps the two together when
    // a channel's source has no headamp.
    pagelook::drawPageLabels(g, texts, bitOf(shownClass), old, phantomButton.isVisible());
}

// All positions are fixed pixels for the size set in the constructor, so a different page size
// does not move or scale anything. Hidden controls are placed as well, which lets setParams show
// them without another layout.
void ChannelDetails::resized()
{
    usbButton.setBounds(155, 28, 24, 24);
    phantomButton.setBounds(98, 53, 24, 24);
    polarityButton.setBounds(98, 80, 24, 24);
    linkButton.setBounds(98, 107, 24, 24);
    insertButton.setBounds(98, 134, 24, 24);
    lowCutButton.setBounds(344, 134, 24, 24);
    lrButton.setBounds(688, 28, 24, 24);
    gainFader.setBounds(94, 160, 32, 114);
    trimFader.setBounds(152, 160, 32, 114);
    freqFader.setBounds(340, 160, 32, 114);
    gainScale.setBounds(82, 164, 42, 106);
    trimScale.setBounds(154, 164, 42, 106);
    freqScale.setBounds(340, 164, 60, 106);
    gateThreshold.setBounds(208, 160, 42, 114);
    compThreshold.setBounds(444, 160, 42, 114);
    gateMeter.setBounds(268, 169, 42, 102);
    compMeter.setBounds(504, 169, 42, 102);
    gateGraph.setBounds(209, 30, 100, 100);
    compGraph.setBounds(447, 30, 100, 100);
    eqCurve.setBounds(328, 30, 100, 73);
    gateButton.setBounds(218, 134, 82, 24);
    eqButton.setBounds(337, 107, 82, 24);
    compButton.setBounds(456, 134, 82, 24);
    // Both insert combos take the same rectangle, as no strip binds both.
    insertBox.setBounds(125, 134, 68, 24);
    mainInsertBox.setBounds(125, 134, 68, 24);
    // Bus sends start at 26 and effect sends at 194, both in steps of 25: send 2 lies at 76 and
    // send 7 at 219.
    for (int n = 0; n < detailspage::numSends; ++n)
        sendFaders[static_cast<size_t>(n)]->setBounds(560, n < 6 ? 26 + 25 * n : 194 + 25 * (n - 6), 110, 24);
    // The button stands in the middle of the hidden fader's row: 603 + 12 and 560 + 55 are both
    // 615.
    for (int n = 0; n < detailspage::numBusSends; ++n)
        sendOnButtons[static_cast<size_t>(n)].setBounds(603, 26 + 25 * n, 24, 24);
    // A pair's pan covers the row of its second send. For p = 1 it starts at 100, where send 3 has
    // its row at 101.
    for (int p = 0; p < detailspage::numBusPairs; ++p)
        pairPanFaders[static_cast<size_t>(p)]->setBounds(569, 50 + 50 * p, 92, 22);
    panBox.setBounds(714, 86, 43, 19);
    panFader.setBounds(694, 110, 86, 32);
    automixX.setBounds(704, 170, 20, 20);
    automixY.setBounds(744, 170, 20, 20);
    for (int n = 0; n < 4; ++n)
    {
        dcaButtons[static_cast<size_t>(n)].setBounds(684 + 26 * n, 220, 20, 20);
        muteButtons[static_cast<size_t>(n)].setBounds(684 + 26 * n, 270, 22, 22);
    }
    inField.setBounds(headercolumn::leftBounds);
    outField.setBounds(headercolumn::rightBounds);
}
