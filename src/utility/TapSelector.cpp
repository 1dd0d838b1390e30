// TapSelector: the eleven tap rows, their markers and names, the frame on the current tap, and the choice.
#include "utility/TapSelector.h"

#include "controls/colours.h"
#include "controls/routcontrol.h"
#include "model/pfactory.h"

const char* const taps_txt[11] = {"Analog",    "Analog + Mute",    "Input",     "Input + Mute",
                                  "Pre EQ",    "Pre EQ + Mute",    "Post EQ",   "Post EQ + Mute",
                                  "Pre Fader", "Pre Fader + Mute", "Post Fader"};

namespace
{
constexpr juce::uint32 nameColour = 0xfffffaf8;

int tapOf(const Cparam* tap)
{
    return tap != nullptr ? tap->getInt() : -1;
}
} // namespace

tapButton::tapButton() : juce::Button("tapBtn")
{
    // Return would pick the tap: only text boxes take the keyboard focus.
    setWantsKeyboardFocus(false);
}

TapSelector::TapSelector(Cparam* tapParam) : tap(tapParam), current(tapOf(tapParam))
{
    for (auto& b : rowButtons)
    {
        b = std::make_unique<tapButton>();
        b->addListener(this);
        addAndMakeVisible(*b);
    }
    setSize(chooserWidth, chooserHeight);
}

TapSelector::~TapSelector()
{
    for (auto& b : rowButtons)
        b->removeListener(this);
}

void TapSelector::resized()
{
    rowHeight = 21;
    for (int j = 0; j < numTaps; ++j)
        rowButtons[static_cast<size_t>(j)]->setBounds(4, 4 + rowHeight * j, 130, rowHeight);
}

void TapSelector::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(palette::darkBack));
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
    for (int j = 0; j < numTaps; ++j)
    {
        const int y = 4 + rowHeight * j;
        drawTapMarker(g, j, juce::Rectangle<float>(4.0f, static_cast<float>(y), 14.0f, 14.0f));
        g.setColour(juce::Colour(nameColour));
        g.drawText(taps_txt[j], juce::Rectangle<int>(27, y, 120, 14), juce::Justification::centredLeft, true);
    }
    current = tapOf(tap);
    if (current >= 0 && current < numTaps)
    {
        g.setColour(juce::Colour(palette::accent));
        g.drawRect(juce::Rectangle<int>(1, 1 + rowHeight * current, 134, rowHeight), 2);
    }
}

void TapSelector::buttonClicked(juce::Button* b)
{
    for (int j = 0; j < numTaps; ++j)
    {
        if (rowButtons[static_cast<size_t>(j)].get() != b)
            continue;
        current = j;
        if (tap != nullptr)
            tap->setInt(j);
        // Leaving the modal state closes the box; the box deletes the chooser later, never inside this call.
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        {
            box->exitModalState(0);
            box->setVisible(false);
        }
        return;
    }
}
