// The mini recorder: transport, file steps, the file box and the position bar.
#include "surface/minirecorder.h"

#include "controls/controlimages.h"
#include "model/os_msg.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "surface/mainrules.h"
#include "utility/recorderrules.h"

namespace
{
// The values serve as index into buttons, as column in place, as the number given to
// miniButtonResult and as index into the lights, so their order cannot change in one place alone.
enum Button : int
{
    stopButton = 0,
    playButton = 1,
    rewButton = 2,
    ffButton = 3,
    recButton = 4,
};

Cstate* stat()
{
    return root != nullptr ? root->stat : nullptr;
}

// The range is tested before the entry is read. stat() is not tested for null, so callers must
// have done so, as stepTrack does. Type 0 counts as a file.
bool isFileEntry(int k)
{
    return k >= 0 && k < mainsection::maxUsbEntries && stat()->usbEntry[k]->type->getInt() == 0;
}
} // namespace

MiniRecorder::MiniRecorder(juce::Component& section)
{
    fileBox.setReadOnlyBox(true);
    fileBox.setWantsKeyboardFocus(false);
    fileBox.setMouseClickGrabsKeyboardFocus(false);
    // addChildComponent leaves a widget hidden; the recorder stays out of sight until
    // setVisible(true).
    section.addChildComponent(fileBox);

    positionBar.setName("position");
    positionBar.setSliderStyle(juce::Slider::LinearBar);
    // Disabled, because the bar only displays the position and cannot be dragged.
    positionBar.setEnabled(false);
    positionBar.setPopupDisplayEnabled(false, false, nullptr);
    positionBar.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(0xff63a9ff));
    positionBar.setColour(juce::Slider::backgroundColourId, juce::Colour(0xff212121));
    positionBar.setValue(0, false);
    section.addChildComponent(positionBar);

    // Stop uses the same picture for both states, so lighting it makes no visible difference.
    buttons[stopButton].setButtonImages(controlImage("recorderStopOff_png"), controlImage("recorderStopOff_png"));
    buttons[playButton].setButtonImages(controlImage("recorderPlayOff_png"), controlImage("recorderPlayOn_png"));
    buttons[rewButton].setButtonImages(controlImage("recorderRewOff_png"), controlImage("recorderRewOn_png"));
    buttons[ffButton].setButtonImages(controlImage("recorderFdwOff_png"), controlImage("recorderFdwOn_png"));
    buttons[recButton].setButtonImages(controlImage("recorderRecordOff_png"), controlImage("recorderRecordOn_png"));
    for (iButton& b : buttons)
    {
        b.setTriggeredOnMouseDown(true);
        b.addListener(this);
        section.addChildComponent(b);
    }
}

MiniRecorder::~MiniRecorder()
{
    for (iButton& b : buttons)
        b.removeListener(this);
}

void MiniRecorder::place()
{
    fileBox.setBounds(5, 192, 116, 19);
    positionBar.setBounds(5, 208, 116, 6);
    // Buttons are 20 wide at steps of 23: the last, n = 4, covers 97 to 117 and stays within the
    // 116-wide file box that starts at 5.
    for (int n = 0; n < numButtons; ++n)
        buttons[static_cast<size_t>(n)].setBounds(5 + 23 * n, 218, 20, 20);
}

void MiniRecorder::setVisible(bool visible)
{
    fileBox.setVisible(visible);
    positionBar.setVisible(visible);
    for (iButton& b : buttons)
        b.setVisible(visible);
}

void MiniRecorder::tapeButtonPressed(int button)
{
    if (stat() == nullptr || button < 0 || button >= numButtons)
        return;
    Cparam* state = stat()->tape->state;
    // The state is read before any track is loaded, and the next state is worked out from this
    // value.
    const int s = state->getInt();
    // During playback or its pause, rew and ff leave the track alone; in every other state they
    // first step to the previous or next file.
    const bool inPlayback = s == recorder::ppause || s == recorder::play;
    if (button == rewButton && !inPlayback)
        loadPrevTrack();
    else if (button == ffButton && !inPlayback)
        loadNextTrack();
    const int next = recorder::miniButtonResult(button, s);
    state->setInt(next);
    // The buttons change at once instead of waiting for the state's record. When that record
    // arrives, processMessage makes the same call with the stored state.
    setTapeButtons(next);
}

// Chooses the pictures for the state first and then the lights. Play and record get a separate lit
// picture while paused, so one button can show both running and paused.
void MiniRecorder::setTapeButtons(int state)
{
    buttons[playButton].setButtonImages(
        controlImage("recorderPlayOff_png"),
        controlImage(state == recorder::ppause ? "recorderPausePlayOn_png" : "recorderPlayOn_png"));
    buttons[recButton].setButtonImages(
        controlImage("recorderRecordOff_png"),
        controlImage(state == recorder::rpause ? "recorderPauseRecOn_png" : "recorderRecordOn_png"));
    // Stopped, rew and ff are the file steps.
    if (state != recorder::stop)
    {
        buttons[rewButton].setButtonImages(controlImage("recorderRewOff_png"), controlImage("recorderRewOn_png"));
        buttons[ffButton].setButtonImages(controlImage("recorderFdwOff_png"), controlImage("recorderFdwOn_png"));
    }
    else
    {
        buttons[rewButton].setButtonImages(controlImage("recorderPreviousOff_png"),
                                           controlImage("recorderPreviousOn_png"));
        buttons[ffButton].setButtonImages(controlImage("recorderNextOff_png"), controlImage("recorderNextOn_png"));
    }
    // Set again after the pictures have been swapped, so that each button keeps its 20 by 20
    // place.
    place();
    const std::array<bool, recorder::numMiniButtons> lit = recorder::miniButtonLights(state);
    for (int n = 0; n < numButtons; ++n)
        buttons[static_cast<size_t>(n)].setToggleState(lit[static_cast<size_t>(n)], juce::dontSendNotification);
}

// Returns false and changes nothing when the index is out of range or trackPath yields no path.
// The current entry moves only once the file has been set, so a failed load does not lose the
// place in the list.
bool MiniRecorder::loadTrack(int k)
{
    if (stat() == nullptr || k < 0 || k >= mainsection::maxUsbEntries)
        return false;
    const auto path =
        mainsection::trackPath(stat()->usbPath->getStringRef(), stat()->usbEntry[k]->name->getStringRef());
    if (!path)
        return false;
    stat()->tape->file->setString(path->c_str(), static_cast<int>(path->size()));
    entry = k;
    return true;
}

void MiniRecorder::loadPrevTrack()
{
    stepTrack(mainsection::previousFileEntry);
}

void MiniRecorder::loadNextTrack()
{
    stepTrack(mainsection::nextFileEntry);
}

void MiniRecorder::stepTrack(int (*find)(int, int, const std::function<bool(int)>&))
{
    if (stat() == nullptr)
        return;
    // An entry whose path does not fit is passed over like a folder.
    const int count = stat()->usbCount->getInt();
    // Each search starts from the last candidate, not from entry, so a refused file is not found
    // again. From entry 3, with a folder at 4, a path too long at 5 and a good file at 6, the
    // forward search gives 5, the load fails, and the search from 5 gives 6. A negative result
    // ends the loop with the old track kept.
    for (int from = entry, k = find(from, count, isFileEntry); k >= 0; from = k, k = find(from, count, isFileEntry))
        if (loadTrack(k))
            return;
}

void MiniRecorder::showFileName()
{
    // Callers must have checked that the state exists. The title depends on both the mounted flag
    // and the file name, so a record of either one leads here.
    const Cstate* s = stat();
    const std::string title = recorder::tapeTitle(s->usbmounted->getInt() != 0, s->tape->file->getStringRef());
    fileBox.setText(juce::String::fromUTF8(title.c_str()), false);
}

void MiniRecorder::processMessage(const sMSG& msg)
{
    Cstate* s = stat();
    if (msg.kind != 'N' || s == nullptr)
        return;
    const Ctape* tape = s->tape;
    // Records are told apart by pointer within their op. The bar takes its value from etime, but
    // its range is set only when an rtime record comes in.
    if (msg.op == ntTape)
    {
        if (msg.ptr == tape->file)
            showFileName();
        else if (msg.ptr == tape->state)
            setTapeButtons(tape->state->getInt());
        else if (msg.ptr == tape->etime)
            positionBar.setValue(tape->etime->getInt(), false);
        else if (msg.ptr == tape->rtime)
        {
            // When positionTop gives no value, the bar keeps the range it had.
            if (const auto top = recorder::positionTop(tape->etime->getInt(), tape->rtime->getInt()))
                positionBar.setRange(0.0, static_cast<double>(*top), 1.0);
        }
    }
    else if (msg.op == ntStat && msg.ptr == s->usbmounted)
        showFileName();
}

void MiniRecorder::buttonClicked(juce::Button* b)
{
    // The position in the array is the button number, so the sender's address is enough to
    // identify it.
    for (int n = 0; n < numButtons; ++n)
        if (b == &buttons[static_cast<size_t>(n)])
            tapeButtonPressed(n);
}
