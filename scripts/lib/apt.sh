# Shared by the scripts: installs Debian packages only when one is missing, so
# a second run costs nothing, and finds the Debian archive the machine's own
# packages come from. Source it, then call ensure_packages or debian_archive.

# sudo's env_reset drops variables set in front of it: settings go on the
# command line, where both sudo and env take them.
run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then env "$@"; else sudo "$@"; fi
}

ensure_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    echo "Some Debian packages are missing, and without sudo they cannot be installed from here. As root, run:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  run_as_root apt-get -o DPkg::Lock::Timeout=900 update -qq
  run_as_root DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${missing[@]}"
}

# The address of Debian's archive as this machine's apt sources name it, in
# either form (deb822 .sources files, one-line .list files): the source of
# binary packages for the machine's own release, with the main component,
# signed by Debian's keys when a key is named at all. Other releases
# (bullseye, trixie) are served from the same archive. Prints nothing when no
# source names it. Other source files may be given instead of the machine's.
debian_archive() {
  local codename
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  local files=() file
  [ $# -gt 0 ] || set -- /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
  for file in "$@"; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk -v codename="$codename" '
    function has(list, word,   count, i, parts) {
      count = split(list, parts, /[ \t]+/)
      for (i = 1; i <= count; i++) if (parts[i] == word) return 1
      return 0
    }
    function debian_keys(key) { return key == "" || key ~ /debian-archive-keyring/ }
    function take(uri) { if (found == "") found = uri }
    function end_stanza() {
      if (has(types, "deb") && has(suites, codename) && has(components, "main") && enabled != "no" &&
          debian_keys(key)) { split(uris, first, /[ \t]+/); take(first[1]) }
      types = uris = suites = components = enabled = key = ""
    }
    FNR == 1 { end_stanza() }
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^[ \t]*$/) { end_stanza(); next }
      if ($0 ~ /^#/ || $0 !~ /^[A-Za-z-]+:/) next
      name = tolower(substr($0, 1, index($0, ":") - 1))
      value = substr($0, index($0, ":") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", value)
      if (name == "types") types = value
      else if (name == "uris") uris = value
      else if (name == "suites") suites = value
      else if (name == "components") components = value
      else if (name == "enabled") enabled = value
      else if (name == "signed-by") key = value
      next
    }
    $1 == "deb" {
      line = $0
      options = ""
      if (match(line, /\[[^]]*\]/)) { options = substr(line, RSTART, RLENGTH); line = substr(line, 1, RSTART - 1) substr(line, RSTART + RLENGTH) }
      count = split(line, word, /[ \t]+/)
      key = ""
      if (match(options, /signed-by=[^] \t]*/)) key = substr(options, RSTART, RLENGTH)
      components = ""
      for (i = 4; i <= count; i++) components = components " " word[i]
      if (word[3] == codename && has(components, "main") && debian_keys(key)) take(word[2])
      key = ""
    }
    END { end_stanza(); if (found != "") print found }
  ' "${files[@]}"
}

# debian_archive, or one line saying why there is none and a failure.
require_debian_archive() {
  local archive
  archive="$(debian_archive "$@")"
  if [ -z "$archive" ]; then
    echo "No apt source of this machine names Debian's archive for its release (looked in /etc/apt/sources.list and /etc/apt/sources.list.d/*.list and *.sources): add one, as apt's own set-up does" >&2
    return 1
  fi
  echo "$archive"
}
