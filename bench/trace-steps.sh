# The program's traced steps (velquin.trace) from its log, one capture after another:
# the median of each step's time (ms since the capture was asked for), first paint only.
#   traced_steps LOG
traced_steps() {
  awk '/velquin.trace:/ {
      ms = $2; step = $3; for (i = 4; i <= NF; i++) step = step " " $i
      if (step == "portal asked") run++
      key = run SUBSEP step
      if (!(key in seen)) { seen[key] = 1; list[step] = list[step] " " ms; if (!(step in order)) order[step] = ++n }
    }
    END { for (s in order) print order[s] "|" s "|" list[s] }' "$1" | sort -n |
    while IFS='|' read -r _ step values; do
      local count
      count=$(wc -w <<< "$values")
      printf '%s %s; ' "$step" "$(tr ' ' '\n' <<< "$values" | sed '/^$/d' | sort -n | sed -n "$(((count + 1) / 2))p")"
    done
}
