#!/usr/bin/env bash
# install-presets.sh LIST RENDERED_DIR PRESETS_DIR [PREVIEW_SIZE...]
#
# Copies the rendered preset videos (RENDERED_DIR/<style>.mp4) into PRESETS_DIR under their file names from LIST,
# and their preview copies of each PREVIEW_SIZE (RENDERED_DIR/<style>.preview-<W>x<H>.mp4) as
# "<name>.preview-<W>x<H>.<extension>"; other preview copies of a preset found there are removed. The names are read here, never
# passed through the build system or a shell command line, because they hold spaces, "|", "#" and an emoji. A copy
# is refreshed when it is missing or differs in size or time from its source.
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 LIST RENDERED_DIR PRESETS_DIR [WIDTHxHEIGHT...]" >&2
  exit 2
fi
list=$1
rendered=$2
presets=$3
shift 3
preview_sizes=("$@")
mkdir -p -- "$presets"

# place SOURCE TARGET: copies SOURCE to TARGET unless TARGET already has its size and time.
place() {
  if [ ! -f "$2" ] || [ "$(stat -c '%s %Y' -- "$1")" != "$(stat -c '%s %Y' -- "$2")" ]; then
    cp -p -- "$1" "$2.partial"
    mv -f -- "$2.partial" "$2"
  fi
}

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
  place "$rendered/$style.mp4" "$presets/$name"

  base=${name%.*}
  extension=${name##*.}
  for size in "${preview_sizes[@]}"; do
    place "$rendered/$style.preview-$size.mp4" "$presets/$base.preview-$size.$extension"
  done
  for present in "$presets/$base".preview-*."$extension"; do
    [ -e "$present" ] || continue
    keep=0
    for size in "${preview_sizes[@]}"; do
      [ "$present" = "$presets/$base.preview-$size.$extension" ] && keep=1
    done
    [ $keep = 1 ] || rm -f -- "$present"
  done
done <"$list"
