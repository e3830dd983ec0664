#!/usr/bin/env bash
# Layering: only the platform layer (and the content tools, which bake fonts and sounds) may
# include the headers of the libraries the platform wraps. Everything else reaches them through
# the platform's own interfaces. Prints every offending include with its file and line.
set -euo pipefail
cd "$(dirname "$0")/.."

# Folders allowed to include the wrapped libraries.
allowed='^(src/platform/|src/tools/fontbake/|src/tools/synth/)'
# SDL2, OpenGL ES / EGL / Khronos, OpenAL, librsvg, cairo, libsndfile, libpng, libcurl, FreeType.
wrapped='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2?/|SDL[_a-z0-9]*\.h|GL/|GLES[23]?/|EGL/|KHR/|AL/|librsvg|rsvg|cairo|sndfile|png\.h|pngconf\.h|curl/|ft2build\.h|freetype)'

files=$(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c' | grep -Ev "$allowed" || true)
[ -n "$files" ] || exit 0
if hits=$(grep -nE "$wrapped" $files); then
  echo "layering: only src/platform/ may include these libraries' headers:"
  echo "$hits" | sed 's/^/  /'
  exit 1
fi
