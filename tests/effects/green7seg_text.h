// What a green seven-segment readout shows, as text: a character per cell (' ' blank, '-' minus, a digit), with '.'
// after the cell the lit point follows; and a check that a screenshot shows such a text at a place, over what lies
// under the readout (the faint images of the blank cell, the minus and the dark points leave no pixel fully opaque).
#pragma once

#include "controls/controls_fixture.h"
#include "effects/green7seg.h"
#include "images/ImageResources.h"

#include <gtest/gtest.h>

#include <string>

namespace corvel::test
{
inline std::string shownText(const GreenReadout& r)
{
    std::string text;
    for (int k = 0; k < 4; ++k)
    {
        const std::string image = r.digitImage(k);
        const std::string cell = image.substr(std::string("GreenDigit_").size());
        text += cell == "none_png" ? ' ' : cell == "minus_png" ? '-' : cell[0];
        if (k < 3 && r.getPoint() == k + 1)
            text += '.';
    }
    return text;
}

// Checks that `shot` shows readout text `text` (as `shownText` writes it) with its top-left corner at (x, y), drawn
// over `under` (what the readout stands on, from the same origin as the screenshot).
inline void expectReadoutAt(const juce::Image& shot, int x, int y, const std::string& text, const juce::Image& under,
                            const std::string& what)
{
    juce::Image expected(juce::Image::ARGB, GreenReadout::readoutWidth, GreenReadout::readoutHeight, true);
    {
        juce::Graphics g(expected);
        if (under.isValid())
            g.drawImageAt(under, -x, -y);
        int cell = 0, point = GreenReadout::noPoint;
        for (const char c : text)
        {
            if (c == '.')
            {
                point = cell;
                continue;
            }
            const std::string name = c == ' '   ? "GreenDigit_none_png"
                                     : c == '-' ? "GreenDigit_minus_png"
                                                : std::string("GreenDigit_") + c + "_png";
            g.drawImageAt(corvel::getImage(name.c_str()), 12 * cell++, 0);
        }
        for (int p = 1; p <= 3; ++p)
            g.drawImageAt(corvel::getImage(p == point ? "GreenDigit_doton_png" : "GreenDigit_dotoff_png"), 12 * p - 1,
                          16);
    }
    int differing = 0;
    for (int px = 0; px < expected.getWidth(); ++px)
        for (int py = 0; py < expected.getHeight(); ++py)
            differing += argb(shot, x + px, y + py) == argb(expected, px, py) ? 0 : 1;
    EXPECT_EQ(differing, 0) << what << ": \"" << text << "\" at " << x << ", " << y;
}
} // namespace corvel::test
