// The conversions transcribed digit by digit on '0'/'1' texts: the
// place-value reading with each digit's value and the base decomposed into
// their eight low bits, and the writing by repeated long division by the
// base. Slow, but plainly right for alphabets of 2 to 255 characters.
#pragma once

#include "kelvara/radix/radix.hpp"

namespace radix::testing {

BitString reference_read(const Text& a, const Text& aDigs, bool& BadInput);

// rDigs has at least two characters.
Text reference_write(const BitString& bsv, const Text& rDigs);

}  // namespace radix::testing
