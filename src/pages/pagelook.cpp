// The shared page texts.
#include "pages/pagelook.h"

#include "controls/buttoncontrol.h"
#include "controls/controlimages.h"
#include "controls/fadercontrol.h"
#include "controls/faderscale.h"
#include "link/OscCom.h"

namespace pagelook
{
// The colour and font set here stay on `g`, so later drawing by the caller starts from them.
void drawPageText(juce::Graphics& g, const PageText& t)
{
    g.setColour(juce::Colour(text));
    g.setFont(juce::Font("Arial", 14.0f, t.weight == Weight::title ? juce::Font::bold : juce::Font::plain));
    // String's plain `char*` constructor expects ASCII, so the text is decoded as UTF-8
    // explicitly.
    g.drawText(juce::String::fromUTF8(t.text), t.x, t.y, t.w, t.h, juce::Justification(t.justification), true);
}

void drawPageLabels(juce::Graphics& g, const PageLabel* labels, size_t count, unsigned shownClass, bool oldModel,
                    bool phantomShown)
{
    for (size_t i = 0; i < count; ++i)
    {
        const PageLabel& l = labels[i];
        // One shared bit is enough: a label with classes 6 is drawn for class 2 or 4, not for 8. A
        // `shownClass` of 0 draws nothing.
        if ((l.classes & shownClass) != 0 && (l.when == When::always || (l.when == When::oldModel && oldModel) ||
                                              (l.when == When::phantomShown && phantomShown)))
            drawPageText(g, l.text);
    }
}

void fillCombo(juce::ComboBox& box, const char* const* items, int count)
{
    // Clearing also drops the selection, so the caller has to select an item again after a refill.
    box.clear(juce::dontSendNotification);
    // Ids start at 1 because a ComboBox reserves id 0 for "nothing selected".
    for (int i = 0; i < count; ++i)
        box.addItem(juce::String::fromUTF8(items[i]), i + 1);
}

void styleCombo(juce::ComboBox& box, const char* const* items, int count)
{
    box.setColour(juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    box.setColour(juce::ComboBox::outlineColourId, juce::Colour(frame));
    box.setColour(juce::ComboBox::textColourId, juce::Colour(text));
    box.setColour(juce::ComboBox::arrowColourId, juce::Colour(text));
    // With null `items` the box is only styled and the entries it already has stay.
    if (items != nullptr)
        fillCombo(box, items, count);
}

void addImageButtons(juce::Component& page, std::initializer_list<ButtonImages> buttons)
{
    for (const ButtonImages& b : buttons)
    {
        // The list holds plain pointers: the page shows the buttons but does not own them, so each
        // must be non-null and outlive its place on the page.
        b.button->setButtonImages(controlImage(b.off), controlImage(b.on));
        page.addAndMakeVisible(*b.button);
    }
}

void addScaledFaders(juce::Component& page, std::initializer_list<std::pair<Cfaderscale*, xFader*>> faders)
{
    // A new child goes in front of the earlier ones. Two passes put every scale behind every
    // fader, even where a scale overlaps the fader of another pair.
    for (auto [scale, fader] : faders)
        page.addAndMakeVisible(*scale);
    for (auto [scale, fader] : faders)
    {
        fader->setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(active));
        page.addAndMakeVisible(*fader);
    }
}

void styleValueBox(juce::TextEditor& box)
{
    box.setColour(juce::TextEditor::outlineColourId, juce::Colour(panel));
    box.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    box.setJustification(juce::Justification::centred);
}

void styleGroupButton(juce::Button& b, const char* caption)
{
    b.setButtonText(caption);
    b.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff515050));
    b.setColour(juce::TextButton::buttonOnColourId, juce::Colour(active));
    b.setColour(juce::TextButton::textColourOnId, juce::Colour(panel));
    b.setColour(juce::TextButton::textColourOffId, juce::Colour(text));
}

osc::LinkDialogs* pageDialogs()
{
    // Looked up on each call and not cached, so a link that appears or goes away later is noticed.
    return osc_comm != nullptr ? osc_comm->getDialogs() : nullptr;
}
} // namespace pagelook
