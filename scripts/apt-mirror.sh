# Sourced by the scripts that make Debian roots: the mirror that this
# machine's own apt sources name, so that no host is written into the project.
# KELVARA_DEBIAN_MIRROR and KELVARA_DEBIAN_SECURITY override what is found;
# APT_MIRROR_ETC reads another folder than /etc/apt (for its test).

# apt_mirror debian|security: prints the URI of the first "deb" source that
# serves a Debian release itself (its suite a release's name), or its
# security updates (that name and "-security"). Fails when there is none.
apt_mirror() {
  local kind=$1 override
  if [ "$kind" = security ]; then override=${KELVARA_DEBIAN_SECURITY:-}; else override=${KELVARA_DEBIAN_MIRROR:-}; fi
  if [ -n "$override" ]; then
    echo "$override"
    return 0
  fi
  local files=() f
  local etc=${APT_MIRROR_ETC:-/etc/apt}
  for f in "$etc"/sources.list "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 1
  local host
  host=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
  awk -v kind="$kind" -v host="$host" '
    function release(suite) {
      return suite == host || suite ~ /^(bookworm|trixie|forky|sid|oldstable|stable|testing|unstable)$/
    }
    function wanted(suite,   base) {
      if (kind != "security") return release(suite)
      base = suite
      return sub(/-security$/, "", base) && release(base)
    }
    function flush(   i, n, s, u) {
      if (!found && types ~ /(^| )deb( |$)/ && uris != "" && enabled != "no") {
        n = split(suites, s, " "); split(uris, u, " ")
        for (i = 1; i <= n && !found; i++) if (wanted(s[i])) { print u[1]; found = 1 }
      }
      types = ""; uris = ""; suites = ""; enabled = ""
    }
    FNR == 1 { flush() }
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^[[:space:]]*$/) { flush(); next }
      if ($0 ~ /^#/) next
      key = tolower($1)
      sub(/^[^:]*:[[:space:]]*/, "")
      if (key == "types:") types = $0
      else if (key == "uris:") uris = $0
      else if (key == "suites:") suites = $0
      else if (key == "enabled:") enabled = tolower($0)
      next
    }
    /^deb[[:space:]]/ {
      i = 2
      if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
      types = "deb"; uris = $i; suites = $(i + 1); flush()
    }
    END { flush(); exit !found }
  ' "${files[@]}"
}
