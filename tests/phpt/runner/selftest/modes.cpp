// modes.cpp (self-test): the modes of the self-test's runner. Each sets
// selftest.mode, so a case can see the order of the settings; two of them
// drive php-embed with several runs in one process and several processes.
#include "mode.h"

const std::vector<Mode> &all_modes()
{
    static const std::vector<Mode> modes = {
        {"plain", Mode::Cli, {"selftest.mode=plain"}, 1, 1, "the fake php"},
        {"twice", Mode::Embed, {"selftest.mode=twice"}, 2, 1, "two runs in one fake php-embed"},
        {"two-processes", Mode::Embed, {"selftest.mode=two-processes"}, 1, 2,
         "one run in each of two fake php-embed processes"},
    };
    return modes;
}
