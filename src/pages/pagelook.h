// The look the channel pages share: their colours, and their texts (titles in bold Arial 14, labels in plain Arial
// 14, both in 0xffededed, each in a box 18 pixels high, vertically centred). A page lists its texts as data and
// draws them with drawPageText. GUI thread only.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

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

// One text of a page: drawn in (x, y, w, 18) with the given placement.
struct PageText
{
    const char* text;
    int x, y, w;
    juce::Justification justification;
    Weight weight;
};

inline constexpr juce::Justification::Flags left = juce::Justification::centredLeft;
inline constexpr juce::Justification::Flags centred = juce::Justification::centred;
inline constexpr juce::Justification::Flags right = juce::Justification::centredRight;

// Draws the text in the page's colour and font; the text is shortened with an ellipsis when it does not fit.
void drawPageText(juce::Graphics& g, const PageText& t);
} // namespace pagelook
