#!/usr/bin/env bash
# Fails when a core file includes a module above its own; docs/architecture.md gives the order.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(text io model settings picture relief formats paths machine sim preview)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
status=0
while IFS=: read -r file _ target; do
    from=$(echo "$file" | cut -d/ -f3)
    to=$(echo "$target" | sed -E 's|.*"core/([^/"]+)/.*|\1|')
    if [ -z "${rank[$from]+x}" ] || [ -z "${rank[$to]+x}" ]; then
        echo "$file: $target: core files and their includes belong to a layer folder"; status=1
    elif [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
        echo "$file: includes $to, a layer above $from"; status=1
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "core/' src/core)
exit $status
