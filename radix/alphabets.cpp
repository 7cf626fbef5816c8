// The five built-in alphabets, in the order of the base buttons.
#include "kelvara/radix/radix.hpp"

namespace radix {

const Text DecimalDigs = u"0123456789";
const Text HexDigs = u"0123456789ABCDEF";
const Text BinaryDigs = u"01";
const Text Rad40Digs = u" ABCDEFGHIJKLMNOPQRSTUVWXYZ$.-0123456789";
const Text Base64Digs = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

const Text& BuiltInDigs(int index) {
    switch (index) {
        case 1:
            return HexDigs;
        case 2:
            return BinaryDigs;
        case 3:
            return Rad40Digs;
        case 4:
            return Base64Digs;
        default:
            return DecimalDigs;
    }
}

}  // namespace radix
