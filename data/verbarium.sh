#!/bin/sh
# Starts Verbarium; installed as bin/verbarium. The program will not start without its settings
# file and source library in the user's settings directory, so a new user gets the default
# ones first. Files that are already there are never replaced.
#
# By default the program and the defaults are found where the installation puts them:
# ../libexec/verbarium/verbarium-start (which reads the program's libraries ahead and starts
# the program beside it) and ../share/verbarium beside this script's folder. A source tree
# points VERBARIUM_PROGRAM and VERBARIUM_DEFAULTS at its build and data folders instead.
set -eu

prefix=$(cd "$(dirname "$(readlink -f "$0")")/.." && pwd)
program=${VERBARIUM_PROGRAM:-$prefix/libexec/verbarium/verbarium-start}
defaults=${VERBARIUM_DEFAULTS:-$prefix/share/verbarium}

# --help and --version answer on standard output and need no settings.
for argument in "$@"; do
  case $argument in
  --) break ;;
  --help | -h | --version) exec "$program" "$@" ;;
  esac
done

# The same settings directory the program uses: $XDG_CONFIG_HOME when it is an absolute path,
# otherwise ~/.config.
case "${XDG_CONFIG_HOME:-}" in
/*) settings_dir=$XDG_CONFIG_HOME ;;
*) settings_dir=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}/.config ;;
esac

mkdir -p "$settings_dir"
for f in Verbarium Verbarium.xml; do
  if [ ! -e "$settings_dir/$f" ]; then
    if [ ! -f "$defaults/$f" ]; then
      echo "verbarium: the default file $defaults/$f is missing" >&2
      exit 1
    fi
    cp "$defaults/$f" "$settings_dir/$f"
  fi
done
# The program's diagnostic lines on standard output name every word looked up: they do not
# belong in the user's session journal, unless VERBARIUM_DIAGNOSTICS=1 asks for them. Errors
# still reach standard error.
if [ "${VERBARIUM_DIAGNOSTICS:-}" = 1 ]; then
  exec "$program" "$@"
fi
exec "$program" "$@" >/dev/null
