// The application queue's record: 16 bytes, copied and compared as a raw block, so its padding is an explicit field
// that is always zero. Kinds: 'N' a parameter changed here, 'I' a parameter changed because the mixer said so, 'O' a
// received OSC message to apply, 'X' a block of parameter text to apply, 'M' a meter row, 'T' the GUI tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct sMSG
{
    char kind = 0;       // record kind, a character
    uint8_t op = 0;      // Tnodetype of the notifying node, or a sub-code
    uint16_t id = 0;     // node id, meter slot, or byte length of a raw OSC message
    uint32_t zero = 0;   // always 0
    void* ptr = nullptr; // the changed parameter, a custom header's pointer, or the record's payload
};

static_assert(sizeof(sMSG) == 16, "a queue record is 16 bytes");
static_assert(std::is_standard_layout<sMSG>::value && std::is_trivially_copyable<sMSG>::value,
              "queue records are copied and compared as raw bytes");
static_assert(offsetof(sMSG, kind) == 0 && offsetof(sMSG, op) == 1 && offsetof(sMSG, id) == 2 &&
                  offsetof(sMSG, zero) == 4 && offsetof(sMSG, ptr) == 8,
              "queue record layout: kind, op, 16-bit id, four zero bytes, pointer");
