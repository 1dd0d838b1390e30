// `FxPanel`, the common part of the effect editor panels: the stored slot, layer and algorithm, and the device face
// drawn by algorithm. A panel class names its faces in a table (algorithm, image), or the colours of a drawn face,
// and paints over the face in `paintOver`.
#pragma once

#include "effects/effectcontent.h"

#include <cstddef>

// One face of a panel: the image drawn at (0, 0) for algorithm `alg` (anyAlgorithm: for every algorithm the table
// names no other face for).
struct FxFace
{
    static constexpr int anyAlgorithm = -1;
    int alg;
    const char* image;
};

// The face of a panel without a face image: the outline and the top line in the text colour around `fill`, which
// starts at row `fillTop`.
struct FxDrawnFace
{
    juce::uint32 fill;
    int fillTop;
};

class FxPanel : public EffectContent
{
public:
    // Stores slot, layer and algorithm and repaints. GUI thread.
    void setParams(int slot, int layer, int alg) override;
    // Nothing of the panel's: 0. GUI thread.
    int processMessage(sMSG* msg) override;
    // The face, then what the panel draws over it. GUI thread.
    void paint(juce::Graphics& g) override;

    int getSlot() const { return slot; }
    int getLayer() const { return layer; }
    int getAlgorithm() const { return alg; }
    // The face image's resource name for `algorithm`, null when the panel has none for it.
    const char* faceFor(int algorithm) const;

protected:
    template <size_t N> explicit FxPanel(const FxFace (&table)[N]) : faceTable(table), faceCount(static_cast<int>(N)) {}
    explicit FxPanel(FxDrawnFace face) : drawnFace(face) {}

    // Draws the face of the stored algorithm at (0, 0), or the drawn face.
    virtual void paintBackground(juce::Graphics& g);
    virtual void paintOver(juce::Graphics& g) { (void)g; }

private:
    const FxFace* faceTable = nullptr;
    int faceCount = 0;
    FxDrawnFace drawnFace{0, 0};
    int slot = -1;
    int layer = 0;
    int alg = -1;
};
