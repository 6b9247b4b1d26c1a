#!/usr/bin/env bash
# install-presets.sh LIST RENDERED_DIR PRESETS_DIR
#
# Copies the rendered preset videos (RENDERED_DIR/<style>.mp4) into PRESETS_DIR under their file names from LIST.
# The names are read here, never passed through the build system or a shell command line, because they hold
# spaces, "|", "#" and an emoji. A copy is refreshed when it is missing or differs in size or time from its source.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 LIST RENDERED_DIR PRESETS_DIR" >&2
  exit 2
fi
list=$1
rendered=$2
presets=$3
mkdir -p -- "$presets"

tab=$'\t'
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in '' | '#'*) continue ;; esac
  style=${line%%"$tab"*}
  rest=${line#*"$tab"}
  name=${rest#*"$tab"}
  if [ -z "$style" ] || [ "$rest" = "$line" ] || [ "$name" = "$rest" ] || [ -z "$name" ] || [[ $name == */* ]]; then
    echo "$0: bad line in $list: $line" >&2
    exit 1
  fi
  source_file="$rendered/$style.mp4"
  target="$presets/$name"
  if [ ! -f "$target" ] || [ "$(stat -c '%s %Y' -- "$source_file")" != "$(stat -c '%s %Y' -- "$target")" ]; then
    cp -p -- "$source_file" "$target.partial"
    mv -f -- "$target.partial" "$target"
  fi
done <"$list"
