// The program's look and feel: the font mapping, scroll bars, buttons, tick boxes, sliders and the colour scheme.
#include "controls/lookandfeel.h"

#include "controls/colours.h"
#include "images/ImageResources.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cmath>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{
// The window painter. An outline (drawRect) reaches the renderer as a list of four rectangles, which it fills through
// an edge table clipped by every rectangle of the repaint region; a meter band crossing a row of framed buttons paid
// that on each frame. Rectangles on whole pixels that share none are filled one by one instead, the way a single
// rectangle is: every pixel is covered by at most one of them, fully, so the result is the same.
class WindowRenderer final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void fillRectList(const juce::RectangleList<float>& list) override
    {
        if (!stack->transform.isOnlyTranslated || !onWholePixelsApart(list))
        {
            juce::LowLevelGraphicsSoftwareRenderer::fillRectList(list);
            return;
        }
        for (const juce::Rectangle<float>& r : list)
            fillRect(r);
    }

private:
    static bool onWholePixels(const juce::Rectangle<float>& r)
    {
        auto whole = [](float v) { return v == std::floor(v); };
        return whole(r.getX()) && whole(r.getY()) && whole(r.getRight()) && whole(r.getBottom());
    }

    static bool onWholePixelsApart(const juce::RectangleList<float>& list)
    {
        const int n = list.getNumRectangles();
        if (n > 8)
            return false;
        for (int i = 0; i < n; ++i)
        {
            const juce::Rectangle<float> r = list.getRectangle(i);
            if (!onWholePixels(r))
                return false;
            for (int j = i + 1; j < n; ++j)
                if (r.intersects(list.getRectangle(j)))
                    return false;
        }
        return true;
    }
};

// The characters a font file has glyphs for, asked of its character map (FT_Get_Char_Index) through a FreeType face
// of its own, opened on the file itself through a stream of reads at an offset: FreeType reads the tables it uses
// (the character map among them) into memory of its own and never the rest, so the file's bytes are not held a second
// time beside the typeface's copy, nor mapped. A face is not for use by two threads at once: it is asked under a
// lock, past a table of the first 256 characters read when the map is made.
class CharacterMap
{
public:
    static std::shared_ptr<const CharacterMap> of(const char* path)
    {
        auto map = std::shared_ptr<CharacterMap>(new CharacterMap(path));
        return map->face != nullptr ? map : nullptr;
    }
    ~CharacterMap()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
        if (file >= 0)
            ::close(file);
    }

    bool has(juce::juce_wchar c) const
    {
        const auto code = static_cast<juce::uint32>(c);
        if (code < firstChars.size())
            return firstChars[code];
        const std::lock_guard<std::mutex> guard(lock);
        return FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) != 0;
    }

private:
    explicit CharacterMap(const char* path) : file(::open(path, O_RDONLY | O_CLOEXEC))
    {
        struct stat info
        {
        };
        if (file < 0 || ::fstat(file, &info) != 0 || info.st_size <= 0 || FT_Init_FreeType(&library) != 0)
        {
            library = nullptr;
            return;
        }
        stream.size = static_cast<unsigned long>(info.st_size);
        stream.descriptor.value = file;
        stream.read = readAt;
        FT_Open_Args args{};
        args.flags = FT_OPEN_STREAM;
        args.stream = &stream;
        if (FT_Open_Face(library, &args, 0, &face) != 0)
        {
            face = nullptr;
            return;
        }
        for (size_t c = 0; c < firstChars.size(); ++c)
            firstChars[c] = FT_Get_Char_Index(face, static_cast<FT_ULong>(c)) != 0;
    }

    // FreeType's read of COUNT bytes at OFFSET (the bytes read), or its seek when COUNT is 0 (0 when it lands in the
    // file).
    static unsigned long readAt(FT_Stream s, unsigned long offset, unsigned char* buffer, unsigned long count)
    {
        if (count == 0)
            return offset <= s->size ? 0 : 1;
        const ssize_t got = ::pread(static_cast<int>(s->descriptor.value), buffer, count, static_cast<off_t>(offset));
        return got > 0 ? static_cast<unsigned long>(got) : 0;
    }

    const int file;
    FT_StreamRec stream{};
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::array<bool, 256> firstChars{};
    mutable std::mutex lock;
};

// A typeface and the character map of its file.
struct LoadedFace
{
    juce::Typeface::Ptr face;
    std::shared_ptr<const CharacterMap> characters;
};

LoadedFace loadFace(const char* path)
{
    juce::MemoryBlock data;
    if (!juce::File(path).loadFileAsData(data) || data.getSize() == 0)
        return {};
    juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    return {face, CharacterMap::of(path)};
}

// The fallback face, read from its file the first time a text asks for a character the main face lacks: most texts
// never do, and the file is large (the typeface holds a copy of its bytes). Shared by the
// regular and the bold face; loaded once, whichever thread asks first.
class LazyFace
{
public:
    explicit LazyFace(const char* file) : path(file) {}

    const LoadedFace& get() const
    {
        std::call_once(loaded, [this] { face = loadFace(path); });
        return face;
    }
    bool has(juce::juce_wchar c) const
    {
        const LoadedFace& f = get();
        return f.face != nullptr && f.characters != nullptr && f.characters->has(c);
    }

private:
    const char* const path;
    mutable std::once_flag loaded;
    mutable LoadedFace face;
};

// Liberation Sans with a fallback face for the characters it lacks. A character the main face has, or that the
// fallback lacks too, is the main face's, exactly as the main face alone would lay it out and draw it: a text of such
// characters only is handed to the main face whole (its kerning included), and a glyph is drawn by the face whose
// character it is. Both faces number their glyphs by character, so a glyph number names its face by the same test.
// Mixed text is laid out in runs of one face each, one after another; the metrics are the main face's.
class FallbackTypeface final : public juce::Typeface
{
public:
    FallbackTypeface(LoadedFace mainFace, std::shared_ptr<const LazyFace> fallbackFace)
        : juce::Typeface(mainFace.face->getName(), mainFace.face->getStyle()), main(std::move(mainFace)),
          fallback(std::move(fallbackFace))
    {
    }

    float getAscent() const override { return main.face->getAscent(); }
    float getDescent() const override { return main.face->getDescent(); }
    float getHeightToPointsFactor() const override { return main.face->getHeightToPointsFactor(); }
    bool isHinted() const override { return main.face->isHinted(); }

    float getStringWidth(const juce::String& text) override
    {
        if (mainHasAll(text))
            return main.face->getStringWidth(text);
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        getGlyphPositions(text, glyphs, offsets);
        return offsets.isEmpty() ? 0.0f : offsets.getLast();
    }

    void getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        if (mainHasAll(text))
        {
            main.face->getGlyphPositions(text, glyphs, xOffsets);
            return;
        }
        float x = 0.0f;
        xOffsets.add(x);
        for (auto t = text.getCharPointer(); !t.isEmpty();)
        {
            const auto start = t;
            const bool byMain = isMains(*t);
            while (!t.isEmpty() && isMains(*t) == byMain)
                ++t;
            juce::Array<int> runGlyphs;
            juce::Array<float> runOffsets;
            (byMain ? main : fallback->get()).face->getGlyphPositions(juce::String(start, t), runGlyphs, runOffsets);
            for (int i = 0; i < runGlyphs.size(); ++i)
            {
                glyphs.add(runGlyphs[i]);
                xOffsets.add(x + runOffsets[i + 1]);
            }
            x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast();
        }
    }

    bool getOutlineForGlyph(int glyph, juce::Path& path) override
    {
        return faceOf(glyph).getOutlineForGlyph(glyph, path);
    }

    juce::EdgeTable* getEdgeTableForGlyph(int glyph, const juce::AffineTransform& transform, float height) override
    {
        return faceOf(glyph).getEdgeTableForGlyph(glyph, transform, height);
    }

private:
    bool isMains(juce::juce_wchar c) const { return main.characters->has(c) || !fallback->has(c); }
    bool mainHasAll(const juce::String& text) const
    {
        for (auto t = text.getCharPointer(); !t.isEmpty(); ++t)
            if (!isMains(*t))
                return false;
        return true;
    }
    juce::Typeface& faceOf(int glyph) const
    {
        return *(isMains(static_cast<juce::juce_wchar>(glyph)) ? main : fallback->get()).face;
    }

    LoadedFace main;
    std::shared_ptr<const LazyFace> fallback;
};

// The face the look and feel draws with: `mainFace` with the fallback for what it lacks (a fallback file that cannot
// be read lacks everything, which leaves every character to the main face), or alone when its character map could
// not be made; null when the main face could not be read.
juce::Typeface::Ptr withFallback(const LoadedFace& mainFace, const std::shared_ptr<const LazyFace>& fallbackFace)
{
    if (mainFace.face == nullptr || mainFace.characters == nullptr)
        return mainFace.face;
    return new FallbackTypeface(mainFace, fallbackFace);
}

// The faces loaded ahead on another thread, until a look and feel takes them.
struct TypefacesAhead
{
    std::mutex lock;
    LoadedFace regular, bold;
};

TypefacesAhead& typefacesAhead()
{
    static TypefacesAhead ahead;
    return ahead;
}

bool isZero(juce::Colour c)
{
    return c.getARGB() == 0;
}

juce::Font arial(float height, int style)
{
    return juce::Font("Arial", height, style);
}

void drawScaledImage(juce::Graphics& g, const char* name, int x, int y, int width, int height)
{
    const juce::Image image = corvel::getImage(name);
    if (image.isValid())
        g.drawImage(image, x, y, width, height, 0, 0, image.getWidth(), image.getHeight());
}
} // namespace

void DefaultLookAndFeel::loadTypefacesAhead()
{
    LoadedFace regularFace = loadFace(regularFontFile);
    LoadedFace boldFace = loadFace(boldFontFile);
    const std::lock_guard<std::mutex> guard(typefacesAhead().lock);
    typefacesAhead().regular = std::move(regularFace);
    typefacesAhead().bold = std::move(boldFace);
}

DefaultLookAndFeel::DefaultLookAndFeel()
{
    LoadedFace regularFace, boldFace;
    {
        const std::lock_guard<std::mutex> guard(typefacesAhead().lock);
        regularFace = std::exchange(typefacesAhead().regular, {});
        boldFace = std::exchange(typefacesAhead().bold, {});
    }
    if (regularFace.face == nullptr)
        regularFace = loadFace(regularFontFile);
    if (boldFace.face == nullptr)
        boldFace = loadFace(boldFontFile);
    const auto fallbackFace = std::make_shared<const LazyFace>(fallbackFontFile);
    regular = withFallback(regularFace, fallbackFace);
    bold = withFallback(boldFace, fallbackFace);
    // Typefaces resolved before this look and feel existed must not outlive the mapping.
    juce::Typeface::clearTypefaceCache();
}

DefaultLookAndFeel::~DefaultLookAndFeel() = default;

juce::Typeface::Ptr DefaultLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    const juce::String name = font.getTypefaceName();
    if (name == "Arial" || name == juce::Font::getDefaultSansSerifFontName())
    {
        auto face = font.isBold() && bold != nullptr ? bold : regular;
        if (face != nullptr)
            return face;
    }
    return juce::LookAndFeel_V3::getTypefaceForFont(font);
}

// ---- scroll bars

void DefaultLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                       bool vertical, int thumbStart, int thumbSize, bool over, bool down)
{
    if (thumbSize <= 0)
        return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    juce::Path thumb;
    if (vertical)
        thumb.addRoundedRectangle(static_cast<float>(x) + 0.15f * w, static_cast<float>(thumbStart) + 0.15f * w,
                                  w - 0.3f * w, static_cast<float>(thumbSize) - 0.3f * w,
                                  juce::jmin(w - 0.3f * w, static_cast<float>(thumbSize) - 0.3f * w) * 0.5f);
    else
        thumb.addRoundedRectangle(static_cast<float>(thumbStart) + 2.0f, static_cast<float>(y) + 0.15f * h,
                                  static_cast<float>(thumbSize) - 4.0f, h - 0.3f * h,
                                  juce::jmin(static_cast<float>(thumbSize) - 4.0f, h - 0.3f * h) * 0.5f);

    juce::Colour colour = bar.findColour(juce::ScrollBar::thumbColourId, true);
    if (over || down)
        colour = colour.withMultipliedAlpha(2.0f);
    g.setColour(colour);
    g.fillPath(thumb);
    g.setColour(colour.contrasting(over || down ? 0.2f : 0.1f));
    g.strokePath(thumb, juce::PathStrokeType(1.0f));
}

// ---- text buttons

std::unique_ptr<juce::LowLevelGraphicsContext>
DefaultLookAndFeel::createGraphicsContext(const juce::Image& imageToRenderOn, juce::Point<int> origin,
                                          const juce::RectangleList<int>& initialClip)
{
    auto renderer = std::make_unique<WindowRenderer>(imageToRenderOn, origin, initialClip);
    // A window paints into a 32-bit image only when the display takes shared-memory images, and the framework has
    // then cleared the areas to repaint already.
    if (imageToRenderOn.getFormat() == juce::Image::ARGB)
        return renderer;
    // One fill over the clip clears every area of it, without a context of its own for each.
    renderer->saveState();
    renderer->setFill(juce::Colours::transparentBlack); // as Image::clear: black, or transparent where there is alpha
    renderer->fillRect(initialClip.getBounds() - origin, true);
    renderer->restoreState();
    return renderer;
}

void DefaultLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                              bool over, bool down)
{
    const bool on = button.getToggleState();
    juce::Colour base = juce::Colour(0xff515050u)
                            .withMultipliedSaturation(button.hasKeyboardFocus(true) ? 20.0f : 0.9f)
                            .withMultipliedAlpha(on || !button.isEnabled() ? 0.5f : 1.0f);
    const float amount = down ? 0.2f : 0.05f;
    base = base.contrasting(amount);
    if (over || down)
        base = base.contrasting(amount);

    const int w = button.getWidth(), h = button.getHeight();
    if (w <= 0 || h <= 0)
        return;
    g.setColour(background);

    const juce::Colour textOn = button.findColour(juce::TextButton::textColourOnId);
    const juce::Colour textOff = button.findColour(juce::TextButton::textColourOffId);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);

    // Text colours that mark a style of their own.
    if (isZero(textOn))
    {
        if (!on)
        {
            g.fillRect(1, 1, w - 2, h - 2);
            g.setColour(juce::Colour(palette::grey));
            g.drawRect(0, 0, w, h, 1);
        }
        return;
    }
    if (textOff.getARGB() == 0xffff4242u)
    {
        if (on)
        {
            g.setColour(juce::Colour(palette::grey));
        }
        else
        {
            juce::Path corner;
            corner.addTriangle(fw - fh / 2.0f, 0.0f, fw, 0.0f, fw, fh / 2.0f);
            g.fillPath(corner);
            g.setColour(textOff);
        }
        g.drawRect(0, 0, w, h, 1);
        return;
    }
    if (textOn.getARGB() == 0xfffed641u || textOn.getARGB() == 0xff22ff22u)
    {
        if (on)
        {
            juce::Path corner;
            corner.addTriangle(0.0f, fh - fh / 2.0f, 0.0f, fh, fh / 2.0f, fh);
            g.fillPath(corner);
            g.setColour(button.findColour(juce::TextButton::buttonOnColourId));
        }
        else
        {
            g.setColour(juce::Colour(palette::grey));
        }
        g.drawRect(0, 0, w, h, 1);
        return;
    }

    if (h <= 12)
    {
        g.drawRect(0, 0, w, h - 1, 1);
        return;
    }
    // A transparent button (the click overlays) has no body to fill.
    if (w > 10 && !isZero(background))
    {
        g.setColour(base);
        g.fillRoundedRectangle(1.0f, 1.0f, fw - 2.0f, fh - 2.0f, 3.0f);
    }
    g.setColour(juce::Colours::white.withAlpha(0.03f));
    g.fillRect(1, 1, w - 2, h / 2 - 1);

    if (isZero(textOff))
    {
        g.setColour(on ? juce::Colour(palette::accent).withAlpha(0.7f) : juce::Colour(palette::outline));
        g.drawRect(0, 0, w, h, 1);
    }
    else
    {
        g.setColour(on ? textOn : juce::Colour(palette::grey));
        if (w > 10)
            g.drawRoundedRectangle(1.0f, 1.0f, fw - 2.0f, fh - 2.0f, 3.0f, 2.0f);
        else
            g.drawRect(0, 0, w, h, 1);
    }
}

juce::Font DefaultLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    const float limit = buttonHeight == 55 ? 20.0f : 14.0f;
    return arial(juce::jmin(0.9f * static_cast<float>(buttonHeight), limit), juce::Font::bold);
}

void DefaultLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Overlays and image buttons have no text: no font to make and nothing to lay out.
    if (button.getButtonText().isEmpty())
        return;
    const int w = button.getWidth(), h = button.getHeight();
    g.setFont(getTextButtonFont(button, h));
    g.setColour(
        button
            .findColour(button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
            .withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f));

    const int yIndent = juce::jmin(3, button.proportionOfHeight(0.3f));
    const int corner = juce::jmin(w, h) / 4;
    const int left = juce::jmin(5, 2 + corner / (button.isConnectedOnLeft() ? 4 : 2));
    const int right = juce::jmin(5, 2 + corner / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = w - left - right;
    if (textWidth > 0)
        g.drawFittedText(button.getButtonText(), left, yIndent, textWidth, h - 2 * yIndent,
                         juce::Justification::centred, 2);
}

// ---- tick boxes and radio toggles

void DefaultLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool over, bool down)
{
    const float w = static_cast<float>(button.getWidth()), h = static_cast<float>(button.getHeight());
    const float s = juce::jmin(0.75f * h, 15.0f);
    const float top = (h - s) / 2.0f;
    const juce::Rectangle<float> box(1.0f, top, s, s);
    const bool enabled = button.isEnabled();
    const float alpha = !enabled ? 0.3f : (over || down ? 1.0f : 0.8f);
    const juce::Colour accent(palette::accent);
    const juce::Colour text = button.findColour(juce::ToggleButton::textColourId);
    const bool on = button.getToggleState();

    if (button.getRadioGroupId() != 0)
    {
        if (on)
        {
            g.setColour(accent.withMultipliedAlpha(alpha));
            g.drawEllipse(box, 1.0f);
            g.setColour(accent.withAlpha(0.3f));
            g.fillEllipse(box);
            g.setColour(enabled ? accent : accent.withAlpha(0.3f));
            g.fillEllipse(4.0f, top + 3.0f, s - 6.0f, s - 6.0f);
        }
        else
        {
            g.setColour(text.withMultipliedAlpha(alpha));
            g.drawEllipse(box, 1.0f);
        }
    }
    else if (on)
    {
        g.setColour(accent.withMultipliedAlpha(alpha));
        g.drawRect(box, 1.0f);
        g.setColour(accent.withAlpha(0.25f));
        g.fillRect(box);
        juce::Path tick;
        tick.startNewSubPath(2.5f, 3.0f);
        tick.lineTo(4.0f, 6.0f);
        tick.lineTo(7.0f, 0.0f);
        tick.applyTransform(juce::AffineTransform::scale(s / 9.0f).translated(box.getX(), box.getY()));
        g.setColour(enabled ? accent : accent.withAlpha(0.25f));
        g.strokePath(tick, juce::PathStrokeType(2.5f));
    }
    else
    {
        g.setColour(text.withMultipliedAlpha(alpha));
        g.drawRect(box, 1.0f);
    }

    if (w - s - 5.0f > 2.0f)
    {
        g.setColour(text);
        g.setFont(juce::Font(s));
        if (!enabled)
            g.setOpacity(0.5f);
        g.drawFittedText(button.getButtonText(), juce::Rectangle<float>(s + 5.0f, 0.0f, w - s - 7.0f, h).toNearestInt(),
                         juce::Justification::centredLeft, 10);
    }
}

// ---- linear sliders

void DefaultLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float pos,
                                          float minPos, float maxPos, juce::Slider::SliderStyle style,
                                          juce::Slider& slider)
{
    if (style != juce::Slider::LinearBar)
    {
        if (slider.findColour(juce::Slider::thumbColourId).isTransparent())
            return;
        if (slider.getName() != "main" && slider.getName() != "knob")
            drawLinearSliderBackground(g, x, y, width, height, pos, minPos, maxPos, style, slider);
        drawLinearSliderThumb(g, x, y, width, height, pos, minPos, maxPos, style, slider);
        return;
    }

    const juce::Colour background = slider.findColour(juce::Slider::backgroundColourId);
    const juce::Colour outline = slider.findColour(juce::Slider::rotarySliderOutlineColourId);
    const juce::Colour fill = slider.findColour(juce::Slider::rotarySliderFillColourId)
                                  .withMultipliedSaturation(slider.isEnabled() ? 1.0f : 0.5f);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    g.fillAll(background);

    if (!background.isTransparent())
    {
        if (pos > static_cast<float>(x))
        {
            g.setColour(fill);
            g.fillRect(static_cast<float>(x), static_cast<float>(y) + 1.0f, pos - static_cast<float>(x), h - 2.0f);
        }
    }
    else
    {
        // A centred bar: two dark triangles meeting in the middle, the side of the value lit up to it.
        const juce::Point<float> c(0.5f * w + 0.5f, 0.5f * h + 0.5f);
        juce::Path left, right;
        left.addTriangle(1.0f, 1.0f, 1.0f, 1.0f + h, c.x, c.y);
        right.addTriangle(1.0f + w, 1.0f, 1.0f + w, 1.0f + h, c.x, c.y);
        const juce::Colour dark(palette::darkTrack);
        if (pos >= c.x && pos <= c.x + 1.0f)
        {
            g.setColour(dark);
            g.fillPath(left);
            g.fillPath(right);
        }
        else
        {
            const bool below = pos < c.x;
            g.setColour(below ? outline : dark);
            g.fillPath(left);
            g.setColour(below ? dark : outline);
            g.fillPath(right);
            const float k = (below ? c.x - pos : pos - c.x) / c.x * c.y;
            juce::Path value;
            value.addTriangle(pos, c.y - k + 0.5f, pos, c.y + k, c.x, c.y);
            g.setColour(fill);
            g.fillPath(value);
        }
        g.setColour(juce::Colour(0xff5e5e5eu));
        g.drawVerticalLine(static_cast<int>(pos), static_cast<float>(y), static_cast<float>(y) + h);
        if (pos < c.x)
            g.drawVerticalLine(static_cast<int>(pos) - 1, static_cast<float>(y), static_cast<float>(y) + h);
        else if (pos > c.x + 1.0f)
            g.drawVerticalLine(static_cast<int>(pos) + 1, static_cast<float>(y), static_cast<float>(y) + h);
    }

    g.setColour(outline);
    g.drawRect(slider.getLocalBounds(), 1);
}

void DefaultLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float,
                                                    float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const float p = static_cast<float>(juce::jlimit(0.0, 1.0, slider.valueToProportionOfLength(slider.getValue())));
    const juce::Colour fill = slider.findColour(juce::Slider::rotarySliderFillColourId);
    const juce::Colour track = slider.findColour(juce::Slider::trackColourId);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float w = static_cast<float>(width), h = static_cast<float>(height);

    if (slider.isHorizontal())
    {
        const float barH = 0.7f * h;
        const float top = fy + (h - barH) / 2.0f;
        const float filled = juce::jmin(w, p * w);
        g.setColour(fill);
        g.fillRect(fx, top, filled, barH);
        g.setColour(track);
        g.fillRect(fx + filled, top, w - filled, barH);

        const juce::Colour frame = slider.findColour(juce::Slider::backgroundColourId);
        g.setColour(frame);
        g.drawRect(fx + filled, top, w - filled, barH, 1.0f);
        const juce::Rectangle<float> disc(fx - barH / 2.0f, top, barH, barH);
        g.setColour(juce::Colour(palette::darkBack));
        g.fillEllipse(disc);
        g.setColour(frame);
        g.drawEllipse(disc, 1.0f);
        g.setColour(fill);
        g.setFont(arial(barH - 2.0f, juce::Font::plain));
        g.drawText(slider.getName(), disc, juce::Justification::centred, false);
    }
    else
    {
        const float barW = 0.7f * w;
        const float left = fx + (w - barW) / 2.0f;
        const float filled = juce::jmin(h, p * h);
        g.setColour(fill);
        g.fillRect(left, fy + h - filled, barW, filled);
        g.setColour(track);
        g.fillRect(left, fy, barW, h - filled);
    }
}

void DefaultLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float pos, float,
                                               float maxPos, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const bool hover = slider.isEnabled() && (slider.isMouseOverOrDragging() || slider.isMouseButtonDown());
    const juce::Colour thumb = slider.findColour(juce::Slider::thumbColourId)
                                   .withMultipliedSaturation(hover || slider.hasKeyboardFocus(false) ? 1.0f : 1.3f)
                                   .withMultipliedAlpha(hover ? 0.7f : 1.0f);
    const juce::String name = slider.getName();

    if (slider.isHorizontal())
    {
        if (hover)
            drawScaledImage(g, "horFaderCap_png", static_cast<int>(pos) - height / 4, y, 15, 24);
        return;
    }
    if (name == "main")
    {
        const int t = static_cast<int>(pos / static_cast<float>(height) * static_cast<float>(height - 18));
        drawScaledImage(g, "mainFaderCap_png", x + width / 2 - 12, t - 10, 23, 40);
        g.setColour(thumb);
        g.fillRect(x + width / 2 - 2, t - 4, 3, 9);
        g.fillRect(x + width / 2 - 2, t + 14, 3, 9);
    }
    else if (hover || name == "knob")
    {
        const int top = static_cast<int>(pos) - (pos == maxPos ? 1 : 0) - (width / 4 - 1);
        drawScaledImage(g, "sendsFaderCap_png", x + 2, top, 28, 15);
    }
}

// ---- rotary sliders

void DefaultLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float pos,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    if (slider.findColour(juce::Slider::thumbColourId).isTransparent())
        return;
    const juce::Colour fill = slider.findColour(juce::Slider::rotarySliderFillColourId);
    juce::Colour colour = juce::Colour(0x80808080u);
    if (slider.isEnabled())
        colour = fill.withAlpha(slider.isMouseOverOrDragging() ? 1.0f : 0.7f);

    const float r = static_cast<float>(juce::jmin(width / 2, height / 2) - 2);
    const float rx = static_cast<float>(x) + 0.5f * static_cast<float>(width) - r;
    const float ry = static_cast<float>(y) + 0.5f * static_cast<float>(height) - r;

    juce::Path value;
    value.addPieSegment(rx, ry, 2.0f * r, 2.0f * r, startAngle, startAngle + pos * (endAngle - startAngle), 0.0f);
    g.setColour(colour);
    g.fillPath(value);

    const float t = 0.45f * static_cast<float>(juce::jmin(width, height));
    juce::Path outline;
    outline.addPieSegment(rx, ry, 2.0f * r, 2.0f * r, startAngle, endAngle, 0.0f);
    g.setColour(slider.findColour(juce::Slider::rotarySliderOutlineColourId));
    g.strokePath(outline, juce::PathStrokeType(t >= 15.0f ? 1.5f : t * 0.1f));
}

// ---- colour scheme

void setupCustomLookAndFeelColours(juce::LookAndFeel& laf)
{
    struct Entry
    {
        int id;
        juce::uint32 argb;
    };
    static constexpr Entry scheme[] = {
        {juce::Slider::thumbColourId, 0xfffffaf8},
        {juce::Slider::trackColourId, 0xff000000},
        {juce::Slider::rotarySliderOutlineColourId, 0xff8a8a8a},
        {juce::Slider::backgroundColourId, 0xff000000},
        {juce::Slider::textBoxOutlineColourId, 0x00ffffff},
        {juce::Slider::rotarySliderFillColourId, 0xff63a9ff},
        {juce::TextButton::buttonColourId, 0xff8a8a8a},
        {juce::TextButton::textColourOffId, 0xff63a9ff},
        {juce::TextButton::buttonOnColourId, 0xff63a9ff},
        {juce::TextButton::textColourOnId, 0xffededed},
        {juce::TextEditor::textColourId, 0xffededed},
        {juce::TextEditor::backgroundColourId, 0xff000000},
        {juce::TextEditor::outlineColourId, 0xff4b4b4b},
        {juce::TextEditor::focusedOutlineColourId, 0xff63a9ff},
        {juce::TextEditor::highlightedTextColourId, 0xffededed},
        {juce::TextEditor::highlightColourId, 0xff63a9ff},
        {juce::CaretComponent::caretColourId, 0xff63a9ff},
        {juce::DocumentWindow::textColourId, 0xff2d2d2d},
        {juce::ResizableWindow::backgroundColourId, 0x00000000},
        {juce::AlertWindow::textColourId, 0xffededed},
        {juce::AlertWindow::outlineColourId, 0xff63a9ff},
    };
    for (const auto& e : scheme)
        laf.setColour(e.id, juce::Colour(e.argb));
}
