/*
 * Puts kVersion into the fixed wording of the About box.
 */
#include "about_text.hpp"

#include "version.hpp"

namespace ui {

calc::Text aboutText() {
    // Starting from a Text makes each + join strings; two bare literals cannot be added.
    return calc::Text(
               u"Kelvara is an experimental calculator which can handle very large numbers\r\n"
               u"with up to > 600 decimal digits (2048 binary bits).\r\n"
               u"Kelvara ") +
           kVersion +
           u", written by the Kelvara developers, 2026.\r\n"
           u"           Inquiries: kelvara-developers@example.org";
}

}  // namespace ui
