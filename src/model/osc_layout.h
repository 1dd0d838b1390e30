// The checks every received OSC message passes before oscpack parses it or the tree reads its address. oscpack
// trusts the sizes inside a packet (a blob whose size runs past the datagram crashes it), so the address, the type
// tags and every argument must first be found to lie within the bytes received, with every string NUL-padded to a
// multiple of four so that all parsers agree where it ends.
#pragma once

// True when `data` holds one OSC message whose address, type tags and arguments all lie within `length` bytes in the
// OSC 1.0 layout. Any thread.
bool oscMessageLayoutIsValid(const char* data, int length);

// True when the `length` bytes at `address` name a node exactly as an OSC address: a "/" and one or more components
// separated by single "/", none of them empty and none holding a blank or a control character. The tree's path
// reader is lenient (it takes "ch//01" as "ch" and stops at a blank), which the text format relies on; an OSC address
// that this check refuses names no node, so a received message with it sets nothing. Any thread.
bool oscAddressIsExact(const char* address, int length);
