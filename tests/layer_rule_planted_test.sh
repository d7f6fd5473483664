#!/usr/bin/env bash
# Usage: layer_rule_planted_test.sh LAYER_GRAPH BACK_ENDS SOURCE_DIR
#
# The layer rule against includes planted in a copy of the tree, one at a
# time: each spelling of an include the rule forbids must be refused, named
# by its file and line, and each it allows must pass.
set -euo pipefail
usage="usage: layer_rule_planted_test.sh LAYER_GRAPH BACK_ENDS SOURCE_DIR"
graph=${1:?$usage}
back_ends=${2:?$usage}
source_dir=${3:?$usage}
rule=(bash "$(dirname "$0")/layer_rule_test.sh" "$graph" "$back_ends")
source "$(dirname "$0")/lib/planted_rule.sh"

# An upward include, however it is spelt.
Plant refused gamedata/records.h '#include "screen/window.h"'
Plant refused gamedata/records.h '#include <screen/window.h>'
Plant refused gamedata/records.h '#include "../screen/window.h"'
Plant refused gamedata/records.h '#  include "screen/window.h"'
Plant refused gamedata/records.h $'\t#\tinclude\t"../../src/screen/window.h"'
Plant refused gamedata/records.cpp '#include "../screen/no_such_header.h"'
Plant refused host/clock.cpp '#include "bulletin/ranking.h"'
Plant refused config/bulletin_config.cpp '#include DV_SOME_HEADER'
# The host's headers outside host and the back ends, quoted too (the
# compiler falls back to the system's folders).
Plant refused bulletin/ranking.cpp '#include <sys/fsuid.h>'
Plant refused gamedata/records.cpp '#include <fcntl.h>'
Plant refused config/system_folders.cpp '#include "unistd.h"'
Plant refused modes/make_mode.cpp '#include <windows.h>'
Plant refused shell/command_line.cpp '#include <linux/fs.h>'
Plant refused screen/window.cpp '#include <termios.h>'
# A back end's header that other sources include shares their rule.
Plant refused screen/terminal.h '#include <unistd.h>'

# What the rule allows: downward, the same layer, the C++ library, the
# host's headers in host and in a back end.
Plant allowed modes/make_mode.cpp '#include <gamedata/records.h>'
Plant allowed screen/window.cpp '#include "window.h"'
Plant allowed gamedata/records.cpp '#include <cstdio>'
Plant allowed host/clock.cpp '#include <sys/fsuid.h>'
Plant allowed screen/terminal_keys.cpp '#include <termios.h>'
Plant allowed screen/console_windows.cpp '#include <io.h>'

PlantedTally
