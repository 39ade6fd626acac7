#!/usr/bin/env bash
# A room entered directly by the headless runner starts from the working folder's real state:
# the save file's language, account name and first-run flag are read, and the save the run
# writes back holds them unchanged. A first run on the null canvas writes the same characters. Usage: headless_real_state.sh RUNNER SCRATCH_DIR
set -euo pipefail
runner="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A first run writes the default save and the built-in characters.
"$runner" --room rm_character_list --frames 2 --cwd "$work" >/dev/null
[[ -f "$work/partida.sav" ]] || fail "no save after a first run"
[[ -d "$work/Players" ]] || fail "no characters after a first run"

# On the null canvas a first run writes the same built-in characters, doodles included.
"$runner" --room rm_character_list --frames 2 --cwd "$work/null" --null-canvas >/dev/null
for d in "$work"/Players/*/; do
    id="$(basename "$d")"
    cmp -s "$d/surface.png" "$work/null/Players/$id/surface.png" ||
        fail "character $id's doodle differs on the null canvas"
done

# English (line 1), an account name (line 3); line 8 is the first-run flag.
sed -i -e '1s/.*/1/' -e '3s/.*/ana/' -e '8s/.*/1/' "$work/partida.sav"
cp "$work/partida.sav" "$work/expected.sav"
out="$("$runner" --room rm_character_list --frames 3 --dump 3 --cwd "$work" \
    --globals idioma,cuenta_nombre,first_time_playing_tmb)"
grep -qx 'idioma=1' <<<"$out" || fail "language not read from the save: $out"
grep -qx 'cuenta_nombre=ana' <<<"$out" || fail "account name not read from the save: $out"
grep -qx 'first_time_playing_tmb=1' <<<"$out" || fail "first-run flag not read: $out"
cmp -s "$work/partida.sav" "$work/expected.sav" || fail "the run changed the save file"
echo "ok"
