#include "radix/tuning.hpp"

#include <cstdlib>

namespace radix::detail {

Tuning& tuning() {
    static Tuning t = [] {
        Tuning v;
        if (const char* e = std::getenv("RT_HORNER")) v.horner_chunks = std::atoi(e);
        if (const char* e = std::getenv("RT_LEAF")) v.leaf_words = std::atoi(e);
        if (const char* e = std::getenv("RT_RECIP")) v.reciprocal_words = std::atoi(e);
        if (const char* e = std::getenv("RT_FEW")) v.few_uses_words = std::atoi(e);
        if (const char* e = std::getenv("RT_MANY")) v.many_uses = std::atoi(e);
        return v;
    }();
    return t;
}

}  // namespace radix::detail
