// The five built-in alphabets, in the order of the base buttons.
#include "radix/radix.hpp"

namespace radix {

const Text DecimalDigs = u"0123456789";
const Text HexDigs = u"0123456789ABCDEF";
const Text BinaryDigs = u"01";
const Text Rad40Digs = u" ABCDEFGHIJKLMNOPQRSTUVWXYZ$.-0123456789";
const Text Base64Digs = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

const Text& BuiltInDigs(Base base) {
    switch (base) {
        case Base::Decimal:
            return DecimalDigs;
        case Base::Hex:
            return HexDigs;
        case Base::Binary:
            return BinaryDigs;
        case Base::Rad40:
            return Rad40Digs;
        case Base::Base64:
            return Base64Digs;
    }
    return DecimalDigs;  // no other value is ever made
}

}  // namespace radix
