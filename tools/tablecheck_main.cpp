// kalibet_tablecheck: verifies a tables file the way the CI test does.
//
//   kalibet_tablecheck [FILE]    (default: data/tablas.bin of the source tree)
//
// Prints one line per problem and exits with 1 when there is any.

#include "tablecheck.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fputs("usage: kalibet_tablecheck [FILE]\n", stderr);
        return 2;
    }
    const std::filesystem::path file =
        argc == 2 ? std::filesystem::path(argv[1])
                  : std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / "tablas.bin";
    const kalibet::tools::TablesCheck check = kalibet::tools::checkTablesFile(file);
    for (const auto& problem : check.problems) {
        std::printf("%s\n", problem.text.c_str());
    }
    if (!check.ok()) {
        std::printf("%s: %zu problems\n", file.string().c_str(), check.problems.size());
        return 1;
    }
    std::printf("%s: %zu tables, all verified\n", file.string().c_str(), check.tables.size());
    return 0;
}
