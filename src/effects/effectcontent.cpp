// The algorithm-to-panel table of the effect editor: which panel class serves each of the 61 algorithms.
#include "effects/effectcontent.h"

#include "effects/fx3tapdelay.h"
#include "effects/fx4tapdelay.h"
#include "effects/fxchamber.h"
#include "effects/fxchorus.h"
#include "effects/fxdeesser.h"
#include "effects/fxdenhancer.h"
#include "effects/fxdimc.h"
#include "effects/fxdpitch.h"
#include "effects/fxdualfx.h"
#include "effects/fxdunmorcomp.h"
#include "effects/fxenhancer.h"
#include "effects/fxeq1borlan.h"
#include "effects/fxeq5borlan.h"
#include "effects/fxexciter.h"
#include "effects/fxgeq.h"
#include "effects/fxhaldencomp.h"
#include "effects/fxhallrev.h"
#include "effects/fximager.h"
#include "effects/fxlimiter.h"
#include "effects/fxmarlow.h"
#include "effects/fxmoddelay.h"
#include "effects/fxmood.h"
#include "effects/fxpan.h"
#include "effects/fxprentacomp.h"
#include "effects/fxquintor.h"
#include "effects/fxrackamp.h"
#include "effects/fxrevgated.h"
#include "effects/fxrevplate.h"
#include "effects/fxrevrevers.h"
#include "effects/fxrotary.h"
#include "effects/fxsabrex.h"
#include "effects/fxstdelay.h"
#include "effects/fxstpitch.h"
#include "effects/fxsuboct.h"
#include "effects/fxtubestage.h"
#include "effects/fxvntrev.h"
#include "effects/fxvntroom.h"
#include "effects/fxwavdesign.h"

#include <iterator>

namespace
{
using PanelMaker = std::unique_ptr<EffectContent> (*)();

// Wraps the construction of one panel class in a plain function, since a constructor's address
// cannot be taken and the table needs entries of a single type. A class named in the table must
// derive from EffectContent and be constructible without arguments, or its row does not compile.
template <class Panel> std::unique_ptr<EffectContent> make()
{
    // The pointer converts to the base type on return; deleting the panel through it later is well
    // defined because EffectContent's destructor is virtual.
    return std::make_unique<Panel>();
}

// By algorithm number.
const PanelMaker panelMakers[] = {
    make<Cfxhallrev>,    // 0
    make<Cfxhallrev>,    // 1
    make<Cfxhallrev>,    // 2
    make<Cfxhallrev>,    // 3
    make<Cfxrevplate>,   // 4
    make<Cfxhallrev>,    // 5
    make<Cfxrevgated>,   // 6
    make<Cfxrevrevers>,  // 7
    make<Cfxvntroom>,    // 8
    make<Cfxvntrev>,     // 9
    make<Cfxchorus>,     // 10
    make<Cfxchorus>,     // 11
    make<Cfxstpitch>,    // 12
    make<Cfxdpitch>,     // 13
    make<Cfxchamber>,    // 14
    make<Cfxchamber>,    // 15
    make<Cfxchamber>,    // 16
    make<Cfxdualfx>,     // 17
    make<Cfxdualfx>,     // 18
    make<Cfxmoddelay>,   // 19
    make<Cfxstdelay>,    // 20
    make<Cfx3tapdelay>,  // 21
    make<Cfx4tapdelay>,  // 22
    make<Cfxgeq>,        // 23
    make<Cfxgeq>,        // 24
    make<Cfxgeq>,        // 25
    make<Cfxgeq>,        // 26
    make<Cfxchorus>,     // 27
    make<Cfxrotary>,     // 28
    make<Cfxwavdesign>,  // 29
    make<Cfxlimiter>,    // 30
    make<Cfxenhancer>,   // 31
    make<Cfxdenhancer>,  // 32
    make<Cfxexciter>,    // 33
    make<Cfxexciter>,    // 34
    make<Cfxrackamp>,    // 35
    make<Cfxrackamp>,    // 36
    make<Cfxtubestage>,  // 37
    make<Cfxtubestage>,  // 38
    make<Cfximager>,     // 39
    make<Cfxpan>,        // 40
    make<Cfxmood>,       // 41
    make<Cfxdeesser>,    // 42
    make<Cfxdeesser>,    // 43
    make<Cfxeq1borlan>,  // 44
    make<Cfxeq1borlan>,  // 45
    make<Cfxeq5borlan>,  // 46
    make<Cfxeq5borlan>,  // 47
    make<Cfxhaldencomp>, // 48
    make<Cfxhaldencomp>, // 49
    make<Cfxhaldencomp>, // 50
    make<Cfxdunmorcomp>, // 51
    make<Cfxdunmorcomp>, // 52
    make<Cfxprentacomp>, // 53
    make<Cfxprentacomp>, // 54
    make<Cfxsabrex>,     // 55
    make<Cfxmarlow>,     // 56
    make<Cfxsuboct>,     // 57
    make<Cfxdimc>,       // 58
    make<Cfxquintor>,    // 59
    make<Cfxquintor>,    // 60
};
// The array takes its length from its rows, so a dropped or added row stops the build here. Two
// swapped rows still pass: the position alone decides the algorithm, and the numbers beside the
// rows are only comments.
static_assert(std::size(panelMakers) == 61, "one panel per algorithm");
} // namespace

// Each call builds a fresh panel that the caller owns. Several numbers can share a class (0 and 5
// both give Cfxhallrev), so the panel does not know its algorithm until setParams tells it.
std::unique_ptr<EffectContent> makeEffectContent(int alg)
{
    // Both ends are checked before the table is indexed: 60 reaches the last row, while -1 and 61
    // give null, which EffectComponent accepts as a window without a panel.
    if (alg < 0 || alg >= static_cast<int>(std::size(panelMakers)))
        return nullptr;
    // The table holds functions, not panels, so only the chosen panel is constructed, and only
    // now.
    return panelMakers[alg]();
}
