// The layout check every received OSC message passes before oscpack parses it. oscpack trusts the sizes inside a
// packet (a blob whose size runs past the datagram crashes it), so the address, the type tags and every argument must
// first be found to lie within the bytes received, with every string NUL-padded to a multiple of four so that all
// parsers agree where it ends.
#pragma once

// True when `data` holds one OSC message whose address, type tags and arguments all lie within `length` bytes in the
// OSC 1.0 layout. Any thread.
bool oscMessageLayoutIsValid(const char* data, int length);
