// The effects page stand-in: the effect windows and the A/B mirroring.
#include "effects/fx.h"

#include "app/CallLog.h"
#include "app/MainWindow.h"
#include "model/pfactory_root.h"

const char* const effect_name[61] = {
    "Hall Reverb",
    "Chamber Reverb",
    "Room Reverb",
    "Rich Plate Reverb",
    "Plate Reverb",
    "Ambience",
    "Gated Reverb",
    "Reverse Reverb",
    "Vintage Room",
    "Vintage Reverb",
    "Stereo Chorus",
    "Stereo Flanger",
    "Stereo Pitch Shifter",
    "Dual Pitch Shifter",
    "Chorus + Chamber",
    "Flanger + Chamber",
    "Delay + Chamber",
    "Delay + Chorus",
    "Delay + Flanger",
    "Modulation Delay",
    "Stereo Delay",
    "3-Tap Delay",
    "Rhythm Delay",
    "Stereo Graphic EQ",
    "Dual Graphic EQ",
    "Stereo VeltroEQ",
    "Dual VeltroEQ",
    "Stereo Phaser",
    "Rotary Speaker",
    "Wave Designer",
    "Precision Limiter",
    "Stereo Enhancer",
    "Dual Enhancer",
    "Stereo Exciter",
    "Dual Exciter",
    "Stereo Guitar Amp",
    "Dual Guitar Amp",
    "Stereo Tube Stage",
    "Dual Tube Stage",
    "Stereo Imager",
    "Tremolo / Panner",
    "Mood Filter",
    "Stereo DeEsser",
    "Dual DeEsser",
    "Stereo Borlan EQ1",
    "Dual Borlan EQ1",
    "Stereo Borlan EQ5",
    "Dual Borlan EQ5",
    "Stereo Halden Compressor",
    "M/S Halden Compressor",
    "Dual Halden Compressor",
    "Stereo Dunmor Compressor",
    "Dual Dunmor Compressor",
    "Stereo Prenta Compressor",
    "Dual Prenta Compressor",
    "Sabrex",
    "Marlow",
    "Suboctaver",
    "Dimensional Chorus",
    "Stereo Quintor",
    "Dual Quintor",
};

const char* const fxsource_txt[24] = {
    "OFF",   "Ch 01", "Ch 02", "Ch 03", "Ch 04", "Ch 05", "Ch 06", "Ch 07", "Ch 08", "Ch 09", "Ch 10", "Ch 11",
    "Ch 12", "Ch 13", "Ch 14", "Ch 15", "Ch 16", "Bus 1", "Bus 2", "Bus 3", "Bus 4", "Bus 5", "Bus 6", "Main LR",
};

namespace
{
Cwindowstate* windowSlot(int slot)
{
    return root->localprefs->window[ChannelEffect::firstWindowSlot + slot];
}
} // namespace

// One effect window. Its destructor stores its window state; the close button and Escape clear its open flag and
// have the page destroy it once the click has been handled.
class ChannelEffect::EffectWindow : public juce::DocumentWindow
{
public:
    EffectWindow(ChannelEffect& page, int slot)
        : juce::DocumentWindow("", juce::Colour(0xff3e3e3e),
                               juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, true),
          owner(page), slot(slot)
    {
        setTitleBarTextCentred(false);
        setColour(juce::DocumentWindow::textColourId, juce::Colour(0xff63a9ff));
        setUsingNativeTitleBar(false);
        setSize(windowWidth, windowHeight);
    }

    ~EffectWindow() override
    {
        if (auto* keys = getMainApplicationCommandManager())
            removeKeyListener(keys->getKeyMappings());
        windowSlot(slot)->state->setString(getWindowStateAsString().toRawUTF8());
    }

    void closeButtonPressed() override
    {
        windowSlot(slot)->actpage->setInt(0);
        juce::Component::SafePointer<ChannelEffect> page(&owner);
        const int s = slot;
        juce::MessageManager::callAsync(
            [page, s]
            {
                if (page != nullptr)
                    page->closeEffectWindow(s);
            });
    }

    bool keyPressed(const juce::KeyPress& key) override
    {
        if (key != juce::KeyPress::escapeKey)
            return false;
        closeButtonPressed();
        return true;
    }

private:
    ChannelEffect& owner;
    const int slot;
};

ChannelEffect::ChannelEffect(MainContentComponent* main) : mainContentComponent(main)
{
    setName("ChannelEffect");
}

ChannelEffect::~ChannelEffect() = default;

void ChannelEffect::showEffectWindow(int slot, bool show)
{
    calllog::record("ChannelEffect", "showEffectWindow", nullptr, slot * 2 + (show ? 1 : 0));
    if (slot < 0 || slot >= numSlots)
        return;
    if (!show)
    {
        if (windows[slot] != nullptr)
            windows[slot]->closeButtonPressed();
        return;
    }
    const juce::String title =
        "FX " + juce::String(slot + 1) + " - " + juce::String(root->fx[slot]->type->getStringRef());
    if (windows[slot] == nullptr)
    {
        windows[slot] = std::make_unique<EffectWindow>(*this, slot);
        windows[slot]->setName(title);
        Cwindowstate* state = windowSlot(slot);
        const juce::String text = state->state->getStringRef();
        if (text.length() > 10)
            windows[slot]->restoreWindowStateFromString(text);
        else
            windows[slot]->centreWithSize(windowWidth, windowHeight);
        state->actpage->setInt(1);
        windows[slot]->setAlwaysOnTop(root->localprefs->winontop[pinIndex]->getInt() != 0);
        if (auto* keys = getMainApplicationCommandManager())
            windows[slot]->addKeyListener(keys->getKeyMappings());
    }
    else
        windows[slot]->setName(title);
    windows[slot]->toFront(true);
    windows[slot]->setVisible(true);
}

void ChannelEffect::closeEffectWindow(int slot)
{
    calllog::record("ChannelEffect", "closeEffectWindow", nullptr, slot);
    if (slot >= 0 && slot < numSlots)
        windows[slot].reset();
}

bool ChannelEffect::isEffectWindowOpen(int slot) const
{
    return getEffectWindow(slot) != nullptr;
}

juce::DocumentWindow* ChannelEffect::getEffectWindow(int slot) const
{
    return slot >= 0 && slot < numSlots ? windows[slot].get() : nullptr;
}

void ChannelEffect::processMessage(sMSG* msg)
{
    calllog::record("ChannelEffect", "processMessage", msg);
    if (msg == nullptr || msg->kind != 'N' || msg->op != ntFxparams || msg->id >= numSlots)
        return;
    if (root->fx[msg->id]->getAbLink())
        copyFxParam(msg->id, static_cast<Cnode*>(msg->ptr));
}

void ChannelEffect::copyFxParam(int slot, Cnode* par)
{
    if (slot < 0 || slot >= numSlots || par == nullptr || !par->isParam())
        return;
    Cfxunit* unit = root->fx[slot];
    const int count = fxdsp.numParams(fxdsp.getAlgNum(unit->type->getInt()));
    const int k = par->getId() / 256;
    // Only a slot of this unit is mirrored.
    if (k >= count || k >= Cfxunit::numSlots || unit->par[k] != par)
        return;
    const int half = count / 2;
    const int partner = k < half ? k + half : k - half;
    unit->par[partner]->copy(par);
}

void ChannelEffect::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff212121));
    g.setColour(juce::Colour(0xff8a8a8a));
    g.setFont(16.0f);
    g.drawText(getName(), getLocalBounds(), juce::Justification::centred);
}
