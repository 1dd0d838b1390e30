// `ConnectPage`, the "Connection" page: the table of the mixers found, the manual IP entry, Rescan and Connect, the
// synchronisation direction and Synchronize, Auto Connect and Auto Sync, the offline model, renaming and initialising
// the mixer, the firmware upload, the connection status and the computer's own IPv4 addresses.
//
// Design note. The discovery, selection and connection logic is `ConnectionLogic` (the link's); this page derives
// from it, shows its device list and overrides its view hooks. The firmware upload is `CfirmwareUpload` (also the
// link's), run on the thread of the page's own progress window. Every address the page hands on is checked first:
// the manual IP must be a dotted IPv4 address, and an upload goes only to the selected mixer's unicast address.
// Questions and messages go through `osc::LinkDialogs`, so tests answer them. Drawing never writes a parameter.
// Everything here runs on the GUI thread, except the upload itself.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/combobox.h"
#include "controls/keyfocus.h"
#include "controls/textbox.h"
#include "link/connect.h"
#include "link/firmware.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class OscSync;
struct sMSG;

class ConnectPage : public juce::Component,
                    public ConnectionLogic,
                    public juce::TableListBoxModel,
                    private juce::TextEditor::Listener,
                    private juce::ComboBox::Listener,
                    private juce::Button::Listener
{
public:
    static constexpr int numLocalAddresses = 5;
    static constexpr int nameLength = 24;
    static constexpr int ipLength = 15;
    static constexpr int initialisePauseMs = 500;

    // Texts of the boxes the page shows itself.
    static constexpr const char* invalidIpTitle = "Invalid IP address";
    static constexpr const char* invalidIpMessage =
        "Please enter four numbers from 0 to 255 separated by dots, without leading zeros (for example 192.168.1.20).";
    static constexpr const char* invalidMixerTitle = "Invalid mixer address";
    static constexpr const char* invalidMixerMessage =
        "The firmware can only be sent to the IPv4 address of one mixer.";

    // Builds the components. The trees need not exist yet: the page binds its parameters when it is first laid out.
    // `dialogs` (not owned, may be null: every question is answered with Cancel) asks the page's questions. GUI
    // thread.
    explicit ConnectPage(osc::LinkDialogs* dialogs);
    // Stops a running firmware upload. GUI thread.
    ~ConnectPage() override;

    // The synchronisation pass, run modally by Synchronize and started by Initialize (not owned; null: neither
    // runs). Set by the main content component. GUI thread.
    void setSynchronisation(OscSync* sync) { syncPass = sync; }

    // Every queue record; reacts to change records of the connection status, the sync flag, the offline model, the
    // mixer name and the sync direction. GUI thread.
    void processMessage(sMSG* message);

    // Commits the name box to /-prefs/name and renames the connected mixer's row and the selection. GUI thread.
    void rename_device();

    // The "Update FW" button: asks for a firmware file and starts the upload. GUI thread.
    void UpdateFirmware();
    // The same for a file already chosen: checks it and the selected mixer's address, shows the refusal, or starts
    // the upload thread with its progress window; true when the upload started. GUI thread.
    bool startFirmwareUpdate(const juce::File& chosen);
    // True from the start of an upload until its progress window has closed. GUI thread.
    bool isFirmwareUpdateRunning() const;
    // How the last upload ended, and its counts. GUI thread, once it has ended.
    TfirmwareResult lastFirmwareResult() const;
    const CfirmwareUpload& firmwareUpload() const;
    // The upload's waits (tests shorten them). GUI thread, while no upload runs.
    void setFirmwareTimings(const CfirmwareUpload::sTimings& timings);

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The device table. GUI thread.
    int getNumRows() override;
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    void sortOrderChanged(int columnId, bool forwards) override;
    juce::Component* refreshComponentForCell(int row, int columnId, bool selected, juce::Component* existing) override;
    int getColumnAutoSizeWidth(int columnId) override;
    void cellClicked(int row, int columnId, const juce::MouseEvent& event) override;
    void cellDoubleClicked(int row, int columnId, const juce::MouseEvent& event) override;

    juce::TableListBox& getTable() { return table; }

protected:
    void deviceListChanged() override;
    void rowSelected(int row) override;
    void connectToggleChanged(bool on) override;
    void devicesCleared() override;
    void pageChanged() override;

private:
    class FirmwareWindow;

    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor& editor) override;

    // Aims the link at the IP editor's text once it is a valid address; otherwise says why not.
    void aimAtEditorAddress();
    void goOfflineFromPage();
    void initialiseMixer();
    void synchronise();
    void notifyStatus();
    int statusValue() const;
    void statusChanged(int status);
    void refreshStatusLabel(int status);
    void bindParameters();
    void fillLocalAddresses(bool tableLayout);
    juce::String cellText(int row, int columnId) const;

    osc::LinkDialogs* const pageDialogs;
    OscSync* syncPass = nullptr;

    juce::TableListBox table;
    juce::Font cellFont;
    juce::TextEditor ipEditor;
    keyfocus::PressElsewhere ipEditorLeft{ipEditor}; // a press elsewhere sends the focus home
    xTextbox nameBox;
    xButton manualIpButton, rescanButton, updateButton, connectButton, syncButton, initButton, renameButton;
    xCombobox modelBox;
    juce::Label computerLabel, addressesLabel, statusLabel, directionLabel, connectionLabel;
    juce::Label localAddress[numLocalAddresses];
    juce::ToggleButton toPcButton, toMixerButton;
    tButton autoSyncButton, autoConnectButton;
    bool bound = false;

    CfirmwareUpload upload;                  // outlives the window, whose thread runs it
    std::unique_ptr<FirmwareWindow> firmware; // from the first upload on

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ConnectPage)
};
