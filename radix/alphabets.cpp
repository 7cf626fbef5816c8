// The five built-in alphabets.
#include "kelvara/radix/radix.hpp"

namespace radix {

// A character's index is its digit value, so order matters: Rad40's space at index 0 is zero.
const Text DecimalDigs = u"0123456789";
const Text HexDigs = u"0123456789ABCDEF";
const Text BinaryDigs = u"01";
const Text Rad40Digs = u" ABCDEFGHIJKLMNOPQRSTUVWXYZ$.-0123456789";
const Text Base64Digs = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace radix
