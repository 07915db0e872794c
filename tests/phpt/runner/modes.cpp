// modes.cpp: the table of modes the runner knows. Adding a mode (the
// cache on or off, a miss, a hit from shared memory, a hit from a disk
// cache file) is one more row here.
#include "mode.h"

const std::vector<Mode> &all_modes()
{
    static const std::vector<Mode> modes = {
        {"plain", Mode::Cli, {}, 1, 1, "php, no cache"},
    };
    return modes;
}
