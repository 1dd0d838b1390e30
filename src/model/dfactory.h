// The effect catalogue: the fixed table of the 61 effect algorithms the mixer's effect units run (`Cfxdsp::fxdefs`,
// one row per algorithm: short name, group, insert and dual flags, parameter count and parameter rows), one constant
// table of parameter rows per algorithm (`Cfxdsp::fxparcfg_<name>`: range, steps, format, unit, default, name and,
// for an enumeration, its texts), the mixer's type order (`Cfxdsp::fxalg`) and the operations that turn a row into
// the value law of an effect parameter slot.
//
// Design note. Two numberings meet here. The mixer's type value of an algorithm (the position of a unit's "type"
// parameter, its OSC integer and the order of every type list shown) differs from the catalogue row (the algorithm
// number that the effect pages, the thumbnails and the display names are indexed by); `getAlgNum` maps the first to
// the second through `fxalg`. A parameter row with the empty format is an enumeration whose texts it carries; any
// other row is a linear law of `steps` positions, or a logarithmic law of -steps positions when steps is negative.
// Everything here is constant data and may be read from any thread.
#pragma once

#include "model/pfactory.h"

#include <cstdint>

// One parameter of an algorithm.
struct sFxparcfg
{
    float min;                // lowest value (an enumeration: 0)
    float max;                // highest value (an enumeration: count - 1)
    int32_t steps;            // positions; negative: a logarithmic law of -steps positions; an enumeration: its texts
    const char* format;       // myspf format of the value text; "" marks an enumeration
    Tunit unit;               // unit of the value
    float def;                // value loaded when the algorithm is chosen offline (an enumeration: the text's index)
    const char* name;         // parameter name
    const char* const* texts; // an enumeration's `steps` texts; null for every other row
};

// One algorithm of the catalogue.
struct sFxdef
{
    const char* name;      // short name, as the type enumeration and the text files write it
    int32_t group;         // 1-12
    uint8_t insert;        // 1: an insert algorithm
    uint8_t dual;          // 1: the parameters form an A half and a B half
    int32_t count;         // number of parameters, 1-64
    const sFxparcfg* rows; // `count` parameter rows
};

// The enumeration texts of the catalogue's parameter rows.
extern const char* const fxonoff_txt[2];       // "OFF", "ON"
extern const char* const fxoutput_txt[2];      // "FRONT", "REAR"
extern const char* const fxpattern_txt[14];    // delay patterns "1/4" .. "1X"
extern const char* const fxmodfactor_txt[4];   // "1", "1/2", "2/3", "3/2"
extern const char* const fxserial_txt[2];      // "PAR", "SER"
extern const char* const fxrtype_txt[3];       // "AMB", "CLUB", "HALL"
extern const char* const fxdlymode_txt[3];     // "ST", "X", "M"
extern const char* const fxfactor_txt[9];      // delay factors "1/4" .. "3"
extern const char* const fxrotastop_txt[2];    // "RUN", "STOP"
extern const char* const fxrotafast_txt[2];    // "SLOW", "FAST"
extern const char* const fxfiltmode_txt[4];    // "LP", "HP", "BP", "NO"
extern const char* const fxwave_txt[7];        // "TRI" .. "RND"
extern const char* const fxpoles_txt[2];       // "2POL", "4POL"
extern const char* const fxgender_txt[2];      // "FEM", "MALE"
extern const char* const fxstms_txt[2];        // "ST", "MS"
extern const char* const fxp1alofreq_txt[4];   // "20" .. "100"
extern const char* const fxp1ahifreq_txt[7];   // "3k" .. "16k"
extern const char* const fxp1aattenf_txt[3];   // "5k", "10k", "20k"
extern const char* const fxpq5lofreq_txt[5];   // "200" .. "1000"
extern const char* const fxpq5midfreq_txt[11]; // "200" .. "7k"
extern const char* const fxpq5hifreq_txt[5];   // "1k5" .. "5k"
extern const char* const fxdnmmode_txt[2];     // "COMP", "LIM"
extern const char* const fxprnratio_txt[5];    // "4", "8", "12", "20", "ALL"
extern const char* const fxmrlmode_txt[2];     // "ST", "M/S"
extern const char* const fxsubrange_txt[3];    // "LO", "MID", "HI"
extern const char* const fxdimcmode_txt[2];    // "M", "ST"
extern const char* const fxsolobd_txt[6];      // "OFF", "Bd1" .. "Bd5"
extern const char* const fxslope_txt[2];       // "12", "48"
extern const char* const fxkwbratio_txt[14];   // "1.1" .. "10", "LIM"
extern const char* const fxmetersel_txt[3];    // "GR", "PEAK", "SBC"

// The 61 short names in the mixer's type order: entry v is the name of catalogue row fxalg[v]. The text table of
// every effect unit's "type" enumeration.
extern const char* const fxtype_txt[61];

// The catalogue. It holds no data of its own: every operation reads the constant tables, so the one global `fxdsp`
// serves every thread.
class Cfxdsp
{
public:
    static constexpr int numAlgorithms = 61;
    static constexpr int maxParams = 64;

    // The catalogue row of a mixer type value, -1 outside 0-60.
    int getAlgNum(int typeValue) const;
    // The parameter count of a row; 0 for a row outside 0-60.
    int numParams(int row) const;
    // The dual flag (0 or 1), the group (1-12) and the insert flag (0 or 1) of a row; 0 outside 0-60.
    int isDual(int row) const;
    int getAlgType(int row) const;
    int isInsert(int row) const;
    // The short name of a row; "" outside 0-60.
    const char* algShortName(int row) const;
    // Always 61; the argument is ignored.
    int algCount(int) const { return numAlgorithms; }
    // The name of parameter `index` of a row, or "" when the index is not below the row's count.
    const char* getParamName(int row, int index) const;
    // The parameter row itself, or null outside the row's count.
    const sFxparcfg* getParam(int row, int index) const;

    // Redefines `param` as parameter `index` of `row` (through define or defineEnum, so the law changes as one unit
    // and nothing is posted). A row or index outside the catalogue is an internal error: it asserts and leaves
    // `param` unchanged. The thread that owns the unit's type change.
    void defineParam(int row, int index, Cparam* param) const;
    // Sets `param` to the row's default through the float setter (an enumeration takes the position equal to the
    // default); it posts its record like any change. Same error rule and thread as defineParam.
    void setDefaultValue(int row, int index, Cparam* param) const;

    // Periodic work of the effects; there is none.
    void fxperiodic(int) const {}

    static const sFxdef fxdefs[numAlgorithms];
    static const uint8_t fxalg[numAlgorithms];

    // The parameter rows, one table per algorithm, named by the short name ("/" written "_", HLD1M as HLD1).
    static const sFxparcfg fxparcfg_HALL[12];
    static const sFxparcfg fxparcfg_CHAM[16];
    static const sFxparcfg fxparcfg_ROOM[16];
    static const sFxparcfg fxparcfg_RPLT[16];
    static const sFxparcfg fxparcfg_PLAT[12];
    static const sFxparcfg fxparcfg_AMBI[10];
    static const sFxparcfg fxparcfg_GATE[10];
    static const sFxparcfg fxparcfg_RVRS[9];
    static const sFxparcfg fxparcfg_VRM[13];
    static const sFxparcfg fxparcfg_VREV[10];
    static const sFxparcfg fxparcfg_CRS[11];
    static const sFxparcfg fxparcfg_FLNG[12];
    static const sFxparcfg fxparcfg_PIT[6];
    static const sFxparcfg fxparcfg_PIT2[12];
    static const sFxparcfg fxparcfg_CR_R[12];
    static const sFxparcfg fxparcfg_FL_R[12];
    static const sFxparcfg fxparcfg_D_RV[12];
    static const sFxparcfg fxparcfg_D_CR[12];
    static const sFxparcfg fxparcfg_D_FL[12];
    static const sFxparcfg fxparcfg_MODD[13];
    static const sFxparcfg fxparcfg_DLY[12];
    static const sFxparcfg fxparcfg_3TAP[15];
    static const sFxparcfg fxparcfg_4TAP[15];
    static const sFxparcfg fxparcfg_GEQ[32];
    static const sFxparcfg fxparcfg_GEQ2[64];
    static const sFxparcfg fxparcfg_TEQ[32];
    static const sFxparcfg fxparcfg_TEQ2[64];
    static const sFxparcfg fxparcfg_PHAS[12];
    static const sFxparcfg fxparcfg_ROTA[8];
    static const sFxparcfg fxparcfg_WAVD[6];
    static const sFxparcfg fxparcfg_LIM[8];
    static const sFxparcfg fxparcfg_ENH[9];
    static const sFxparcfg fxparcfg_ENH2[16];
    static const sFxparcfg fxparcfg_EXC[7];
    static const sFxparcfg fxparcfg_EXC2[14];
    static const sFxparcfg fxparcfg_AMP[9];
    static const sFxparcfg fxparcfg_AMP2[18];
    static const sFxparcfg fxparcfg_DRV[10];
    static const sFxparcfg fxparcfg_DRV2[20];
    static const sFxparcfg fxparcfg_IMG[7];
    static const sFxparcfg fxparcfg_PAN[9];
    static const sFxparcfg fxparcfg_FILT[14];
    static const sFxparcfg fxparcfg_DES[6];
    static const sFxparcfg fxparcfg_DES2[6];
    static const sFxparcfg fxparcfg_P1A[11];
    static const sFxparcfg fxparcfg_P1A2[22];
    static const sFxparcfg fxparcfg_PQ5[9];
    static const sFxparcfg fxparcfg_PQ5S[18];
    static const sFxparcfg fxparcfg_HLD[7];
    static const sFxparcfg fxparcfg_HLD1[13];
    static const sFxparcfg fxparcfg_HLD2[14];
    static const sFxparcfg fxparcfg_DNM[5];
    static const sFxparcfg fxparcfg_DNM2[10];
    static const sFxparcfg fxparcfg_PRN[6];
    static const sFxparcfg fxparcfg_PRN2[12];
    static const sFxparcfg fxparcfg_SBR[8];
    static const sFxparcfg fxparcfg_MRL[8];
    static const sFxparcfg fxparcfg_SUB[10];
    static const sFxparcfg fxparcfg_DIMC[7];
    static const sFxparcfg fxparcfg_KWB[29];
    static const sFxparcfg fxparcfg_KWB2[58];
};

// The catalogue object every subsystem uses.
extern const Cfxdsp fxdsp;
