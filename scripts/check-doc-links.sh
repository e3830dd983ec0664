#!/usr/bin/env bash
# Doc links: every repository path that README.md and docs/*.md name (in `backticks` or as a
# link target) is in the checkout: a tracked file or a folder holding tracked files. Paths under
# build/ (what the build makes), patterns (NAME, <name>, *, …) and command lines are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

roots='^(\./)?(src|docs|tests|data|content|scripts|bench|fuzz|cmake|\.ci)(/|$)|^(\./)?(README\.md|test\.sh|play\.sh|CMakeLists\.txt|CMakePresets\.json|\.clang-format)$'
# Every tracked file and every folder above one, one a line.
known=$(git ls-files | awk '{ print; n = split($0, p, "/"); d = ""; for (i = 1; i < n; i++) { d = d p[i] "/"; print d; print substr(d, 1, length(d) - 1) } }' | sort -u)

problems=$(
  for doc in README.md $(git ls-files -- 'docs/*.md'); do
    [ -f "$doc" ] || continue
    dir=$(dirname "$doc")
    # `code` spans and ](target) links, each with its line number.
    grep -noE '`[^`]+`|\]\([^)#[:space:]]+' "$doc" | while IFS= read -r hit; do
      line=${hit%%:*}
      path=${hit#*:}
      path=${path#\`}
      path=${path%\`}
      path=${path#](}
      case "$path" in
      *' '* | *'<'* | *'*'* | *'…'* | *NAME* | *'$'* | http*) continue ;;
      esac
      if [[ "$path" =~ $roots ]]; then
        target=${path#./}
      elif [[ "$path" == *.md && "$path" != */* ]]; then
        target="$dir/$path" # a bare document name is relative to the document
        target=${target#./}
      else
        continue
      fi
      grep -qxF -- "$target" <<<"$known" || echo "  $doc:$line names $path, which is not in the checkout"
    done
  done
)
if [ -n "$problems" ]; then
  echo "doc-links: dangling paths in the docs:"
  echo "$problems"
  exit 1
fi
