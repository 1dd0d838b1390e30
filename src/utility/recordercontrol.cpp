// The recorder page: construction and both layouts, painting, the file table and its clicks, the transport, the
// track and folder buttons, and the records.
#include "utility/recordercontrol.h"

#include "app/shell.h"
#include "controls/controlimages.h"
#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "utility/TapSelector.h"
#include "utility/recorderrules.h"
#include "utility/slotlist.h"

// The array position gives each name its combo box id: setUpCombo adds entry i with id i + 1, so
// "Channel 01" is id 1 and "Main L", at index 36, is id 37. The constructor passes the length 38
// by hand, so a changed list needs that count changed too.
const char* const recsrc_txt[38] = {
    "Channel 01", "Channel 02", "Channel 03", "Channel 04", "Channel 05", "Channel 06", "Channel 07", "Channel 08",
    "Channel 09", "Channel 10", "Channel 11", "Channel 12", "Channel 13", "Channel 14", "Channel 15", "Channel 16",
    "Aux In L",   "Aux In R",   "FX 1 L",     "FX 1 R",     "FX 2 L",     "FX 2 R",     "FX 3 L",     "FX 3 R",
    "FX 4 L",     "FX 4 R",     "Bus 1",      "Bus 2",      "Bus 3",      "Bus 4",      "Bus 5",      "Bus 6",
    "FX Send 1",  "FX Send 2",  "FX Send 3",  "FX Send 4",  "Main L",     "Main R",
};

namespace
{
const juce::Colour pageText{0xffededed};
const juce::Colour pageBack{0xff111111};
const juce::Colour well{0xff1a1a1a};
const juce::Colour outline{0xff4b4b4b};
const juce::Colour accent{0xff63a9ff};
const juce::Colour comboBack{0xff515050};

// The left channel; the constructor adds 1 for the right, so outputs 24 and 25 feed the two source
// and tap boxes.
constexpr int usbOutput = 24; // /routing/usb/01 among the 42 routing outputs
// Distance between the left edges of neighbouring tape buttons: button k starts at 470 + 53 * k,
// so "record" (k = 5) starts at 735.
constexpr int tapePitch = 53;
constexpr int slotIndex = 9; // the recorder's meter slot

// The compact buttons' images (off, on); play and record have a second on-image for their pause states.
struct sImages
{
    const char* off;
    const char* on;
};
// Indexed by compact button number, as is compactNames. Other code uses the numbers directly: 1 is
// play, 4 record, 5 previous and 6 next. Stop names the same image twice, so it looks the same
// whether lit or not.
constexpr sImages compactImages[RecorderControl::numCompactButtons] = {
    {"recorderStopOff_png", "recorderStopOff_png"},    {"recorderPlayOff_png", "recorderPlayOn_png"},
    {"recorderRewOff_png", "recorderRewOn_png"},       {"recorderFdwOff_png", "recorderFdwOn_png"},
    {"recorderRecordOff_png", "recorderRecordOn_png"}, {"recorderPreviousOff_png", "recorderPreviousOn_png"},
    {"recorderNextOff_png", "recorderNextOn_png"},
};
const char* const compactNames[RecorderControl::numCompactButtons] = {
    "mini stop", "mini play", "mini rewind", "mini forward", "mini record", "mini previous", "mini next"};
// This order is not that of the compact row: pause sits at 2 here, so record is 5 and not 4. An
// index of one row must not be used for the other.
const char* const tapeNames[RecorderControl::numTapeButtons] = {"stop", "play", "pause", "rewind", "forward", "record"};
// Indexed by reelFrame. Frame 1 shows the "run2" image and frame 2 the "run1" image, so the order
// here sets the order of the animation.
const char* const reelImages[3] = {"Recorder_run0_png", "Recorder_run2_png", "Recorder_run1_png"};

juce::Font arial(float size, int style = juce::Font::plain)
{
    return juce::Font("Arial", size, style);
}

Cstate* stat()
{
    return root->stat;
}

// The count comes from a parameter, so it is held to 0..numDirEntries before anything indexes
// usbEntry with it; a negative count reads as an empty list.
int entryCount()
{
    return juce::jlimit(0, Cstate::numDirEntries, stat()->usbCount->getInt());
}

// Gives null for a row outside the present listing, which the table can still ask for when the
// count has dropped since its last update. Callers then do nothing.
const Cdirentry* entryAt(int row)
{
    return row >= 0 && row < entryCount() ? stat()->usbEntry[row] : nullptr;
}

// Type 0 is a file; any other type is handled as a folder. Null counts as not a file, so callers
// that tell files from folders test for null first.
bool isFileEntry(const Cdirentry* e)
{
    return e != nullptr && e->type->getInt() == 0;
}

void setUpTimeBox(xTextbox& box, const char* name)
{
    box.setName(name);
    box.setReadOnlyBox(true);
    box.setColour(juce::TextEditor::backgroundColourId, pageBack);
    box.setColour(juce::TextEditor::outlineColourId, outline);
}

void setUpCombo(xCombobox& box, const char* const* items, int count, Cparam* p, const juce::String& name)
{
    box.setName(name);
    // Ids start at 1 because a JUCE combo box keeps id 0 for "nothing selected".
    for (int i = 0; i < count; ++i)
        box.addItem(items[i], i + 1);
    box.setColour(juce::ComboBox::backgroundColourId, comboBack);
    box.setColour(juce::ComboBox::outlineColourId, outline);
    box.setColour(juce::ComboBox::textColourId, pageText);
    box.setColour(juce::ComboBox::arrowColourId, pageText);
    box.setParam(p);
}
} // namespace

// Creates the children of both layouts once. Those shared by both are made visible here; those of
// a single layout are added hidden, and resized() shows or hides them. The calls at the end fill
// in the present parameter values, so the page is right before the first record arrives.
RecorderControl::RecorderControl(MainContentComponent* main) : mainContentComponent(main)
{
    setName("RecorderControl");

    compactSwitch.setName("compact");
    compactSwitch.setButtonImages(controlImage("compressOn_png"), controlImage("expandOn_png"));
    // No listener is attached to this switch here. The layout changes when processMessage receives
    // the record for reccompact, so a change made elsewhere takes the same path.
    compactSwitch.setParam(root->localprefs->reccompact);
    addAndMakeVisible(compactSwitch);

    folderUpButton.setName("folder up");
    const juce::Image up = controlImage("Recorder_button_folderup_png");
    folderUpButton.setButtonImages(up, up);
    folderUpButton.addListener(this);
    addAndMakeVisible(folderUpButton);

    pathBox.setName("folder path");
    pathBox.setParam(stat()->usbPath);
    pathBox.setReadOnlyBox(true);
    pathBox.setFont(arial(16.0f));
    pathBox.applyFontToAllText(arial(16.0f));
    pathBox.setIndents(4, 4);
    pathBox.setColour(juce::TextEditor::backgroundColourId, pageBack);
    pathBox.setColour(juce::TextEditor::outlineColourId, outline);
    addAndMakeVisible(pathBox);

    slotlist::setUpTable(table, "recorder entries", "Title");
    table.setModel(this);
    addAndMakeVisible(table);

    positionBar.setName("position");
    positionBar.setSliderStyle(juce::Slider::LinearBar);
    // The bar only displays the position; disabled, it cannot be dragged.
    positionBar.setEnabled(false);
    positionBar.setPopupDisplayEnabled(false, false, nullptr);
    positionBar.setColour(juce::Slider::rotarySliderFillColourId, accent);
    positionBar.setColour(juce::Slider::backgroundColourId, juce::Colour(0xff212121));
    positionBar.setColour(juce::Slider::rotarySliderOutlineColourId, outline);
    // A placeholder range until setRTime has a top value for the tape.
    positionBar.setRange(0.0, 1.0, 1.0);
    addAndMakeVisible(positionBar);

    setUpTimeBox(elapsedBox, "elapsed");
    setUpTimeBox(remainingBox, "remaining");
    addAndMakeVisible(elapsedBox);
    addAndMakeVisible(remainingBox);

    for (xButton* b : {&prevButton, &nextButton})
    {
        b->addListener(this);
        addChildComponent(*b);
    }
    // The same parameter as compactFolderPlay, so processMessage refreshes both buttons on one
    // record.
    playFolderButton.setParam(root->prefs->playnext);
    addChildComponent(playFolderButton);

    // Each tape button is a pair: an image that shows the light and, over it, an area that takes
    // the click. Only the area has a listener.
    for (int k = 0; k < numTapeButtons; ++k)
    {
        iButton& image = tapeImages[static_cast<size_t>(k)];
        image.setName(juce::String("light ") + tapeNames[k]);
        image.setButtonImages(controlImage("Recorder_6button_up_png"), controlImage("Recorder_6button_down_png"));
        // Lets clicks pass through the picture, so that it never takes the mouse from the area
        // that reports them.
        image.setInterceptsMouseClicks(false, false);
        addChildComponent(image);
        jButton& area = tapeAreas[static_cast<size_t>(k)];
        area.setName(tapeNames[k]);
        area.addListener(this);
        addChildComponent(area);
    }

    for (int c = 0; c < 2; ++c)
    {
        Coutputs* out = root->outputs[usbOutput + c];
        const juce::String side = c == 0 ? "L" : "R";
        setUpCombo(sourceBoxes[static_cast<size_t>(c)], recsrc_txt, 38, out->src, "source " + side);
        setUpCombo(tapBoxes[static_cast<size_t>(c)], taps_txt, 11, out->pos, "tap " + side);
        addChildComponent(sourceBoxes[static_cast<size_t>(c)]);
        addChildComponent(tapBoxes[static_cast<size_t>(c)]);
    }
    for (gMeter* m : {&recordMeter, &playMeter})
    {
        m->setStereoMeter(true);
        m->setBackgroundDark(true);
        m->initMeter();
        addChildComponent(*m);
    }
    recordMeter.setName("record meter");
    playMeter.setName("play meter");

    for (int j = 0; j < numCompactButtons; ++j)
    {
        iButton& b = compactButtons[static_cast<size_t>(j)];
        b.setName(compactNames[j]);
        b.setButtonImages(controlImage(compactImages[j].off), controlImage(compactImages[j].on));
        b.addListener(this);
        addChildComponent(b);
    }
    compactFolderPlay.setName("mini folder play");
    compactFolderPlay.setButtonImages(controlImage("folderButtonOff_png"), controlImage("folderButtonOn_png"));
    compactFolderPlay.setParam(root->prefs->playnext);
    addChildComponent(compactFolderPlay);

    setTapeTitle();
    // Elapsed time goes first, while the bar still has its range of 0 to 1 and may clip the value;
    // setRTime then sets the range, if it has one, and the value again.
    setETime();
    setRTime();
    setTapeButtons(tapeState());
    // Also runs resized(), which gives the children their first bounds and visibility.
    setMiniButtons(tapeState());
}

RecorderControl::~RecorderControl()
{
    // The table is a member and outlives this destructor's body, so it must let go of the model
    // before this object stops being one.
    table.setModel(nullptr);
}

bool RecorderControl::compact() const
{
    return root->localprefs->reccompact->getInt() != 0;
}

int RecorderControl::tapeState() const
{
    return stat()->tape->state->getInt();
}

// ---- layout and painting

void RecorderControl::resized()
{
    // Read once, so that all children are placed for the same layout. Children common to both
    // layouts get one of two rectangles; the others are hidden when not used.
    const bool small = compact();
    compactSwitch.setBounds(15, 8, 36, 36);
    // Sets only the position; the button keeps the size it already has.
    folderUpButton.setTopLeftPosition(56, 16);
    pathBox.setBounds(90, 16, 275, 20);
    // The table ends at 274 in the compact layout, just above the position bar at 278, and at 392
    // in the full one, above the buttons at 400.
    table.setBounds(15, 52, 350, small ? 222 : 340);
    positionBar.setBounds(small ? juce::Rectangle<int>(15, 278, 350, 12) : juce::Rectangle<int>(470, 16, 315, 19));
    elapsedBox.setBounds(small ? juce::Rectangle<int>(15, 294, 68, 20) : juce::Rectangle<int>(400, 16, 68, 19));
    remainingBox.setBounds(small ? juce::Rectangle<int>(297, 294, 68, 20) : juce::Rectangle<int>(787, 16, 68, 19));

    // For children of the full layout only: the compact layout hides them and leaves their bounds
    // alone.
    auto place = [small](juce::Component& c, juce::Rectangle<int> r)
    {
        c.setVisible(!small);
        if (!small)
            c.setBounds(r);
    };
    place(prevButton, {15, 400, 78, 26});
    place(nextButton, {115, 400, 78, 26});
    place(playFolderButton, {267, 400, 98, 26});
    for (int k = 0; k < numTapeButtons; ++k)
    {
        iButton& image = tapeImages[static_cast<size_t>(k)];
        place(image, {470 + tapePitch * k, 278, image.imageWidth, image.imageHeight});
        // The area is a full pitch wide, whatever the image's width, so neighbouring areas meet
        // without a gap: 470 to 523, then 523 to 576.
        place(tapeAreas[static_cast<size_t>(k)], {470 + tapePitch * k, 278, tapePitch, image.imageHeight});
    }
    for (int c = 0; c < 2; ++c)
    {
        place(sourceBoxes[static_cast<size_t>(c)], {546, 370 + 30 * c, 100, 24});
        place(tapBoxes[static_cast<size_t>(c)], {666, 370 + 30 * c, 120, 24});
    }
    place(recordMeter, {396, 80, 47, 255});
    place(playMeter, {812, 80, 47, 255});

    for (int j = 0; j < numCompactButtons; ++j)
    {
        iButton& b = compactButtons[static_cast<size_t>(j)];
        b.setVisible(small);
        // The first five buttons start at 94, 117, 140, 163 and 186. Previous and next are moved
        // 10 further right, to 219 and 242, which sets them apart from the transport group.
        if (small)
            b.setBounds(j < 5 ? 94 + 23 * j : 104 + 23 * j, 294, 20, 20);
    }
    compactFolderPlay.setVisible(small);
    if (small)
        compactFolderPlay.setBounds(270, 294, 20, 20);
}

void RecorderControl::paint(juce::Graphics& g)
{
    g.fillAll(pageBack);
    // The compact layout consists of child components alone; all that follows belongs to the full
    // page.
    if (compact())
        return;
    g.setColour(pageBack);
    g.fillRoundedRectangle(382.0f, 10.0f, 488.0f, 350.0f, 4.0f);
    g.setColour(well);
    g.fillRoundedRectangle(450.0f, 52.0f, 355.0f, 295.0f, 4.0f);

    g.drawImageAt(controlImage("Recorder_cassette_png"), 470, 60);
    g.drawImageAt(controlImage("Recorder_6button_labels_png"), 476, 260);
    const int state = tapeState();
    // Lit while recording, but not in record pause, unlike the "Dropouts" caption below, which
    // covers both states.
    if (state == recorder::rec)
        g.drawImageAt(controlImage("Recorder_6button_Rec_ON_png"), 774, 261);
    // The limit keeps the index inside the three images whatever frame advanceReel returned.
    g.drawImageAt(controlImage(reelImages[juce::jlimit(0, 2, reelFrame)]), 536, 128);

    g.setColour(pageText);
    g.setFont(arial(15.0f));
    g.drawText("Rec", 396, 340, 47, 20, juce::Justification::centred);
    g.drawText("Play", 812, 340, 47, 20, juce::Justification::centred);
    g.setFont(arial(16.0f, juce::Font::bold | juce::Font::italic));
    g.drawText(juce::String::fromUTF8(tapetitle.c_str()), 506, 86, 244, 20, juce::Justification::centredLeft, true);
    g.setFont(arial(15.0f));
    g.drawText("Rec Left", 470, 374, 100, 20, juce::Justification::centredLeft);
    g.drawText("Rec Right", 470, 404, 100, 20, juce::Justification::centredLeft);
    g.drawText("Elapsed", 410, 34, 100, 20, juce::Justification::centredLeft);
    // The box at the right serves two purposes, so its caption follows the tape state; the box's
    // text is set separately by setRTime.
    const bool recording = state == recorder::rec || state == recorder::rpause;
    g.drawText(recording ? "Dropouts" : "Remaining", 790, 34, 100, 20, juce::Justification::centredLeft);
}

// ---- the file table

int RecorderControl::getNumRows()
{
    return entryCount();
}

void RecorderControl::paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected)
{
    // The active row is the one holding the tape's file. It is independent of the table's
    // selection, so one row can be both.
    slotlist::paintRowBackground(g, width, height, row == activeRow, selected);
}

void RecorderControl::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    const Cdirentry* e = entryAt(row);
    if (e == nullptr)
        return;
    if (columnId == 1)
    {
        const juce::Image icon = controlImage(isFileEntry(e) ? "_1eighth_note_png" : "folder_icon_png");
        // Scales the image's top left 36 x 36 pixels to a square 6 pixels smaller than the row: a
        // row 26 high gets a 20 x 20 icon.
        g.drawImage(icon, 8, 3, height - 6, height - 6, 0, 0, 36, 36);
        slotlist::paintCellLines(g, width, height);
        return;
    }
    const juce::Colour colour = !selected          ? slotlist::plainText
                                : row == activeRow ? slotlist::activeText
                                                   : slotlist::selectedText;
    slotlist::paintCellText(g, juce::String::fromUTF8(e->name->getStringRef()), colour,
                            juce::Justification::centredLeft, width, height);
}

void RecorderControl::cellClicked(int row, int, const juce::MouseEvent& event)
{
    const Cdirentry* e = entryAt(row);
    // The release at the end of a drag is not a choice of file, and a row without an entry has
    // nothing to load.
    if (event.mouseWasDraggedSinceMouseDown() || e == nullptr)
        return;
    table.selectRow(row);
    // Only a file can be the tape's file; a folder opens with a double click.
    if (tapeState() == recorder::stop && isFileEntry(e))
        loadTrack(row, false);
}

void RecorderControl::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    const Cdirentry* e = entryAt(row);
    if (e == nullptr)
        return;
    table.selectRow(row);
    // Unlike a single click, this does not ask for a stopped tape: the file is loaded and play is
    // set in any state.
    if (isFileEntry(e))
    {
        loadTrack(row, true);
        return;
    }
    // When joinPath gives no result, the double click leaves the folder as it is.
    if (const auto folder = recorder::joinPath(stat()->usbPath->getStringRef(), e->name->getStringRef()))
        openFolder(*folder);
}

void RecorderControl::openFolder(const std::string& folder)
{
    // Only the path is set here. The scan that follows works on the entries held at this moment;
    // processMessage scans again as records for the path, the count and the entries arrive.
    stat()->usbPath->setString(folder.c_str(), static_cast<int>(folder.size()));
    scanListForActiveTitle();
}

void RecorderControl::folderUp()
{
    // Without a parent folder nothing happens and the path stays.
    if (const auto parent = recorder::parentFolder(stat()->usbPath->getStringRef()))
        openFolder(*parent);
}

void RecorderControl::loadTrack(int row, bool play)
{
    const Cdirentry* e = entryAt(row);
    if (e == nullptr)
        return;
    const auto file = recorder::joinPath(stat()->usbPath->getStringRef(), e->name->getStringRef());
    if (!file)
        return;
    // The file is set before the state, so that play is requested with the new file already in
    // place.
    stat()->tape->file->setString(file->c_str(), static_cast<int>(file->size()));
    if (play)
        stat()->tape->state->setInt(recorder::play);
    // Marks the row at once, without waiting for the file's record, which makes processMessage
    // search the list again.
    activeRow = row;
    table.repaint();
}

void RecorderControl::scanListForActiveTitle()
{
    std::vector<recorder::Entry> entries;
    const int count = entryCount();
    entries.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        entries.push_back({isFileEntry(stat()->usbEntry[r]), stat()->usbEntry[r]->name->getStringRef()});
    // Finds the row from the folder path, the tape's file and the listing together, since the same
    // row number can mean another file after a folder change.
    activeRow = recorder::activeRow(stat()->usbPath->getStringRef(), stat()->tape->file->getStringRef(), entries);
    // Makes the table ask getNumRows again; a repaint alone would keep the old number of rows.
    table.updateContent();
    table.repaint();
}

void RecorderControl::stepTrack(int direction)
{
    const int count = entryCount();
    // Walks from the active row to the nearest file, passing over folders, and stops at either end
    // without wrapping. The limit covers a listing that has shrunk: with activeRow 9, count 4 and
    // direction -1, the search starts at row 3. The track is loaded but play is not set.
    for (int r = juce::jmin(activeRow, count) + direction; r >= 0 && r < count; r += direction)
        if (isFileEntry(stat()->usbEntry[r]))
        {
            loadTrack(r, false);
            return;
        }
}

// ---- transport

void RecorderControl::tapeButtonPressed(int button)
{
    // The new state depends on both the button and the present state. The lights of this layout
    // follow at once; those of both layouts are set when the state's record reaches
    // processMessage.
    const int next = recorder::tapeButtonResult(button, tapeState());
    stat()->tape->state->setInt(next);
    setTapeButtons(next);
}

void RecorderControl::miniButtonPressed(int button)
{
    const int next = recorder::miniButtonResult(button, tapeState());
    stat()->tape->state->setInt(next);
    setMiniButtons(next);
}

void RecorderControl::setTapeButtons(int state)
{
    const auto lit = recorder::tapeButtonLights(state);
    for (int k = 0; k < numTapeButtons; ++k)
        tapeImages[static_cast<size_t>(k)].setToggleState(lit[static_cast<size_t>(k)], juce::dontSendNotification);
}

void RecorderControl::setMiniButtons(int state)
{
    // Play and record have a different lit image in their pause states, so the images are chosen
    // anew for each state before the lights are set.
    compactButtons[1].setButtonImages(
        controlImage("recorderPlayOff_png"),
        controlImage(state == recorder::ppause ? "recorderPausePlayOn_png" : "recorderPlayOn_png"));
    compactButtons[4].setButtonImages(
        controlImage("recorderRecordOff_png"),
        controlImage(state == recorder::rpause ? "recorderPauseRecOn_png" : "recorderRecordOn_png"));
    // Lays the page out again after the image change; in the compact layout this sets the buttons'
    // 20 x 20 bounds anew.
    resized();
    const auto lit = recorder::miniButtonLights(state);
    // This object listens to these buttons, so a notification here would come back through
    // buttonClicked as a press and change the tape state.
    for (int j = 0; j < recorder::numMiniButtons; ++j)
        compactButtons[static_cast<size_t>(j)].setToggleState(lit[static_cast<size_t>(j)], juce::dontSendNotification);
}

void RecorderControl::setETime()
{
    const int t = stat()->tape->etime->getInt();
    elapsedBox.setText(recorder::elapsedText(t), false);
    positionBar.setValue(t, false);
}

void RecorderControl::setRTime()
{
    const int r = stat()->tape->rtime->getInt();
    remainingBox.setText(recorder::remainingText(r), false);
    // When positionTop gives no value, the bar keeps its former range.
    if (const auto top = recorder::positionTop(stat()->tape->etime->getInt(), r))
    {
        positionBar.setRange(0.0, *top, 1.0);
        // Set again because the slider holds its value within its range: an elapsed time clipped
        // by the old range would otherwise stay clipped.
        positionBar.setValue(stat()->tape->etime->getInt(), false);
    }
}

void RecorderControl::setTapeTitle()
{
    // Only stores the text that paint() draws; a caller that changes it on a visible page must
    // also repaint.
    tapetitle = recorder::tapeTitle(stat()->usbmounted->getInt() != 0, stat()->tape->file->getStringRef());
}

void RecorderControl::buttonClicked(juce::Button* button)
{
    // Finds the source by address. The compact switch and the two folder-play buttons are missing
    // here because they are bound to parameters instead.
    for (int k = 0; k < numTapeButtons; ++k)
        if (button == &tapeAreas[static_cast<size_t>(k)])
            tapeButtonPressed(k);
    for (int j = 0; j < recorder::numMiniButtons; ++j)
        if (button == &compactButtons[static_cast<size_t>(j)])
            miniButtonPressed(j);
    if (button == &prevButton || button == &compactButtons[5])
        stepTrack(-1);
    else if (button == &nextButton || button == &compactButtons[6])
        stepTrack(1);
    else if (button == &folderUpButton)
        folderUp();
}

// ---- records

void RecorderControl::meterDelivery(const int16_t* row)
{
    // The row must hold at least four values: record left and right, then play left and right.
    recordMeter.setMeter(0, row[0]);
    recordMeter.setMeter(1, row[1]);
    playMeter.setMeter(0, row[2]);
    playMeter.setMeter(1, row[3]);
    // The reel moves one step for each meter record, so the animation's speed follows the rate of
    // these records and needs no timer.
    const recorder::Reel reel = recorder::advanceReel(move, tapeState());
    move = reel.move;
    reelFrame = reel.frame;
    repaint();
}

void RecorderControl::processMessage(sMSG* msg)
{
    if (msg == nullptr)
        return;
    // Meter records come first because their ptr is meter data, not a parameter. Those of other
    // slots end here too, without reaching the comparisons below.
    if (isMeterRecord(*msg))
    {
        if (msg->id == slotIndex && msg->ptr != nullptr)
            meterDelivery(static_cast<const int16_t*>(msg->ptr));
        return;
    }
    if (msg->kind != 'N')
        return;
    Cstate* s = stat();
    Ctape* tape = s->tape;
    // From here on ptr identifies the changed parameter by its address; the new value is read from
    // the parameter itself, not from the record.
    if (msg->ptr == s->usbmounted)
    {
        setTapeTitle();
        repaint();
    }
    else if (msg->ptr == root->prefs->playnext)
    {
        playFolderButton.setValue();
        compactFolderPlay.setValue();
    }
    else if (msg->op == ntTape)
    {
        if (msg->ptr == tape->state)
        {
            // Both rows are updated, including the hidden one, so that a change of layout shows
            // the right lights.
            setTapeButtons(tapeState());
            setMiniButtons(tapeState());
            repaint();
        }
        else if (msg->ptr == tape->file)
        {
            setTapeTitle();
            scanListForActiveTitle();
            repaint();
        }
        else if (msg->ptr == tape->etime)
            setETime();
        else if (msg->ptr == tape->rtime)
            setRTime();
    }
    else if (msg->op == ntUsb)
    {
        if (msg->ptr == s->usbPath)
        {
            pathBox.resetValue();
            scanListForActiveTitle();
        }
        else
            // The count or an entry: the listing may now hold the tape's file at another row.
            scanListForActiveTitle();
    }
    else if (msg->ptr == root->localprefs->reccompact)
    {
        compactSwitch.setValue();
        shell::resizeWindows(mainContentComponent);
        // JUCE calls resized() by itself only when a component's size changes, so the explicit
        // call makes sure the children are placed for the new layout.
        resized();
        repaint();
    }
    else
        for (size_t c = 0; c < 2; ++c)
        {
            // Each record is compared with all four boxes, and one that matches none changes
            // nothing.
            if (msg->ptr == sourceBoxes[c].param)
                sourceBoxes[c].setValue();
            if (msg->ptr == tapBoxes[c].param)
                tapBoxes[c].setValue();
        }
}
