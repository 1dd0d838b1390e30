// The connection logic: discovery burst, device list, automatic connection, selection, connect request and the
// status and firmware check, with the model and firmware tables.
#include "link/connect.h"

#include "link/OscCom.h"
#include "link/netif.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <cstring>
#include <string>

namespace
{
struct sModelRow
{
    const char* text;
    int index;
};

// Texts are compared whole and with case, so each variant needs a row of its own even where it
// shares an index: "PV40" does not cover "PV40V2".
const sModelRow modelTable[] = {
    {"PT40", 0}, {"PT40V2", 0}, {"PV40", 1}, {"PV40V2", 1}, {"KD40", 1}, {"KD40V2", 1},
    {"PV30", 2}, {"PV30W", 2},  {"PV20", 3}, {"PV20W", 3},  {"KD20", 3}, {"KD20W", 3},
};
const char* const v2Models[] = {"PV40V2", "KD40V2", "PT40V2"};
const char* const wModels[] = {"PV20W", "PV30W", "KD20W"};

bool inList(const char* model, const char* const* list, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(model, list[i]) == 0)
            return true;
    return false;
}

// A plain range test, so bytes above 127 are simply not digits whether char is signed or not.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The lowest accepted version: 1.09.
constexpr int minMajor = 1;
// The minimum fraction is held as two separate digits because the check compares tenths first and
// looks at hundredths only when the tenths are equal.
constexpr int minFractionTenths = 0;
constexpr int minFractionHundredths = 9;

// A text from outside the program as a framework string: valid UTF-8 as it is, otherwise every byte above 127 as
// '?' (the framework reads past the end of a broken UTF-8 sequence).
juce::String safeText(const char* t)
{
    // Null becomes an empty string, so callers can pass on a missing text without a test of their
    // own.
    if (t == nullptr)
        return {};
    const int length = static_cast<int>(std::strlen(t));
    if (juce::CharPointer_UTF8::isValidString(t, length))
        return juce::String::fromUTF8(t, length);
    std::string copy(t, static_cast<size_t>(length));
    for (char& c : copy)
        if (static_cast<unsigned char>(c) > 127)
            c = '?';
    return juce::String(copy.c_str());
}

juce::String text(const Cparam* p)
{
    return p != nullptr ? safeText(p->getStringRef()) : juce::String();
}

// A null parameter is skipped silently, as in `setInt`, so callers may pass the result of a failed
// lookup.
void setText(Cparam* p, const juce::String& value)
{
    if (p != nullptr)
        p->setString(value.toRawUTF8());
}

void setInt(Cparam* p, int value)
{
    if (p != nullptr)
        p->setInt(value);
}

// Null while `local` is not set. A non-null result therefore also tells the caller that `local`
// can be used.
Csetnetwork* network()
{
    return local != nullptr ? local->setup->network : nullptr;
}
} // namespace

int modelIndexOfText(const char* model)
{
    if (model == nullptr)
        return 0;
    for (const sModelRow& row : modelTable)
        if (std::strcmp(model, row.text) == 0)
            return row.index;
    // An unknown short text such as "" or "P" gives 0, while an unknown longer one such as "PV99"
    // gives -1.
    return std::strlen(model) <= 2 ? 0 : -1;
}

bool modelIsV2(const char* model)
{
    return model != nullptr && inList(model, v2Models, std::size(v2Models));
}

bool modelIsV2OrW(const char* model)
{
    return modelIsV2(model) || (model != nullptr && inList(model, wModels, std::size(wModels)));
}

// Works through the text from left to right and stops at the first part that decides: "2" passes
// on its major number alone, "1" fails for want of a fraction, "1.1" passes on its tenths and
// "1.08" fails on its hundredths.
bool firmwareAccepted(const char* version)
{
    if (version == nullptr || !isDigit(version[0]))
        return false;
    const char* p = version;
    // Leading zeros are skipped first so that they do not count towards the digit limit: "01.10"
    // reads as major 1. For "0.99" no digit is left before the dot and the major number stays 0,
    // which is refused.
    while (*p == '0')
        ++p;
    int major = 0;
    int majorDigits = 0;
    while (isDigit(*p))
    {
        // The limit also keeps `major` within an int, as at most six digits are ever accumulated.
        if (++majorDigits > 6)
            return true; // a major number of seven digits or more is far above the minimum
        major = major * 10 + (*p++ - '0');
    }
    if (major != minMajor)
        return major > minMajor;
    if (*p != '.')
        return false;
    ++p;
    if (!isDigit(p[0]))
        return false;
    const int tenths = p[0] - '0';
    // A missing second digit counts as zero, so "1.0" is 1.00 and is refused. Digits after the
    // second are ignored: "1.095" compares as 1.09.
    const int hundredths = isDigit(p[1]) ? p[1] - '0' : 0;
    if (tenths != minFractionTenths)
        return tenths > minFractionTenths;
    return hundredths >= minFractionHundredths;
}

ConnectionLogic::ConnectionLogic(osc::LinkDialogs* d) : dialogs(d) {}

void ConnectionLogic::findDevices()
{
    if (linkPtr == nullptr)
        return;
    for (const std::string& target : discoveryTargets(enumerateInterfaces()))
        linkPtr->broadcastDevice(target.c_str());
}

// Going offline comes before the list is emptied, and the burst is sent only once the list is
// empty, so every answer to it enters as a new row and can start the automatic connection again.
// The selected row is reset, but the selection's texts are kept, and `checkAndConnectDevice`
// compares with those.
void ConnectionLogic::rescan_devices()
{
    if (linkPtr != nullptr && linkPtr->online)
    {
        linkPtr->gooffline();
        connectToggleChanged(false);
        deviceListChanged();
    }
    deviceList.deleteAllChildElements();
    rowCount = 0;
    selectedRow = -1;
    devicesCleared();
    deviceListChanged();
    findDevices();
    pageChanged();
}

int ConnectionLogic::findRow(const juce::String& ip) const
{
    const juce::String tag = "IP" + ip;
    for (int i = 0; i < deviceList.getNumChildElements(); ++i)
        if (deviceList.getChildElement(i)->hasTagName(tag))
            return i;
    return -1;
}

void ConnectionLogic::renameRow(int row, const juce::String& name)
{
    // A negative row is caught here, and `getChildElement` gives null for an index past the end.
    juce::XmlElement* e = row >= 0 ? deviceList.getChildElement(row) : nullptr;
    if (e == nullptr)
        return;
    e->setAttribute("NAME", name);
    if (row == selectedRow)
        selName = name;
    deviceListChanged();
}

bool ConnectionLogic::matchesLastMixer(const juce::String& ip, const juce::String& name) const
{
    if (root == nullptr)
        return false;
    const juce::String lastIp = text(root->localprefs->ipaddr);
    const juce::String lastName = text(root->localprefs->ipname);
    return (lastIp.isNotEmpty() && ip == lastIp) || (lastName.isNotEmpty() && name == lastName);
}

// A mixer has one row, found by its address. A repeated answer refreshes that row and goes no
// further; only a new row can lead on to connecting or asking.
void ConnectionLogic::addIpDevice(const char* ipText, const char* nameText, const char* modelText,
                                  const char* firmwareText)
{
    if (!parseDottedIpv4(ipText) || nameText == nullptr || modelText == nullptr || firmwareText == nullptr)
        return;
    const juce::String ip = safeText(ipText);
    const juce::String name = safeText(nameText);
    const juce::String model = safeText(modelText);

    const int found = findRow(ip);
    auto* row = new juce::XmlElement("IP" + ip);
    // A known mixer keeps the number it already has; a new one gets the next, so with two rows
    // listed the third is numbered 3.
    int number = rowCount + 1;
    if (found >= 0 && deviceList.getChildElement(found)->hasAttribute("No"))
        number = deviceList.getChildElement(found)->getIntAttribute("No");
    row->setAttribute("No", number);
    row->setAttribute("MODEL", model);
    row->setAttribute("IP", ip);
    row->setAttribute("NAME", name);
    row->setAttribute("FW", safeText(firmwareText));
    // The list takes ownership of `row`, and replacing deletes the old element. The position stays
    // the same, so `selectedRow` still points at the same mixer.
    if (found >= 0)
        deviceList.replaceChildElement(deviceList.getChildElement(found), row);
    else
        deviceList.addChildElement(row);
    rowCount = deviceList.getNumChildElements();
    deviceListChanged();

    Csetnetwork* net = network();
    if (found >= 0 || linkPtr == nullptr || linkPtr->online || net == nullptr || net->status->getInt() > 1)
        return;
    if (!matchesLastMixer(ip, name))
        return;
    // Either preference is enough. This branch comes before the test of `asking`, so an automatic
    // connection can still happen while a question is open, and it then closes the dialogs.
    if (local->autoconnsync->getInt() != 0 || root->localprefs->autoconnect->getInt() != 0)
    {
        connectRow(findRow(ip));
        if (dialogs != nullptr)
            dialogs->closeModalDialogs();
        return;
    }
    // Another answer can arrive while the question is open; this keeps it from opening a second
    // one.
    if (asking)
        return;
    // The list is rescanned while the question is open whenever the offline poll finds no connection, so the row the
    // user is asked about is taken now and put back if it is gone by the answer.
    const juce::XmlElement askedRow(*deviceList.getChildElement(findRow(ip)));
    asking = true;
    // Without dialogs the answer is -1, which takes the same path as Cancel.
    const int answer = dialogs != nullptr ? dialogs->ask(osc::Ticon::question, "Connect to " + model,
                                                         "NAME: " + name + ", IP: " + ip, {"Connect", "Cancel"})
                                          : -1;
    asking = false;
    if (answer == 0)
    {
        // The list may have changed while the question was open: the row is found again by its address.
        int now = findRow(ip);
        if (now < 0)
        {
            auto* again = new juce::XmlElement(askedRow);
            // The element is not yet in the list when it is numbered, hence the one added to the
            // count.
            again->setAttribute("No", deviceList.getNumChildElements() + 1);
            deviceList.addChildElement(again);
            rowCount = deviceList.getNumChildElements();
            deviceListChanged();
            now = findRow(ip);
        }
        connectRow(now);
        return;
    }
    // Declining forgets the last mixer. Empty texts match nothing, so later answers neither ask
    // nor connect until a mixer is remembered again.
    setText(root->localprefs->ipaddr, {});
    setText(root->localprefs->ipname, {});
}

void ConnectionLogic::connectRow(int row)
{
    if (row < 0 || linkPtr == nullptr)
        return;
    if (linkPtr->online)
    {
        linkPtr->gooffline();
        connectToggleChanged(false);
        deviceListChanged();
    }
    setActiveDevice(static_cast<unsigned>(row));
    // `connect_device` reads this status to choose between connecting and going offline, so it has
    // to be 1 before that call.
    setInt(network() != nullptr ? network()->status : nullptr, 1);
    connect_device();
}

void ConnectionLogic::setActiveDevice(unsigned row)
{
    // The unsigned comparison also refuses a negative row converted by a caller, as it becomes a
    // very large number.
    if (row >= static_cast<unsigned>(deviceList.getNumChildElements()))
        return;
    const juce::XmlElement* e = deviceList.getChildElement(static_cast<int>(row));
    selectedRow = static_cast<int>(row);
    // This hook runs before the texts below are copied, so an override still sees the previous
    // selection's address and name. `pageChanged` at the end runs with everything updated.
    rowSelected(selectedRow);
    selModel = e->getStringAttribute("MODEL");
    selIp = e->getStringAttribute("IP");
    selName = e->getStringAttribute("NAME");
    selFw = e->getStringAttribute("FW");
    if (linkPtr != nullptr)
        linkPtr->findDevice(selIp.toRawUTF8());
    if (Csetnetwork* net = network())
    {
        // "PV40V2" sets both flags, "PV20W" only the second and "PT40" neither. Both are written
        // on every selection, so nothing is left over from the previous mixer.
        net->hwvers[0]->setInt(modelIsV2(selModel.toRawUTF8()) ? 1 : 0);
        net->hwvers[1]->setInt(modelIsV2OrW(selModel.toRawUTF8()) ? 1 : 0);
    }
    pageChanged();
}

// Only requests the connection: the link goes online later, when the mixer's answer reaches
// `checkAndConnectDevice`. The texts shown for the mixer come from the selection, so a row must
// have been selected first.
void ConnectionLogic::connect_device()
{
    Csetnetwork* net = network();
    if (net == nullptr || linkPtr == nullptr)
        return;
    if (net->status->getInt() == 1)
    {
        setText(net->xname, selName);
        setText(net->version, selFw);
        setText(net->xmodel, selModel);
        net->connect->setInt(1);
        connectToggleChanged(true);
    }
    else
    {
        linkPtr->gooffline();
        connectToggleChanged(false);
    }
    linkPtr->send_text("/status");
}

void ConnectionLogic::checkAndConnectDevice(const char* ipText, const char* nameText)
{
    if (ipText == nullptr || nameText == nullptr || linkPtr == nullptr || network() == nullptr)
        return;
    const juce::String ip = safeText(ipText);
    const juce::String name = safeText(nameText);
    // Address and name must both equal the selection's, so an answer from another mixer is
    // ignored. `renameRow` keeps `selName` in step for this reason. The last test covers the time
    // before any selection, when two empty addresses would otherwise match.
    if (ip != selIp || name != selName || selIp.isEmpty())
        return;
    // The version tested is the one from the discovery answer, copied when the row was selected. A
    // refused version leaves before anything is stored or the link goes online.
    if (!firmwareAccepted(selFw.toRawUTF8()))
    {
        if (dialogs != nullptr)
            dialogs->ask(osc::Ticon::warning, "Incompatible Mixer Firmware!", "Please update to latest version",
                         {"Ok"});
        return;
    }
    setText(network()->xname, name);
    setText(network()->ipaddr, ip);
    linkPtr->goonline();
    setText(root->localprefs->ipname, name);
}
