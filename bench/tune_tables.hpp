// The tables kelvara_tune measures: each tuning structure's crossovers, in
// the order they are measured (a value found is in force for those after
// it), and its fields as the header declares them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tune_crossover.hpp"

namespace bench::tune {

struct FieldValue {
    std::string name;
    std::size_t was;  // the header's default
    std::size_t now;  // in force
};

struct Table {
    std::string title;
    std::vector<Crossover> crossovers;
    std::function<std::vector<FieldValue>()> fields;
    std::size_t struct_fields;  // how many the structure holds, to catch one the list lacks
};

Table nat_table();
Table radix_table();

}  // namespace bench::tune
