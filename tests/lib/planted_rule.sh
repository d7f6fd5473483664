# A rule over the sources, tried against lines planted in a copy of the
# tree, one at a time: sourced by the planted-rule tests, which set
# `source_dir` and `rule` (the rule's command, to which the copy's folder
# is given last), then call Plant for each case and PlantedTally at the end.

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$source_dir/src" "$copy/src"
passed=0 failed=0

"${rule[@]}" "$copy" >/dev/null || { echo "FAIL: the unchanged tree is refused"; exit 1; }

# Plants line $3 at the end of src/$2 in the copy and runs the rule, which
# must refuse it, naming its file and line ($1 refused), or pass ($1
# allowed).
Plant() {
    local expected=$1 file=$2 text=$3 output status=0 line
    printf '%s\n' "$text" >>"$copy/src/$file"
    line=$(wc -l <"$copy/src/$file")
    output=$("${rule[@]}" "$copy") || status=$?
    cp "$source_dir/src/$file" "$copy/src/$file"
    if [[ $expected == refused && $status -ne 0 && $output == *"src/$file:$line:"* ]] ||
        [[ $expected == allowed && $status -eq 0 ]]; then
        passed=$((passed + 1))
    else
        echo "FAIL: '$text' in src/$file should be $expected; the rule said:"
        printf '%s\n' "$output"
        failed=$((failed + 1))
    fi
}

PlantedTally() {
    echo "$passed passed, $failed failed"
    ((failed == 0))
}
