#!/usr/bin/env bash
# Takes a picture of the main window showing a demo book of a few dozen
# contacts, under a virtual X display: bash scripts/screenshot.sh [OUT.png]
# With --dialogs, --options, --sync-dialogs, --accounts-dialogs, --update-dialogs or --duplicates [FOLDER] it saves
# the pictures of those dialogs into FOLDER (default docs/) instead; with
# --carddav-sync [FOLDER] the window over the demo book with a CardDAV run's
# progress in its status bar, and Sync Results after a run with conflicts.
# CARDOLIN_SCREENSHOT_SIZE=800x600 sizes the window, CARDOLIN_SCREENSHOT_DARK=1
# gives it a dark palette; a message shown at start is saved as OUT-message.png.
# With --photos [OUT.png] every other demo contact gets a made-up portrait first
# (default docs/main-window-photos.png).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=window
photos=()
if [ "${1:-}" = --photos ]; then
  photos=(--photos)
  shift
  set -- "${1:-docs/main-window-photos.png}"
fi
case "${1:-}" in
  --dialogs | --options | --sync-dialogs | --accounts-dialogs | --update-dialogs | --duplicates | --carddav-sync)
    mode="${1#--}"
    shift
    ;;
esac
if [ $mode = window ]; then
  out="$(realpath -m "${1:-docs/main-window.png}")"
else
  out="$(realpath -m "${1:-docs}")"
fi
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARDOLIN_TESTS=OFF -DCARDOLIN_SANITIZE=OFF
cmake --build build --target quillet-screenshot

# A throw-away profile whose account "demo" owns the demo book.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home/demo/Contacts" "$scratch/config" "$(dirname "$out")"
if [ $mode = carddav-sync ]; then
  cp tests/fixtures/app/demo.qcb "$scratch/home/demo/Contacts/demo.qcb"
  HOME="$scratch/home/demo" XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1400x800x24" build/src/app/quillet-screenshot --carddav-sync "$out"
  echo "wrote the $mode pictures to $out"
  exit 0
fi
if [ $mode != window ]; then
  # No proxy from the environment, so the Options pictures show the plain defaults. A
  # D-Bus session of its own with a fresh keyring: the About box tells where secrets go,
  # and no picture reaches the keyring of whoever takes it.
  bash tests/platform/with-keyring-session.sh \
    env -u http_proxy -u HTTP_PROXY HOME="$scratch/home/demo" XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1400x800x24" build/src/app/quillet-screenshot "--$mode" "$out"
  echo "wrote the $mode pictures to $out"
  exit 0
fi
cp tests/fixtures/app/demo.qcb "$scratch/home/demo/Contacts/demo.qcb"
HOME="$scratch/home/demo" XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1400x800x24" build/src/app/quillet-screenshot "${photos[@]}" "$out"
echo "wrote $out"
