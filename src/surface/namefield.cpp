// The name field and the default strip names.
#include "surface/namefield.h"

#include "controls/colours.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/NameColourSelector.h"

// Keeps a strip's name and colour as a local copy, paints them, and turns a press into either a
// selection or the opening of the editor. The copy changes through setParams or the two setters,
// each followed by a repaint; model changes don't arrive by themselves. A press starts a timer
// that release or a longer drag stops; if it expires, the editor opens.
const char* const channelname_txt[32] = {"01",    "02",    "03",    "04",   "05",   "06",    "07",    "08",
                                         "09",    "10",    "11",    "12",   "13",   "14",    "15",    "16",
                                         "Aux",   "FX 1",  "FX 2",  "FX 3", "FX 4", "Bus 1", "Bus 2", "Bus 3",
                                         "Bus 4", "Bus 5", "Bus 6", "FX 1", "FX 2", "FX 3",  "FX 4",  "LR"};

const char* const busmasterText[15] = {"Bus 1", "Bus 2", "Bus 3", "Bus 4", "Bus 5", "Bus 6", "FX 1", "FX 2",
                                       "FX 3",  "FX 4",  "LR",    "DCA 1", "DCA 2", "DCA 3", "DCA 4"};

const char* defaultStripName(int strip)
{
    if (strip < 0 || strip > 35)
        return "";
    // Strip 21 reads busmasterText[0], "Bus 1", and strip 35 reads the last entry, 14, "DCA 4".
    return strip > 20 ? busmasterText[strip - 21] : channelname_txt[strip];
}

Cchconfig* stripConfig(int strip)
{
    if (root == nullptr || strip < 0 || strip > 35)
        return nullptr;
    if (strip >= 32)
        return root->dca[strip - 32]->config;
    return root->ch[strip]->config;
}

NameField::NameField(int s, bool, bool atOnce) : strip(s), openAtOnce(atOnce)
{
    // The component's name: this class's own setName(const char*) sets the shown text.
    juce::Component::setName("NameField");
}

NameField::~NameField()
{
    // Ends a pending long press, so it can't open the editor for a field that is going away.
    stopTimer();
}

void NameField::setParams(int s)
{
    // Without a config node the old strip, name and colour all stay as they were.
    Cchconfig* config = stripConfig(s);
    if (config == nullptr)
        return;
    strip = s;
    const juce::String name = juce::String::fromUTF8(config->name->getStringRef());
    text = name.isEmpty() ? juce::String(defaultStripName(s)) : name;
    colourId = config->color->getInt();
    repaint();
}

void NameField::setName(const char* t)
{
    // Null is shown as an empty text; unlike setParams, no default name is put in its place.
    text = juce::String::fromUTF8(t != nullptr ? t : "");
    repaint();
}

void NameField::setColourId(int id)
{
    colourId = id;
    repaint();
}

juce::Colour NameField::getColour() const
{
    // The low four bits select the look: 0-7 fill with the palette colour, 8 fills grey and 9-15
    // fill black.
    const int id = colourId & 15;
    if (id < 8)
        return juce::Colour(namecolours[id]);
    return juce::Colour(id == 8 ? 0xff808080 : 0xff000000);
}

void NameField::paint(juce::Graphics& g)
{
    const int id = colourId & 15;
    const int w = getWidth();
    const int h = getHeight();
    g.setColour(getColour());
    g.fillRect(1, 1, w - 2, h - 2);
    if (id > 7)
    {
        // From 8 up the palette colour moves to the frame: id 10 has a black fill with frame and
        // text in namecolours[2].
        g.setColour(juce::Colour(namecolours[id & 7]));
        g.drawRect(0, 0, w, h, 1);
    }
    juce::Colour textColour(0xff000000);
    if (id == 0)
        textColour = juce::Colour(0xff808080);
    else if (id > 8)
        textColour = juce::Colour(namecolours[id & 7]);
    g.setColour(textColour);
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::bold));
    g.drawFittedText(text, 3, 3, w - 6, h - 6, juce::Justification::centred, 2);
}

void NameField::mouseDown(const juce::MouseEvent& e)
{
    // On Linux the framework's pop-up modifier is the right button only, so Ctrl is tested on its own.
    if (openAtOnce || e.mods.isCtrlDown() || e.mods.isRightButtonDown())
    {
        // Returns before the selection below, so a click that opens the editor directly leaves the
        // selected strip alone.
        timerCallback();
        return;
    }
    startTimer(longPressMs);
    if (strip >= 32 && strip <= 35)
    {
        if (root != nullptr)
            root->localprefs->activedca->setInt(strip - 32);
    }
    else if (strip >= 0 && strip <= 31 && local != nullptr)
        local->chan->selidx->setInt(strip);
}

void NameField::mouseDrag(const juce::MouseEvent& e)
{
    // Moving back within the tolerance doesn't restart the timer; a new press is needed.
    if (e.getDistanceFromDragStart() > dragTolerance)
        stopTimer();
}

void NameField::mouseUp(const juce::MouseEvent&)
{
    stopTimer();
}

void NameField::timerCallback()
{
    // A JUCE timer repeats until stopped, so without this the editor would be launched again every
    // 750 ms.
    stopTimer();
    openEditor();
}

void NameField::openEditor()
{
    NameColourSelector::launch(stripConfig(strip), getScreenBounds());
}
