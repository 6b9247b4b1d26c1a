#!/usr/bin/env bash
# make-preset-video.sh STYLE SECONDS SIZE OUTPUT
#
# Renders one preset video from procedural sources. Still layers are drawn once from per-pixel equations at a small
# working size, then moved every frame (scrolling crops, rotation, scaling, hue) and composed there, scaled up to
# SIZE and encoded as H.264 in MP4 (yuv420p, 30 fps, faststart). Every movement is periodic with the clip's length
# as its period, so the last frame runs smoothly into the first. No footage, no text.
#
# STYLE: dusk | gaze | bloom | dream | speed. SIZE: WIDTHxHEIGHT. OUTPUT is replaced only when the clip is complete.
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 dusk|gaze|bloom|dream|speed SECONDS WIDTHxHEIGHT OUTPUT" >&2
  exit 2
fi
style=$1
seconds=$2
size=$3
output=$4
if ! [[ $seconds =~ ^[1-9][0-9]*$ && $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
  echo "$0: bad length or size: $seconds $size" >&2
  exit 2
fi
width=${size%x*}
height=${size#*x}
fps=30
frames=$((seconds * fps))

# The styles are drawn in design units on a 960×540 canvas. Still layers are drawn at a small size (S design units
# per pixel), then scaled up once to the working size (SW design units per pixel, W×H), where they are moved and
# composed every frame before the result is scaled up to SIZE.
if ((width * height > 1920 * 1080)); then
  S=1.5 SW=1 W=960 H=540
  preset=ultrafast crf=23 # the soft, upscaled pictures need little analysis; keeps the 4K build quick
else
  S=2 SW=2 W=480 H=270
  preset=superfast crf=20
fi

mkdir -p -- "$(dirname -- "$output")"
work=$(mktemp -d "${TMPDIR:-/tmp}/driftpane-preset.XXXXXX")
trap 'rm -rf -- "$work"' EXIT

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

# Still pixels and working pixels for a length in design units.
px() { awk -v v="$1" -v s="$S" 'BEGIN { printf "%d", v / s + 0.5 }'; }
wpx() { awk -v v="$1" -v s="$SW" 'BEGIN { printf "%d", v / s + 0.5 }'; }

# A pseudo-random number in [0, 1) for a cell number expression and a seed.
hash() { echo "mod(abs(sin(($1)*12.9898+(${2:-0})*78.233)*43758.5453),1)"; }

# A piecewise-linear ramp of $1 through "position:value" stops (positions ascending, from 0 to 1).
ramp() {
  local v=$1
  shift
  local stops=("$@") expr="" close="" i
  for ((i = 1; i < ${#stops[@]}; i++)); do
    local p0=${stops[i - 1]%%:*} c0=${stops[i - 1]#*:} p1=${stops[i]%%:*} c1=${stops[i]#*:}
    if ((i < ${#stops[@]} - 1)); then
      expr+="if(lt($v,$p1),lerp($c0,$c1,($v-$p0)/($p1-$p0)),"
      close+=")"
    else
      expr+="lerp($c0,$c1,clip(($v-$p0)/($p1-$p0),0,1))"
    fi
  done
  echo "$expr$close"
}

# An equation in design units made to run on working pixels: X and Y become design coordinates.
in_design() { sed -e "s/\bX\b/(X*$S)/g" -e "s/\bY\b/(Y*$S)/g" <<<"$1"; }

# still NAME DESIGN_W DESIGN_H R G B [ALPHA]: one picture from per-pixel equations (0…255 per channel).
# Values several channels need can be drawn once first: put up to four equations (0…1) in the array `fields`;
# the channel equations then read them as F0…F3. `fields` is emptied afterwards.
still() {
  local name=$1 w h r g b a=${7:-}
  w=$(px "$2")
  h=$(px "$3")
  r=$(with_fields "$(in_design "$4")")
  g=$(with_fields "$(in_design "$5")")
  b=$(with_fields "$(in_design "$6")")
  local format=gbrp equations="r='$r':g='$g':b='$b'" first=""
  if [ -n "$a" ]; then
    format=gbrap
    equations+=":a='$(with_fields "$(in_design "$a")")'"
  fi
  if ((${#fields[@]} > 0)); then
    local planes=(r g b a) i
    first="geq="
    for i in 0 1 2 3; do
      first+="${planes[i]}='clip(255*($(in_design "${fields[i]:-0}")),0,255)':"
    done
    first="${first%:},"
    fields=()
  fi
  render "$name" "$w" "$h" "format=gbrap,${first}geq=$equations,format=$format"
}
fields=()
with_fields() {
  sed -e 's/\bF0\b/(r(X,Y)\/255)/g' -e 's/\bF1\b/(g(X,Y)\/255)/g' -e 's/\bF2\b/(b(X,Y)\/255)/g' \
    -e 's/\bF3\b/(alpha(X,Y)\/255)/g' <<<"$1"
}

# tinted NAME DESIGN_W DESIGN_H R G B LEVEL [alpha]: a picture of one colour whose brightness is the per-pixel
# equation LEVEL (0…1): one equation per pixel instead of three. With "alpha", LEVEL is the opacity instead.
tinted() {
  local name=$1 w h level mix
  w=$(px "$2")
  h=$(px "$3")
  level=$(in_design "$7")
  if [ "${8:-}" = alpha ]; then
    render "$name" "$w" "$h" "format=gbrap,geq=r='$4':g='$5':b='$6':a='clip(255*($level),0,255)'"
  else
    mix=$(awk -v r="$4" -v g="$5" -v b="$6" 'BEGIN { printf "rr=%.4f:gg=%.4f:bb=%.4f", r / 255, g / 255, b / 255 }')
    render "$name" "$w" "$h" "format=gray,geq=lum='clip(255*($level),0,255)',format=gbrp,colorchannelmixer=$mix"
  fi
}

# render NAME WIDTH HEIGHT GRAPH: one picture made by GRAPH from a black frame; repeated twice across and twice
# down when drawn through `tiled`.
render() {
  local graph="[0]$4"
  if [ "${tile:-0}" = 1 ]; then
    graph+=",split[a][b];[a][b]hstack,split[c][d];[c][d]vstack"
  fi
  ff -f lavfi -i "color=black:s=$2x$3:r=1:d=1" -filter_complex "$graph" -frames:v 1 "$work/$1.png"
}

# tiled COMMAND...: draws a picture (still or tinted) repeated twice across and twice down, so that a moving crop
# of the original size wraps around.
tiled() {
  local tile=1
  "$@"
}

# scrolling ACROSS DOWN [SWAY]: a crop of a tiled working-size picture that moves its content ACROSS widths to
# the left and DOWN heights downward per clip (negative: the other way), plus a periodic sideways sway expression
# in working pixels.
scrolling() {
  local across=$1 down=$2 sway=${3:-0}
  echo "crop=$W:$H:x='mod(floor(n*$across*$W/$frames+($sway))+1000*$W,$W)':y='mod(floor(-n*$down*$H/$frames)+1000*$H,$H)'"
}

# compose PICTURE... -- GRAPH: each still is decoded once, scaled to the working size and repeated for the clip as
# [l0], [l1]… (planar RGB with alpha; one frame per 1/fps); GRAPH ends in [v] at the working size. The result is
# scaled up and encoded.
compose() {
  local inputs=() prefix="" i=0 grow
  grow=$(awk -v s="$S" -v w="$SW" 'BEGIN { printf "%.6f", s / w }')
  while [ "$1" != "--" ]; do
    inputs+=(-i "$work/$1.png")
    prefix+="[$i]format=gbrap,scale=w='round(iw*$grow)':h='round(ih*$grow)':flags=bicubic,loop=loop=-1:size=1,settb=1/$fps,setpts=N[l$i];"
    i=$((i + 1))
    shift
  done
  shift
  local partial
  partial="$(dirname -- "$output")/.partial-$$-$(basename -- "$output")"
  ff "${inputs[@]}" -filter_complex \
    "$prefix$1;[v]format=gbrp,scale=${width}:${height}:flags=bicubic:out_color_matrix=bt709:out_range=tv,format=yuv420p[out]" \
    -map "[out]" -frames:v "$frames" -r "$fps" -c:v libx264 -preset "$preset" -crf "$crf" -pix_fmt yuv420p \
    -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv -movflags +faststart -an \
    -f mp4 "file:$partial"
  mv -f -- "$partial" "$output"
}

source "$(dirname -- "$0")/preset-styles.sh"

case "$style" in
  dusk | gaze | bloom | dream | speed) "style_$style" ;;
  *)
    echo "$0: unknown style $style" >&2
    exit 2
    ;;
esac
