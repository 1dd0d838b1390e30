// The editor panel of the vintage room.
#include "effects/fxvntroom.h"

namespace
{
constexpr juce::uint32 faceFill = 0xff23262e;
constexpr int faceFillTop = 2;
// No face image: the face is drawn.
const FxFace faces[] = {{FxFace::anyAlgorithm, nullptr}};
} // namespace

Cfxvntroom::Cfxvntroom() : FxPanel(faces) {}

void Cfxvntroom::paintBackground(juce::Graphics& g)
{
    paintDrawnFace(g, juce::Colour(faceFill), faceFillTop);
}
