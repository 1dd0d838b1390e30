// The image button of a tab.
#include "controls/tabimages.h"

#include "images/ImageResources.h"

namespace
{
constexpr int tabImageSize = 36;
} // namespace

iButton* addTabImageButton(juce::TabbedComponent& tabs, int tab, const sTabImages& images,
                           juce::Button::Listener* listener)
{
    juce::TabBarButton* barButton = tabs.getTabbedButtonBar().getTabButton(tab);
    // Checked before the button is created, so a tab that does not exist leaves nothing to free.
    if (barButton == nullptr)
        return nullptr;
    auto* button = new iButton();
    button->setTriggeredOnMouseDown(true);
    // The bar button owns the new button from here on, so the returned pointer is valid only until
    // the tab goes or its extra component is replaced.
    barButton->setExtraComponent(button, juce::TabBarButton::beforeText);
    barButton->setTriggeredOnMouseDown(true);
    button->setButtonImages(corvel::getImage(images.off), corvel::getImage(images.on));
    button->setSize(tabImageSize, tabImageSize);
    button->addListener(listener);
    return button;
}
