# Helpers for the whole-program benches on a desktop (bench/wayland.sh, bench/gnome.sh).

# The program's traced steps (velquin.trace) from its log, one capture after another:
# the median of each step's time (ms since the capture was asked for), first paint only.
#   traced_steps LOG
traced_steps() {
  awk '/velquin.trace:/ {
      ms = $2; step = $3; for (i = 4; i <= NF; i++) step = step " " $i
      if (step == "portal asked" || step == "screen copied") run++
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

# A picture like a desktop's, WIDTHxHEIGHT: smooth areas and detail.
#   desktop_like_picture WIDTH HEIGHT FILE
desktop_like_picture() {
  convert -size "$1x$2" gradient:navy-white -fill black -draw "rectangle 0,0 $(($1 / 2)),$(($2 / 3))" "PNG24:$3"
}

# The portal's screenshot alone: the median ms of the timing program's five calls (or
# "failed"), its traced steps logged in $WORK/portal.log.
#   portal_alone PORTAL_TIME_PROGRAM
portal_alone() {
  QT_LOGGING_RULES="velquin.trace.debug=true" "$1" 2> "$WORK/portal.log" |
    awk '/failed/ {print "failed"; exit} {print $1}' | sort -n | sed -n 3p
}
