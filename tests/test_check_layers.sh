#!/usr/bin/env bash
# The layer check judges the file an include names, whatever form names it: each
# upward include below must be caught, and the tree without it must pass.
set -u
check=${1:?usage: test_check_layers.sh CHECK_LAYERS}
tree=$(mktemp -d "${TMPDIR:-/tmp}/velquin-layers.XXXXXX")
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/app" "$tree/capture" "$tree/common"
echo '#pragma once' > "$tree/app/main_window.h"
echo '#pragma once' > "$tree/common/theme.h"
status=0
for form in '"app/main_window.h"' '"../app/main_window.h"' '<app/main_window.h>' '"capture/../app/main_window.h"'; do
  printf '#include "common/theme.h"\n#include %s\n' "$form" > "$tree/capture/flow.cpp"
  if python3 "$check" "$tree" > /dev/null; then
    echo "FAIL: an upward include written $form passed"
    status=1
  fi
done
printf '#include "common/theme.h"\n#include "../common/theme.h"\n#include <QWidget>\n' > "$tree/capture/flow.cpp"
python3 "$check" "$tree" || { echo "FAIL: downward includes were refused"; status=1; }
[ $status = 0 ] && echo PASS
exit $status
