// The effects page's editor machinery: opening, rebuilding and closing the editor windows, the layers (pages and
// sides) of the editor, the panel factory's use, the Tap buttons and the A/B mirror.
#include "effects/fx.h"

#include "app/shell.h"
#include "controls/window_placement.h"
#include "effects/effectcontent.h"
#include "effects/effectwindow.h"
#include "effects/fxinfobox.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

namespace
{
// Runs the life of an effect editor. Opening makes a panel for the slot's algorithm, binds it to a
// layer, creates or retitles the window and puts fresh content into it. Closing either retires the
// window, clearing its stored open flag and deleting it later, or destroys it at once with the
// flag kept. The layer and tap functions re-derive their state from the slot's algorithm, so they
// can be run again after any type change. A stored window state shorter than this length counts as
// none.
constexpr int minStateLength = 11;

Cwindowstate* windowSlot(int slot)
{
    return root->localprefs->window[EffectWindow::firstWindowSlot + slot];
}

// Slot 2 with algorithm 0 gives "FX 3 - Hall Reverb"; an algorithm outside the table gives just
// "FX 3 - ".
juce::String titleOf(int slot, int alg)
{
    const juce::String title = "FX " + juce::String(slot + 1) + " - ";
    return alg >= 0 && alg < Cfxdsp::numAlgorithms ? title + effect_name[alg] : title;
}
} // namespace

// ---- windows

void ChannelEffect::showEffectWindow(int slot, bool show)
{
    if (!validSlot(slot))
        return;
    Editor& e = editors[index(slot)];
    if (!show)
    {
        if (e.window != nullptr)
        {
            // The cleared flag records that the user closed the window, which closeEffectWindow
            // deliberately leaves out.
            windowSlot(slot)->actpage->setInt(0);
            retireWindow(slot);
        }
        return;
    }
    const int alg = root->fx[slot]->algorithm();
    // The panel must be made first, because setFxLayer ends in setFx, which binds whatever panel
    // the slot holds.
    setNewFxContent(slot, alg);
    setFxLayer(slot, false);
    const juce::String title = titleOf(slot, alg);
    if (e.window != nullptr)
        e.window->setName(title);
    else
        openWindow(slot, title);

    // The old content has to release the two side panels before the new one takes them, and the
    // window must stop pointing at it.
    dropContent(slot);
    e.content = std::make_unique<EffectComponent>(slot, e.panel.get(), *e.left, *e.right);
    juce::DocumentWindow& w = *e.window;
    // The window does not own the content, and false keeps the window's size from following it.
    w.setContentNonOwned(e.content.get(), false);
    w.setResizable(false, false);
    w.setUsingNativeTitleBar(false);
    w.toFront(true);
    w.setVisible(true);
}

// The window is set up in a local pointer and enters the slot only at the end; until then
// isEffectWindowOpen is false for this slot.
void ChannelEffect::openWindow(int slot, const juce::String& title)
{
    Editor& e = editors[index(slot)];
    auto window = std::make_unique<EffectWindow>(*this, e.window, slot);
    window->setName(title);
    Cwindowstate* state = windowSlot(slot);
    const juce::String text = state->state->getStringRef();
    if (text.length() >= minStateLength)
        placement::restorePlaced(*window, text, placement::Corner::topLeft,
                                 juce::Point<int>(windowWidth, windowHeight));
    else
        placement::centrePlaced(*window, windowWidth, windowHeight);
    state->actpage->setInt(1);
    window->applyPin();
    window->setWantsKeyboardFocus(false);
    if (auto* keys = getCommandKeyListener())
        window->addKeyListener(keys);
    e.window = std::move(window);
}

// The window holds only a plain pointer to the content, so it is detached before the content is
// destroyed.
void ChannelEffect::dropContent(int slot)
{
    Editor& e = editors[index(slot)];
    if (e.window != nullptr)
        e.window->clearContentComponent();
    e.content.reset();
}

// Needs an open window. The slot is empty as soon as this returns, so it can be opened again
// before the old window is deleted.
void ChannelEffect::retireWindow(int slot)
{
    Editor& e = editors[index(slot)];
    dropContent(slot);
    e.window->setVisible(false);
    juce::DocumentWindow* closing = e.window.get();
    retired.push_back(std::move(e.window));
    // The close button or key handler that got here is still running in the window.
    juce::Component::SafePointer<ChannelEffect> self(this);
    juce::MessageManager::callAsync(
        [self, closing]
        {
            if (self == nullptr)
                return;
            auto& list = self->retired;
            // Removes just this window, as others may have been retired since. The raw pointer is
            // only compared, never followed.
            list.erase(
                std::remove_if(list.begin(), list.end(), [closing](const auto& w) { return w.get() == closing; }),
                list.end());
        });
}

// Destroys the window immediately, so it must not be called from one of that window's own
// handlers; those go through showEffectWindow(slot, false).
void ChannelEffect::closeEffectWindow(int slot)
{
    if (!validSlot(slot))
        return;
    dropContent(slot);
    editors[index(slot)].window.reset();
}

bool ChannelEffect::isEffectWindowOpen(int slot) const
{
    return getEffectWindow(slot) != nullptr;
}

juce::DocumentWindow* ChannelEffect::getEffectWindow(int slot) const
{
    return validSlot(slot) ? editors[index(slot)].window.get() : nullptr;
}

// ---- layers and panels

int ChannelEffect::getFxLayerMax(int alg)
{
    // The name does not decide the count: 24, Dual Graphic EQ, has two layers, but 13, Dual Pitch
    // Shifter, has one. Unlisted numbers get 1, so the last layer is never below 0.
    switch (alg)
    {
        case 1:
        case 2:
        case 3:
            return 3;
        case 0:
        case 5:
        case 9:
        case 24:
        case 26:
        case 32:
        case 34:
        case 36:
        case 38:
        case 45:
        case 47:
        case 49:
        case 50:
        case 52:
        case 54:
        case 60:
            return 2;
        default:
            return 1;
    }
}

void ChannelEffect::setFx(int slot)
{
    if (!validSlot(slot))
        return;
    Cparam* layerParam = local->effects[slot]->fxlayer;
    int layer = layerParam->getInt();
    const int alg = root->fx[slot]->algorithm();
    const int layers = getFxLayerMax(alg);
    // Layer 2 of algorithm 1 (three layers) is past the end after a change to 24 (two layers), so
    // it becomes 0. This is done even when no panel exists yet.
    if (layer > layers - 1)
    {
        layerParam->setInt(0);
        layer = 0;
    }
    Editor& e = editors[index(slot)];
    if (e.panel == nullptr)
        return;
    e.panel->setParams(slot, layer, alg);
    // The right side panel gets the index of the last layer, not the number of layers.
    e.right->setParams(layers - 1, layer, alg);
}

void ChannelEffect::setFxLayer(int slot, bool sideB)
{
    if (!validSlot(slot))
        return;
    const int alg = root->fx[slot]->algorithm();
    if (fxdsp.isDual(alg) != 0)
    {
        const int layers = getFxLayerMax(alg);
        // Side B starts halfway through the layers: with two it is layer 1. With a single layer
        // both sides use layer 0. Algorithms that are not dual keep their stored layer.
        local->effects[slot]->fxlayer->setInt(layers > 1 && sideB ? layers / 2 : 0);
    }
    setFx(slot);
}

void ChannelEffect::setNewFxContent(int slot, int alg)
{
    if (!validSlot(slot))
        return;
    if (auto panel = makeEffectContent(alg))
        editors[index(slot)].panel = std::move(panel);
}

// ---- tap tempo

void ChannelEffect::setFxTapButton(int slot)
{
    if (!validSlot(slot))
        return;
    Editor& e = editors[index(slot)];
    // A negative index means the algorithm has no tap parameter: the target becomes null and both
    // Tap buttons are hidden.
    const int k = FxTap::targetIndexFor(root->fx[slot]->algorithm());
    lightTapButtons(slot, e.tap.setTarget(k >= 0 ? root->fx[slot]->par[k] : nullptr));
    showTapButtons(slot, k >= 0);
}

void ChannelEffect::fxUpdateButton(int slot)
{
    if (validSlot(slot))
        lightTapButtons(slot, editors[index(slot)].tap.update());
}

void ChannelEffect::tapButtonPressed(int slot)
{
    tapButtonPressed(slot, os_getTicks());
}

void ChannelEffect::tapButtonPressed(int slot, uint32_t now)
{
    if (validSlot(slot))
        editors[index(slot)].tap.tap(now);
}

void ChannelEffect::fxTapFlashTimer()
{
    fxTapFlashTimer(os_getTicks());
}

void ChannelEffect::fxTapFlashTimer(uint32_t now)
{
    for (int s = 0; s < numSlots; ++s)
        lightTapButtons(s, editors[index(s)].tap.tick(now));
}

void ChannelEffect::showTapButtons(int slot, bool visible)
{
    columns[index(slot)].tap->setVisible(visible);
    editors[index(slot)].left->getTapButton()->setVisible(visible);
}

void ChannelEffect::lightTapButtons(int slot, TapLight light)
{
    // Most calls come from the tick, so an unchanged light leaves the buttons alone.
    if (light == TapLight::unchanged)
        return;
    const bool on = light == TapLight::on;
    columns[index(slot)].tap->setToggleState(on, juce::dontSendNotification);
    editors[index(slot)].left->getTapButton()->setToggleState(on, juce::dontSendNotification);
}

// ---- A/B mirror

void ChannelEffect::copyFxParam(int slot, Cnode* par)
{
    // The mirror gets the whole unit because it has to find the partner parameter there.
    if (validSlot(slot))
        editors[index(slot)].mirror.changed(*root->fx[slot], par);
}
