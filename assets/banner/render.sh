#!/usr/bin/env bash
# Renders the trade-fair banner the front end's build ships as
# /assets/gamescom_2027.png from gamescom_2027.svg; run it after changing the
# artwork (needs rsvg-convert from librsvg2-bin). Twice the drawn size, so it
# stays sharp on high-density screens.
set -euo pipefail
cd "$(dirname "$0")"
rsvg-convert -w 2400 -h 600 gamescom_2027.svg -o ../../frontend/public/assets/gamescom_2027.png
