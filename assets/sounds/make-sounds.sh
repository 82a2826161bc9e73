#!/usr/bin/env bash
# Builds the game's sounds from nothing but sox's synthesiser (run in repeatable mode, so every
# build makes the same files):
#
#   common2.mp3         music: a cheerful 32-second loop (120 bpm, 16 bars of C G Am F)
#   Wash_sound.wav      the water spray: filtered noise with a gentle surge, 3 s, loops seamlessly
#   btn1.mp3            button click
#   level_complete.mp3  level won jingle
#   getAward.mp3        coin sparkle
#
# Usage: make-sounds.sh OUT_DIR     (needs sox with mp3 support: packages sox, libsox-fmt-mp3)
#
# Loudness: the music peaks at -8 dBFS (lightly compressed), the spray at -14 dBFS and effects at
# -5 dBFS, so music, spray and an effect together stay below full scale when the mixer adds them.
set -euo pipefail

out=${1:?usage: make-sounds.sh OUT_DIR}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

RATE=44100
EIGHTH=0.25 # seconds: 120 beats a minute

SOX=(sox -R -q -V1)
synth() { # synth OUT.wav DURATION effects...: a mono 44.1 kHz clip from sox's synthesiser
    local file=$1
    shift
    "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$file" synth "$@"
}

# Seconds of `count` eighth notes.
eighths() { awk -v n="$1" -v e="$EIGHTH" 'BEGIN { printf "%.4f", n * e }'; }

# --- Music voices: every note is cached by voice, pitch and length ----------------------------------

# lead NOTE EIGHTHS: a plucked lead, its brightest overtones taken off.
lead() {
    local f="$work/lead_$1_$2.wav" d
    d=$(eighths "$2")
    if [[ ! -f $f ]]; then
        if [[ $1 == r ]]; then
            synth "$f" "$d" sine 440 vol 0
        else
            synth "$f" "$d" pluck "$1" vol 0.8 lowpass 4500 fade 0 "$d" 0.03
        fi
    fi
    echo "$f"
}

# bass NOTE EIGHTHS: round triangle bass, short release.
bass() {
    local f="$work/bass_$1_$2.wav" d
    d=$(eighths "$2")
    [[ -f $f ]] || synth "$f" "$d" triangle "$1" lowpass 900 fade 0.005 "$d" 0.06
    echo "$f"
}

# stab ROOT THIRD FIFTH: a short off-beat chord of one eighth, the other half of the beat silent.
stab() {
    local f="$work/stab_$1_$2_$3.wav"
    if [[ ! -f $f ]]; then
        synth "$work/stab_note.wav" $EIGHTH pluck "$1" pluck "$2" pluck "$3" \
            remix 1v0.33,2v0.33,3v0.33 lowpass 3000 fade 0 $EIGHTH 0.08
        synth "$work/rest.wav" $EIGHTH sine 440 vol 0
        "${SOX[@]}" "$work/rest.wav" "$work/stab_note.wav" "$f"
    fi
    echo "$f"
}

# One bar of drums (2 s): kick on 1 and 3, snare on 2 and 4, closed hat on every off-beat.
drum_bar() {
    local f="$work/drums_bar.wav"
    if [[ ! -f $f ]]; then
        synth "$work/kick.wav" $EIGHTH sine 150:45 fade 0 $EIGHTH 0.2
        synth "$work/snare.wav" $EIGHTH whitenoise bandpass 1800 1200h fade 0 $EIGHTH 0.22 vol 0.6
        synth "$work/hat.wav" $EIGHTH whitenoise highpass 7000 fade 0 $EIGHTH 0.2 vol 0.35
        "${SOX[@]}" "$work/kick.wav" "$work/hat.wav" "$work/snare.wav" "$work/hat.wav" \
            "$work/kick.wav" "$work/hat.wav" "$work/snare.wav" "$work/hat.wav" "$f"
    fi
    echo "$f"
}

# Concatenates the files named on stdin into $1.
concat_into() {
    local target=$1 list=()
    while read -r f; do list+=("$f"); done
    "${SOX[@]}" "${list[@]}" "$target"
}

# Melody as NOTE:EIGHTHS tokens, four bars per line (each bar eight eighths), sections A B A B'.
read -r -d '' MELODY <<'EOF' || true
E5:2 G5:1 E5:1 C5:2 D5:1 E5:1  D5:2 B4:1 D5:1 G5:3 r:1  C5:2 E5:1 A5:1 G5:2 E5:1 C5:1  F5:1 E5:1 D5:1 C5:1 A4:2 C5:2
G5:1 E5:1 G5:1 C6:1 B5:1 G5:1 E5:2  D5:1 G5:1 B5:1 D6:1 B5:2 G5:2  A5:1 E5:1 C5:1 E5:1 A5:2 G5:2  F5:1 A5:1 C6:1 A5:1 G5:2 r:2
E5:2 G5:1 E5:1 C5:2 D5:1 E5:1  D5:2 B4:1 D5:1 G5:3 r:1  C5:2 E5:1 A5:1 G5:2 E5:1 C5:1  F5:1 E5:1 D5:1 C5:1 A4:2 C5:2
G5:1 E5:1 G5:1 C6:1 B5:1 G5:1 E5:2  D5:1 G5:1 B5:1 D6:1 B5:2 G5:2  A5:1 E5:1 C5:1 E5:1 A5:2 G5:2  F5:1 E5:1 D5:1 E5:1 F5:1 G5:1 B4:1 D5:1
EOF

# Chords of the four bars of every line: root, third and fifth, and the bass root and fifth.
CHORDS=("C4 E4 G4 C3 G2" "B3 D4 G4 G2 D3" "C4 E4 A4 A2 E3" "C4 F4 A4 F2 C3")

for token in $MELODY; do lead "${token%%:*}" "${token##*:}"; done | concat_into "$work/melody.wav"

for _ in 1 2 3 4; do
    for chord in "${CHORDS[@]}"; do
        read -r r t f broot bfifth <<<"$chord"
        # Bass: root, root, fifth, octave-ish fifth, root: a bouncing pattern of one bar.
        bass "$broot" 2
        bass "$broot" 1
        bass "$bfifth" 1
        bass "$broot" 2
        bass "$bfifth" 2
    done
done | concat_into "$work/bass.wav"

for _ in 1 2 3 4; do
    for chord in "${CHORDS[@]}"; do
        read -r r t f _ _ <<<"$chord"
        for _ in 1 2 3 4; do stab "$r" "$t" "$f"; done
    done
done | concat_into "$work/stabs.wav"

for _ in $(seq 16); do drum_bar; done | concat_into "$work/drums.wav"

"${SOX[@]}" -m -v 0.55 "$work/melody.wav" -v 0.45 "$work/bass.wav" -v 0.30 "$work/stabs.wav" \
    -v 0.40 "$work/drums.wav" -c 2 "$work/music.wav" compand 0.01,0.25 -60,-60,-30,-22,0,-10 \
    gain -n -8
"${SOX[@]}" "$work/music.wav" -C 160 "$out/common2.mp3"

# --- Water spray loop -------------------------------------------------------------------------------
# Pink noise shaped like a hose jet; the surge runs whole cycles over the 3 s, and the start is
# cross-faded with the tail of a longer take so the loop point has no seam.
"${SOX[@]}" -n -r $RATE -c 1 -b 16 "$work/spray_long.wav" synth 3.5 pinknoise \
    highpass 350 lowpass 7000 equalizer 2500 1.5q 4 tremolo 1 12
"${SOX[@]}" "$work/spray_long.wav" "$work/spray_body.wav" trim 0.5 3
"${SOX[@]}" "$work/spray_long.wav" "$work/spray_head.wav" trim 0 0.5
# The last half second of the body fades out while the head (what precedes the body's start)
# fades in: after the loop point the sound continues exactly as the take did.
"${SOX[@]}" "$work/spray_body.wav" "$work/spray_tail.wav" trim 2.5 0.5 fade t 0 0.5 0.5
"${SOX[@]}" "$work/spray_head.wav" "$work/spray_in.wav" fade t 0.5
"${SOX[@]}" -m "$work/spray_tail.wav" "$work/spray_in.wav" "$work/spray_seam.wav"
"${SOX[@]}" "$work/spray_body.wav" "$work/spray_front.wav" trim 0 2.5
"${SOX[@]}" "$work/spray_front.wav" "$work/spray_seam.wav" "$work/spray.wav"
"${SOX[@]}" "$work/spray.wav" -c 2 -b 16 "$out/Wash_sound.wav" gain -n -14

# --- Effects ----------------------------------------------------------------------------------------
# Click: a short falling blip with a tick on top.
synth "$work/blip.wav" 0.07 sine 1400:700 fade 0 0.07 0.05
synth "$work/tick.wav" 0.07 whitenoise highpass 4000 fade 0 0.07 0.06 vol 0.3
"${SOX[@]}" -m "$work/blip.wav" "$work/tick.wav" -c 2 "$work/btn1.wav" gain -n -5
"${SOX[@]}" "$work/btn1.wav" -C 160 "$out/btn1.mp3"

# Level complete: rising arpeggio into a held major chord.
for n in C5 E5 G5; do
    synth "$work/arp_$n.wav" 0.12 pluck "$n" vol 0.8 fade 0 0.12 0.02
done
synth "$work/arp_end.wav" 1.2 pluck C5 pluck E5 pluck G5 pluck C6 \
    remix 1v0.25,2v0.25,3v0.25,4v0.25 fade 0 1.2 0.6
"${SOX[@]}" "$work/arp_C5.wav" "$work/arp_E5.wav" "$work/arp_G5.wav" "$work/arp_end.wav" \
    -c 2 "$work/level_complete.wav" gain -n -5
"${SOX[@]}" "$work/level_complete.wav" -C 160 "$out/level_complete.mp3"

# Award: two bright coin pings.
synth "$work/ping1.wav" 0.09 sine B5 sine B6 remix 1v0.6,2v0.4 fade 0 0.09 0.03
synth "$work/ping2.wav" 0.5 sine E6 sine E7 remix 1v0.6,2v0.4 fade 0 0.5 0.45
"${SOX[@]}" "$work/ping1.wav" "$work/ping2.wav" -c 2 "$work/getAward.wav" gain -n -5
"${SOX[@]}" "$work/getAward.wav" -C 160 "$out/getAward.mp3"
