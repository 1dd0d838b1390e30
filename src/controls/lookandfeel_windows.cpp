// The look and feel's windows: alert boxes, document-window title bars and their buttons, tab buttons and table
// headers.
#include "controls/lookandfeel.h"

#include "controls/colours.h"

namespace
{
juce::Font arial(float height, int style)
{
    return juce::Font("Arial", height, style);
}
} // namespace

// ---- alert windows

juce::AlertWindow* DefaultLookAndFeel::createAlertWindow(const juce::String& title, const juce::String& message,
                                                         const juce::String& button1, const juce::String& button2,
                                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                                         int numButtons, juce::Component* associatedComponent)
{
    auto* window = new juce::AlertWindow(title, message, iconType, associatedComponent);
    window->setColour(juce::AlertWindow::textColourId, juce::Colour(palette::text));
    if (numButtons == 1)
    {
        window->addButton(button1, 0, juce::KeyPress(juce::KeyPress::escapeKey),
                          juce::KeyPress(juce::KeyPress::returnKey));
        return window;
    }
    const juce::KeyPress key1(static_cast<int>(juce::CharacterFunctions::toLowerCase(button1[0])), 0, 0);
    juce::KeyPress key2(static_cast<int>(juce::CharacterFunctions::toLowerCase(button2[0])), 0, 0);
    if (key1 == key2)
        key2 = juce::KeyPress();
    if (numButtons == 2)
    {
        window->addButton(button1, 1, juce::KeyPress(juce::KeyPress::returnKey), key1);
        window->addButton(button2, 0, juce::KeyPress(juce::KeyPress::escapeKey), key2);
    }
    else if (numButtons == 3)
    {
        window->addButton(button1, 1, key1);
        window->addButton(button2, 2, key2);
        window->addButton(button3, 0, juce::KeyPress(juce::KeyPress::escapeKey));
    }
    return window;
}

void DefaultLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                      juce::TextLayout& layout)
{
    g.fillAll(juce::Colour(palette::darkTrack));

    int iconSize = juce::jmin(alert.getHeight(), 95);
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin(iconSize, textArea.getHeight() + 50);
    const juce::Rectangle<float> square(static_cast<float>(-iconSize / 10), static_cast<float>(-iconSize / 10),
                                        static_cast<float>(iconSize), static_cast<float>(iconSize));

    int iconSpace = 0;
    const auto type = alert.getAlertType();
    if (type == juce::MessageBoxIconType::WarningIcon || type == juce::MessageBoxIconType::QuestionIcon ||
        type == juce::MessageBoxIconType::InfoIcon)
    {
        juce::Path icon;
        juce::Colour colour(palette::accent);
        char character = type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
        if (type == juce::MessageBoxIconType::WarningIcon)
        {
            colour = juce::Colour(palette::warning);
            character = '!';
            icon.addTriangle(square.getCentreX(), square.getY(), square.getRight(), square.getBottom(), square.getX(),
                             square.getBottom());
            icon = icon.createPathWithRoundedCorners(5.0f);
        }
        else
        {
            icon.addEllipse(square);
        }
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(juce::Font(square.getHeight() * 0.9f, juce::Font::bold),
                             juce::String::charToString(static_cast<juce::juce_wchar>(character)), square.getX(),
                             square.getY(), square.getWidth(), square.getHeight(), juce::Justification::centredBottom,
                             1);
        glyphs.createPath(icon);
        icon.setUsingNonZeroWinding(false);
        g.setColour(colour.withAlpha(0.8f));
        g.fillPath(icon);
        iconSpace = 80;
    }

    g.setColour(juce::Colour(palette::text));
    layout.draw(g, juce::Rectangle<int>(textArea.getX() + iconSpace, textArea.getY(), textArea.getWidth() - iconSpace,
                                        textArea.getHeight())
                       .toFloat());

    g.setColour(juce::Colour(0xffbdbbbau).withAlpha(0.8f));
    g.drawRect(0, 0, alert.getWidth(), alert.getHeight(), 1);
}

int DefaultLookAndFeel::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

int DefaultLookAndFeel::getAlertWindowButtonHeight()
{
    return 28;
}

juce::Font DefaultLookAndFeel::getAlertWindowMessageFont()
{
    return juce::Font(15.0f);
}

juce::Font DefaultLookAndFeel::getAlertWindowFont()
{
    return juce::Font(12.0f);
}

// ---- document windows

void DefaultLookAndFeel::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int width,
                                                    int height, int titleX, int titleWidth, const juce::Image* icon,
                                                    bool titleOnLeft)
{
    if (width <= 0 || height <= 0)
        return;
    const bool active = window.isActiveWindow();
    const juce::Colour top(palette::darkBack);
    g.setGradientFill(
        juce::ColourGradient::vertical(top, 0.0f, top.contrasting(active ? 0.15f : 0.05f), static_cast<float>(height)));
    g.fillAll();

    const juce::Font font(static_cast<float>(height) * 0.65f, juce::Font::bold);
    g.setFont(font);
    int textW = font.getStringWidth(window.getName());
    int iconW = 0, iconH = 0;
    if (icon != nullptr && icon->getHeight() > 0)
    {
        iconH = static_cast<int>(font.getHeight());
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }
    textW = juce::jmin(titleWidth, textW + iconW);
    int textX = titleOnLeft ? titleX : juce::jmax(titleX, (width - textW) / 2);
    if (textX + textW > titleX + titleWidth)
        textX = titleX + titleWidth - textW;

    if (icon != nullptr && iconW > 0)
    {
        g.setOpacity(active ? 1.0f : 0.6f);
        g.drawImageWithin(*icon, textX, (height - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        textX += iconW;
        textW -= iconW;
    }

    if (window.isColourSpecified(juce::DocumentWindow::textColourId) ||
        isColourSpecified(juce::DocumentWindow::textColourId))
        g.setColour(window.findColour(juce::DocumentWindow::textColourId));
    else
        g.setColour(window.getBackgroundColour().contrasting(active ? 0.7f : 0.4f));
    g.drawText(window.getName(), textX, 0, textW, height, juce::Justification::centredLeft, true);
}

juce::Button* DefaultLookAndFeel::createDocumentWindowButton(int buttonType)
{
    juce::Path shape;
    if (buttonType == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment({0.0f, 0.0f, 1.0f, 1.0f}, 0.35f);
        shape.addLineSegment({1.0f, 0.0f, 0.0f, 1.0f}, 0.35f);
        return new myLookAndFeel_DocumentWindowButton("close", juce::Colour(0xffdd1100u), shape, shape);
    }
    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment({0.0f, 0.5f, 1.0f, 0.5f}, 0.25f);
        return new myLookAndFeel_DocumentWindowButton("minimise", juce::Colour(0xffaa8811u), shape, shape);
    }
    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        // A push-pin: lying when normal, standing when toggled.
        shape.addLineSegment({0.0f, 0.5f, 0.4f, 0.5f}, 0.12f);
        shape.addLineSegment({0.4f, 0.0f, 0.4f, 1.0f}, 0.1f);
        shape.addRectangle(0.4f, 0.2f, 0.6f, 0.6f);
        juce::Path toggled;
        toggled.addLineSegment({0.5f, 0.6f, 0.5f, 1.0f}, 0.1f);
        toggled.addLineSegment({0.0f, 0.6f, 1.0f, 0.6f}, 0.12f);
        toggled.addRectangle(0.25f, 0.0f, 0.5f, 0.6f);
        return new myLookAndFeel_DocumentWindowButton("maximise", juce::Colour(0xff119911u), shape, toggled);
    }
    return nullptr;
}

myLookAndFeel_DocumentWindowButton::myLookAndFeel_DocumentWindowButton(const juce::String& name, juce::Colour c,
                                                                       const juce::Path& normal,
                                                                       const juce::Path& toggled)
    : juce::Button(name), colour(c), normalShape(normal), toggledShape(toggled)
{
}

void myLookAndFeel_DocumentWindowButton::paintButton(juce::Graphics& g, bool over, bool down)
{
    juce::Colour background = juce::Colours::grey;
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        background = window->getBackgroundColour();

    const float cx = static_cast<float>(getWidth()) * 0.5f, cy = static_cast<float>(getHeight()) * 0.5f;
    const float d = juce::jmin(cx, cy) * (down ? 0.6f : 0.65f);
    g.setColour(background);
    g.fillEllipse(cx - d, cy - d, 2.0f * d, 2.0f * d);

    juce::Colour ring = background.contrasting(colour, 0.6f);
    if (!isEnabled())
        ring = ring.withAlpha(0.6f);
    else if (over)
        ring = ring.brighter(0.4f);
    g.setColour(ring);
    g.drawEllipse(cx - d, cy - d, 2.0f * d, 2.0f * d, 0.2f * d);

    const juce::Path& shape = getToggleState() ? toggledShape : normalShape;
    g.fillPath(shape, shape.getTransformToScaleToFit(cx - 0.55f * d, cy - 0.55f * d, 1.1f * d, 1.1f * d, true));
}

// ---- tabs and table headers

void DefaultLookAndFeel::drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool over, bool down)
{
    juce::Path shape;
    createTabButtonShape(button, shape, over, down);
    const auto area = button.getActiveArea();
    shape.applyTransform(
        juce::AffineTransform::translation(static_cast<float>(area.getX()), static_cast<float>(area.getY())));
    juce::DropShadow(juce::Colours::black.withAlpha(0.5f), 2, {0, 1}).drawForPath(g, shape);
    fillTabButtonShape(button, g, shape, over, down);
    if (!button.getToggleState())
    {
        g.setColour(juce::Colour(palette::tabBack));
        g.fillRect(area);
    }
    drawTabButtonText(button, g, over, down);
}

void DefaultLookAndFeel::drawTabButtonText(juce::TabBarButton& button, juce::Graphics& g, bool, bool)
{
    const auto area = button.getTextArea().toFloat();
    float length = area.getWidth(), depth = area.getHeight();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    if (button.getTabbedButtonBar().isVertical())
        std::swap(length, depth);

    juce::Font font = arial(juce::jmin(0.9f * depth, 14.0f), juce::Font::bold);
    font.setUnderline(button.hasKeyboardFocus(false));

    juce::AffineTransform t;
    if (orientation == juce::TabbedButtonBar::TabsAtLeft)
        t = t.rotated(juce::MathConstants<float>::pi * -0.5f).translated(area.getX(), area.getBottom());
    else if (orientation == juce::TabbedButtonBar::TabsAtRight)
        t = t.rotated(juce::MathConstants<float>::pi * 0.5f).translated(area.getRight(), area.getY());
    else
        t = t.translated(area.getX(), area.getY());

    g.setColour(juce::Colour(button.getToggleState() ? palette::accent : palette::text));
    g.setFont(font);
    g.addTransform(t);
    g.drawFittedText(button.getButtonText().trim(), 0, 0, static_cast<int>(length), static_cast<int>(depth),
                     orientation == juce::TabbedButtonBar::TabsAtTop ? juce::Justification::centredLeft
                                                                     : juce::Justification::centred,
                     juce::jmax(1, static_cast<int>(depth) / 12));
}

void DefaultLookAndFeel::drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.fillAll(juce::Colours::black);
    for (int i = header.getNumColumns(true); --i >= 0;)
        g.fillRect(header.getColumnPosition(i).removeFromRight(1));
}
