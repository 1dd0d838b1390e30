// Every effect type opens a working panel: controls bound to the slot's parameters and shown. The panels' own tests
// check each face and what each control shows; this one keeps any type from being left with a bare face.
#include "effects/panel_fixture.h"

#include "model/dfactory.h"

#include <gtest/gtest.h>

namespace corvel::test
{
namespace
{
TEST_F(PanelTest, EveryEffectTypeOpensAPanelWithShownBoundControls)
{
    for (int alg = 0; alg < Cfxdsp::numAlgorithms; ++alg)
    {
        SCOPED_TRACE(alg);
        FxPanel& p = open(alg);
        int bound = 0;
        for (int row = 0; row < p.getWidgetCount(); ++row)
            if (p.getBound(row) != nullptr && p.getWidget(row) != nullptr && p.getWidget(row)->isVisible())
                ++bound;
        EXPECT_GT(bound, 0) << "no control of the panel is bound to the slot";
    }
}
} // namespace
} // namespace corvel::test
