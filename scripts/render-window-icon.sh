#!/usr/bin/env bash
# Renders the application icon (packaging/io.github.combat_vorrhal.Arena.svg) into the 64 by 64
# RGBA pixels that the programs compile in as their window's icon. Run it after changing the SVG
# and commit both. Needs rsvg-convert (librsvg2-bin) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/../packaging"
rsvg-convert -w 64 -h 64 io.github.combat_vorrhal.Arena.svg |
    convert png:- -depth 8 rgba:io.github.combat_vorrhal.Arena-64.rgba
