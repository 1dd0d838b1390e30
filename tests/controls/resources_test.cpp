// The embedded images: every manifest entry decodes through the lookup at its manifest size, the rack sprite serves
// its rows alone, film strips and stacked states divide evenly, the sizes that widgets and panels rely on hold, every
// resource name that the source code asks for exists, knob pointers sweep with their arcs, and two-way switches show
// their state the way the panels use them.
#include "images/ImageResources.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace
{
struct ManifestEntry
{
    std::string name;
    int width = 0, height = 0;
    std::string layout; // "single", "frames" or "rows"
    int count = 1;
    std::string recipe;
};

std::map<std::string, ManifestEntry> readManifest()
{
    std::map<std::string, ManifestEntry> entries;
    juce::StringArray lines;
    corvel::test::sourceDir().getChildFile("resources/images/images.manifest").readLines(lines);
    for (auto& line : lines)
    {
        auto text = line.upToFirstOccurrenceOf("|", false, false).trim();
        if (text.isEmpty() || text.startsWithChar('#'))
            continue;
        auto f = juce::StringArray::fromTokens(text, " \t", "\"");
        f.removeEmptyStrings();
        if (f.size() < 5)
        {
            ADD_FAILURE() << "malformed manifest line: " << line;
            continue;
        }
        ManifestEntry e;
        e.name = f[0].toStdString();
        e.width = f[1].getIntValue();
        e.height = f[2].getIntValue();
        e.layout = f[3].upToFirstOccurrenceOf(":", false, false).toStdString();
        e.count = f[3].containsChar(':') ? f[3].fromFirstOccurrenceOf(":", false, false).getIntValue() : 1;
        e.recipe = f[4].toStdString();
        EXPECT_TRUE(entries.emplace(e.name, e).second) << "listed twice: " << e.name;
    }
    return entries;
}

const std::map<std::string, ManifestEntry>& manifest()
{
    static const auto entries = readManifest();
    return entries;
}
} // namespace

TEST(ImageResources, EveryManifestEntryDecodesAtItsSize)
{
    ASSERT_GT(manifest().size(), 400u);
    for (auto& [name, e] : manifest())
    {
        auto image = corvel::getImage((name + "_png").c_str());
        ASSERT_TRUE(image.isValid()) << name;
        EXPECT_EQ(image.getWidth(), e.width) << name;
        EXPECT_EQ(image.getHeight(), e.height) << name;
    }
}

TEST(ImageResources, LookupServesExactlyTheManifestInSortedOrder)
{
    ASSERT_EQ((size_t)corvel::getNumImages(), manifest().size());
    std::string previous;
    for (int i = 0; i < corvel::getNumImages(); ++i)
    {
        std::string name = corvel::getImageName(i);
        ASSERT_GE(name.size(), 4u);
        EXPECT_EQ(name.substr(name.size() - 4), "_png");
        EXPECT_EQ(manifest().count(name.substr(0, name.size() - 4)), 1u) << name;
        EXPECT_LT(previous, name);
        previous = name;
    }
    EXPECT_EQ(corvel::getImageName(-1), nullptr);
    EXPECT_EQ(corvel::getImageName(corvel::getNumImages()), nullptr);
}

TEST(ImageResources, UnknownNamesGiveNullImagesAndNoData)
{
    for (const char* bad : {"", "mainFaderCap", "mainFaderCap.png", "MAINFADERCAP_PNG", "mainFaderCap_png ", "zzz_png"})
    {
        EXPECT_FALSE(corvel::getImage(bad).isValid()) << bad;
        int size = -1;
        EXPECT_EQ(corvel::getImageData(bad, size), nullptr) << bad;
        EXPECT_EQ(size, 0);
    }
    EXPECT_FALSE(corvel::getImage(nullptr).isValid());
}

TEST(ImageResources, RepeatedLookupsShareOneDecodedImage)
{
    auto a = corvel::getImage("FxRack240x67_png");
    auto b = corvel::getImage("FxRack240x67_png");
    ASSERT_TRUE(a.isValid());
    EXPECT_TRUE(a == b);
}

// A sprite embedded row by row serves each row alone, with the pixels of that row of the whole image; a row outside
// it, a negative row and an image embedded whole only give null images.
TEST(ImageResources, ARowOfTheRackIsThatRowOfTheWholeSprite)
{
    const juce::Image whole = corvel::getImage("FxRack240x67_png");
    ASSERT_TRUE(whole.isValid());
    const int rows = whole.getHeight() / 67;
    ASSERT_EQ(rows, 61);
    const juce::Image::BitmapData w(whole, juce::Image::BitmapData::readOnly);
    for (int row = 0; row < rows; ++row)
    {
        const juce::Image part = corvel::getImageRow("FxRack240x67_png", row);
        ASSERT_TRUE(part.isValid()) << row;
        ASSERT_EQ(part.getBounds(), juce::Rectangle<int>(0, 0, 240, 67)) << row;
        EXPECT_EQ(part.getFormat(), whole.getFormat()) << row;
        EXPECT_TRUE(part == corvel::getImageRow("FxRack240x67_png", row)) << "one decoded copy per row";
        const juce::Image::BitmapData p(part, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < 67; ++y)
            for (int x = 0; x < 240; ++x)
                ASSERT_EQ(p.getPixelColour(x, y).getARGB(), w.getPixelColour(x, row * 67 + y).getARGB())
                    << "row " << row << " at " << x << "," << y;
    }
    EXPECT_FALSE(corvel::getImageRow("FxRack240x67_png", rows).isValid());
    EXPECT_FALSE(corvel::getImageRow("FxRack240x67_png", -1).isValid());
    EXPECT_FALSE(corvel::getImageRow("ModulationDelay_ModeText_png", 0).isValid()) << "rows:3, embedded whole only";
    EXPECT_FALSE(corvel::getImageRow("NoSuchImage_png", 0).isValid());
    EXPECT_FALSE(corvel::getImageRow(nullptr, 0).isValid());
}

TEST(ImageResources, FramesAndRowsDivideEvenly)
{
    for (auto& [name, e] : manifest())
    {
        ASSERT_TRUE(e.layout == "single" || e.layout == "frames" || e.layout == "rows") << name;
        ASSERT_GE(e.count, 1) << name;
        if (e.layout == "frames")
        {
            EXPECT_EQ(e.width % e.count, 0) << name;
        }
        if (e.layout == "rows")
        {
            EXPECT_EQ(e.height % e.count, 0) << name;
        }
        if (e.recipe == "knob" || e.recipe == "vu")
        {
            EXPECT_EQ(e.layout, "frames") << name << ": a film strip lays its frames side by side";
        }
    }
}

// Sizes fixed by the widgets, the look and feel and the panels that draw these images.
TEST(ImageResources, ContractSizesHold)
{
    struct Case
    {
        const char* name;
        int frameWidth, frameHeight, frames;
    };
    const Case cases[] = {
        {"mainFaderCap", 46, 80, 1},
        {"sendsFaderCap", 56, 30, 1},
        {"horFaderCap", 30, 48, 1},
        {"FxRack240x67", 240, 67, 61},
        {"Reverb_Plate_Rotary", 54, 47, 65},
        {"Reverb_Reverse_Rotary", 55, 50, 65},
        {"ChorusRotary", 35, 35, 65},
        {"buttons_eqnum_lc_ON", 32, 32, 1},
        {"buttons_eqnum_6_ON", 32, 32, 1},
        {"Fx_ContentArea_A", 27, 25, 1},
        {"Fx_ContentArea_GeqFaderlines2px", 2, 160, 1},
        {"BorlanLegends", 64, 32, 3},
        {"button_ABLRMS", 34, 7, 6},
        {"folder_icon", 36, 36, 1},
        {"_1eighth_note", 36, 36, 1},
        {"LargeFaderBackground_Geq", 19, 126, 1},
        {"ModulationDelay_ModeText", 100, 16, 3},
        {"HaldenComp_VU", 140, 96, 22},
        {"DunmorCompressor_VU", 170, 100, 22},
        {"PrentaCompressor_VU", 124, 90, 32},
        {"HaldenComp_TimeKnob", 80, 80, 6},
        {"BorlanChickenHeadKnob", 72, 72, 51},
        {"BorlanAttSelKnob", 64, 64, 3},
        {"SubOctaver_RangeSwitch", 40, 48, 3},
        {"SubOctaver_knob", 56, 56, 64},
        {"Quintor_Knob", 46, 46, 64},
        {"MeterLEDOnLow", 13, 5, 1},
        {"PrecisionLimiter_GRLed", 13, 5, 2},
        {"GRLED1", 8, 8, 2},
        {"tab_button_Mixer_on", 36, 36, 1},
    };
    for (auto& c : cases)
    {
        auto it = manifest().find(c.name);
        ASSERT_NE(it, manifest().end()) << c.name;
        auto& e = it->second;
        bool across = e.layout == "frames";
        EXPECT_EQ(e.count, c.frames) << c.name;
        EXPECT_EQ(across ? e.width / e.count : e.width, c.frameWidth) << c.name;
        EXPECT_EQ(across ? e.height : e.height / e.count, c.frameHeight) << c.name;
    }
    int wide = 0;
    for (auto& [name, e] : manifest())
        if (e.recipe == "panel")
        {
            EXPECT_EQ(e.height, 209) << name;
            EXPECT_TRUE(e.width == 753 || e.width == 754) << name;
            wide += e.width == 754 ? 1 : 0;
        }
    EXPECT_EQ(wide, 1);
}

// Every resource name in the source is one whole string literal ending in "_png"; each must be in the manifest.
TEST(ImageResources, EveryNameTheSourceAsksForExists)
{
    const std::regex literal("\"([A-Za-z0-9_]+_png)\"");
    std::set<std::string> missing;
    int found = 0;
    for (auto& file :
         corvel::test::sourceDir().getChildFile("src").findChildFiles(juce::File::findFiles, true, "*.cpp;*.h"))
    {
        auto text = file.loadFileAsString().toStdString();
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
        {
            auto name = (*it)[1].str();
            ++found;
            if (manifest().count(name.substr(0, name.size() - 4)) == 0)
                missing.insert(file.getFileName().toStdString() + ": " + name);
        }
    }
    for (auto& m : missing)
        ADD_FAILURE() << "not in resources/images/images.manifest: " << m;
    SUCCEED() << found << " names checked";
}

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// The clockwise angle from 12 o'clock, in degrees, of the light pointer line of one knob frame: the mean direction of
// the near-white grey pixels inside the cap. NaN when the frame shows no pointer.
float pointerAngle(const juce::Image& strip, int frames, int frame)
{
    const int w = strip.getWidth() / frames, h = strip.getHeight();
    const float cx = (float)w * 0.5f, cy = (float)h * 0.5f;
    float sx = 0.0f, sy = 0.0f;
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            auto c = strip.getPixelAt(frame * w + x, y);
            auto lo = juce::jmin(c.getRed(), c.getGreen(), c.getBlue());
            auto hi = juce::jmax(c.getRed(), c.getGreen(), c.getBlue());
            float dx = (float)x + 0.5f - cx, dy = (float)y + 0.5f - cy;
            if (lo > 200 && hi - lo < 20 && std::hypot(dx, dy) < (float)w * 0.3f)
            {
                sx += dx;
                sy += dy;
                ++count;
            }
        }
    return count == 0 ? std::nanf("") : std::atan2(sx, -sy) * 180.0f / pi;
}

// Where the lit part of a knob's value arc ends, clockwise from 12 o'clock in degrees: the last strongly coloured
// pixel along the arc's middle line. -135 when nothing is lit.
float arcEnd(const juce::Image& strip, int frames, int frame)
{
    const int w = strip.getWidth() / frames, h = strip.getHeight();
    const float half = (float)juce::jmin(w, h) * 0.5f;
    const float radius = half - juce::jmax(2.0f, half * 0.1f) * 0.5f - 0.5f;
    float end = -135.0f;
    for (int d = -130; d <= 135; ++d)
    {
        const float a = (float)d * pi / 180.0f;
        auto c = strip.getPixelAt(frame * w + (int)((float)w * 0.5f + radius * std::sin(a)),
                                  (int)((float)h * 0.5f - radius * std::cos(a)));
        if (juce::jmax(c.getRed(), c.getGreen(), c.getBlue()) - juce::jmin(c.getRed(), c.getGreen(), c.getBlue()) > 60)
            end = (float)d;
    }
    return end;
}
} // namespace

// A knob film strip turns its pointer clockwise from about 7:30 at the first frame through 12 o'clock in the middle
// to about 4:30 at the last, and the pointer always stands where its value arc ends. The de-esser's knob sits in front
// of its arc meter; the others are its neighbours of the same make.
TEST(ImageResources, KnobPointersSweepWithTheirArcs)
{
    for (const char* name : {"DeEsserRotary_WH", "EnhancerRotary", "TremoloRotary", "SubOctaver_knob"})
    {
        auto it = manifest().find(name);
        ASSERT_NE(it, manifest().end()) << name;
        const int frames = it->second.count;
        const juce::Image strip = corvel::getImage((std::string(name) + "_png").c_str());
        ASSERT_TRUE(strip.isValid()) << name;
        const int last = frames - 1, middle = last / 2;
        const float middleAngle = -135.0f + 270.0f * (float)middle / (float)last;
        for (const auto& [frame, angle] :
             {std::pair{0, -135.0f}, std::pair{middle, middleAngle}, std::pair{last, 135.0f}})
        {
            const float pointer = pointerAngle(strip, frames, frame);
            EXPECT_NEAR(pointer, angle, 6.0f) << name << " frame " << frame;
            EXPECT_NEAR(arcEnd(strip, frames, frame), pointer, 8.0f) << name << " frame " << frame;
        }
    }
}

// A bat switch reads on with its lever up. The compressor panels show SwitchDown while the switch is off and
// SwitchUp while it is on.
TEST(ImageResources, BatSwitchesAreOffWithTheLeverDownAndOnWithItUp)
{
    auto brightness = [](const juce::Image& image, float yShare)
    { return image.getPixelAt(image.getWidth() / 2, (int)((float)image.getHeight() * yShare)).getBrightness(); };
    for (const char* maker : {"HaldenComp", "DunmorCompressor"})
    {
        const std::string prefix(maker);
        const juce::Image off = corvel::getImage((prefix + "_SwitchDown_png").c_str());
        const juce::Image on = corvel::getImage((prefix + "_SwitchUp_png").c_str());
        ASSERT_TRUE(off.isValid() && on.isValid()) << maker;
        EXPECT_GT(brightness(off, 0.7f), brightness(off, 0.25f) + 0.3f) << maker << " off: lever down";
        EXPECT_GT(brightness(on, 0.25f), brightness(on, 0.7f) + 0.3f) << maker << " on: lever up";
    }
}
