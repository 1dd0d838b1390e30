// The look the channel pages share: their colours, and their texts (titles in bold Arial 14, labels in plain Arial
// 14, both in 0xffededed, each in a box 18 pixels high, vertically centred). A page lists its texts as data and
// draws them with drawPageText. GUI thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class Cfaderscale;
class Cparam;
class iButton;
class xFader;
namespace osc
{
class LinkDialogs;
}

namespace pagelook
{
inline constexpr uint32_t background = 0xff3e3e3e;
inline constexpr uint32_t panel = 0xff111111;
inline constexpr uint32_t frame = 0xff4b4b4b;
inline constexpr uint32_t text = 0xffededed;
inline constexpr uint32_t active = 0xff63a9ff;
inline constexpr int textHeight = 18;

enum class Weight
{
    label, // plain
    title, // bold
};

// One text of a page: drawn in (x, y, w, h) with the given placement.
struct PageText
{
    const char* text;
    int x, y, w;
    int justification; // juce::Justification flags
    Weight weight;
    int h = textHeight;
};

inline constexpr juce::Justification::Flags left = juce::Justification::centredLeft;
inline constexpr juce::Justification::Flags centred = juce::Justification::centred;
inline constexpr juce::Justification::Flags right = juce::Justification::centredRight;

// When a label of a page is drawn.
enum class When
{
    always,
    oldModel,     // models 0 and 1 only
    phantomShown, // while the page's phantom button is visible
};

// A label drawn for the strip classes in the mask `classes` (the page numbers its classes as bits) when `when` holds.
struct PageLabel
{
    PageText text;
    unsigned classes;
    When when;
};

// Draws the labels of the table that apply to the shown class (a bit of the page's mask) in the given state.
void drawPageLabels(juce::Graphics& g, const PageLabel* labels, size_t count, unsigned shownClass, bool oldModel,
                    bool phantomShown);
template <size_t n>
void drawPageLabels(juce::Graphics& g, const PageLabel (&labels)[n], unsigned shownClass, bool oldModel,
                    bool phantomShown)
{
    drawPageLabels(g, labels, n, shownClass, oldModel, phantomShown);
}

// Draws the text in the page's colour and font; the text is shortened with an ellipsis when it does not fit.
void drawPageText(juce::Graphics& g, const PageText& t);

// The pages' combo boxes (transparent, outlined 0xff4b4b4b, light text and arrow), optionally filled with `count`
// items of ids 1..count.
void styleCombo(juce::ComboBox& box, const char* const* items = nullptr, int count = 0);
// Refills a combo box with `count` items of ids 1..count, without a change message.
void fillCombo(juce::ComboBox& box, const char* const* items, int count);
// An image button of a page: its off and on images by resource name.
struct ButtonImages
{
    iButton* button;
    const char* off;
    const char* on;
};
// Gives each button its images and adds it to the page, visible.
void addImageButtons(juce::Component& page, std::initializer_list<ButtonImages> buttons);
// Adds each scale and then its fader (filled in the page's active colour) to the page, so the faders lie on top and
// take the mouse.
void addScaledFaders(juce::Component& page, std::initializer_list<std::pair<Cfaderscale*, xFader*>> faders);

// A group switch of a page (automix X/Y, DCA 1-4): `caption` on grey, light text, the active colour when on.
void styleGroupButton(juce::Button& b, const char* caption);
// A value box over a fader: dark outline, transparent, centred text.
void styleValueBox(juce::TextEditor& box);

// Binds a kit widget to `p`, or hides it when `p` is null (binding null leaves a widget as it is).
template <class Widget> void bindOrHide(Widget& w, Cparam* p)
{
    w.setParam(p);
    if (p == nullptr)
        w.setVisible(false);
}
// Whether a record's pointer is the bound parameter `p` (an unbound widget matches nothing).
inline bool isParam(const void* ptr, const Cparam* p)
{
    return p != nullptr && ptr == p;
}
// Where the pages ask their modal questions; null (every question cancelled) without a link.
osc::LinkDialogs* pageDialogs();
} // namespace pagelook
