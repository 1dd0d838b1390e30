// The editor panel of the stereo and dual graphic and VeltroEQ equalisers.
#include "effects/fxgeq.h"

namespace
{
constexpr juce::uint32 faceFill = 0xff161718;
constexpr int faceFillTop = 3;
// No face image: the face is drawn.
const FxFace faces[] = {{FxFace::anyAlgorithm, nullptr}};
} // namespace

Cfxgeq::Cfxgeq() : FxPanel(faces) {}

void Cfxgeq::paintBackground(juce::Graphics& g)
{
    paintDrawnFace(g, juce::Colour(faceFill), faceFillTop);
}
