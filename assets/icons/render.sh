#!/usr/bin/env bash
# Renders the PNGs committed beside this script from tavonix.svg; run it after
# changing the artwork (needs rsvg-convert from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 256 128 64 48 32 16; do
  rsvg-convert -w "$size" -h "$size" tavonix.svg -o "tavonix-$size.png"
done
