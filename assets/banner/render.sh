#!/usr/bin/env bash
# Renders the trade-fair banner the front end's build ships as
# /assets/gamescom_2027.png from gamescom_2027.svg; run it after changing the
# artwork (needs rsvg-convert from librsvg2-bin). Twice the drawn size, so it
# stays sharp on high-density screens, and once at the drawn size: a decoded
# image holds four bytes per pixel as long as it shows, and a standard-density
# screen shows the larger one no better.
set -euo pipefail
cd "$(dirname "$0")"
out=../../frontend/public/assets
rsvg-convert -w 2400 -h 600 gamescom_2027.svg -o "$out/gamescom_2027.png"
rsvg-convert -w 1200 -h 300 gamescom_2027.svg -o "$out/gamescom_2027-1200w.png"
