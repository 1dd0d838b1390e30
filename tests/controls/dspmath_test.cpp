// The filter arithmetic: the design constants, the responses of every shape at its characteristic frequencies, the
// flatness and inverse-pair properties of the shelves and peaks, and finite coefficients at extreme cuts.
#include "controls/dspmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double tolerance = 1e-4;

// The doubled dB response of one section designed with the given arguments, at `at` Hz.
float responseOf(int shape, float f, float g, float q, float at)
{
    double sec[eqSectionSize];
    eqHelper(sec, shape, f, g, q, eqRate96k);
    return eqResponse(sec, 1, at);
}

const float probeFrequencies[] = {20.0f, 63.0f, 200.0f, 1000.0f, 3150.0f, 10000.0f, 20000.0f};
} // namespace

TEST(FilterMath, ConstantsAreTheSinglePrecisionValues)
{
    EXPECT_DOUBLE_EQ(PIdivFS[0], 6.544985080836341e-05);
    EXPECT_DOUBLE_EQ(PIdivFS[1], 7.123793329810724e-05);
    EXPECT_DOUBLE_EQ(PIdivFS[2], 3.2724925404181704e-05);
    EXPECT_DOUBLE_EQ(eqSqrt2, 1.4142135381698608);
}

TEST(FilterMath, PassShapesAreThreeDecibelsDownAtTheirCorner)
{
    struct Case
    {
        int shape;
        float q;
    };
    const Case cases[] = {
        {shapeLowCut, 1.0f}, {shapeHighCut, 1.0f}, {shapeHp1, 1.0f}, {shapeLp1, 1.0f}, {shapeHp2, 0.70710678f}};
    for (const auto& c : cases)
        for (float f : {50.0f, 100.0f, 1000.0f, 8000.0f})
            EXPECT_NEAR(responseOf(c.shape, f, 0.0f, c.q, f), -6.0206, tolerance) << "shape " << c.shape << " at " << f;

    // Far in the pass band they pass 0 dB; far in the stop band they attenuate.
    EXPECT_NEAR(responseOf(shapeLowCut, 100.0f, 0.0f, 1.0f, 10000.0f), 0.0, 1e-3);
    EXPECT_NEAR(responseOf(shapeHighCut, 10000.0f, 0.0f, 1.0f, 100.0f), 0.0, 1e-3);
    EXPECT_LT(responseOf(shapeLowCut, 1000.0f, 0.0f, 1.0f, 100.0f), -70.0f);
    EXPECT_LT(responseOf(shapeHighCut, 1000.0f, 0.0f, 1.0f, 10000.0f), -70.0f);
}

TEST(FilterMath, PeaksAndShelvesReachTheirGain)
{
    // Peaks at their centre are exact; shelves are measured on their plateau, well away from the turnover.
    struct Case
    {
        int shape;
        float f, g, q, at;
        double expected, within;
    };
    const Case cases[] = {
        {shapePeq, 1000.0f, 12.0f, 2.0f, 1000.0f, 24.0, tolerance},
        {shapePeq, 1000.0f, -12.0f, 2.0f, 1000.0f, -24.0, tolerance},
        {shapeVeq, 250.0f, 12.0f, 0.7f, 250.0f, 24.0, tolerance},
        {shapeVeq, 250.0f, -9.0f, 0.7f, 250.0f, -18.0, tolerance},
        {shapeBandPass, 2000.0f, 1.0f, 1.0f, 2000.0f, 0.0, tolerance},
        {shapeBandPass, 2000.0f, 1.0f, 10.0f, 2000.0f, 0.0, tolerance},
        {shapeLowShelf, 1000.0f, 12.0f, 1.0f, 20.0f, 24.0, 0.05},
        {shapeLowShelf, 1000.0f, -12.0f, 1.0f, 20.0f, -24.0, 0.05},
        {shapeHighShelf, 200.0f, 12.0f, 1.0f, 20000.0f, 24.0, 0.05},
        {shapeHighShelf, 200.0f, -12.0f, 1.0f, 20000.0f, -24.0, 0.05},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(responseOf(c.shape, c.f, c.g, c.q, c.at), c.expected, c.within)
            << "shape " << c.shape << " gain " << c.g;

    // A shelf passes 0 dB on its far side.
    EXPECT_NEAR(responseOf(shapeLowShelf, 100.0f, 12.0f, 1.0f, 20000.0f), 0.0, 0.01);
    EXPECT_NEAR(responseOf(shapeHighShelf, 10000.0f, -12.0f, 1.0f, 20.0f), 0.0, 0.01);
}

TEST(FilterMath, ShelvesAndPeaksAreFlatAtZeroGainAndCancelTheirInverse)
{
    for (int shape : {shapeLowShelf, shapePeq, shapeVeq, shapeHighShelf})
    {
        for (float at : probeFrequencies)
            EXPECT_NEAR(responseOf(shape, 1000.0f, 0.0f, 3.0f, at), 0.0, tolerance) << "shape " << shape;

        for (float g : {3.0f, 9.75f, 15.0f})
        {
            double pair[2 * eqSectionSize];
            eqHelper(pair, shape, 640.0f, g, 1.4f, eqRate96k);
            eqHelper(pair + eqSectionSize, shape, 640.0f, -g, 1.4f, eqRate96k);
            for (float at : probeFrequencies)
                EXPECT_NEAR(eqResponse(pair, 2, at), 0.0, tolerance) << "shape " << shape << " gain " << g;
        }
    }
}

TEST(FilterMath, FlatSectionsAndNoSectionsEvaluateToZero)
{
    double flat[3 * eqSectionSize];
    for (int i = 0; i < 3; ++i)
        eqFlatSection(flat + i * eqSectionSize);
    EXPECT_EQ(flat[0], 0.0);
    EXPECT_EQ(flat[1], 1.0);
    for (float at : probeFrequencies)
    {
        EXPECT_NEAR(eqResponse(flat, 3, at), 0.0, tolerance);
        EXPECT_EQ(eqResponse(flat, 0, at), 0.0f);
    }

    // A shape outside the table, or a rate index outside 0-2, designs a flat section.
    double sec[eqSectionSize];
    eqHelper(sec, 24, 1000.0f, 6.0f, 1.0f, eqRate96k);
    EXPECT_NEAR(eqResponse(sec, 1, 1000.0f), 0.0, tolerance);
    eqHelper(sec, shapePeq, 1000.0f, 6.0f, 1.0f, 3);
    EXPECT_NEAR(eqResponse(sec, 1, 1000.0f), 0.0, tolerance);
}

TEST(FilterMath, DeepCutsGiveFiniteCoefficients)
{
    for (int shape : {shapeLowShelf, shapePeq, shapeVeq, shapeHighShelf})
        for (float g : {-89.9f, -90.0f, -120.0f, -400.0f})
        {
            double sec[eqSectionSize];
            eqHelper(sec, shape, 1000.0f, g, 2.0f, eqRate96k);
            for (double c : sec)
                EXPECT_TRUE(std::isfinite(c)) << "shape " << shape << " gain " << g;
            for (float at : probeFrequencies)
                EXPECT_TRUE(std::isfinite(eqResponse(sec, 1, at))) << "shape " << shape << " gain " << g;
        }

    // The peaks treat any gain at or below -90 dB as -90 dB: a notch of -180 (doubled) at the centre.
    EXPECT_NEAR(responseOf(shapePeq, 1000.0f, -120.0f, 2.0f, 1000.0f), -180.0, 0.01);
    EXPECT_NEAR(responseOf(shapeVeq, 1000.0f, -90.0f, 2.0f, 1000.0f), -180.0, 0.01);
}
