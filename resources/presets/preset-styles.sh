# The five preset pictures, sourced by make-preset-video.sh. Each style_* draws its still layers once with `still`
# or `tinted` (equations over X and Y in design units on a 960×540 canvas; st/ld keep shared values of a pixel) and
# moves and composes them every frame with `compose`. Motion uses n (frame number) or t (seconds) and is periodic
# over the clip. Costly parts of an equation sit behind an if() so that most pixels skip them.

# trails NAME R G B CELL_WIDTH LANE...: streaks of light in lanes, repeating across the canvas, all of one colour.
# A lane is "y:thickness:seed".
trails() {
  local name=$1 r=$2 g=$3 b=$4 cellw=$5
  shift 5
  local level="0"
  for lane in "$@"; do
    local y th seed
    IFS=: read -r y th seed <<<"$lane"
    local c="floor(X/$cellw)"
    # A streak starts in the first quarter of its cell and ends inside it, so that none is cut at a cell edge.
    local body="st(1,$(hash "$c" "$seed")*0.25*$cellw);st(2,(0.4+0.35*$(hash "$c" "$seed+1"))*$cellw);\
st(3,X-$c*$cellw-ld(1));lt($(hash "$c" "$seed+2"),0.85)*clip(min(ld(3),ld(2)-ld(3))/15,0,1)*\
(0.3+0.7*clip(ld(3)/ld(2),0,1))*(exp(-pow((Y-$y)/$th,2))+0.3*exp(-pow((Y-$y)/(3*$th),2)))"
    level+="+if(lt(abs(Y-$y),9*$th),$body,0)"
  done
  tiled tinted "$name" 960 540 "$r" "$g" "$b" "$level"
}

# Racing at Dusk: a dusk sky over a city skyline with a low sun, mirrored in the wet street where the light
# trails of traffic pass.
style_dusk() {
  local near="max(6+30*pow($(hash "floor(X/14)" 1),2),4+48*pow($(hash "floor(X/23)" 2),3))"
  local far="(16+46*pow($(hash "floor(X/9)" 3),2)+30*lt($(hash "floor(X/9)" 4),0.1))"
  local window="lt(mod(X,5),2)*lt(mod(Y,6),2.5)*gt(Y,338-ld(5))*lt($(hash "floor(X/5)*7+floor(Y/6)*131" 5),0.14)"
  # channel SKY_STOPS SUN GLOW FAR NEAR WINDOW STREET STREET_TINT
  channel() {
    local sky mirror
    sky=$(ramp "(Y/335)" $1)
    mirror=$(ramp "clip((335-(Y-335)*1.8)/335,0,1)" $1)
    echo "st(0,hypot(X-640,Y-309));clip(if(lt(Y,335),st(5,$near);if(gt(Y,335-ld(5)),\
st(9,$sky);ld(9)*0.18+$5*0.82+$6*$window,st(6,$far);st(9,$sky);if(gt(Y,335-ld(6)),ld(9)*0.6+$4*0.4,\
st(1,clip((34-ld(0))/2,0,1));ld(9)*(1-ld(1))+$2*ld(1)+$3*(0.55*exp(-ld(0)/90)+0.25*exp(-ld(0)/260)))),\
st(8,(Y-335)/205);($mirror)*(0.32-0.22*ld(8))+$8*0.6*(1-ld(8))+$7*ld(8)+$3*0.8*exp(-abs(X-640)/(26+40*ld(8)))*exp(-(Y-335)/90)*\
(0.75+0.25*sin(Y*1.7))),0,255)"
  }
  still dusk-sky 960 540 \
    "$(channel "0:26 0.45:96 0.75:210 0.92:250 1:255" 255 255 120 34 255 10 46)" \
    "$(channel "0:16 0.45:36 0.75:80 0.92:140 1:190" 226 150 60 14 180 6 16)" \
    "$(channel "0:56 0.45:96 0.75:90 0.92:70 1:110" 170 80 110 40 110 14 52)"

  trails dusk-tail 255 50 30 120 "455:3.5:3" "505:5:13" "398:2.2:23"
  trails dusk-head 255 215 160 160 "428:3:33" "482:4.5:43" "378:1.8:53"
  trails dusk-far 255 160 100 60 "352:1:63" "363:1.3:73" "345:0.9:83"

  compose dusk-sky dusk-tail dusk-head dusk-far -- \
    "[l1]$(scrolling 3 0)[tail];[l2]$(scrolling -2 0)[head];[l3]$(scrolling 1 0)[far];\
[l0][far]blend=all_mode=screen[a];[a][head]blend=all_mode=screen[b];[b][tail]blend=all_mode=screen[v]"
}

# sparks NAME R G B CELL PRESENCE RADIUS SEED: sparse soft round dots of one colour, one at most per CELL-sized
# cell (CELL divides 960 and 540, so the picture tiles seamlessly).
sparks() {
  local name=$1 r=$2 g=$3 b=$4 cell=$5 presence=$6 radius=$7 seed=$8
  local id="(floor(X/$cell)+floor(Y/$cell)*173)"
  tiled tinted "$name" 960 540 "$r" "$g" "$b" \
    "st(0,$id);if(lt($(hash "ld(0)" "$seed"),$presence),st(1,$radius*(0.4+0.6*$(hash "ld(0)" "$seed+1")));\
exp(-pow(hypot(X-(floor(X/$cell)+0.2+0.6*$(hash "ld(0)" "$seed+2"))*$cell,Y-(floor(Y/$cell)+0.2+0.6*$(hash "ld(0)" "$seed+3"))*$cell)/ld(1),2))*\
(0.4+0.6*$(hash "ld(0)" "$seed+4")),0)"
}

# Anime Gaze: a wide-open eye with a glowing crimson iris whose fibres sway, a breathing pupil, a wet highlight
# and embers drifting up through the dark.
style_gaze() {
  # The eye opening: u (register 0) runs from -1 to 1 across it; `open` is 1 between the lid curves with a soft
  # edge; `top` (register 1) is the upper lid's height.
  local upper="st(0,(X-480)/300);st(1,280-165*(1-ld(0)*ld(0))*(1+0.18*ld(0)))"
  local open="$upper;lt(abs(ld(0)),1)*clip(min(Y-ld(1),280+108*pow(max(1-ld(0)*ld(0),0),0.8)-Y)/2,0,1)"
  local halo="exp(-pow(hypot((X-480)/1.6,Y-280)/260,2))"
  # Sclera: a dim rose, shaded under the upper lid and towards the corners.
  local shade="$upper;clip((Y-ld(1))/70,0,1)*(1-0.5*pow(abs(ld(0)),3))"
  fields=("$open" "$halo" "$shade")
  still gaze-back 960 540 "lerp(16+64*F1,110+80*F2,F0)" "lerp(2+6*F1,58+70*F2,F0)" "lerp(5+12*F1,66+70*F2,F0)"

  # Iris: 320×320, radius 150, fine radial fibres around a hot inner ring, darker at the rim.
  local angle="atan2(Y-160,X-160)"
  fields=("st(0,hypot(X-160,Y-160))/150"
    "st(0,hypot(X-160,Y-160));st(1,$angle);(0.74+0.16*sin(ld(1)*64+1.3*sin(ld(1)*5+ld(0)*0.05))+0.1*sin(ld(1)*23-ld(0)*0.08))*(1-0.55*exp(-pow((ld(0)-146)/9,2)))"
    "exp(-pow((hypot(X-160,Y-160)-62)/10,2))")
  still gaze-iris 320 320 \
    "clip(($(ramp F0 0:255 0.45:250 0.7:200 0.93:120 1:60))*F1+90*F2,0,255)" \
    "clip(($(ramp F0 0:120 0.45:66 0.7:16 0.93:4 1:0))*F1+40*F2,0,255)" \
    "clip(($(ramp F0 0:60 0.45:38 0.7:26 0.93:12 1:8))*F1+20*F2,0,255)" \
    "clip((150-hypot(X-160,Y-160))*170,0,255)"
  tinted gaze-pupil 140 140 10 0 3 "clip((52-hypot(X-70,Y-70))/3,0,1)" alpha

  # In front: everything outside the opening with a highlight on the eye; then the lid's shadow and lash line.
  local highlight="exp(-pow(hypot(X-432,Y-222)/20,4))+0.8*exp(-pow(hypot(X-528,Y-318)/7,4))"
  fields=("$open" "$halo" "clip($highlight,0,1)")
  still gaze-front 960 540 \
    "lerp(16+64*F1,255,F0*F2)" "lerp(2+6*F1,255,F0*F2)" "lerp(5+12*F1,255,F0*F2)" \
    "clip(255*((1-F0)+F0*0.92*F2),0,255)"
  local lash="exp(-pow((Y-ld(1)+4)/(4+8*(1-abs(ld(0)))),2))*lt(abs(ld(0)),1.06)"
  fields=("$upper;st(2,lt(abs(ld(0)),1)*clip(min(Y-ld(1),280+108*pow(max(1-ld(0)*ld(0),0),0.8)-Y)/2,0,1));\
max($lash,0.7*ld(2)*clip(1-(Y-ld(1))/45,0,1))")
  still gaze-lid 960 540 8 0 3 "255*F0"

  sparks gaze-embers 255 96 40 30 0.2 3 7

  local side
  side=$(wpx 140)
  compose gaze-back gaze-iris gaze-pupil gaze-front gaze-lid gaze-embers -- \
    "[l1]rotate=a='0.09*sin(2*PI*t/$seconds)':c=none[iris];\
[l2]scale=w='2*trunc($side*(1+0.13*sin(2*PI*t/$seconds+0.8))/2)':h='2*trunc($side*(1+0.13*sin(2*PI*t/$seconds+0.8))/2)':eval=frame[pupil];\
[l0][iris]overlay=x=$(wpx 320):y=$(wpx 120):format=gbrp[a];\
[a][pupil]overlay=x='$(wpx 480)-overlay_w/2':y='$(wpx 280)-overlay_h/2':format=gbrp[b];\
[b][l3]overlay=format=gbrp[c];[c][l4]overlay=format=gbrp[d];\
[l5]$(scrolling 1 -1 "$(wpx 14)*sin(2*PI*n/$frames)")[embers];\
[d]format=gbrp,format=yuv444p,hue=s='1+0.12*sin(2*PI*t/$seconds)':b='0.8*sin(2*PI*t/$seconds)',format=gbrp[e];\
[e][embers]blend=all_mode=screen[v]"
}

# petals NAME R G B OPACITY CELL PRESENCE LENGTH WIDTH SEED: scattered soft petals of one colour, each turned its
# own way, at most one per CELL-sized cell (CELL divides 960 and 540, so the picture tiles seamlessly).
petals() {
  local name=$1 r=$2 g=$3 b=$4 opacity=$5 cell=$6 presence=$7 len=$8 wid=$9 seed=${10}
  local id="(floor(X/$cell)+floor(Y/$cell)*173)"
  local cx="((floor(X/$cell)+0.3+0.4*$(hash "ld(0)" "$seed+1"))*$cell)"
  local cy="((floor(Y/$cell)+0.3+0.4*$(hash "ld(0)" "$seed+2"))*$cell)"
  tiled tinted "$name" 960 540 "$r" "$g" "$b" \
    "st(0,$id);if(lt($(hash "ld(0)" "$seed"),$presence),st(1,$(hash "ld(0)" "$seed+3")*PI);st(2,X-$cx);st(3,Y-$cy);\
st(4,(ld(2)*cos(ld(1))+ld(3)*sin(ld(1)))/$len);st(5,(ld(3)*cos(ld(1))-ld(2)*sin(ld(1)))/($wid*(1-0.35*ld(4))));\
$opacity*clip((1-ld(4)*ld(4)-ld(5)*ld(5))*3,0,1),0)" alpha
}

# Skyline in Bloom: a rose evening sky over a city skyline, framed by blossoms, with cherry petals drifting down
# in two layers.
style_bloom() {
  local near="max(10+40*pow($(hash "floor(X/16)" 11),2),6+70*pow($(hash "floor(X/27)" 12),3))"
  local far="(30+60*pow($(hash "floor(X/11)" 13),2)+40*lt($(hash "floor(X/11)" 14),0.12))"
  # Out-of-focus blossoms along the top: soft discs, at most one per 60×60 cell, thinning out downwards.
  local id="(floor(X/60)+floor(Y/60)*173)"
  local canopy="st(0,$id);if(lt(Y,230)*lt($(hash "ld(0)" 15),0.75),st(1,16+12*$(hash "ld(0)" 16));\
clip((ld(1)-hypot(X-(floor(X/60)+0.5+0.3*($(hash "ld(0)" 17)-0.5))*60,Y-(floor(Y/60)+0.5+0.3*($(hash "ld(0)" 18)-0.5))*60))/7,0,1)\
*(0.45+0.4*$(hash "ld(0)" 19))*clip((230-Y)/120,0,1),0)"
  fields=("exp(-hypot(X-300,Y-400)/140)" "gt(Y,455-$far)" "gt(Y,470-$near)" "clip($canopy,0,1)")
  # sky glow far near canopy; the sky runs down to 470 where the city begins.
  channel() {
    echo "st(1,$(ramp "(Y/470)" $1));st(1,ld(1)+$2*F0);st(1,lerp(ld(1),$3,0.55*F1));st(1,lerp(ld(1),$4,F2));\
clip(lerp(ld(1),$5,F3),0,255)"
  }
  still bloom-back 960 540 \
    "$(channel "0:150 0.5:222 0.8:250 1:255" 40 190 112 255)" \
    "$(channel "0:70 0.5:128 0.8:170 1:200" 30 120 52 190)" \
    "$(channel "0:112 0.5:160 0.8:185 1:205" 30 150 82 212)"

  petals bloom-near 255 226 236 1 60 0.45 13 7 21
  petals bloom-far 250 206 222 0.75 30 0.35 7 4 31

  compose bloom-back bloom-far bloom-near -- \
    "[l1]$(scrolling 1 1 "$(wpx 8)*sin(4*PI*n/$frames)")[far];[l2]$(scrolling 1 2 "$(wpx 16)*sin(2*PI*n/$frames)")[near];\
[l0][far]overlay=format=gbrp[a];[a][near]overlay=format=gbrp[v]"
}

# clouds NAME SEED STOPS_R STOPS_G STOPS_B: soft pastel clouds from waves that repeat exactly across the canvas.
clouds() {
  local name=$1 seed=$2
  local x="(X/960)" y="(Y/540)"
  fields=("clip(0.5+0.2*sin(2*PI*(2*$x+$y)+$seed)+0.17*sin(2*PI*($x-2*$y)+2*$seed)+0.1*sin(2*PI*(4*$x+3*$y)+3*$seed)\
+0.06*sin(2*PI*(7*$x-5*$y)+$seed*5),0,1)")
  tiled still "$name" 960 540 "$(ramp F0 $3)" "$(ramp F0 $4)" "$(ramp F0 $5)"
}

# Ilsa Ferromond: dreamy pastel clouds drifting through each other, slowly changing hue, with soft hearts rising.
style_dream() {
  clouds dream-a 1.3 "0:205 0.3:255 0.55:255 0.8:196 1:190" "0:190 0.3:205 0.55:220 0.8:242 1:222" \
    "0:245 0.3:226 0.55:190 0.8:226 1:255"
  clouds dream-b 4.1 "0:190 0.35:250 0.65:210 1:255" "0:222 0.35:210 0.65:196 1:236" "0:255 0.35:236 0.65:246 1:214"
  # Hearts: x² + (1.2y − √|x|)² ≤ 1 with a soft edge, at most one per 96×54 cell.
  local id="(floor(X/96)+floor(Y/54)*173)"
  tiled tinted dream-hearts 960 540 255 236 244 \
    "st(0,$id);if(lt($(hash "ld(0)" 41),0.22),st(1,10+8*$(hash "ld(0)" 42));\
st(2,(X-(floor(X/96)+0.5+0.45*($(hash "ld(0)" 44)-0.5))*96)/ld(1));st(3,-(Y-(floor(Y/54)+0.5)*54)/ld(1));\
st(4,ld(2)*ld(2)+pow(1.2*ld(3)+0.25-sqrt(abs(ld(2))),2)-1);(0.3+0.3*$(hash "ld(0)" 43))*clip(-ld(4)*5,0,1),0)" alpha

  compose dream-a dream-b dream-hearts -- \
    "[l0]$(scrolling 1 0)[a];[l1]$(scrolling -1 -1)[b];[l2]$(scrolling 0 -2 "$(wpx 20)*sin(2*PI*n/$frames)")[hearts];\
[a][b]blend=all_mode=average,format=gbrp,format=yuv444p,hue=h='24*sin(2*PI*t/$seconds)':s='1+0.1*sin(4*PI*t/$seconds)',\
format=gbrp[clouds];[clouds][hearts]overlay=format=gbrp[v]"
}

# Formula 1 Speed: streaks of light rushing past at three depths in a dark, red-lit tunnel of speed.
style_speed() {
  fields=("exp(-pow((Y-280)/70,2))*(0.6+0.4*exp(-pow((X-480)/300,2)))" "clip(1-pow(hypot((X-480)/560,(Y-270)/330),2)*0.6,0,1)")
  still speed-back 960 540 \
    "clip(($(ramp "(Y/540)" 0:8 0.5:22 1:10)+150*F0)*F1,0,255)" \
    "clip(($(ramp "(Y/540)" 0:10 0.5:10 1:6)+14*F0)*F1,0,255)" \
    "clip(($(ramp "(Y/540)" 0:24 0.5:30 1:14)+24*F0)*F1,0,255)"
  local lanes=() y
  for ((y = 30; y < 540; y += 26)); do lanes+=("$((y + (y * 7 % 11))):0.9:$y"); done
  trails speed-far 170 190 255 240 "${lanes[@]}"
  trails speed-mid 255 40 40 320 "118:2.2:5" "176:1.8:6" "232:2.6:7" "300:2.4:8" "352:2:9" "410:2.8:10" "468:2.2:11"
  trails speed-near 255 236 226 480 "84:5:12" "250:4:13" "330:6:14" "500:7:15"

  compose speed-back speed-far speed-mid speed-near -- \
    "[l1]$(scrolling 6 0)[far];[l2]$(scrolling 13 0)[mid];[l3]$(scrolling 26 0)[near];\
[l0][far]blend=all_mode=screen[a];[a][mid]blend=all_mode=screen[b];[b][near]blend=all_mode=screen[v]"
}
