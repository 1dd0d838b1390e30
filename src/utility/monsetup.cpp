// The monitor setup page: its widgets, their bindings to /config/solo, and its refresh.
#include "utility/monsetup.h"

#include "controls/colours.h"
#include "model/os_msg.h"
#include "model/pfactory_root.h"
#include "utility/setuppage.h"

namespace
{
// Position k becomes combo item id k + 1 in the constructor, because JUCE reserves id 0 for
// "nothing selected": "OFF" gets id 1 and "BUS 5/6" id 15. The array takes its length from
// numSources, so raising that constant without adding a name would leave a null entry.
const char* const monsrc_txt[MonitorSetup::numSources] = {"OFF",       "LR",    "LR PFL",  "LR AFL",  "AUX",
                                                          "USB 17/18", "BUS 1", "BUS 2",   "BUS 3",   "BUS 4",
                                                          "BUS 5",     "BUS 6", "BUS 1/2", "BUS 3/4", "BUS 5/6"};
// Both solo mode buttons share these captions and are given the count 2 separately, so a change of
// length has to reach both initialisers.
const char* const pfl_afl[2] = {"PFL", "AFL"};

constexpr uint32_t muteRed = 0xffff4242;

// Rectangles are x, y, width, height within the page. The caption needs only its left edge, as
// paint() gives it a fixed top, width and height: labelX 115 with width 100 centres it at 165,
// beside the first fader's centre of 166.
struct sColumnPlace
{
    juce::Rectangle<int> scale, fader, box;
    const char* label;
    int labelX;
};
// The index ties this table to the scale kinds in the constructor's initialiser list and to
// columnParams. Reordering one of them alone would put a fader under the wrong caption or scale.
const sColumnPlace columnPlaces[MonitorSetup::numColumns] = {
    {{138, 204, 42, 106}, {150, 200, 32, 114}, {140, 184, 66, 17}, "Monitor Level", 115},
    {{238, 204, 42, 106}, {250, 200, 32, 114}, {240, 184, 62, 17}, "Source Trim", 215},
    {{350, 204, 32, 106}, {350, 200, 32, 114}, {344, 184, 62, 17}, "Dim Gain", 315},
};

struct sRowLabel
{
    const char* text;
    int y;
};
// Each y is 2 less than the top that resized() gives the row's widget, for example 48 against 50
// for the source box, so move the two together.
const sRowLabel rowLabels[] = {
    {"Monitor Source", 48}, {"Channel Solo", 78}, {"Bus Solo", 108}, {"PFL Attenuation", 138}};
} // namespace

MonitorSetup::MonitorSetup()
    : channelSolo(false, pfl_afl, 2, 60, juce::Colour(palette::text)),
      busSolo(false, pfl_afl, 2, 60, juce::Colour(palette::text)), dim("Dim", juce::Colour(palette::accent)),
      mono("Mono", juce::Colour(palette::accent)),
      mute("Mute", juce::Colour(muteRed)), columns{{sColumn(fsMonitor), sColumn(fsTrimLeft), sColumn(fsLines)}}
{
    setName("MonitorSetup");

    for (int k = 0; k < numSources; ++k)
        source.addItem(monsrc_txt[k], k + 1);
    source.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0x00000000));
    source.setColour(juce::ComboBox::outlineColourId, juce::Colour(palette::outline));
    source.setColour(juce::ComboBox::textColourId, juce::Colour(palette::text));
    source.setColour(juce::ComboBox::arrowColourId, juce::Colour(palette::text));
    mute.setColour(juce::TextButton::textColourOffId, juce::Colour(palette::text));
    // A JUCE component starts hidden and addChildComponent leaves it so; adding these widgets does
    // not show them by itself.
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&source, &channelSolo, &busSolo, &pflDim, &dim, &mono, &mute})
        addChildComponent(c);

    for (size_t k = 0; k < columns.size(); ++k)
    {
        sColumn& col = columns[k];
        col.scale.setBackgroundDark(true);
        // The dim gain's column has bar and track swapped: the lit part is the attenuation.
        const bool swapped = k == 2;
        col.fader.setColour(juce::Slider::rotarySliderFillColourId,
                            juce::Colour(swapped ? palette::darkTrack : palette::accent));
        col.fader.setColour(juce::Slider::trackColourId, juce::Colour(swapped ? palette::accent : palette::darkTrack));
        col.box.setColour(juce::TextEditor::outlineColourId, juce::Colour(palette::darkBack));
        col.box.setColour(juce::TextEditor::backgroundColourId, juce::Colour(palette::darkBack));
        col.box.setColour(juce::TextEditor::textColourId, juce::Colour(palette::accent));
        addAndMakeVisible(col.scale);
        addChildComponent(col.fader);
        addChildComponent(col.box);
    }

    // Without the parameter tree the page still has its widgets, but they stay unbound: this
    // constructor is the one place that binds them, so the tree has to exist first.
    if (root == nullptr)
        return;
    Csolo* solo = root->config->solo;
    source.setParam(solo->source);
    channelSolo.setParam(solo->chmode);
    busSolo.setParam(solo->busmode);
    pflDim.setParam(solo->dimpfl);
    dim.setParam(solo->dim);
    mono.setParam(solo->mono);
    mute.setParam(solo->mute);
    // Same order as columnPlaces: level, source trim, dim gain.
    Cparam* const columnParams[numColumns] = {solo->level, solo->sourcetrim, solo->dimatt};
    for (size_t k = 0; k < columns.size(); ++k)
    {
        // Fader and value box share one parameter, which lets processMessage() find the column
        // through the fader alone.
        columns[k].fader.setParam(columnParams[k]);
        columns[k].box.setParam(columnParams[k]);
    }
}

void MonitorSetup::resized()
{
    source.setBounds(150, 50, 100, 24);
    channelSolo.setBounds(150, 80, 200, 26);
    busSolo.setBounds(150, 110, 200, 26);
    pflDim.setBounds(150, 140, 200, 26);
    dim.setBounds(346, 140, 43, 24);
    mono.setBounds(450, 140, 43, 24);
    mute.setBounds(450, 260, 43, 24);
    for (size_t k = 0; k < columns.size(); ++k)
    {
        columns[k].scale.setBounds(columnPlaces[k].scale);
        columns[k].fader.setBounds(columnPlaces[k].fader);
        columns[k].box.setBounds(columnPlaces[k].box);
    }
}

void MonitorSetup::paint(juce::Graphics& g)
{
    setuppage::paintPanel(g, *this, "Monitor Settings:", 30, 160);
    for (const sRowLabel& l : rowLabels)
        setuppage::drawLabel(g, l.text, 50, l.y);
    // paint() sets no colour or font itself, so these captions use whatever the calls above leave
    // in g.
    for (const sColumnPlace& c : columnPlaces)
        g.drawText(c.label, c.labelX, 306, 100, 30, juce::Justification::centred);
}

void MonitorSetup::processMessage(sMSG* msg)
{
    // The kind and op are checked before ptr is used, and ptr is then only compared as an address,
    // never dereferenced.
    if (msg == nullptr || msg->kind != 'N' || msg->op != ntSolo || root == nullptr)
        return;
    const void* p = msg->ptr;
    // Each parameter is bound to one control or one column, so the first match ends the search.
    if (p == source.param)
        return source.setValue();
    if (p == channelSolo.param)
        return channelSolo.setValue();
    if (p == busSolo.param)
        return busSolo.setValue();
    if (p == pflDim.param)
        return pflDim.setValue();
    for (xButton* b : {&dim, &mono, &mute})
        if (p == b->param)
            return b->setValue();
    // By reference, since the widgets themselves must be refreshed. A source trim change, for
    // instance, passes column 0 and matches at column 1.
    for (sColumn& col : columns)
        if (p == col.fader.param)
        {
            // Both are refreshed, otherwise the number in the box and the fader position would
            // disagree.
            col.fader.resetValue();
            col.box.resetValue();
            return;
        }
}
