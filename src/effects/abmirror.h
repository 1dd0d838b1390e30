// The A/B mirror of one effect unit: while the unit's A/B link is set, each change of a parameter of one half of a
// dual algorithm is copied onto its partner in the other half (parameter i and i + n/2 of an algorithm with n
// parameters).
//
// Design note. Change records carry the parameter, not its value, and reach the page later. The partner's own
// record (the echo of a copy) would copy the partner's value back at that later moment, and when the user has moved
// the first parameter again in between, that older value would overwrite the newer one and be sent to the mixer. So
// the mirror remembers each partner it changed and the position it wrote, and lets the partner's next record pass
// without copying back while the partner still holds that position. A copy that changes nothing posts no record and
// is not remembered; a parameter that holds a placeholder (not valid) is never copied.
#pragma once

#include <array>

class Cfxunit;
class Cnode;

class FxAbMirror
{
public:
    static constexpr int maxParams = 64;

    // The partner index of parameter `index` of an algorithm of `count` parameters, -1 when it has none (an index
    // outside the count, or its own partner).
    static int partnerOf(int index, int count);

    // A change record of `par` arrived: copies it onto its partner in `unit` unless it is the echo of the mirror's
    // own copy. Only parameters of the unit's current algorithm are copied. GUI thread.
    void changed(Cfxunit& unit, Cnode* par);
    // Forgets every remembered copy (after a type change). GUI thread.
    void forget();

private:
    std::array<int, maxParams> written = filled();

    static std::array<int, maxParams> filled()
    {
        std::array<int, maxParams> a{};
        a.fill(-1);
        return a;
    }
};
