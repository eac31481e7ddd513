#!/usr/bin/env bash
# Keeps docs/ARCHITECTURE.md true: every file or folder it names exists, and no library under
# src/ includes a header of a library that its table ("May include", followed through) does
# not allow. A single header in backticks in that column allows that header alone.
set -euo pipefail
cd "$(dirname "$0")/.."
doc=docs/ARCHITECTURE.md
failures=0
fail() {
    echo "check-architecture: $*" >&2
    failures=$((failures + 1))
}

# --- the paths the page names ----------------------------------------------------------------
while IFS= read -r line; do
    dir=""
    while IFS= read -r token; do
        case "$token" in
        *'<'* | *'*'* | *' '*) continue ;;
        src/* | tests/* | docs/* | scripts/* | cmake/* | packaging/* | bench/* | .ci/*)
            [ -e "$token" ] || fail "$doc names $token, which does not exist"
            dir=$(dirname "$token")
            ;;
        *.h | *.cpp)
            # A bare file name after a path in the same line lies beside that path.
            if [ -n "$dir" ] && [[ "$token" =~ ^[A-Za-z0-9_]+\.(h|cpp)$ ]]; then
                [ -e "$dir/$token" ] || fail "$doc names $dir/$token, which does not exist"
            fi
            ;;
        esac
    done < <(grep -o '`[^`]*`' <<<"$line" | tr -d '`')
done < <(grep '`' "$doc" | grep -v '^| `tonlotse_') # the library rows: checked below

# --- the table of libraries ------------------------------------------------------------------
declare -A folder_of    # short name (core) -> folder below src/ (core/)
declare -A direct       # short name -> short names it may include
declare -A single_files # short name -> headers it may include one by one
while IFS='|' read -r _ name folder _ allowed _; do
    name=$(tr -d '` ' <<<"$name")
    short=${name#tonlotse_}
    folder=$(tr -d '` ' <<<"$folder")
    folder_of[$short]=${folder#src/}
    # The names before any explanation: "(...)" and what follows ";" say why.
    names=$(sed -E 's/\([^)]*\)//g; s/;.*//; s/`[^`]*`//g' <<<"$allowed")
    direct[$short]=$(grep -oE '\b[a-z]+\b' <<<"$names" | tr '\n' ' ' || true)
    single_files[$short]=$(grep -oE '`[^`]+\.h`' <<<"$allowed" | tr -d '`' | tr '\n' ' ' || true)
done < <(sed -n '/^## Libraries and what each may include/,/^##* [^L]/p' "$doc" |
    grep -E '^\| `tonlotse_[a-z]+` \| `src/')
[ ${#folder_of[@]} -ge 8 ] || fail "the table of libraries in $doc was not found"

# Everything a library may include, followed through the table.
declare -A reach
for lib in "${!folder_of[@]}"; do
    todo=(${direct[$lib]})
    seen=" "
    while [ ${#todo[@]} -gt 0 ]; do
        next=${todo[0]}
        todo=("${todo[@]:1}")
        [ -n "${folder_of[$next]:-}" ] || continue # QtCore, libsndfile, "only" ...
        case "$seen" in *" $next "*) continue ;; esac
        seen+="$next "
        todo+=(${direct[$next]})
    done
    reach[$lib]=$seen
done

# The library that owns an include path: the longest folder that starts it (in $owner).
owner_of() {
    local path=$1 best_length=0 lib f
    owner=""
    for lib in "${!folder_of[@]}"; do
        f=${folder_of[$lib]}
        if [[ "$path" == "$f"* ]] && [ ${#f} -gt $best_length ]; then
            owner=$lib
            best_length=${#f}
        fi
    done
}

include_pattern='^#include "([^"]+)"'
for lib in "${!folder_of[@]}"; do
    folder=src/${folder_of[$lib]}
    if [ ! -d "$folder" ]; then
        echo "check-architecture: note: $folder (tonlotse_$lib) has no code yet" >&2
        continue
    fi
    while IFS=: read -r file number text; do
        # A nested library's folder (cli/lib) lies inside another's only by name.
        owner_of "${file#src/}"
        [ "$owner" = "$lib" ] || continue
        [[ "$text" =~ $include_pattern ]] || continue
        path=${BASH_REMATCH[1]}
        owner_of "$path"
        { [ -z "$owner" ] || [ "$owner" = "$lib" ]; } && continue
        case "${reach[$lib]}" in *" $owner "*) continue ;; esac
        case " ${single_files[$lib]} " in *" $path "*) continue ;; esac
        fail "$file:$number includes $path: tonlotse_$lib may not include tonlotse_$owner ($doc)"
    done < <(grep -rnE '^#include "' "$folder" --include='*.cpp' --include='*.h' || true)
done

if [ $failures -gt 0 ]; then
    echo "check-architecture: $failures problem(s)" >&2
    exit 1
fi
echo "check-architecture: the page's paths exist and every include keeps to its table"
