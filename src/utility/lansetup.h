// `LanSetup`, a page of the mixer's own network settings: mode 0 the wired LAN, 1 the mixer as a client of a wireless
// network, 2 the mixer as a wireless access point. Each of the three instances is one tab of the setup module.
//
// Design note. The pages never edit /-prefs directly. They edit the working copy (local setup/-prefs) and the six
// dotted address texts of local setup/network, enable APPLY and CANCEL while the copy's network groups differ from
// the mixer's, and on APPLY check the copy (SSID, key, every address text) before writing its network groups, and
// only those, into /-prefs; a full apply then tells the mixer to take the settings over (/-action/updnet). The
// rules that need no window (which check refuses, plain or full apply, which mixer change is followed how) are the
// plain functions of `lanrules`, tested by table.
#pragma once

#include "controls/buttoncontrol.h"
#include "controls/textbox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class Cparam;
class Cprefs;
class Csetnetwork;
struct sMSG;

namespace lanrules
{
enum Tpage : int
{
    lanPage = 0,
    wlanPage = 1,
    accessPointPage = 2,
};

// Security positions of `ap/security` and `is/security`.
enum Tsecurity : int
{
    secOpen = 0,
    secWep = 1,
    secWpa = 2,
    secWpa2 = 3,
    secWpa3 = 4,
};

constexpr int wepKeyLength = 13;
constexpr int minimumWpaKeyLength = 8;

// The box titles of a refused APPLY.
inline constexpr const char* emptySsidTitle = "SSID should be at least one character";
inline constexpr const char* wepKeyTitle = "KEY has to be 13 digits";
inline constexpr const char* wpaKeyTitle = "KEY has to be at least 8 characters";
inline constexpr const char* refusalMessage = " Please check!";

// The security buttons a page offers: the WLAN client page five on new hardware (V2 or W), else four; the access
// point four on new hardware, else "OPEN" and "WEP"; the LAN page none. Pure.
int securityButtonCount(int page, bool newHardware);

// The title of the box that refuses the copy's SSID or key on this page, or null when they pass: checked on the
// WLAN client page unless its security is "OPEN", always on the access-point page, never on the LAN page. Any thread.
const char* credentialsRefusal(int page, const Cprefs& copy);

// True when each of the six address texts (lanip 0-2, isip 0-2) is a dotted IPv4 address. Any thread.
bool addressTextsValid(const Csetnetwork& network);

// True when APPLY on this page has the mixer take the settings over (/-action/updnet): the LAN page when the copy's
// mode is "STATIC" or differs from the mixer's; the WLAN client page for a WPA security, a "STATIC" mode, or a mode
// or security differing from the mixer's; the access-point page always. Any thread.
bool needsFullApply(int page, const Cprefs& copy, const Cprefs& mixer);

// True when any parameter of the network groups `lan`, `is` and `ap` differs between the two (strings by text).
// Any thread.
bool networkDiffers(Cprefs& copy, Cprefs& mixer);

// Copies the network groups `lan`, `ap` and `is` of `from` into `to` through the ordinary setters (each change is
// notified); nothing else of the preferences. Any thread.
void copyNetworkGroups(Cprefs& to, Cprefs& from);

// How a page follows a change of the mixer's parameter `changed`: not at all, by copying that one parameter into
// the copy (the SSID or the key box re-reads), or by the whole refresh.
enum class Tfollow
{
    none,
    ssid,
    key,
    whole,
};
Tfollow followOf(int page, const Cprefs& mixer, const Cparam* changed);
} // namespace lanrules

class LanSetup : public juce::Component, private juce::Button::Listener, private juce::ComboBox::Listener
{
public:
    static constexpr int numModes = 3;
    static constexpr int maxSecurityButtons = 5;
    static constexpr int numChannels = 11;
    static constexpr int applyPauseMs = 200;
    static constexpr juce::juce_wchar maskCharacter = 0x25cf;

    // Three instances, modes 0-2, created once by the main content component after the trees. GUI thread.
    explicit LanSetup(int mode);
    ~LanSetup() override;

    // Every queue record: follows the mixer's preferences and keeps APPLY and CANCEL in step. GUI thread.
    void processMessage(sMSG* msg);

    void paint(juce::Graphics& g) override;
    // Lays the page out from the working copy; the setup module calls it again whenever its tab is brought up.
    // GUI thread.
    void resized() override;

    // The APPLY and CANCEL buttons' actions. GUI thread.
    void apply();
    void cancel();

    const int mode;

private:
    void buttonClicked(juce::Button* b) override;
    void comboBoxChanged(juce::ComboBox* box) override;

    Cprefs* copy() const;
    Cparam* modeParam() const;
    Cparam* securityParam() const;
    Cparam* ssidParam() const;
    Cparam* keyParam() const;
    int security() const;
    // Toggles the mode and security buttons on exactly at the copy's values.
    void showChoices();
    // APPLY and CANCEL on (and enabled) exactly while the copy's network groups differ from the mixer's.
    void showApplyState();
    void wholeRefresh();
    void showKey();

    std::array<xTextbox, 3> addressBoxes;
    std::array<xButton, 3> modeButtons;
    xTextbox ssidBox;
    xTextbox keyBox;
    tButton showPassword{"Show password", 0};
    std::array<xButton, maxSecurityButtons> securityButtons;
    juce::ComboBox channelBox{"WLAN Channel"};
    xButton cancelButton;
    xButton applyButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LanSetup)
};
