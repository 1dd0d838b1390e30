// The effect window's closing and the content component's layout and face; resizeFxWindows.
#include "effects/effectwindow.h"

#include "effects/effectcontent.h"
#include "effects/fx.h"
#include "effects/fxinfobox.h"

namespace
{
constexpr juce::uint32 windowBackground = 0xff111111;
constexpr juce::uint32 contentFill = 0xff3e3e3e;
constexpr juce::uint32 contentFrame = 0xffbdbbba;
} // namespace

EffectWindow::EffectWindow(ChannelEffect& p, std::unique_ptr<juce::DocumentWindow>& holder, int slot)
    : UtilityWindow("", windowBackground, holder, firstWindowSlot + slot, pinIndex, false), effectSlot(slot), page(p)
{
    setSize(windowWidth, windowHeight);
}

void EffectWindow::closeButtonPressed()
{
    page.showEffectWindow(effectSlot, false);
}

EffectComponent::EffectComponent(int s, EffectContent* p, Cfxinfobox& l, Cfxinfobox& r)
    : slot(s), panel(p), left(l), right(r)
{
    setName("EffectComponent");
    // The window takes no keyboard focus itself; its content is the focus home, so the keys reach the window's
    // Escape and the command keys from wherever the user clicked in it.
    setWantsKeyboardFocus(true);
    addAndMakeVisible(left);
    if (panel != nullptr)
        addAndMakeVisible(*panel);
    addAndMakeVisible(right);
}

EffectComponent::~EffectComponent()
{
    removeAllChildren();
}

void EffectComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(contentFill));
    g.setColour(juce::Colour(contentFrame));
    g.drawRect(getLocalBounds(), 2);
}

void EffectComponent::resized()
{
    left.setBounds(2, 0, Cfxinfobox::leftWidth, Cfxinfobox::panelHeight);
    if (panel != nullptr)
        panel->setBounds(EffectContent::panelX, EffectContent::panelY, EffectContent::panelWidth,
                         EffectContent::panelHeight);
    right.setBounds(getWidth() - 46, 0, Cfxinfobox::rightWidth, Cfxinfobox::panelHeight);
}

void resizeFxWindows()
{
    for (int k = 0; k < juce::TopLevelWindow::getNumTopLevelWindows(); ++k)
        if (auto* w = dynamic_cast<EffectWindow*>(juce::TopLevelWindow::getTopLevelWindow(k)))
            if (w->isVisible())
                w->setSize(EffectWindow::windowWidth, EffectWindow::rescaledHeight);
}
