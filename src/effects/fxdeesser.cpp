// The editor panel of the de-esser: knobs and indicator lights 0 and 1 on the left-hand pair's Low and High; the
// right-hand pair on the same two while the stereo algorithm runs in stereo mode, else on its own two; a change of the
// mode binds the right-hand pair again. The indicator lights only show whether a band works: a click on one changes
// nothing (a flip would throw a band's amount to 0 or 1). Meter elements 2-5 feed the four arcs.
#include "effects/fxdeesser.h"

#include "images/ImageResources.h"
#include "model/pfactory.h"

namespace
{
constexpr int stereoAlgorithm = 42;
constexpr int dualAlgorithm = 43;
constexpr int modeIndex = 5;
constexpr int rightPairShift = 2;
constexpr float meterScale = 0.000488f;

int secondGender(int, int, int alg)
{
    return alg == dualAlgorithm ? 5 : 4;
}
int modeOf(int, int, int alg)
{
    return alg == stereoAlgorithm ? modeIndex : -1;
}

const FxFace faces[] = {{FxFace::anyAlgorithm, "DeEsser_backgnd_png"}};

constexpr const char* knob = "DeEsserRotary_WH_png";
constexpr const char* green = "button_green_png";

std::vector<FxWidget> rows()
{
    return {
        fxKnob(0, 108, 50, knob, 65),
        fxKnob(1, 266, 50, knob, 65),
        fxKnob(2, 448, 50, knob, 65),
        fxKnob(3, 604, 50, knob, 65),
        fxStackedSwitch(0, 167, 80, green, FxBind::display),
        fxStackedSwitch(1, 221, 80, green, FxBind::display),
        fxStackedSwitch(2, 507, 80, green, FxBind::display),
        fxStackedSwitch(3, 561, 80, green, FxBind::display),
        fxStackedSwitch(4, 194, 80, "button_blue_png"),
        fxStackedSwitch(computedParam(secondGender, 0), 534, 80, "button_blue_png"),
        fxStackedSwitch(computedParam(modeOf, 0), 366, 80, "button_amber_png"),
    };
}

constexpr juce::Point<int> arcPlaces[Cfxdeesser::meters] = {{77, 64}, {282, 64}, {417, 64}, {622, 64}};
constexpr int arcSize = 50;

// Draws frame `frame` of a strip of `count` frames stacked one above the other.
void drawStacked(juce::Graphics& g, const char* name, int count, int frame, int x, int y)
{
    const juce::Image strip = corvel::getImage(name);
    const int h = strip.getHeight() / count;
    g.drawImage(strip, x, y, strip.getWidth(), h, 0, frame * h, strip.getWidth(), h);
}
} // namespace

Cfxdeesser::Cfxdeesser() : FxPanel(faces, rows())
{
    for (int j = 0; j < meters; ++j)
    {
        auto& arc = arcs[static_cast<size_t>(j)];
        arc = std::make_unique<Cdeessermtr>(j);
        arc->setBounds(arcPlaces[j].x, arcPlaces[j].y, arcSize, arcSize);
        arc->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*arc);
    }
    // The knobs stand over their arcs.
    for (int k = 0; k < 4; ++k)
        getWidget(k)->toFront(false);
}

bool Cfxdeesser::dual() const
{
    return getAlgorithm() == dualAlgorithm;
}

bool Cfxdeesser::linked() const
{
    if (dual())
        return false;
    Cparam* mode = resolve(unitParam(modeIndex));
    return mode != nullptr && mode->getInt() == 0;
}

Cparam* Cfxdeesser::paramFor(int row, const FxRef& ref) const
{
    const int band = row % firstIndicatorRow;
    const bool rightPair = row < firstGenderRow && band >= rightPairShift;
    if (rightPair && linked())
        return resolve(unitParam(band - rightPairShift));
    return resolve(ref);
}

int Cfxdeesser::parameterChanged(const void* changed)
{
    if (dual() || changed == nullptr || changed != resolve(unitParam(modeIndex)))
        return 0;
    for (int band = rightPairShift; band < 4; ++band)
    {
        bindRow(band);
        bindRow(firstIndicatorRow + band);
    }
    repaint();
    return 1;
}

void Cfxdeesser::meterChanged(const int16_t* block)
{
    for (int j = 0; j < meters; ++j)
        arcs[static_cast<size_t>(j)]->setGR(static_cast<float>(block[2 + j]) * meterScale);
}

std::pair<int, int> Cfxdeesser::legendFrames() const
{
    if (dual())
        return {0, 1};
    return linked() ? std::pair{2, 3} : std::pair{4, 5};
}

void Cfxdeesser::paintOver(juce::Graphics& g)
{
    const bool isDual = dual();
    drawStacked(g, "button_sds_dss_png", 2, isDual ? 1 : 0, 339, 7);
    drawStacked(g, "button_dualmono_stereo_png", 2, isDual ? 0 : 1, 327, 106);
    const auto [left, right] = legendFrames();
    drawStacked(g, "button_ABLRMS_png", 6, left, 187, 62);
    drawStacked(g, "button_ABLRMS_png", 6, right, 527, 62);
    if (!isDual)
        g.drawImageAt(corvel::getImage("MS_process_png"), 350, 67);
}
