// Fixtures of the sends, main output, gate and compressor page tests: a page of one class built on the test's fresh
// tree at the size of the page area, shown strip by strip with the records it provokes handed back to it, and a pixel
// probe counting the bright drawing (text, lit elements) in an area of a screenshot.
#pragma once

#include "pages/pages_fixture.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace corvel::test
{
// The page area of the channel pages in the tests: wide enough for the link-all texts, high enough for the header
// columns.
inline const juce::Rectangle<int> pageArea{0, 0, 989, 334};

template <class Page> class OnePageTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        prepare();
        page = std::make_unique<Page>(nullptr);
        page->setBounds(pageArea);
        forget();
    }
    void TearDown() override
    {
        page.reset();
        PageTest::TearDown();
    }
    // Settings the page must find when it is built.
    virtual void prepare() {}

    // Shows `strip` and hands the page the records that provokes.
    void show(int strip)
    {
        page->setParams(strip);
        deliver(*page);
    }

    std::unique_ptr<Page> page;
};
} // namespace corvel::test
