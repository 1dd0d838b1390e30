// The panel base: binding state and the face by algorithm; the effect meter block and parameter helpers of the
// contract.
#include "effects/fxpanel.h"

#include "images/ImageResources.h"
#include "model/os_msg.h"
#include "model/pfactory_root.h"

namespace
{
constexpr juce::uint32 faceLine = 0xffededed;
} // namespace

const int16_t* effectMeterBlock(const sMSG* msg, int slot)
{
    if (msg == nullptr || !isMeterRecord(*msg) || msg->id != effectMeterSlot || msg->ptr == nullptr || slot < 0 ||
        slot >= Croot::numFxUnits)
        return nullptr;
    return static_cast<const int16_t*>(msg->ptr) + effectMeterValues * slot;
}

Cparam* effectParam(int slot, int index)
{
    if (root == nullptr || slot < 0 || slot >= Croot::numFxUnits || index < 0 || index >= Cfxunit::numSlots)
        return nullptr;
    return root->fx[slot]->par[index];
}

void FxPanel::setParams(int s, int l, int a)
{
    slot = s;
    layer = l;
    alg = a;
    repaint();
}

int FxPanel::processMessage(sMSG*)
{
    return 0;
}

void FxPanel::paint(juce::Graphics& g)
{
    paintBackground(g);
    paintOver(g);
}

const char* FxPanel::faceFor(int algorithm) const
{
    const char* fallback = nullptr;
    for (int k = 0; k < faceCount; ++k)
    {
        if (faceTable[k].alg == algorithm)
            return faceTable[k].image;
        if (faceTable[k].alg == FxFace::anyAlgorithm)
            fallback = faceTable[k].image;
    }
    return fallback;
}

void FxPanel::paintBackground(juce::Graphics& g)
{
    if (faceTable == nullptr)
    {
        g.setColour(juce::Colour(faceLine));
        g.drawRect(0, 0, faceWidth, faceHeight, 1);
        g.drawRect(1, 1, faceWidth - 2, 2, 1);
        g.setColour(juce::Colour(drawnFace.fill));
        g.fillRect(1, drawnFace.fillTop, faceWidth - 2, 205);
    }
    else if (const char* name = faceFor(alg))
        g.drawImageAt(corvel::getImage(name), 0, 0);
}
