// The connection page: construction and layout, drawing, the device table, clicks, buttons, notifications, renaming
// and the firmware upload's file check and progress window.
#include "utility/connectpage.h"

#include "link/OscCom.h"
#include "link/OscSync.h"
#include "link/netif.h"
#include "model/history.h"
#include "model/logic.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "pages/charbuffer.h"

namespace
{
namespace colour
{
const juce::Colour text{0xffededed};
const juce::Colour accent{0xff63a9ff};
const juce::Colour dark{0xff111111};
const juce::Colour outline{0xff4b4b4b};
const juce::Colour list{0xff212121};
const juce::Colour selectedRow{0xff3e3e3e};
const juce::Colour grid{0xff8a8a8a};
const juce::Colour updateOn{0xff33ff33};
const juce::Colour comboBack{0xff515050};
} // namespace colour

constexpr const char* cancelCaption = "Cancel";
constexpr const char* okCaption = "OK";
constexpr const char* versionText = "Version 1.8.1";

// The attribute of each table column, by column id - 1.
const char* const columnAttribute[] = {"No", "MODEL", "IP", "NAME", "FW"};

// One column of the device table. The id starts at 1, because juce reads column id 0 as no column,
// and id - 1 picks the attribute in columnAttribute. A new column therefore needs its entry in
// both arrays at the matching place.
struct sColumn
{
    int id;
    const char* header;
    int width, minimum, maximum;
};
const sColumn columns[] = {
    {1, "No", 20, 15, 30},     {2, "Model", 55, 30, 70}, {3, "IP", 105, 50, 120},
    {4, "Name", 105, 70, 160}, {5, "FW", 50, 80, 180},
};

juce::Font arial(float size, int style = juce::Font::plain)
{
    return juce::Font("Arial", size, style);
}

// Looks the network node up afresh on each call and gives null until the local parameter tree
// exists. Callers have to test the result, since the page can be built and drawn before that.
Csetnetwork* network()
{
    return local != nullptr ? local->setup->network : nullptr;
}

// Reads the parameter's bytes as UTF-8. A null parameter gives an empty string, so callers may
// pass a node they could not find.
juce::String text(const Cparam* p)
{
    return p != nullptr ? juce::String::fromUTF8(p->getStringRef()) : juce::String();
}

void setText(Cparam* p, const char* value)
{
    if (p != nullptr)
        p->setString(value);
}

// Null is allowed and does nothing: buttonClicked passes null for the sync direction while there
// is no root tree.
void setInt(Cparam* p, int value)
{
    if (p != nullptr)
        p->setInt(value);
}
} // namespace

// The firmware upload's progress window; the page's upload runs on its thread. Made at the first upload: most
// sessions never update the firmware, and its box costs the start a window of its own.
class ConnectPage::FirmwareWindow : public juce::ThreadWithProgressWindow, public CfirmwareProgress
{
public:
    // The arguments after the title ask for a progress bar and a cancel button, and allow the
    // thread 10000 ms to end once the user cancels. The window keeps a reference to the page's
    // upload, so it must be destroyed before that object.
    explicit FirmwareWindow(CfirmwareUpload& u)
        : juce::ThreadWithProgressWindow(fwupdate::windowTitle, true, true, 10000), upload(u)
    {
        if (juce::AlertWindow* w = getAlertWindow())
        {
            w->setColour(juce::AlertWindow::textColourId, colour::text);
            w->setColour(juce::AlertWindow::backgroundColourId, colour::dark);
            w->setColour(juce::AlertWindow::outlineColourId, colour::accent);
        }
        setAwake(false);
    }
    // The thread has to end here, while job, upload and result still exist: run() uses all three.
    // Leaving it to the base class destructor would be too late, as the members of this class are
    // gone by then.
    ~FirmwareWindow() override { stopThread(10000); }

    // Starts the upload of `j`. GUI thread, while no upload runs.
    void start(const CfirmwareUpload::sJob& j)
    {
        // Job, flag and result are set before launchThread, because the new thread reads job at
        // once and writes result when it ends. Until then the result reads as cancelled.
        job = j;
        running = true;
        result = TfirmwareResult::cancelled;
        setAwake(true);
        launchThread();
    }

    // The window passes itself as the progress receiver, so the upload reports and asks for
    // cancellation through the overrides below. This body runs on the upload thread, which is why
    // result is atomic.
    void run() override { result = upload.run(job, *this); }
    // juce calls this on the GUI thread after the upload thread has ended, whether it finished or
    // was cancelled. That lets running be a plain bool, and it stays true for the short time
    // between the end of run() and this call.
    void threadComplete(bool) override
    {
        running = false;
        setAwake(false);
    }

    // Both base classes have a function of this name, and this override joins them. The qualified
    // call is needed: without it the function would call itself forever.
    void setProgress(double p) override { juce::ThreadWithProgressWindow::setProgress(p); }
    void setStatusMessage(const juce::String& t) override { juce::ThreadWithProgressWindow::setStatusMessage(t); }
    // Becomes true after the Cancel button or stopThread has asked the thread to exit. The upload
    // has to poll it; nothing interrupts the thread from outside.
    bool cancelled() override { return threadShouldExit(); }

    // Between uploads the hidden box stays off the desktop and its bar hidden: on the desktop its window would be
    // refreshed at the display rate, and a bar that counts as visible animates on its own timer, for the whole session.
    void setAwake(bool awake)
    {
        juce::AlertWindow* w = getAlertWindow();
        if (w == nullptr)
            return;
        // The progress bar is not reachable through the juce class, so it is found by its type
        // among the children of the box.
        for (juce::Component* child : w->getChildren())
            if (dynamic_cast<juce::ProgressBar*>(child) != nullptr)
                child->setVisible(awake);
        // Comparing with the present desktop state makes repeated calls harmless, such as the
        // sleep in the constructor followed by another after an upload.
        if (awake && !w->isOnDesktop())
            w->addToDesktop();
        else if (!awake && w->isOnDesktop())
            w->removeFromDesktop();
    }

    CfirmwareUpload& upload;
    CfirmwareUpload::sJob job;
    bool running = false;                                       // GUI thread
    std::atomic<TfirmwareResult> result{TfirmwareResult::done}; // written by the upload thread
};

// Builds the widgets with their fixed texts and colours, but binds no parameter, since the trees
// may not exist yet; the layout does that through bindParameters. The dialogs pointer may be null,
// and each question then counts as refused.
ConnectPage::ConnectPage(osc::LinkDialogs* dialogs)
    : ConnectionLogic(dialogs), pageDialogs(dialogs), table("device list table", this), ipEditor("text editor"),
      manualIpButton("Manual IP", colour::accent), rescanButton("Rescan", colour::accent),
      updateButton("Update FW", colour::updateOn), connectButton("Connect", colour::accent),
      syncButton("Synchronize", colour::accent), initButton("Initialize", colour::accent),
      renameButton("Rename Mixer", colour::accent), toPcButton("Mixer -> PC"), toMixerButton("PC -> Mixer"),
      autoSyncButton("Auto Sync", 0), autoConnectButton("Auto Connect", 0)
{
    for (xButton* b : {&rescanButton, &manualIpButton})
    {
        b->addListener(this);
        addAndMakeVisible(b);
    }

    // The IP editor.
    ipEditor.setTooltip("\"xxx.xxx.xxx.xxx\"");
    ipEditor.setMultiLine(false);
    ipEditor.setReturnKeyStartsNewLine(false);
    ipEditor.setReadOnly(false);
    ipEditor.setScrollbarsShown(false);
    ipEditor.setCaretVisible(true);
    ipEditor.setPopupMenuEnabled(false);
    ipEditorLeft.watch(true);
    ipEditor.setColour(juce::TextEditor::textColourId, colour::text);
    ipEditor.setColour(juce::TextEditor::backgroundColourId, colour::dark);
    ipEditor.setColour(juce::TextEditor::outlineColourId, colour::outline);
    ipEditor.setColour(juce::TextEditor::highlightedTextColourId, colour::accent);
    ipEditor.setColour(juce::TextEditor::highlightColourId, colour::outline);
    ipEditor.setColour(juce::CaretComponent::caretColourId, colour::accent);
    ipEditor.setFont(arial(16.0f));
    // The filter limits the characters and the length, not the form. Whether the text is an
    // address is decided on use, in aimAtEditorAddress.
    ipEditor.setInputRestrictions(ipLength, "0123456789.");
    ipEditor.setSelectAllWhenFocused(true);
    ipEditor.addListener(this);
    addAndMakeVisible(ipEditor);

    // The device table; the list it shows is the logic's.
    auto& header = table.getHeader();
    // The flags leave out sortable, so a click on a header does not choose a sort column. Columns
    // can still be resized, dragged and hidden from the header's menu.
    const int flags = juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable |
                      juce::TableHeaderComponent::draggable | juce::TableHeaderComponent::appearsOnColumnMenu;
    for (const sColumn& c : columns)
        header.addColumn(c.header, c.id, c.width, c.minimum, c.maximum, flags);
    header.setColour(juce::TableHeaderComponent::textColourId, colour::text);
    table.setMultipleSelectionEnabled(false);
    // Only text boxes take the keyboard focus: the keys go on to the module and the commands.
    table.setWantsKeyboardFocus(false);
    table.setColour(juce::ListBox::outlineColourId, colour::outline);
    table.setColour(juce::ListBox::backgroundColourId, colour::list);
    table.setColour(juce::ListBox::textColourId, colour::text);
    table.setOutlineThickness(1);
    table.setHeaderHeight(24);
    addAndMakeVisible(table);

    // Labels.
    computerLabel.setName("computer");
    computerLabel.setText("This Computer", juce::dontSendNotification);
    computerLabel.setFont(arial(16.0f, juce::Font::bold));
    addressesLabel.setName("ipaddressPC");
    addressesLabel.setText("IP Address(es)", juce::dontSendNotification);
    addressesLabel.setFont(arial(14.0f));
    statusLabel.setName("connect status");
    statusLabel.setText("disconnected", juce::dontSendNotification);
    statusLabel.setFont(arial(14.0f));
    statusLabel.setJustificationType(juce::Justification::centredRight);
    statusLabel.setColour(juce::Label::textColourId, colour::accent);
    for (juce::Label* l : {&computerLabel, &addressesLabel})
    {
        l->setJustificationType(juce::Justification::centredLeft);
        l->setColour(juce::Label::textColourId, colour::text);
    }
    for (juce::Label* l : {&computerLabel, &addressesLabel, &statusLabel})
        addAndMakeVisible(*l);
    // The address labels are added hidden, and fillLocalAddresses shows one for each address it
    // finds. A label without an address therefore never shows its placeholder text.
    for (juce::Label& l : localAddress)
    {
        l.setName("local ip address");
        l.setText("0.0.0.0", juce::dontSendNotification);
        l.setFont(arial(14.0f));
        l.setJustificationType(juce::Justification::centredLeft);
        l.setColour(juce::Label::textColourId, colour::text);
        l.setEditable(false);
        addChildComponent(l);
    }

    for (xButton* b : {&connectButton, &syncButton})
    {
        b->addListener(this);
        addAndMakeVisible(b);
    }
    // Bound when laid out.
    addAndMakeVisible(autoConnectButton);
    addAndMakeVisible(autoSyncButton);
    for (xButton* b : {&initButton, &renameButton})
    {
        b->addListener(this);
        addAndMakeVisible(b);
    }

    // The synchronisation direction.
    toPcButton.setName("sync to pc");
    toMixerButton.setName("sync to dc");
    for (juce::ToggleButton* b : {&toPcButton, &toMixerButton})
    {
        // The shared group id makes the two buttons exclude each other within this page. Code that
        // sets the direction needs to switch just one of them on, and the other goes off by
        // itself.
        b->setRadioGroupId(1);
        b->setColour(juce::ToggleButton::textColourId, colour::text);
        b->setWantsKeyboardFocus(false);
        b->addListener(this);
        addAndMakeVisible(b);
    }
    toPcButton.setToggleState(true, juce::dontSendNotification);

    connectionLabel.setName("connection");
    connectionLabel.setText("Connection", juce::dontSendNotification);
    directionLabel.setName("sync direction");
    directionLabel.setText("Sync Direction", juce::dontSendNotification);
    for (juce::Label* l : {&connectionLabel, &directionLabel})
    {
        l->setFont(arial(16.0f, juce::Font::bold));
        l->setJustificationType(juce::Justification::centredLeft);
        l->setColour(juce::Label::textColourId, colour::text);
        addAndMakeVisible(*l);
    }

    updateButton.addListener(this);
    addAndMakeVisible(updateButton);

    // The offline model.
    modelBox.setName("offline model");
    modelBox.setColour(juce::ComboBox::backgroundColourId, colour::comboBack);
    modelBox.setColour(juce::ComboBox::outlineColourId, colour::outline);
    modelBox.setColour(juce::ComboBox::textColourId, colour::text);
    modelBox.setColour(juce::ComboBox::arrowColourId, colour::text);
    // Item ids must not be 0 in a juce combo box, and these two are not used elsewhere here. The
    // page works with the item index: index 0 stands for xmodel value 1 and index 1 for value 3,
    // in comboBoxChanged and in processMessage.
    modelBox.addItem("KD40", 4);
    modelBox.addItem("KD20", 5);
    modelBox.setSelectedItemIndex(0, juce::dontSendNotification);
    modelBox.addListener(this);
    addAndMakeVisible(modelBox);

    // The mixer name.
    nameBox.setName("mixer name");
    nameBox.setRestrictions(nameLength, charbuffer, false);
    nameBox.setSelectAllWhenFocused(true);
    nameBox.setFont(arial(16.0f));
    nameBox.setColour(juce::TextEditor::backgroundColourId, colour::dark);
    nameBox.setColour(juce::TextEditor::outlineColourId, colour::outline);
    nameBox.setIndents(4, 4);
    addAndMakeVisible(nameBox);

    // What needs a mixer waits for the first status notification.
    for (xButton* b : {&connectButton, &syncButton, &updateButton, &renameButton})
        b->setEnabled(false);
    nameBox.setVisible(false);

    // Gives the labels a first position and text before any layout has run. The call from
    // resized() moves them to their final place.
    fillLocalAddresses(false);
}

ConnectPage::~ConnectPage()
{
    // The progress window goes first: its destructor waits for the upload thread, which works on
    // the page's upload object.
    firmware.reset();
    // The page is the table's model. Detaching it keeps the table from calling back into a page
    // that is already being destroyed.
    table.setModel(nullptr);
}

// Writes the IPv4 addresses of this computer into the labels from the top, 15 pixels apart. With
// the table layout the third accepted address has n = 2 and lands at y = 230 + 30 = 260. Skipped
// interfaces leave no gap, because n grows only when a label is filled.
void ConnectPage::fillLocalAddresses(bool tableLayout)
{
    int n = 0;
    for (const sNetInterface& i : enumerateInterfaces())
    {
        // Addresses beyond the number of labels are dropped; without this test the index would run
        // past the array.
        if (n >= numLocalAddresses)
            break;
        if (!i.hasIpv4)
            continue;
        const std::string address = dottedIpv4(i.address);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It leaves out the loopback address.
        if (address.rfind("127.0.0.1", 0) == 0)
            continue;
        juce::Label& l = localAddress[n];
        l.setText(address, juce::dontSendNotification);
        if (tableLayout)
            l.setBounds(474, 230 + 15 * n, 100, 30);
        else
            l.setBounds(460, 240 + 15 * n, 100, 30);
        l.setVisible(true);
        ++n;
    }
}

// ---- layout and drawing

void ConnectPage::resized()
{
    ipEditor.setBounds(15, 20, 160, 25);
    manualIpButton.setBounds(204, 20, 100, 25);
    rescanButton.setBounds(204, 54, 100, 25);
    table.setBounds(15, 86, 290, 178);
    renameButton.setBounds(15, 272, 100, 25);
    nameBox.setBounds(144, 272, 160, 25);
    updateButton.setBounds(15, 302, 100, 25);
    connectionLabel.setBounds(320, 0, 120, 25);
    autoConnectButton.setBounds(336, 22, 106, 25);
    autoSyncButton.setBounds(336, 42, 100, 25);
    connectButton.setBounds(480, 32, 100, 25);
    statusLabel.setBounds(386, 58, 200, 30);
    modelBox.setBounds(520, 88, 60, 25);
    directionLabel.setBounds(320, 110, 120, 30);
    toPcButton.setBounds(336, 138, 120, 18);
    toMixerButton.setBounds(336, 156, 120, 18);
    syncButton.setBounds(480, 143, 100, 25);
    initButton.setBounds(480, 180, 100, 25);
    computerLabel.setBounds(320, 210, 200, 30);
    addressesLabel.setBounds(330, 230, 100, 30);

    // Each layout tries this again, so a page first laid out before the parameter trees exist is
    // bound by a later one.
    bindParameters();
    fillLocalAddresses(true);
}

void ConnectPage::bindParameters()
{
    // Binding happens once. The flag is set after the null tests, so an early return leaves the
    // page unbound and a later call can still succeed.
    if (bound || root == nullptr || local == nullptr)
        return;
    bound = true;
    autoConnectButton.setParam(root->localprefs->autoconnect);
    autoSyncButton.setParam(root->localprefs->autosync);
    nameBox.setParam(root->prefs->name);
    // Binding shows the box; it stays hidden until a mixer is connected.
    nameBox.setVisible(statusValue() == 2);
    // Replaces the text from the constructor with the present status, since a status record may
    // have come before the trees could be used.
    refreshStatusLabel(statusValue());
}

void ConnectPage::paint(juce::Graphics& g)
{
    g.setColour(colour::dark);
    g.fillRect(5, 5, 310, getHeight() - 10);

    g.setColour(colour::text);
    g.setFont(arial(14.0f));
    g.drawText("Select Mixer from list", 15, 60, 200, 30, juce::Justification::centredLeft);
    g.drawText("Status:", 336, 60, 90, 30, juce::Justification::centredLeft);
    g.drawText("Offline Mixer Model:", 336, 86, 200, 25, juce::Justification::centredLeft);
    g.drawText("Init Mixer Settings:", 336, 180, 200, 25, juce::Justification::centredLeft);

    // The firmware and hardware lines describe the selected row, so a change of selection needs a
    // repaint to show here.
    const bool selected = getSelectedRow() >= 0;
    g.drawText(selected ? "Current FW Version: " + getSelectedFirmware() : juce::String("      "), 144, 300, 200, 20,
               juce::Justification::centredLeft);
    if (selected)
    {
        const Csetnetwork* net = network();
        // The first hardware flag outranks the second. With hwvers[0] = 1 the line reads V2
        // whatever hwvers[1] holds; with 0 and 1 it reads V1W; otherwise, or without a network
        // node, it reads V1.
        const char* generation = "1";
        if (net != nullptr && net->hwvers[0]->getInt() == 1)
            generation = "2";
        else if (net != nullptr && net->hwvers[1]->getInt() == 1)
            generation = "1W";
        g.drawText(juce::String("Hardware: V") + generation, 144, 316, 192, 20, juce::Justification::centred);
    }
    g.drawText(versionText, 480, 304, 120, 25, juce::Justification::centredLeft);
}

// Turns the status value into the line at the top right. A value outside 0 to 3 leaves the former
// text standing.
void ConnectPage::refreshStatusLabel(int status)
{
    juce::String t;
    switch (status)
    {
        case 0:
            t = "searching devices";
            break;
        case 1:
            t = "disconnected";
            break;
        case 2:
            t = "connected [" + text(network() != nullptr ? network()->ipaddr : nullptr) + "]";
            break;
        case 3:
            t = "connection error";
            break;
        default:
            return;
    }
    statusLabel.setText(t, juce::dontSendNotification);
}

// ---- the table

int ConnectPage::getNumRows()
{
    return getRowCount();
}

juce::String ConnectPage::cellText(int row, int columnId) const
{
    // Column ids run from 1 to 5, so id 3 reads columnAttribute[2], the "IP" attribute. A row past
    // the end gives a null element below, and a missing attribute gives an empty string; both draw
    // as an empty cell.
    if (row < 0 || columnId < 1 || columnId > static_cast<int>(std::size(columnAttribute)))
        return {};
    const juce::XmlElement* e = getDeviceList().getChildElement(row);
    return e != nullptr ? e->getStringAttribute(columnAttribute[columnId - 1]) : juce::String();
}

void ConnectPage::paintRowBackground(juce::Graphics& g, int row, int width, int height, bool)
{
    // The highlight follows the page's own selected row, not the table's flag, which is ignored
    // here. The two can differ for a moment while a click is being handled.
    if (row != getSelectedRow())
        return;
    g.fillAll(colour::selectedRow);
    g.setColour(colour::accent);
    g.drawLine(0.0f, 1.0f, static_cast<float>(width), 1.0f);
    g.drawLine(0.0f, static_cast<float>(height - 1), static_cast<float>(width), static_cast<float>(height - 1));
}

void ConnectPage::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected)
{
    g.setColour(selected ? colour::accent : colour::text);
    // The same font measures the text in getColumnAutoSizeWidth. Changing it in one place alone
    // would make the automatic widths wrong.
    g.setFont(cellFont);
    g.drawText(cellText(row, columnId), 2, 0, width - 4, height, juce::Justification::centredLeft, true);
    g.setColour(colour::grid);
    g.drawLine(static_cast<float>(width), 0.0f, static_cast<float>(width), static_cast<float>(height));
    g.drawLine(0.0f, static_cast<float>(height), static_cast<float>(width), static_cast<float>(height));
}

void ConnectPage::sortOrderChanged(int columnId, bool)
{
    // Id 0 means that no sort column is set. Nothing is reordered here; the table just reads its
    // rows again.
    if (columnId != 0)
        table.updateContent();
}

juce::Component* ConnectPage::refreshComponentForCell(int, int, bool, juce::Component* existing)
{
    // juce hands over the old cell component and expects it back or deleted. As the cells are
    // painted, none is kept; deleting null does nothing.
    delete existing;
    return nullptr;
}

int ConnectPage::getColumnAutoSizeWidth(int columnId)
{
    // A column is at least 32 + 8 = 40 pixels wide. The extra 8 cover the margins in paintCell: a
    // text of 40 pixels gives a width of 48, of which 48 - 4 = 44 are left for drawing.
    int widest = 32;
    for (int row = 0; row < getRowCount(); ++row)
        widest = juce::jmax(widest, cellFont.getStringWidth(cellText(row, columnId)));
    return widest + 8;
}

void ConnectPage::cellClicked(int row, int, const juce::MouseEvent& event)
{
    if (event.mouseWasDraggedSinceMouseDown() || row < 0 || row >= getRowCount())
        return;
    // A click on the row that is already active must not drop a running connection, so it only
    // renews the table's selection.
    if (row == getSelectedRow())
    {
        table.selectRow(row);
        return;
    }
    osc::OscCom* link = getLink();
    if (link != nullptr && link->online)
    {
        if (root != nullptr && root->localprefs->confirm[0]->getInt() != 0)
        {
            // The answer is the index of the pressed button, so 0 means disconnect. Without
            // dialogs it is -1, which keeps the connection.
            const int answer = pageDialogs != nullptr
                                   ? pageDialogs->ask(osc::Ticon::question, "Select new device",
                                                      "Disconnect active device?", {"Disconnect", cancelCaption})
                                   : -1;
            if (answer != 0)
            {
                // The click has already moved the table's own selection, so a refusal puts it back
                // on the active row. Without an active row, a status notification refreshes the
                // page instead.
                if (getSelectedRow() >= 0)
                    table.selectRow(getSelectedRow());
                else
                    notifyStatus();
                return;
            }
        }
        // The link goes offline before the active device changes, so the old connection is not
        // left running under the new selection.
        goOfflineFromPage();
    }
    else
    {
        table.selectRow(row);
    }
    // The range test at the top makes the cast to unsigned valid; a row of -1 would otherwise
    // become a huge index.
    setActiveDevice(static_cast<unsigned>(row));
    // The status itself has not changed, but its record makes statusChanged enable Connect and
    // Update FW for the new selection.
    notifyStatus();
}

void ConnectPage::cellDoubleClicked(int row, int, const juce::MouseEvent&)
{
    if (row < 0 || row >= getRowCount())
        return;
    // This handler asks nothing itself before it drops an active link. The new device must then be
    // made active before connect_device() is called.
    osc::OscCom* link = getLink();
    if (link != nullptr && link->online)
        goOfflineFromPage();
    setActiveDevice(static_cast<unsigned>(row));
    connect_device();
    notifyStatus();
}

// ---- the logic's view hooks

void ConnectPage::deviceListChanged()
{
    // updateContent takes over a changed number of rows. The repaint is needed as well, for when
    // the number stays the same and just the texts differ.
    table.updateContent();
    table.repaint();
}

void ConnectPage::rowSelected(int row)
{
    table.selectRow(row);
}

void ConnectPage::connectToggleChanged(bool on)
{
    // Sent without notification, because a notified toggle counts as a click and would run
    // buttonClicked, which connects or disconnects.
    connectButton.setToggleState(on, juce::dontSendNotification);
}

void ConnectPage::devicesCleared()
{
    for (xButton* b : {&connectButton, &updateButton, &renameButton})
        b->setEnabled(false);
    nameBox.setVisible(false);
}

void ConnectPage::pageChanged()
{
    repaint();
}

// ---- buttons and other input

void ConnectPage::goOfflineFromPage()
{
    // Used by the table and by the Connect button. The toggle is cleared at once, without waiting
    // for a status record.
    if (osc::OscCom* link = getLink())
        link->gooffline();
    connectButton.setToggleState(false, juce::dontSendNotification);
    table.repaint();
}

void ConnectPage::buttonClicked(juce::Button* b)
{
    osc::OscCom* link = getLink();
    if (b == &rescanButton)
        rescan_devices();
    else if (b == &connectButton)
    {
        // The same button connects and disconnects. The link's online flag decides, not the toggle
        // state of the button, which may lag behind it.
        if (link != nullptr && link->online)
            goOfflineFromPage();
        else
            connect_device();
    }
    else if (b == &syncButton)
        synchronise();
    else if (b == &toPcButton)
        setInt(root != nullptr ? root->localprefs->syncdir : nullptr, 0);
    else if (b == &toMixerButton)
        setInt(root != nullptr ? root->localprefs->syncdir : nullptr, 1);
    else if (b == &manualIpButton)
        aimAtEditorAddress();
    else if (b == &renameButton)
        rename_device();
    else if (b == &updateButton)
    {
        if (getSelectedRow() >= 0)
            UpdateFirmware();
    }
    else if (b == &initButton)
        initialiseMixer();
}

void ConnectPage::synchronise()
{
    Csetnetwork* net = network();
    // A synchronisation needs an established connection, status 2. The button is disabled
    // otherwise, but the status may have changed since it was drawn.
    if (net == nullptr || net->status->getInt() != 2)
        return;
    // Reserved before `sync` is set, so the background cycle sends nothing while the progress window comes up.
    if (syncPass != nullptr)
        syncPass->reservePass();
    net->sync->setInt(1);
    // Must follow the setting of sync, and returns when the pass is over. The start from
    // initialiseMixer uses startPass instead.
    if (syncPass != nullptr)
        syncPass->runPassBlocking();
}

void ConnectPage::initialiseMixer()
{
    const int answer = pageDialogs != nullptr ? pageDialogs->ask(osc::Ticon::question, "Initialize ALL settings? ", {},
                                                                 {"Ok", cancelCaption})
                                              : -1;
    // Anything but the first button ends here, including the -1 for missing dialogs, before
    // history or settings are touched.
    if (answer != 0 || root == nullptr)
        return;
    // The divider goes in after the confirmation but before the first change, so it separates the
    // earlier history from what the initialisation adds.
    if (Chistory* history = Chistory::installed())
        history->addDivider(Thistoryrow::initialise);
    osc::OscCom* link = getLink();
    // Without a connection only the state on this computer is initialised, and nothing is sent.
    if (link == nullptr || !link->online)
    {
        state_initializeConsole();
        return;
    }
    // Sent once per click, whatever the trigger held before: the record only refreshes the pages.
    Cparam* initall = root->action->initall;
    if (initall->storePosition(1))
        initall->postChange(initall, 'I');
    link->sendParam(initall);
    // Holds the GUI thread between the command and the read back, giving the mixer time to act on
    // it before its values are fetched.
    juce::Thread::sleep(initialisePauseMs);
    Csetnetwork* net = network();
    // Tested again after the pause, since the connection may have gone in the meantime.
    if (net == nullptr || net->status->getInt() != 2)
        return;
    if (syncPass != nullptr)
        syncPass->reservePass();
    // Direction 0 is mixer to PC. It is forced here, whatever the user had chosen, because the
    // other direction would write the old values of this computer over the freshly initialised
    // mixer. The setting stays at 0 afterwards.
    root->localprefs->syncdir->setInt(0);
    net->sync->setInt(1);
    if (syncPass != nullptr)
        syncPass->startPass();
}

void ConnectPage::aimAtEditorAddress()
{
    const juce::String ip = ipEditor.getText();
    // Both the Manual IP button and the Return key end up here. Text that is no dotted address
    // gets a warning and no search is started.
    if (!parseDottedIpv4(ip.toRawUTF8()))
    {
        if (pageDialogs != nullptr)
            pageDialogs->ask(osc::Ticon::warning, invalidIpTitle, invalidIpMessage, {okCaption});
        return;
    }
    if (osc::OscCom* link = getLink())
        link->findDevice(ip.toRawUTF8());
}

void ConnectPage::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    if (&editor != &ipEditor)
        return;
    aimAtEditorAddress();
    // Leaves the whole address selected, so the next typed character replaces it.
    ipEditor.selectAll();
}

void ConnectPage::textEditorFocusLost(juce::TextEditor& editor)
{
    if (&editor == &ipEditor)
        ipEditor.setCaretPosition(0);
}

void ConnectPage::comboBoxChanged(juce::ComboBox* box)
{
    if (box != &modelBox || root == nullptr)
        return;
    osc::OscCom* link = getLink();
    if (link != nullptr && link->online)
        return;
    // The counterpart of the xmodel branch in processMessage: index 1 stores 3, and anything else,
    // including no selection, stores 1.
    root->localprefs->xmodel->setInt(modelBox.getSelectedItemIndex() == 1 ? 3 : 1);
}

void ConnectPage::rename_device()
{
    if (root == nullptr)
        return;
    // The box handles its text before prefs->name is read below. The row is then found by the
    // address in localprefs, not by the selection, and no match leaves the list alone.
    nameBox.textChanged();
    const int row = findRow(text(root->localprefs->ipaddr));
    if (row >= 0)
        renameRow(row, text(root->prefs->name));
}

// ---- notifications

int ConnectPage::statusValue() const
{
    const Csetnetwork* net = network();
    // Without a network node the page acts as disconnected, value 1, so nothing that needs a mixer
    // is offered.
    return net != nullptr ? net->status->getInt() : 1;
}

void ConnectPage::notifyStatus()
{
    if (Csetnetwork* net = network())
        net->status->notify();
}

void ConnectPage::processMessage(sMSG* message)
{
    // Only records of kind 'N' matter here. Both trees must exist, as the branches below use their
    // nodes without further tests.
    if (message == nullptr || message->kind != 'N' || root == nullptr || local == nullptr)
        return;
    Csetnetwork* net = local->setup->network;
    // The record is matched by the identity of its parameter, and the value is read from the
    // parameter itself, so the newest value is shown even if several records were waiting.
    const void* p = message->ptr;
    if (p == net->status)
        statusChanged(net->status->getInt());
    else if (p == net->sync)
        syncButton.setToggleState(net->sync->getInt() > 0, juce::dontSendNotification);
    else if (p == root->localprefs->xmodel)
        modelBox.setSelectedItemIndex(root->localprefs->xmodel->getInt() == 3 ? 1 : 0, juce::dontSendNotification);
    else if (p == root->prefs->name)
        nameBox.resetValue();
    else if (p == root->localprefs->syncdir)
    {
        // The buttons are set without notification, so a change from elsewhere is not written back
        // as if the user had clicked. A value other than 0 or 1 leaves both as they are.
        const int dir = root->localprefs->syncdir->getInt();
        if (dir == 0)
            toPcButton.setToggleState(true, juce::dontSendNotification);
        else if (dir == 1)
            toMixerButton.setToggleState(true, juce::dontSendNotification);
    }
}

void ConnectPage::statusChanged(int s)
{
    // Used without a null test: processMessage, the caller, has already checked local.
    Csetnetwork* net = local->setup->network;
    if (s == 0)
    {
        // What the status line once wrote while drawing is written here, where the status changes.
        setText(net->xname, "-");
        setText(net->xmodel, "-");
        setText(net->version, "-");
        // Status 0 means searching, so entering it starts a new scan. The buttons that need a
        // device are disabled until another status arrives.
        rescan_devices();
        for (xButton* b : {&connectButton, &syncButton, &updateButton})
            b->setEnabled(false);
    }
    else
    {
        table.updateContent();
        table.repaint();
        // With a selected row, status 1 enables Connect and Update FW but not Synchronize; status
        // 2 enables all three. Without a selection the first two stay off in either case.
        const bool selected = getSelectedRow() >= 0;
        connectButton.setEnabled(selected);
        updateButton.setEnabled(selected);
        syncButton.setEnabled(s == 2);
    }
    renameButton.setEnabled(s == 2);
    // The box must also be bound: before bindParameters has run it has no parameter to show, even
    // when a mixer is connected.
    nameBox.setVisible(s == 2 && nameBox.param != nullptr);
    // Status 0 and 1 are the states without a link. At 2 and 3 both rescanning and the choice of
    // an offline model are blocked.
    rescanButton.setEnabled(s <= 1);
    modelBox.setEnabled(s <= 1);
    connectButton.setToggleState(s == 2, juce::dontSendNotification);
    // Raises a sync record, so the Synchronize button's toggle is brought up to date along with
    // the status.
    net->sync->notify();
    refreshStatusLabel(s);
    repaint();
}

// ---- firmware

void ConnectPage::UpdateFirmware()
{
    if (getSelectedRow() < 0 || isFirmwareUpdateRunning())
        return;
    // Clears the bar left by an earlier upload. At the first upload there is no window yet, and
    // nothing to clear.
    if (firmware != nullptr)
        firmware->setProgress(0.0);
    juce::FileChooser chooser("Please select update file...", juce::File::getCurrentWorkingDirectory(), "*.update",
                              false);
    // Waits for the user. Closing the chooser without a file starts nothing.
    if (!chooser.browseForFileToOpen())
        return;
    startFirmwareUpdate(chooser.getResult());
}

bool ConnectPage::startFirmwareUpdate(const juce::File& chosen)
{
    Csetnetwork* net = network();
    // Tested here too, because this function can be called with a file directly, without
    // UpdateFirmware, and because things may change while the chooser is open.
    if (getSelectedRow() < 0 || isFirmwareUpdateRunning() || net == nullptr)
        return false;
    const juce::File file = firmwareFileFor(chosen);
    // The first hardware flag goes into the check, so whether a file is accepted can depend on the
    // mixer as well as on the file.
    const TfirmwareCheck check = checkFirmwareFile(file, net->hwvers[0]->getInt());
    // This case returns without a message; the other refusals below tell the user why.
    if (check == TfirmwareCheck::notAFile)
        return false;
    if (check != TfirmwareCheck::accepted)
    {
        const sFirmwareRefusal refusal = firmwareRefusal(check);
        if (pageDialogs != nullptr)
            pageDialogs->ask(osc::Ticon::warning, refusal.title, refusal.message, {okCaption});
        return false;
    }
    if (!firmwareAddressAccepted(getSelectedIp()))
    {
        if (pageDialogs != nullptr)
            pageDialogs->ask(osc::Ticon::warning, invalidMixerTitle, invalidMixerMessage, {okCaption});
        return false;
    }
    // Made once and then kept for later uploads. The flag test at the top ensures that start()
    // never meets a running upload.
    if (firmware == nullptr)
        firmware = std::make_unique<FirmwareWindow>(upload);
    firmware->start({file, getSelectedIp(), net->status});
    return true;
}

bool ConnectPage::isFirmwareUpdateRunning() const
{
    return firmware != nullptr && firmware->running;
}

TfirmwareResult ConnectPage::lastFirmwareResult() const
{
    // Reads done before the first upload and cancelled while one is running, so it tells the
    // outcome only when isFirmwareUpdateRunning() is false.
    return firmware != nullptr ? firmware->result.load() : TfirmwareResult::done;
}

const CfirmwareUpload& ConnectPage::firmwareUpload() const
{
    return upload;
}

void ConnectPage::setFirmwareTimings(const CfirmwareUpload::sTimings& timings)
{
    // Ignored during an upload, because the upload thread is then working with the same object.
    if (!isFirmwareUpdateRunning())
        upload.setTimings(timings);
}
