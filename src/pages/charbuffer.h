// `charbuffer`, the characters allowed in names: the name boxes of the strips, the snapshots and the mixer restrict
// their typing to these 82 characters.
#pragma once

// The capital letters, a blank, the small letters, a line feed, the digits 1 to 9 and 0, then .:_-,!#$%&'()*+[]?
inline const char* const charbuffer =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz\n1234567890.:_-,!#$%&'()*+[]?";
