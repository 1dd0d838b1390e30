// The connection logic behind the connection page: the discovery burst, the device list of the mixers that
// answered, automatic connection and its question, the selection, the connect request and the status and firmware
// check, plus the model and firmware tables. `ConnectionLogic` is a plain class; the connection page component
// derives from it and overrides the view hooks to show the list and its buttons.
//
// Design note. An address reported by a discovery answer becomes an XML tag of the list ("IP" + address), so it is
// validated as a dotted IPv4 address first. Automatic connection compares with the last mixer remembered in
// /-localprefs; an empty remembered name or address never matches. The link has already checked that each answer
// reports its own sender's address. The firmware check compares version numbers, not characters.
#pragma once

#include "link/LinkDialogs.h"

#include <juce_core/juce_core.h>

namespace osc
{
class OscCom;
}

// Model index of a model text: 0-3 from the model table, 0 for any text of at most two characters, -1 (the index is
// left unchanged) for any other text. Any thread.
int modelIndexOfText(const char* model);
// The first hardware flag (a V2 variant) and the second (a V2 or a W variant) of a model text. Any thread.
bool modelIsV2(const char* model);
bool modelIsV2OrW(const char* model);
// True when a mixer with this firmware text may be connected: the version as numbers major.minor is at least 1.09
// (the digits after the dot are a decimal fraction, so 1.1 is 1.10), which takes every version of major 2 and above.
// A text that does not begin with a number is refused. Any thread.
bool firmwareAccepted(const char* version);

class ConnectionLogic
{
public:
    static constexpr const char* deviceListTag = "DEVICELIST";

    // `dialogs` (not owned, may be null: every question is answered with Cancel) asks the connect question and shows
    // the firmware message. GUI thread.
    explicit ConnectionLogic(osc::LinkDialogs* dialogs = nullptr);
    virtual ~ConnectionLogic() = default;

    // The link this logic works through; given by the link's constructor. GUI thread.
    void attachLink(osc::OscCom* link) { linkPtr = link; }
    osc::OscCom* getLink() const { return linkPtr; }

    // One discovery burst: the raw "/xinfo" to 192.168.1.1, to the broadcast address of up to five interfaces and to
    // 255.255.255.255, 20 ms apart. GUI thread.
    void findDevices();
    // Goes offline first when online, empties the device list and runs a discovery burst. GUI thread.
    void rescan_devices();
    // Enters one discovery answer and, for a new row of the last mixer, connects or asks. GUI thread.
    void addIpDevice(const char* ip, const char* name, const char* model, const char* firmware);
    // Selects a row: copies its texts, aims the link at it and sets the hardware flags. GUI thread.
    void setActiveDevice(unsigned row);
    // The connect request: status 1 asks the selected mixer for its status; otherwise the link goes offline. Then
    // "/status" is sent either way. GUI thread.
    void connect_device();
    // The answer to "/status": for the selected mixer with accepted firmware, goes online. GUI thread.
    void checkAndConnectDevice(const char* ip, const char* name);

    // The device list and the selection. GUI thread.
    const juce::XmlElement& getDeviceList() const { return deviceList; }
    int getRowCount() const { return rowCount; }
    int getSelectedRow() const { return selectedRow; }
    const juce::String& getSelectedIp() const { return selIp; }
    const juce::String& getSelectedModel() const { return selModel; }
    const juce::String& getSelectedName() const { return selName; }
    const juce::String& getSelectedFirmware() const { return selFw; }
    // The row of the mixer at `ip`, or -1. GUI thread.
    int findRow(const juce::String& ip) const;
    // Renames a row: its NAME and, when it is the selected row, the selection's copy of the name, which the status
    // check compares with the mixer's answer. Nothing for a row outside the list. GUI thread.
    void renameRow(int row, const juce::String& name);

protected:
    // View hooks, all on the GUI thread; the connection page refreshes its controls.
    // The list changed (refresh and repaint the table).
    virtual void deviceListChanged() {}
    // A row became the selection (select it in the table and scroll to it).
    virtual void rowSelected(int row) { (void)row; }
    // The Connect button's toggle state.
    virtual void connectToggleChanged(bool on) { (void)on; }
    // The list was emptied: Connect, Update FW and Rename Mixer off, the name box hidden.
    virtual void devicesCleared() {}
    // Anything else shown changed (repaint the page).
    virtual void pageChanged() {}

private:
    // Goes offline (toggle off, table repainted) when online, selects the row and requests the connection.
    void connectRow(int row);
    // The last mixer matches: its remembered address or name (each only when not empty) equals the answer's.
    bool matchesLastMixer(const juce::String& ip, const juce::String& name) const;

    osc::LinkDialogs* const dialogs;
    osc::OscCom* linkPtr = nullptr;
    juce::XmlElement deviceList{deviceListTag};
    int rowCount = 0;
    int selectedRow = -1;
    juce::String selIp, selModel, selName, selFw;
    bool asking = false; // the connect question is open

    JUCE_DECLARE_NON_COPYABLE(ConnectionLogic)
};
