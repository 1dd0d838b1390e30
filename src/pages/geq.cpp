// The graphic equaliser thumbnail and the graphic equaliser page of the buses and the main LR.
#include "pages/geq.h"

#include "controls/controlimages.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "pages/eqcommon.h"
#include "pages/pagelook.h"

namespace
{
// Left edge of the fader of band j: 106 for band 0 and 736 for band 30. A fader is 19 wide, which
// leaves 2 pixels between neighbours; paint starts the fader lines in that gap, at 104 + 21 * k.
constexpr int faderX(int j)
{
    return 106 + 21 * j;
}
constexpr int faderY = 40;

bool hasGraphicEq(int strip)
{
    return (strip >= stripFirstBus && strip < stripFirstFxsend) || strip == stripMain;
}

// Half the step count of a band (position 30 of 61, 0 dB), taken from bus 1's first band.
double centrePosition()
{
    if (root == nullptr || root->ch[stripFirstBus]->geq == nullptr)
        return 30.0;
    // The division is done in integers before the cast, so 61 steps give the whole position 30 and
    // not 30.5.
    return static_cast<double>(root->ch[stripFirstBus]->geq->band[0]->getNumSteps() / 2);
}

// Shared by all instances of the page, because the display fetches it through a plain function
// pointer that carries no object.
short bufRta[eqoverlay::numBands];
} // namespace

GeqGraph::GeqGraph()
{
    setName("GeqGraph");
}

void GeqGraph::setParams(int s)
{
    // A refused strip must not be stored, since paint uses `strip` as an index into root->ch
    // without checking it again.
    if (!hasGraphicEq(s))
        return;
    strip = s;
    repaint();
}

void GeqGraph::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int centre = h / 2;
    g.fillAll(background);
    g.setColour(juce::Colour(0xffededed));
    g.drawHorizontalLine(centre, 0.0f, static_cast<float>(w));

    const Cgeq* geq = root != nullptr ? root->ch[strip]->geq : nullptr;
    if (geq != nullptr)
    {
        g.setColour(line);
        for (int j = 0; j < Cgeq::numBands; ++j)
        {
            // Whole dB only: a band within 1 dB of flat draws nothing. The line leaves the centre line visible.
            const int gain = static_cast<int>(geq->band[j]->getFloat());
            // One pixel column per band, with the 31 columns centred: a width of 43 puts band 0 at
            // x = 6.
            const int x = (w - Cgeq::numBands) / 2 + j;
            // With the centre at 20, a gain of 5 runs from 15 to 20 and a gain of -5 from 21 to
            // 26, so equal boost and cut give equal lengths.
            if (gain > 0)
                g.drawVerticalLine(x, static_cast<float>(centre - gain), static_cast<float>(centre));
            else if (gain < 0)
                g.drawVerticalLine(x, static_cast<float>(centre + 1), static_cast<float>(centre + 1 - gain));
        }
    }
    // Drawn last so that the frame lies over the band lines; a wider thumbnail gets none.
    if (w <= 43)
    {
        g.setColour(juce::Colour(0xff4b4b4b));
        g.drawRect(0, 0, w, h, 1);
    }
}

ChannelGeq::Widgets::Widgets(MainContentComponent* main)
    : modeSelector(true, eqmode_txt, 3, 19, juce::Colour(pagelook::text)), inField(main, 0), outField(main, 0)
{
    // Positions 0 to 60 are the 61 steps of a band.
    for (auto& f : faders)
        f = std::make_unique<FxFader>(fadGeqPage, 0, 60);
}

ChannelGeq::ChannelGeq(MainContentComponent* main) : mainContentComponent(main), ui(std::make_unique<Widgets>(main))
{
    setName("ChannelGeq");
    Widgets& w = *ui;
    // Added first, so the widgets added later lie in front of it. It starts hidden, and resized
    // shows it while the overlay is on.
    addChildComponent(w.rta);
    const double centre = centrePosition();
    for (auto& f : w.faders)
    {
        f->setDoubleClickReturnValue(true, centre);
        addAndMakeVisible(*f);
    }
    w.eqButton.setButtonText("EQ");
    w.resetButton.setButtonText("RESET");
    w.rtaButton.setButtonText("RTA");
    w.postButton.setButtonText("Post");
    w.specButton.setButtonText("Spec");
    // RESET is the one button handled by this listener. The others are bound to parameters, whose
    // change records update them in processMessage.
    w.resetButton.addListener(this);
    for (xButton* b : {&w.eqButton, &w.resetButton, &w.rtaButton, &w.postButton, &w.specButton})
        addAndMakeVisible(b);
    addChildComponent(w.modeSelector);
    addAndMakeVisible(w.inField);
    addAndMakeVisible(w.outField);
    if (local != nullptr)
    {
        w.rtaButton.setParam(local->rta->rtaongeq);
        w.postButton.setParam(local->rta->geqpost);
        w.specButton.setParam(local->rta->modegeq);
    }
    // Comes last because it triggers resized, which places the widgets and reads the overlay
    // setting.
    setSize(880, 332);
}

ChannelGeq::~ChannelGeq()
{
    ui->resetButton.removeListener(this);
}

short* ChannelGeq::getRtaCurve()
{
    return bufRta;
}

Cchannel* ChannelGeq::channel() const
{
    if (root == nullptr || !hasGraphicEq(strip))
        return nullptr;
    Cchannel* ch = root->ch[strip];
    // Both parts must exist, so callers can use `eq` and `geq` of the result without testing them.
    return ch->eq != nullptr && ch->geq != nullptr ? ch : nullptr;
}

bool ChannelGeq::overlayOn() const
{
    return local != nullptr && local->rta->rtaongeq->getInt() != 0;
}

bool ChannelGeq::overlayOnScreen() const
{
    return local != nullptr && eqoverlay::onScreen(isCurrentTab(), local->chntab->getInt()) && overlayOn();
}

void ChannelGeq::setParams(int s)
{
    // All tests come before `strip` changes: a refused call leaves the page bound as it was.
    if (!hasGraphicEq(s) || root == nullptr || root->ch[s]->geq == nullptr || local == nullptr)
        return;
    strip = s;
    Widgets& w = *ui;
    w.inField.setParams(s);
    w.outField.setParams(s);
    Cchannel* ch = root->ch[s];
    for (int j = 0; j < numBands; ++j)
        w.faders[static_cast<size_t>(j)]->setParam(ch->geq->band[j]);
    // The switch and the mode belong to the strip's `eq`; the bands above come from its `geq`.
    w.eqButton.setParam(ch->eq->on);
    w.modeSelector.setParam(ch->eq->mode);
    // The analyser window changes these while another tab is shown: each switch shows what its next click undoes.
    for (xButton* b : {&w.rtaButton, &w.postButton, &w.specButton})
        b->setValue();

    const Crtasetup* rta = local->rta;
    eqoverlay::sDisplaySettings settings;
    settings.overlayOn = overlayOn();
    settings.spectrogram = rta->modegeq->getInt() != 0;
    settings.spanDb = eqoverlay::geqSpanDb;
    if (eqoverlay::setUpDisplay(w.rta, bufRta, &ChannelGeq::getRtaCurve, settings))
    {
        // The signal is chosen before the bands are requested.
        setRtaSource();
        eqoverlay::subscribe();
    }
    // Needed even at an unchanged size: it also sets the overlay's visibility and brings the
    // faders back to the front.
    resized();
    repaint();
}

void ChannelGeq::setRtaSource()
{
    if (local == nullptr)
        return;
    const Crtasetup* rta = local->rta;
    const bool shown = eqoverlay::onScreen(isCurrentTab(), local->chntab->getInt());
    // While the overlay is on screen and `srceq` is 0, a selected strip 22 makes the mixer analyse
    // source 22. Any other `srceq` leaves the source alone and sets the tap from `geqpost` only.
    eqoverlay::applySource(shown, overlayOn(), rta->srceq->getInt() == 0, rta->geqpost->getInt());
}

void ChannelGeq::fadersToFront()
{
    for (auto& f : ui->faders)
        f->toFront(false);
}

void ChannelGeq::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return;
    Widgets& w = *ui;
    // Runs before the strip's channel is looked up, so the header columns and the bands do not
    // depend on it.
    if (eqoverlay::takeMeters(*msg, w.inField, w.outField, bufRta, w.rta))
        return;
    Cchannel* ch = channel();
    if (msg->kind != 'N' || ch == nullptr || local == nullptr)
        return;
    // A change record names its parameter by address, so comparing pointers is enough to find the
    // widget.
    const void* p = msg->ptr;
    const Crtasetup* rta = local->rta;
    if (p == ch->eq->on)
        w.eqButton.setValue();
    else if (p == ch->eq->mode)
        w.modeSelector.setValue();
    else if (p == rta->modegeq)
    {
        w.rta.setSpecMode(rta->modegeq->getInt() != 0);
        w.rta.repaint();
        w.specButton.setValue();
        fadersToFront();
    }
    else if (p == rta->geqpost || p == root->stat->solo)
    {
        // Solo is watched as well because chooseSource prefers the monitor under solo priority
        // when the page is not choosing for itself.
        setRtaSource();
        w.rta.repaint();
        w.postButton.setValue();
    }
    else if (p == rta->rtaongeq)
    {
        if (overlayOn())
        {
            w.rta.setVisible(true);
            // The whole set-up has to run again: while the overlay was off, setUpDisplay returned
            // before handing over the callback and the scaling, and nothing was subscribed.
            setParams(strip);
            fadersToFront();
        }
        else
        {
            eqoverlay::unsubscribeUnlessWindowOpen(mainContentComponent);
            w.rta.setVisible(false);
        }
        w.rtaButton.setValue();
        // Also needed after switching off: overlayOn is false by now, so the source falls back to
        // the choice made in the analyser window.
        setRtaSource();
    }
    else if (p == rta->visibility)
        w.rta.setOverlay(eqoverlay::opacityOf(rta->visibility->getInt()));
    else if (msg->op == ntGeq)
        for (auto& f : w.faders)
            if (f->param != nullptr && f->param == p)
            {
                f->resetValue();
                break;
            }
}

void ChannelGeq::buttonClicked(juce::Button* button)
{
    if (button == &ui->resetButton)
        reset();
}

void ChannelGeq::reset()
{
    Cchannel* ch = channel();
    if (ch == nullptr)
        return;
    // The strip as the user saw it when asked; records keep arriving while the box is open.
    Cgeq* geq = ch->geq;
    if (!eqoverlay::confirmReset(resetTitle, resetMessage))
        return;
    // The same halving as in centrePosition: 61 steps give position 30, which is 0 dB.
    for (Cparam* band : geq->band)
        band->setInt(band->getNumSteps() / 2);
}

void ChannelGeq::resized()
{
    Widgets& w = *ui;
    for (int j = 0; j < numBands; ++j)
        w.faders[static_cast<size_t>(j)]->setBounds(faderX(j), faderY, 19, 126);
    w.eqButton.setBounds(100, 216, 50, 20);
    w.resetButton.setBounds(160, 216, 50, 20);
    w.modeSelector.setBounds(100, 240, 50, 58);
    // The width is 31 times the fader spacing of 21. The height is read from a fader, so the
    // faders must have been placed first.
    w.rta.setBounds(106, 32, 651, w.faders[0]->getHeight());
    w.rta.setVisible(overlayOn());
    w.rtaButton.setBounds(710, 216, 50, 20);
    w.postButton.setBounds(710, 240, 50, 20);
    w.specButton.setBounds(710, 264, 50, 20);
    w.inField.setBounds(headercolumn::eqLeftBounds);
    w.outField.setBounds(headercolumn::eqRightBounds);
    fadersToFront();
}

void ChannelGeq::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(pagelook::background));
    g.setColour(juce::Colour(pagelook::panel));
    g.fillRect(81, 2, 700, getHeight() - 4);
    g.setColour(juce::Colour(0xff161718));
    g.fillRect(100, 30, 660, 180);
    const juce::Image lines = controlImage("Fx_ContentArea_GeqFaderlines2px_png");
    const juce::Image background = controlImage("LargeFaderBackground_Geq_png");
    for (int k = 0; k < numBands; ++k)
    {
        g.drawImageAt(lines, 104 + 21 * k, faderY);
        g.drawImageAt(background, faderX(k), faderY);
    }
    // The loop draws a line to the left of each fader. This one closes the row on the right of
    // band 30, at 104 + 21 * 31 = 755.
    g.drawImageAt(lines, 755, faderY);
    g.drawImageAt(controlImage("Fx_ContentArea_GeqFreqScale_png"), 110, 170);
}
