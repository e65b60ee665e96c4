#!/usr/bin/env bash
# Fails when a core file includes a module above its own, a file outside the core, or a Qt header;
# docs/architecture.md gives the order. Usage: check-layers.sh [root] (default: the repository).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
layers=(text io model settings picture relief formats paths machine plan sim preview)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
status=0
while IFS=: read -r file _ line; do
    from=$(echo "$file" | cut -d/ -f3)
    if [[ "$line" =~ ^#include[[:space:]]*\<Q ]]; then
        echo "$file: $line: the core uses no Qt"; status=1; continue
    fi
    [[ "$line" =~ ^#include[[:space:]]*\" ]] || continue
    if ! [[ "$line" =~ ^#include[[:space:]]*\"core/([^/\"]+)/ ]]; then
        echo "$file: $line: a core file includes only core files, by their core/ path"; status=1; continue
    fi
    to=${BASH_REMATCH[1]}
    if [ -z "${rank[$from]+x}" ] || [ -z "${rank[$to]+x}" ]; then
        echo "$file: $line: core files and their includes belong to a layer folder"; status=1
    elif [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
        echo "$file: includes $to, a layer above $from"; status=1
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^#[[:space:]]*include' src/core | sed -E 's/:#[[:space:]]*include/:#include/')
exit $status
