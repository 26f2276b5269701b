#!/bin/sh
# SPDX-License-Identifier: MIT
# The licence check passes on the project and fails on a source file, or a script, without the
# SPDX line.
set -eu
check=$1
project=$2
sh "$check" "$project" >/dev/null

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
printf '// SPDX-License-Identifier: MIT\nint a;\n' > "$tree/good.cpp"
printf '#!/bin/sh\n# SPDX-License-Identifier: MIT\n' > "$tree/good-script"
printf 'no licence, not a source file\n' > "$tree/notes.txt"
sh "$check" "$tree" >/dev/null
for bad in new.cpp new-script; do
  case $bad in
    *.cpp) printf 'int b;\n' > "$tree/$bad" ;;
    *) printf '#!/bin/sh\necho\n' > "$tree/$bad" ;;
  esac
  if sh "$check" "$tree" >/dev/null; then
    echo "$bad without the SPDX line passed the check"
    exit 1
  fi
  rm "$tree/$bad"
done
echo "1 passed, 0 failed"
