#!/usr/bin/env bash
# Usage: layer_rule_test.sh LAYER_GRAPH BACK_ENDS SOURCE_DIR
#
# Every #include of the sources under SOURCE_DIR/src, however it is spelt
# ("layer/file.h", <layer/file.h>, "../layer/file.h", "#  include"), is
# resolved as the compiler resolves it: beside the including file first for
# a quoted name, then from src/. One that reaches another layer's folder
# must name a layer below the including one in the graph the build declares
# (LAYER_GRAPH, written by CMakeLists.txt: one line per layer, "folder: the
# folders it builds on"). One that reaches no file of the tree is a header
# of the host: the C++ library's own (<string>, <cstdio>: no dot, no
# folder) may stand anywhere, any other (<unistd.h>, <sys/stat.h>,
# <windows.h>, <curses.h>) only in host and in the back ends (BACK_ENDS,
# written by the build: one line per layer, "folder: the stems of its
# sources that talk to one host's terminal or console"), and in a back
# end's header only while no other source includes it. An include of a
# macro cannot be checked and is refused. Prints each include refused and
# fails; prints "N passed, 0 failed" when all are allowed.
set -euo pipefail
usage="usage: layer_rule_test.sh LAYER_GRAPH BACK_ENDS SOURCE_DIR"
graph=${1:?$usage}
back_end_list=${2:?$usage}
source_dir=${3:?$usage}
src=$(cd "$source_dir/src" && pwd -P)

declare -A direct back_end
while IFS=': ' read -r layer lower; do
    [[ -n $layer ]] && direct[$layer]=$lower
done < <(sed 's/: */ /' "$graph")
while IFS=': ' read -r layer stems; do
    for stem in $stems; do back_end[$layer/$stem]=1; done
done < <(sed 's/: */ /' "$back_end_list")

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

# Sets `normal` to the absolute path $1 with its "." and ".." taken out.
Normalise() {
    local IFS=/ part parts=()
    for part in $1; do
        case $part in
            '' | .) ;;
            ..) ((${#parts[@]})) && unset 'parts[-1]' ;;
            *) parts+=("$part") ;;
        esac
    done
    normal="/${parts[*]}"
}

# Sets `project` to the file of the tree (relative to src/) that the
# include of `name` ($2: quote or angle) in src/$1 reaches, empty for none.
Resolve() {
    local file=$1 kind=$2 name=$3
    project=
    if [[ $kind == quote ]]; then
        Normalise "$src/${file%/*}/$name"
        if [[ -e $normal && $normal == "$src"/* ]]; then
            project=${normal#"$src"/}
            return
        fi
    fi
    Normalise "$src/$name"
    # A name that is not there but names a layer's folder is still that
    # layer's: the build would fail on it anyway.
    if [[ $normal == "$src"/*/* && ( -e $normal || -n ${direct[${normal#"$src"/}%%/*]+known} ) ]]; then
        project=${normal#"$src"/}
    fi
}

# Every include of every layer, as "file|line|kind|name|reached".
includes=()
for layer in "${!direct[@]}"; do
    while IFS= read -r hit; do
        file=${hit%%:*}
        file=${file#"$src"/}
        rest=${hit#*:}
        line=${rest%%:*}
        text=${rest#*:}
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]]; then
            kind=quote
        elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]*)\> ]]; then
            kind=angle
        else
            includes+=("$file|$line|macro|${text//|/ }|")
            continue
        fi
        name=${BASH_REMATCH[1]}
        Resolve "$file" "$kind" "$name"
        includes+=("$file|$line|$kind|$name|$project")
    done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include' "$src/$layer"/*.cpp "$src/$layer"/*.h 2>/dev/null || true)
done

IsBackEndSource() {
    local stem=${1%.*}
    [[ -n ${back_end[$stem]+known} ]]
}

# The headers of the tree that a source outside the back ends includes.
declare -A shared
for entry in "${includes[@]}"; do
    IFS='|' read -r file line kind name reached <<<"$entry"
    [[ -n $reached ]] && ! IsBackEndSource "$file" && shared[$reached]=1
done

# True when src/$1 may include a header of the host.
MayIncludeHostHeaders() {
    local file=$1
    [[ $file == host/* ]] && return 0
    IsBackEndSource "$file" || return 1
    [[ $file == *.cpp || -z ${shared[$file]+known} ]]
}

checked=0 refused=0
Refuse() {
    echo "not allowed: src/$1:$2: $3"
    refused=$((refused + 1))
}
declare -A allowed_by
for entry in "${includes[@]}"; do
    IFS='|' read -r file line kind name reached <<<"$entry"
    layer=${file%%/*}
    [[ -n ${allowed_by[$layer]+known} ]] || allowed_by[$layer]=$(Allowed "$layer")
    if [[ $kind == macro ]]; then
        checked=$((checked + 1))
        Refuse "$file" "$line" "an include of a macro ($name), which this rule cannot follow"
    elif [[ -n $reached ]]; then
        target=${reached%%/*}
        [[ $target == "$layer" ]] && continue
        checked=$((checked + 1))
        if [[ -z ${direct[$target]+known} ]]; then
            Refuse "$file" "$line" "$name reaches src/$reached, in no layer"
        elif [[ ${allowed_by[$layer]} != *" $target "* ]]; then
            Refuse "$file" "$line" "$name ($layer does not build on $target)"
        fi
    elif [[ $name == *.* || $name == */* ]]; then
        checked=$((checked + 1))
        MayIncludeHostHeaders "$file" ||
            Refuse "$file" "$line" "$name, a header of the host, outside host and the screen's back ends"
    fi
done
((checked > 0)) || { echo "no include between layers found: is $source_dir the source folder?"; exit 1; }
echo "$((checked - refused)) passed, $refused failed"
((refused == 0))
