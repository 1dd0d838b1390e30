// The network setup pages with the real trees and scripted boxes: the APPLY decision table (page x validity x plain
// or full), the address checks, writing only the network groups, following the mixer, CANCEL, the security buttons
// by hardware, the masked key, an address typed and applied in a window through its mouse and keys, and a
// screenshot of each page.
#include "utility/lansetup.h"

#include "model/pfactory_local.h"
#include "utility/connectpage.h"
#include "utility/setup_pages_fixture.h"

#include <algorithm>
#include <functional>

namespace corvel::test
{
namespace
{
void setOctets(Cparam* const* octets, std::initializer_list<int> values)
{
    int k = 0;
    for (int v : values)
        octets[k++]->setInt(v);
}

Cprefs& copyPrefs()
{
    return *local->setup->prefs;
}
Csetnetwork& net()
{
    return *local->setup->network;
}

class LanSetupTest : public SetupPagesTest
{
protected:
    void SetUp() override
    {
        SetupPagesTest::SetUp();
        for (int m = 0; m < LanSetup::numModes; ++m)
            pages[static_cast<size_t>(m)] = std::make_unique<LanSetup>(m);
        baseline();
    }
    void TearDown() override
    {
        for (auto& p : pages)
            p.reset();
        SetupPagesTest::TearDown();
    }

    // The mixer's network settings, the copy equal to them, nothing asked or sent yet; boxes answer their first
    // button.
    void baseline()
    {
        Cprefs& m = *root->prefs;
        m.clockrate->setInt(0);
        m.hardmute->setInt(0);
        m.rta->det->setInt(0);
        m.lanMode->setInt(1); // DHCP
        setOctets(m.lanIp, {192, 168, 1, 20, 255, 255, 255, 0, 192, 168, 1, 1});
        m.isSecurity->setInt(lanrules::secOpen);
        m.isSsid->setString("");
        m.isKey->setString("");
        m.isMode->setInt(1);
        setOctets(m.isIp, {10, 0, 0, 5, 255, 0, 0, 0, 10, 0, 0, 1});
        m.apSecurity->setInt(lanrules::secWpa2);
        m.apSsid->setString("Stage");
        m.apKey->setString("backstage");
        m.apChannel->setInt(6);
        net().hwvers[1]->setInt(1);
        root->action->updnet->setInt(0);
        copyPrefs().copy(root->prefs);
        copyPrefs().setLocal_lanip();
        copyPrefs().setLocal_isip();
        for (auto& p : pages)
        {
            p->setSize(596, 380);
            sink->take();
        }
        deliverAll();
        fake.take();
        dialogs.asked.clear();
        dialogs.answer = [](const linktest::sAsked&) { return 0; };
    }

    std::vector<sMSG> deliverAll() { return deliver(*pages[0], *pages[1], *pages[2]); }

    std::array<std::unique_ptr<LanSetup>, LanSetup::numModes> pages;
};

// A page in a window of its own, driven through the window's peer as the mouse and the keyboard drive it: a press
// moves the keyboard focus as a click does, and keys go to the focused component.
class PageWindow
{
public:
    explicit PageWindow(juce::Component& page) : window("Network", juce::Colours::black, 0, true)
    {
        window.setContentNonOwned(&page, true);
        window.setVisible(true);
    }
    ~PageWindow() { window.clearContentComponent(); }

    // Brings the window to the front until it holds the keyboard focus; false when it never did.
    bool activate()
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        while (juce::Time::getMillisecondCounter() < deadline)
        {
            window.toFront(true);
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
            if (window.getPeer() != nullptr && window.getPeer()->isFocused())
                return true;
        }
        return false;
    }
    void click(juce::Component& c)
    {
        const juce::Point<float> at = window.getLocalPoint(&c, c.getLocalBounds().getCentre()).toFloat();
        for (const juce::ModifierKeys mods :
             {juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys()})
            window.getPeer()->handleMouseEvent(
                juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }
    // Selects everything in the focused box and types `text` over it.
    void typeOver(const juce::String& text)
    {
        window.getPeer()->handleKeyPress(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
        for (const juce::juce_wchar c : text)
            window.getPeer()->handleKeyPress(juce::KeyPress(static_cast<int>(c), juce::ModifierKeys(), c));
    }

private:
    juce::DocumentWindow window;
};

struct sApplyCase
{
    const char* what;
    int page;
    std::function<void(Cprefs&)> edit;                   // on the working copy
    const char* refusal;                                 // the box that stops the APPLY, or null
    bool full;                                           // the mixer is told to take the settings over
    std::function<void(Cprefs&)> mixer = [](Cprefs&) {}; // on /-prefs, followed by the pages before the edit
};

const sApplyCase applyCases[] = {
    {"LAN, DHCP, nothing changed: plain", 0, [](Cprefs&) {}, nullptr, false},
    {"LAN, DHCP, a new gateway: plain", 0, [](Cprefs&) { net().lanip[2]->setString("192.168.1.254"); }, nullptr, false},
    {"LAN, STATIC", 0, [](Cprefs& c) { c.lanMode->setInt(0); }, nullptr, true},
    {"LAN, DHCP Server against DHCP", 0, [](Cprefs& c) { c.lanMode->setInt(2); }, nullptr, true},
    {"WLAN, OPEN, empty SSID, DHCP: plain without a box", 1, [](Cprefs&) {}, nullptr, false},
    {"WLAN, WEP key of 13 (security and mode as the mixer's)", 1,
     [](Cprefs& c)
     {
         c.isSsid->setString("Foyer");
         c.isKey->setString("abcdefghijklm");
     },
     nullptr, false, [](Cprefs& m) { m.isSecurity->setInt(lanrules::secWep); }},
    {"WLAN, WEP key of 12", 1,
     [](Cprefs& c)
     {
         c.isSecurity->setInt(lanrules::secWep);
         c.isSsid->setString("Foyer");
         c.isKey->setString("abcdefghijkl");
     },
     lanrules::wepKeyTitle, false},
    {"WLAN, WEP with a new security", 1,
     [](Cprefs& c)
     {
         c.isSecurity->setInt(lanrules::secWep);
         c.isSsid->setString("Foyer");
         c.isKey->setString("abcdefghijklm");
     },
     nullptr, true},
    {"WLAN, WPA2 key of 7", 1,
     [](Cprefs& c)
     {
         c.isSecurity->setInt(lanrules::secWpa2);
         c.isSsid->setString("Foyer");
         c.isKey->setString("1234567");
     },
     lanrules::wpaKeyTitle, false},
    {"WLAN, WPA2 key of 8", 1,
     [](Cprefs& c)
     {
         c.isSecurity->setInt(lanrules::secWpa2);
         c.isSsid->setString("Foyer");
         c.isKey->setString("12345678");
     },
     nullptr, true},
    {"WLAN, WPA3 without SSID", 1,
     [](Cprefs& c)
     {
         c.isSecurity->setInt(lanrules::secWpa3);
         c.isKey->setString("12345678");
     },
     lanrules::emptySsidTitle, false},
    {"WLAN, OPEN, STATIC", 1, [](Cprefs& c) { c.isMode->setInt(0); }, nullptr, true},
    {"AP, WEP key of 12", 2,
     [](Cprefs& c)
     {
         c.apSecurity->setInt(lanrules::secWep);
         c.apKey->setString("abcdefghijkl");
     },
     lanrules::wepKeyTitle, false},
    {"AP, WEP key of 13", 2,
     [](Cprefs& c)
     {
         c.apSecurity->setInt(lanrules::secWep);
         c.apKey->setString("abcdefghijklm");
     },
     nullptr, true},
    {"AP, OPEN, empty SSID", 2,
     [](Cprefs& c)
     {
         c.apSecurity->setInt(lanrules::secOpen);
         c.apSsid->setString("");
     },
     lanrules::emptySsidTitle, false},
    {"AP, nothing changed: always full", 2, [](Cprefs&) {}, nullptr, true},
};
} // namespace

TEST_F(LanSetupTest, ApplyFollowsTheDecisionTableAndWritesOnlyTheNetworkGroups)
{
    for (const sApplyCase& c : applyCases)
    {
        SCOPED_TRACE(c.what);
        baseline();
        c.mixer(*root->prefs);
        deliverAll();
        c.edit(copyPrefs());
        // Values the working copy holds besides the network, older than the mixer's.
        copyPrefs().clockrate->setInt(1);
        copyPrefs().hardmute->setInt(1);
        copyPrefs().rta->det->setInt(1);
        local->setup->prefschanged->setInt(1);
        deliverAll();
        Cprefs before;
        before.copy(root->prefs);
        sink->take();

        pages[static_cast<size_t>(c.page)]->apply();
        const std::vector<sMSG> records = deliverAll();

        const int takeOvers = countFor(records, root->action->updnet) + packetsTo("/-action/updnet");
        if (c.refusal != nullptr)
        {
            EXPECT_EQ(askedTitles(), std::vector<std::string>{c.refusal});
            ASSERT_EQ(dialogs.asked.size(), 1u);
            EXPECT_EQ(dialogs.asked[0].message, " Please check!");
            EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::warning);
            EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Ok"}));
            EXPECT_FALSE(lanrules::networkDiffers(before, *root->prefs)) << "nothing is applied";
            EXPECT_EQ(local->setup->prefschanged->getInt(), 1);
            EXPECT_EQ(takeOvers, 0);
            continue;
        }
        EXPECT_TRUE(dialogs.asked.empty());
        EXPECT_FALSE(lanrules::networkDiffers(copyPrefs(), *root->prefs)) << "the network groups are applied";
        EXPECT_EQ(local->setup->prefschanged->getInt(), 0);
        EXPECT_EQ(root->prefs->clockrate->getInt(), 0) << "the copy's clock rate is not sent back";
        EXPECT_EQ(root->prefs->hardmute->getInt(), 0);
        EXPECT_EQ(root->prefs->rta->det->getInt(), 0);
        EXPECT_EQ(takeOvers, c.full ? 1 : 0);
        EXPECT_EQ(root->action->updnet->getInt(), c.full ? c.page + 1 : 0);
        EXPECT_FALSE(button(*pages[static_cast<size_t>(c.page)], "APPLY").isEnabled()) << "nothing left to apply";
    }
}

// In a window, the user picks "STATIC", types a new address over the old one and clicks APPLY straight away: the
// typed address is what the mixer gets before it is told to take the settings over, and the box keeps showing it.
TEST_F(LanSetupTest, AnAddressTypedAndAppliedAtOnceIsTheOneTheMixerTakes)
{
    struct Case
    {
        int page;
        Cparam* const* mixerOctets; // the mixer's address octets
        const char* typed;
    };
    const Case cases[] = {{0, root->prefs->lanIp, "192.168.1.77"}, {1, root->prefs->isIp, "10.0.0.42"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        baseline();
        LanSetup& page = *pages[static_cast<size_t>(c.page)];
        PageWindow window(page);
        ASSERT_TRUE(window.activate());
        window.click(button(page, "STATIC"));
        auto* address = part<juce::TextEditor>(page, "IP Address");
        ASSERT_NE(address, nullptr);
        window.click(*address);
        ASSERT_TRUE(address->hasKeyboardFocus(false));
        window.typeOver(c.typed);
        ASSERT_EQ(address->getText(), c.typed);
        deliverAll();
        ASSERT_TRUE(button(page, "APPLY").isEnabled());

        window.click(button(page, "APPLY"));
        drainMessages();
        const std::vector<sMSG> records = deliverAll();

        const juce::StringArray octets = juce::StringArray::fromTokens(c.typed, ".", "");
        size_t lastOctet = 0;
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(c.mixerOctets[k]->getInt(), octets[k].getIntValue()) << "octet " << k;
            for (size_t r = 0; r < records.size(); ++r)
                if (records[r].ptr == c.mixerOctets[k])
                    lastOctet = std::max(lastOctet, r);
        }
        const auto takeOver =
            std::find_if(records.begin(), records.end(), [](const sMSG& r) { return r.ptr == root->action->updnet; });
        ASSERT_NE(takeOver, records.end()) << "the mixer is told to take the settings over";
        EXPECT_GT(static_cast<size_t>(takeOver - records.begin()), lastOctet) << "after the new address";
        EXPECT_EQ(root->prefs->lanMode->getInt() + root->prefs->isMode->getInt(), 1) << "STATIC on this page only";
        EXPECT_EQ(address->getText(), c.typed);
        EXPECT_FALSE(button(page, "APPLY").isEnabled()) << "nothing left to apply";
    }
}

TEST_F(LanSetupTest, InStaticModeEveryApplyTellsTheMixerAgain)
{
    copyPrefs().lanMode->setInt(0);
    deliverAll();
    ASSERT_TRUE(button(*pages[0], "APPLY").isEnabled());
    click(button(*pages[0], "APPLY"));
    const std::vector<sMSG> first = deliverAll();
    EXPECT_EQ(countFor(first, root->action->updnet), 1) << "a changed value goes out behind the copied ones";
    EXPECT_EQ(root->prefs->lanMode->getInt(), 0);

    pages[0]->apply(); // nothing differs now, and the value is already "LAN"
    EXPECT_EQ(countFor(deliverAll(), root->action->updnet), 0);
    ASSERT_EQ(packetsTo("/-action/updnet"), 1) << "an unchanged value is sent on its own";
    EXPECT_EQ(fake.sent().back().args, std::vector<std::string>{"i:1"});
}

TEST_F(LanSetupTest, EveryAddressTextIsCheckedBeforeAnyApply)
{
    struct Case
    {
        int page;
        Cparam* text;
        const char* typed;
        bool valid;
    };
    const Case cases[] = {
        {0, net().lanip[0], "192.168.1.300", false}, // the model would clamp it to .255
        {0, net().lanip[1], "255.255.0", false},
        {0, net().lanip[2], "01.2.3.4", false},
        {1, net().isip[0], "", false},           // plain copy on the WLAN page
        {2, net().isip[2], "10.0.0.1.5", false}, // the access-point page shows no address, but applies both groups
        {0, net().lanip[0], "10.0.0.7", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        baseline();
        copyPrefs().lanMode->setInt(0);
        c.text->setString(c.typed);
        deliverAll();
        pages[static_cast<size_t>(c.page)]->apply();
        deliverAll();
        if (c.valid)
        {
            EXPECT_TRUE(dialogs.asked.empty());
            EXPECT_EQ(root->prefs->lanIp[0]->getInt(), 10);
            EXPECT_EQ(root->prefs->lanIp[3]->getInt(), 7);
            continue;
        }
        EXPECT_EQ(askedTitles(), std::vector<std::string>{ConnectPage::invalidIpTitle});
        EXPECT_EQ(dialogs.asked[0].message, ConnectPage::invalidIpMessage);
        EXPECT_EQ(root->prefs->lanIp[3]->getInt(), 20) << "no octet reaches the mixer";
        EXPECT_EQ(root->prefs->lanMode->getInt(), 1) << "nothing is applied";
        EXPECT_EQ(root->action->updnet->getInt(), 0);
    }
}

TEST_F(LanSetupTest, PagesFollowTheMixerAndEnableApplyOnlyWhileTheCopyDiffers)
{
    LanSetup& ap = *pages[2];
    LanSetup& wlan = *pages[1];
    auto applyOn = [](LanSetup& p) { return button(p, "APPLY").isEnabled() && button(p, "APPLY").getToggleState(); };
    EXPECT_FALSE(applyOn(ap));
    EXPECT_FALSE(applyOn(wlan));

    // A user edit on one page enables APPLY and CANCEL on every page.
    click(button(ap, "WEP"));
    deliverAll();
    EXPECT_EQ(copyPrefs().apSecurity->getInt(), lanrules::secWep);
    EXPECT_TRUE(applyOn(ap));
    EXPECT_TRUE(applyOn(wlan));
    EXPECT_TRUE(button(ap, "CANCEL").isEnabled());

    // A mixer-side channel is followed by the whole refresh: the combo shows it and nothing differs any more.
    root->prefs->apChannel->setInt(9);
    deliverAll();
    EXPECT_EQ(part<juce::ComboBox>(ap, "WLAN Channel")->getSelectedId(), 9);
    EXPECT_EQ(copyPrefs().apSecurity->getInt(), lanrules::secWpa2);
    EXPECT_FALSE(applyOn(ap));
    EXPECT_FALSE(button(ap, "CANCEL").isEnabled());

    // The SSID alone is copied: the other edits stay.
    copyPrefs().apKey->setString("changedkey");
    root->prefs->apSsid->setString("Balcony");
    deliverAll();
    EXPECT_STREQ(copyPrefs().apSsid->getStringRef(), "Balcony");
    EXPECT_EQ(part<juce::TextEditor>(ap, "SSID")->getText(), "Balcony");
    EXPECT_STREQ(copyPrefs().apKey->getStringRef(), "changedkey");
    EXPECT_TRUE(applyOn(ap));

    // Choosing a channel writes the copy.
    part<juce::ComboBox>(ap, "WLAN Channel")->setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(copyPrefs().apChannel->getInt(), 3);
}

TEST_F(LanSetupTest, CancelDropsEveryEditTheTypedAddressesIncluded)
{
    LanSetup& lan = *pages[0];
    part<juce::TextEditor>(lan, "IP Address")->setText("10.1.1.1", false);
    dynamic_cast<xTextbox*>(part<juce::TextEditor>(lan, "IP Address"))->textChanged();
    click(button(lan, "STATIC"));
    deliverAll();
    ASSERT_EQ(copyPrefs().lanIp[0]->getInt(), 10);
    ASSERT_TRUE(button(lan, "CANCEL").isEnabled());

    click(button(lan, "CANCEL"));
    deliverAll();
    EXPECT_EQ(copyPrefs().lanMode->getInt(), 1);
    EXPECT_EQ(part<juce::TextEditor>(lan, "IP Address")->getText(), "192.168.1.20");
    EXPECT_STREQ(net().lanip[0]->getStringRef(), "192.168.1.20");
    EXPECT_FALSE(button(lan, "APPLY").isEnabled());

    // A later full apply takes the mixer's address, not the cancelled one.
    copyPrefs().lanMode->setInt(0);
    lan.apply();
    deliverAll();
    EXPECT_EQ(root->prefs->lanIp[0]->getInt(), 192);
}

TEST_F(LanSetupTest, SecurityButtonsByHardwareAndTheMaskedKey)
{
    struct Case
    {
        int page;
        int hw;
        juce::StringArray shown;
    };
    const Case cases[] = {
        {1, 1, {"OPEN", "WEP", "WPA", "WPA2", "WPA3"}},
        {1, 0, {"OPEN", "WEP", "WPA", "WPA2"}},
        {2, 1, {"OPEN", "WEP", "WPA", "WPA2"}},
        {2, 0, {"OPEN", "WEP"}},
        {0, 1, {}},
    };
    for (const Case& c : cases)
    {
        net().hwvers[1]->setInt(c.hw);
        LanSetup& page = *pages[static_cast<size_t>(c.page)];
        page.resized();
        juce::StringArray shown;
        for (const char* s : {"OPEN", "WEP", "WPA", "WPA2", "WPA3"})
            if (button(page, s).isVisible())
                shown.add(s);
        EXPECT_EQ(shown, c.shown) << c.page << " hw " << c.hw;
    }

    LanSetup& wlan = *pages[1];
    auto* key = part<juce::TextEditor>(wlan, "KEY");
    EXPECT_FALSE(key->isVisible()) << "no key while OPEN";
    EXPECT_FALSE(button(wlan, "Show password").isVisible());
    click(button(wlan, "WPA2"));
    deliverAll();
    EXPECT_TRUE(key->isVisible());
    EXPECT_EQ(key->getPasswordCharacter(), LanSetup::maskCharacter);
    click(button(wlan, "Show password"));
    EXPECT_TRUE(button(wlan, "Show password").getToggleState());
    EXPECT_EQ(key->getPasswordCharacter(), 0);
    click(button(wlan, "Show password"));
    EXPECT_EQ(key->getPasswordCharacter(), LanSetup::maskCharacter);
    click(button(wlan, "OPEN"));
    EXPECT_FALSE(key->isVisible());
}

TEST_F(LanSetupTest, ScreenshotsOfEachMode)
{
    copyPrefs().isSecurity->setInt(lanrules::secWep);
    copyPrefs().isSsid->setString("Foyer");
    copyPrefs().isKey->setString("abcdefghijklm");
    copyPrefs().lanMode->setInt(0);
    deliverAll();
    const char* names[3] = {"setup_lan.png", "setup_wlan.png", "setup_ap.png"};
    for (size_t m = 0; m < pages.size(); ++m)
    {
        LanSetup& page = *pages[m];
        page.resized();
        const juce::Image image = paintComponent(page);
        ASSERT_TRUE(saveArtefactPng(image, names[m]));
        EXPECT_EQ(argb(image, 10, 10), 0xff111111u) << "panel";
        EXPECT_EQ(argb(image, 2, 2), 0xff000000u) << "margin";
        // The lit choice: STATIC on the LAN page, WEP on the WLAN page, WPA2 on the access point.
        const juce::Button& lit = button(page, m == 0 ? "STATIC" : m == 1 ? "WEP" : "WPA2");
        EXPECT_TRUE(lit.getToggleState());
        // A lit button is framed in its on-text colour.
        EXPECT_EQ(argb(image, lit.getX() + 1, lit.getY() + lit.getHeight() / 2), 0xff63a9ffu) << names[m];
        const juce::Button& applyButton = button(page, "APPLY");
        EXPECT_TRUE(applyButton.isEnabled()) << "the copy differs";
        EXPECT_EQ(argb(image, applyButton.getX() + 1, applyButton.getY() + 13), 0xff00ff00u);
    }
    EXPECT_TRUE(part<juce::TextEditor>(*pages[1], "KEY")->isVisible());
    EXPECT_FALSE(part<juce::TextEditor>(*pages[2], "IP Address")->isVisible());
}
} // namespace corvel::test
