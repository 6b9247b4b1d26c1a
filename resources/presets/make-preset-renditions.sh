#!/usr/bin/env bash
# make-preset-renditions.sh ORIGINAL OUTPUT_DIR STYLE SIZE...
#
# Makes the smaller copies of one rendered preset video that the gallery's previews play, in one pass over the
# original: OUTPUT_DIR/STYLE.preview-WIDTHxHEIGHT.mp4 for each SIZE. They hold the same frames at the same times
# (so they loop as seamlessly as the original), scaled down, as H.264 tuned for cheap decoding (no CABAC, no
# deblocking) with a key frame every two seconds. Each copy is replaced only when it is complete.
set -euo pipefail

if [ $# -lt 4 ]; then
  echo "usage: $0 ORIGINAL OUTPUT_DIR STYLE WIDTHxHEIGHT..." >&2
  exit 2
fi
original=$1
output_dir=$2
style=$3
shift 3
sizes=("$@")
for size in "${sizes[@]}"; do
  if ! [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
    echo "$0: bad size: $size" >&2
    exit 2
  fi
done

mkdir -p -- "$output_dir"
partials=()
trap 'rm -f -- "${partials[@]}"' EXIT

count=${#sizes[@]}
graph="[0]split=$count"
for ((i = 0; i < count; i++)); do graph+="[s$i]"; done
outputs=()
for ((i = 0; i < count; i++)); do
  width=${sizes[i]%x*}
  height=${sizes[i]#*x}
  graph+=";[s$i]scale=$width:$height:flags=area[o$i]"
  partial="$output_dir/.partial-$$-$style.preview-${sizes[i]}.mp4"
  partials+=("$partial")
  outputs+=(-map "[o$i]" -c:v libx264 -preset veryfast -tune fastdecode -crf 23 -g 60 -pix_fmt yuv420p
    -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv -movflags +faststart -an
    -f mp4 "file:$partial")
done

ffmpeg -nostdin -hide_banner -loglevel error -y -i "file:$original" -filter_complex "$graph" "${outputs[@]}"
for ((i = 0; i < count; i++)); do
  mv -f -- "${partials[i]}" "$output_dir/$style.preview-${sizes[i]}.mp4"
done
