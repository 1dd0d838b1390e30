// The name and colour editor and its list of name suggestions.
#include "pages/NameColourSelector.h"

#include "controls/colours.h"
#include "model/pfactory_strip.h"
#include "pages/charbuffer.h"

// Edits the name and colour of one `Cchconfig` in place, without a confirm step. The name comes in
// through the text box or through the suggestion list, which writes the parameter itself and then
// makes the box reload it. The colour rows are drawn by `paint`, while the buttons that `resized`
// lays over them take the clicks, so both must use the same row positions. Row, button index and
// stored colour value are one number, and so are list index and position in this array. Closing
// goes through the call-out box and ends in the destructor, which still commits a typed name
// unless `escaped` is set.
const char* const setnaming_snippets_txt[148] = {"- select -",
                                                 "BD",
                                                 "Kick Drum",
                                                 "Bass Drum",
                                                 "Synth BD",
                                                 "SD",
                                                 "Snare Drum",
                                                 "Fat Snare",
                                                 "Piccolo SD",
                                                 "Tom",
                                                 "High Tom",
                                                 "Mid Tom",
                                                 "Low Tom",
                                                 "Floor Tom",
                                                 "HiHat",
                                                 "Hats",
                                                 "Overhd L",
                                                 "Overhd R",
                                                 "Cowbell",
                                                 "Bongo",
                                                 "Conga",
                                                 "Tambourine",
                                                 "Vibes",
                                                 "Bass",
                                                 "Rock Bass",
                                                 "Electric Bass",
                                                 "Jazz Bass",
                                                 "Slap Bass",
                                                 "Upright",
                                                 "Double Bass",
                                                 "Gtr",
                                                 "ST-Guitar",
                                                 "Funk Guitar",
                                                 "LP-Guitar",
                                                 "Jazz Guitar",
                                                 "V-Guitar",
                                                 "Rock Guitar",
                                                 "Metal Guitar",
                                                 "Ac",
                                                 "Acoustic Gtr",
                                                 "Strumming",
                                                 "Fingerstyle",
                                                 "Amp Stack",
                                                 "Half Stack",
                                                 "Amp Head",
                                                 "Full Stack",
                                                 "Combo",
                                                 "Guitar Amp",
                                                 "Pno",
                                                 "Grand Piano",
                                                 "Jazz Piano",
                                                 "Upright Piano",
                                                 "Electric Piano",
                                                 "E-Piano",
                                                 "Keys",
                                                 "Synth",
                                                 "FM Synth",
                                                 "OB Synth",
                                                 "JP Synth",
                                                 "M Synth",
                                                 "Keyboard",
                                                 "Trumpet",
                                                 "Brass Solo",
                                                 "Trombone",
                                                 "Sax",
                                                 "Tenor Sax",
                                                 "Sax Solo",
                                                 "Alto Sax",
                                                 "Violin",
                                                 "Viola",
                                                 "Cello",
                                                 "Violoncello",
                                                 "Vocals",
                                                 "Male Vox",
                                                 "Female Vox",
                                                 "Speech",
                                                 "Choir",
                                                 "Backing",
                                                 "Crowd",
                                                 "Audience",
                                                 "Ambience",
                                                 "TB",
                                                 "Talkback A",
                                                 "Talkback B",
                                                 "CondMic",
                                                 "Cardioid",
                                                 "SmallCond",
                                                 "Omni",
                                                 "LargeCond",
                                                 "Fig-8",
                                                 "Mic",
                                                 "Dynamic Mic",
                                                 "RF",
                                                 "Wireless Mic",
                                                 "Podium Mic",
                                                 "Beltpack",
                                                 "Input",
                                                 "XLR Input",
                                                 "Mic Input",
                                                 "Jack",
                                                 "Jack L",
                                                 "Jack R",
                                                 "AuxIn L",
                                                 "AuxIn R",
                                                 "Recorder",
                                                 "Tape",
                                                 "2-Track",
                                                 "Playback",
                                                 "PB",
                                                 "Effects",
                                                 "FX",
                                                 "PC",
                                                 "Soundcard",
                                                 "Wedge C",
                                                 "Center",
                                                 "Monitor",
                                                 "Wedge L",
                                                 "Floor L",
                                                 "Wedge R",
                                                 "Floor R",
                                                 "Main Array",
                                                 "Main PA",
                                                 "Side Fill",
                                                 "Center Array",
                                                 "Cluster",
                                                 "Outboard",
                                                 "External",
                                                 "SubGroup",
                                                 "DCA Group",
                                                 "Bus",
                                                 "Mix Bus",
                                                 "Aux Bus",
                                                 "Monitor Bus",
                                                 "Effects Bus",
                                                 "Matrix Bus",
                                                 "Record Matrix",
                                                 "Zone Matrix",
                                                 "Broadcast",
                                                 "Delay Tower",
                                                 "Bervan",
                                                 "Kolvet",
                                                 "Ustrin",
                                                 "Pevro",
                                                 "Odrel",
                                                 "Wendo",
                                                 "Ravena",
                                                 "Elvarta",
                                                 "Nocko"};

// The call returns before the box is shown. The box deletes the editor later, and the editor's
// destructor can still write to `config`, so `config` must stay alive until the box is gone, not
// just for the duration of this call.
void NameColourSelector::launch(Cchconfig* config, juce::Rectangle<int> screenArea)
{
    // The constructor reads `config->name` and `config->color` without a test of its own, so null
    // has to be stopped here.
    if (config == nullptr)
        return;
    // With no parent component the box becomes a desktop window of its own, which is why the area
    // must be in screen coordinates. The box takes its size from the content, so the editor must
    // already have its size when it is handed over; the constructor sees to that.
    juce::CallOutBox::launchAsynchronously(std::make_unique<NameColourSelector>(config), screenArea, nullptr);
}

// Each widget gets its first value before this object starts listening to it, so filling the
// editor does not come back as a user's edit. The size is set last, because that lays out the
// children.
NameColourSelector::NameColourSelector(Cchconfig* c) : config(c)
{
    setName("NameColourSelector");

    // The arrow keys would move the choice and write the name: only the name box takes the keyboard focus.
    suggestions.setWantsKeyboardFocus(false);
    suggestions.setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xfffffaf8));
    suggestions.setColour(juce::ComboBox::textColourId, juce::Colour(0xff1a2629));
    suggestions.setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff1a2629));
    // A combo box reserves ID 0 for "nothing selected", so the IDs start at 1 while the list
    // indexes start at 0. "Kick Drum", at array position 2, has index 2 and ID 3. The texts must
    // be added in array order without separators or gaps, because `comboBoxChanged` uses the index
    // to look up the array.
    for (int i = 0; i < 148; ++i)
        suggestions.addItem(juce::String::fromUTF8(setnaming_snippets_txt[i]), i + 1);
    // ID 1 is the prompt at index 0. The editor opens on it whatever the stored name is, even if
    // that name is one of the suggestions.
    suggestions.setSelectedId(1, juce::dontSendNotification);
    suggestions.addListener(this);
    addAndMakeVisible(suggestions);

    // The length limit and the character set apply to text entered in the box. A suggestion goes
    // straight to the parameter and does not pass this limit: "Electric Piano" has 14 characters,
    // against the 12 that can be typed.
    nameBox.setRestrictions(maxTypedLength, charbuffer, false);
    nameBox.setColour(juce::TextEditor::textColourId, juce::Colour(0x99ffffff));
    nameBox.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0xff1a2629));
    nameBox.setColour(juce::TextEditor::outlineColourId, juce::Colour(0x66ffffff));
    nameBox.setColour(juce::TextEditor::highlightedTextColourId, juce::Colour(0xffffffff));
    nameBox.setColour(juce::TextEditor::highlightColourId, juce::Colour(0x88ff8000));
    nameBox.setColour(juce::CaretComponent::caretColourId, juce::Colour(0xffff8000));
    // The box is bound to the name parameter itself, so its later commits and reloads need no code
    // here that copies the text across.
    nameBox.setParam(config->name);
    nameBox.addListener(this);
    addAndMakeVisible(nameBox);

    // The buttons get no text or colour here, since the visible rows come from `paint`. Their
    // order in the array is what gives a click its colour value.
    for (jButton& b : colourButtons)
    {
        b.addListener(this);
        addAndMakeVisible(b);
    }
    // Read once at opening; afterwards only a click on a colour row changes it. It is kept
    // unmasked, and `paint` reduces it to a row.
    selectedColour = config->color->getInt();
    // This calls `resized` at once, so all child widgets must be set up by now. The height follows
    // from the rows: they start at 60 and 16 rows of 16 pixels end at 316, which leaves 12 pixels
    // below for the lower edge of the selection frame.
    setSize(editorWidth, editorHeight);
}

NameColourSelector::~NameColourSelector()
{
    // Closing by a click outside leaves the focus in the name box: what was typed is written now, before the box is
    // gone. After Escape the box already shows the stored name again.
    if (!escaped)
        nameBox.textChanged();
    // The listeners are removed while the widgets still exist and after the commit above, so no
    // widget can call back into this object during the destruction of its members.
    nameBox.removeListener(this);
    suggestions.removeListener(this);
    for (jButton& b : colourButtons)
        b.removeListener(this);
}

// Writes the picked suggestion as the name. Unlike a click on a colour, this leaves the editor
// open, so the name can still be changed by typing or by another pick.
void NameColourSelector::comboBoxChanged(juce::ComboBox* box)
{
    // The index is -1 when nothing is selected and 0 for the prompt; neither is a name, so both
    // leave the stored name alone. The upper bound keeps the lookup within the 148 entries.
    const int i = box->getSelectedItemIndex();
    if (i < 1 || i > 147)
        return;
    // The parameter has to be written before the box is reset, because the reset takes its text
    // from the parameter.
    config->name->setString(setnaming_snippets_txt[i]);
    // The editor is no receiver of the change records: its own box shows the new name at once.
    nameBox.resetValue();
}

// Finds the row by comparing addresses, since the buttons carry no number of their own. The fourth
// button, for example, matches at j = 3 and stores colour 3. A button that is not in the array
// changes nothing.
void NameColourSelector::buttonClicked(juce::Button* b)
{
    for (int j = 0; j < numColours; ++j)
    {
        if (b != &colourButtons[static_cast<size_t>(j)])
            continue;
        selectedColour = j;
        config->color->setInt(j);
        repaint();
        // Text still pending in the name box is not lost by this: `escaped` stays false, so the
        // destructor commits it as well.
        close();
        return;
    }
}

// The flag must be set before closing, because the destructor reads it to decide whether the typed
// text is written. It is not reset, as the editor is on its way out.
void NameColourSelector::textEditorEscapeKeyPressed(juce::TextEditor&)
{
    escaped = true;
    close();
}

void NameColourSelector::close()
{
    // The dismissal is posted as a message, so the editor is not deleted inside the button or key
    // callback that asked for it. An editor placed in something other than a call-out box finds no
    // such parent and stays open.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

// Draws the 16 rows in two groups. Rows 0-7 are filled with their colour, and rows 8-15 are the
// inverted forms, with the colour used for the outline and the text.
void NameColourSelector::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff111111));
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
    for (int j = 0; j < numColours; ++j)
    {
        // Row 0 starts at 60 and row 15 at 300. `resized` repeats this formula for the buttons, so
        // the two have to change together.
        const int y = 60 + 16 * j;
        // The low three bits pick the base colour, so rows 2 and 10 both use `namecolours[2]`. Row
        // 0 is drawn in plain black instead of its table entry; that entry is used by row 8 only.
        const juce::Colour c(j == 0 ? 0xff000000 : namecolours[j & 7]);
        g.setColour(c);
        g.fillRect(10, y, 100, 16);
        // An inverted row is its full-size fill covered by a dark area one pixel smaller on each
        // side, which leaves a one-pixel outline. Row 8 gets a grey inside instead of black.
        if (j > 7)
        {
            g.setColour(juce::Colour(j == 8 ? 0xff808080 : 0xff000000));
            g.fillRect(11, y + 1, 98, 14);
        }
        // Black text would vanish on the black row 0, so that one is grey. Rows 1-7 have black
        // text on their colour, and the inverted rows repeat the outline colour.
        g.setColour(j == 0 ? juce::Colour(0xff808080) : j < 8 ? juce::Colour(0xff000000) : c);
        g.drawText("NAME", 40, y, 40, 17, juce::Justification::centredLeft, false);
    }
    // The mask maps a stored value outside 0-15 onto a row, 17 onto row 1 for example. The frame
    // starts 3 pixels outside the row and is 4 thick, so it covers one pixel of the row's edge and
    // 3 of each neighbour. It is therefore drawn after all rows.
    g.setColour(juce::Colour(0xff63a9ff));
    g.drawRect(7, 57 + 16 * (selectedColour & 15), 106, 22, 4);
}

void NameColourSelector::resized()
{
    nameBox.setBounds(10, 10, 100, 20);
    // Setting only the editor's font would affect just text entered later; this also restyles the
    // name already in the box.
    nameBox.applyFontToAllText(juce::Font(14.0f));
    suggestions.setBounds(10, 33, 100, 20);
    // The buttons have the height and position of the painted rows but are 4 pixels wider, so a
    // click just right of a row still counts.
    for (int j = 0; j < numColours; ++j)
        colourButtons[static_cast<size_t>(j)].setBounds(10, 60 + 16 * j, 104, 16);
}
