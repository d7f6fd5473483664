#!/usr/bin/env bash
# Usage: layer_rule_test.sh LAYER_GRAPH SOURCE_DIR
#
# Every #include of the sources that names another layer's folder
# ("layer/file.h") must name a layer below the including one in the graph
# the build declares (LAYER_GRAPH, written by CMakeLists.txt: one line per
# layer, "folder: the folders it builds on"). Prints each include the graph
# does not allow and fails; prints "N passed, 0 failed" when all are allowed.
set -euo pipefail
graph=${1:?usage: layer_rule_test.sh LAYER_GRAPH SOURCE_DIR}
source_dir=${2:?usage: layer_rule_test.sh LAYER_GRAPH SOURCE_DIR}

declare -A direct
while IFS=': ' read -r layer lower; do
    [[ -n $layer ]] && direct[$layer]=$lower
done < <(sed 's/: */ /' "$graph")

# The layers `layer` may include: itself and every layer below it.
Allowed() {
    local layer=$1 seen=" $1 " queue=($1) next dependency
    while ((${#queue[@]})); do
        next=${queue[0]}
        queue=("${queue[@]:1}")
        for dependency in ${direct[$next]:-}; do
            [[ $seen == *" $dependency "* ]] && continue
            seen+="$dependency "
            queue+=("$dependency")
        done
    done
    echo "$seen"
}

checked=0 refused=0
for layer in "${!direct[@]}"; do
    allowed=$(Allowed "$layer")
    while IFS= read -r line; do
        file=${line%%:*}
        target=$(sed -n 's/^[^:]*:[0-9]*:#include "\([^/"]*\)\/.*/\1/p' <<<"$line")
        [[ -z $target || -z ${direct[$target]+known} ]] && continue
        checked=$((checked + 1))
        if [[ $allowed != *" $target "* ]]; then
            echo "not allowed: ${line#"$source_dir"/} ($layer does not build on $target)"
            refused=$((refused + 1))
        fi
    done < <(grep -Hn '^#include "' "$source_dir/src/$layer"/*.cpp "$source_dir/src/$layer"/*.h 2>/dev/null || true)
done
((checked > 0)) || { echo "no include between layers found: is $source_dir the source folder?"; exit 1; }
echo "$((checked - refused)) passed, $refused failed"
((refused == 0))
