// kelvara_tune: measures every crossover of the word core's and the
// conversions' tuning tables on this machine and prints the tables as the
// headers declare them, to replace their defaults. Run it pinned to one idle
// core (taskset -c N); --quick measures two sizes each, once, to show that
// it runs, and its values are not for committing. Fields named after the
// options are the only ones measured.
#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>

#include "tune_tables.hpp"

namespace {

using bench::tune::Budget;
using bench::tune::Crossover;
using bench::tune::Table;

// Less than this away from 1, a ratio moves no threshold.
constexpr double kMargin = 0.03;

std::string cpu_model() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
    return "an unnamed CPU";
}

// Measures c at the sizes given, and twice more past an end where the best
// size lies there; puts the value chosen in force and prints how it was found.
void tune(Crossover c, const Budget& budget) {
    if (budget.quick && c.sizes.size() > 2) c.sizes.resize(2);
    std::cout << "// " << c.field << " (time with it at the size over without):";
    std::map<std::size_t, double> measured;
    std::vector<std::size_t> todo = c.sizes;
    bench::tune::Verdict verdict;
    for (int round = 0;; ++round) {
        for (std::size_t n : todo) {
            measured[n] = bench::tune::median_ratio(c.at(n), budget);
            std::cout << ' ' << n << ' ' << std::fixed << std::setprecision(3) << measured[n] << std::flush;
        }
        c.sizes.clear();
        std::vector<double> ratios;
        for (const auto& [n, r] : measured) {
            c.sizes.push_back(n);
            ratios.push_back(r);
        }
        verdict = bench::tune::choose(c, ratios, kMargin);
        if (!c.extends || budget.quick || round == 2 || verdict.edge == 0) break;
        todo = bench::tune::beyond(c.sizes, verdict.edge > 0, c.below + 2);
        if (todo.empty()) break;
    }
    c.apply(verdict.value);
    std::cout << "\n//   -> " << verdict.value << ", " << verdict.note << '\n';
}

// The table as the header declares it; false when the structure holds a
// field the table does not know.
bool print(const Table& table) {
    const auto fields = table.fields();
    std::cout << "// " << table.title << "\nstruct Tuning {\n";
    for (const auto& f : fields) {
        std::cout << "    std::size_t " << f.name << " = " << f.now << ';';
        if (f.now != f.was) std::cout << "  // was " << f.was;
        std::cout << '\n';
    }
    std::cout << "};\n";
    if (fields.size() == table.struct_fields) return true;
    std::cerr << "kelvara_tune: " << table.title << " has " << table.struct_fields << " fields, the program knows "
              << fields.size() << ": add the new one to its table\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> only(argv + 1, argv + argc);
    const bool quick = !only.empty() && only.front() == "--quick";
    if (quick) only.erase(only.begin());
    if (!only.empty() && only.front().rfind("-", 0) == 0) {
        std::cerr << "usage: kelvara_tune [--quick] [field...]\n";
        return 2;
    }
    const Budget budget = quick ? Budget{0, 1, 1, true} : Budget{0.4, 7, 1001, false};
    std::cout << "// kelvara_tune on " << cpu_model() << (quick ? ", --quick (not measured values)" : "") << '\n';
    bool complete = true;
    for (const Table& table : {bench::tune::nat_table(), bench::tune::radix_table()}) {
        for (const Crossover& c : table.crossovers)
            if (only.empty() || std::find(only.begin(), only.end(), c.field) != only.end()) tune(c, budget);
        complete = print(table) && complete;
    }
    return complete ? 0 : 1;
}
