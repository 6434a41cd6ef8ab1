#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the game's own code, as before a commit:
#   tools/tidy.sh            src/, tools/, tests/, bench/ and fuzz/ (less the folders in `skip`)
#   tools/tidy.sh PATH...    only the sources under these files or folders
# It reads the release build's compilation database (configuring build/release when needed, no
# build); the fuzz targets, which only the clang fuzz build compiles, borrow the flags of the
# library each one links. Every finding is printed once, with headers named by their place in the
# tree; the exit status is 1 when there is any. HB_TIDY_JOBS sets the parallel runs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."

# Folders left out of the whole-tree run (none today); name one to check it anyway.
skip=()

for tool in clang-tidy run-clang-tidy python3; do
  command -v "$tool" >/dev/null || { echo "tidy: $tool is missing (tools/setup.sh installs it)" >&2; exit 2; }
done
if [ $# -eq 0 ]; then
  roots=(src/ tools/ tests/ bench/ fuzz/)
else
  roots=("$@")
  skip=()
fi

cmake --preset release >/dev/null
db=build/release/tidy
mkdir -p "$db"
out="$db/findings.txt"

# The database to check: the release entries under the roots, and one entry per fuzz target.
python3 - "$PWD" "$db/compile_commands.json" "${#roots[@]}" "${roots[@]}" "${skip[@]}" <<'EOF'
import json, os, re, shlex, sys
top, dest, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
roots = [os.path.normpath(os.path.join(top, p)) for p in sys.argv[4:4 + n]]
skip = [os.path.join(top, p) for p in sys.argv[4 + n:]]
def wanted(path):
    return any(path == r or path.startswith(r + os.sep) for r in roots) and \
        not any(path.startswith(s) for s in skip)
entries = json.load(open(os.path.join(top, 'build/release/compile_commands.json')))
chosen = [e for e in entries if wanted(e['file'])]
# A fuzz target is compiled like the library it links, plus its own folder for FuzzBudget.h.
fuzz = os.path.join(top, 'fuzz')
for name, lib in re.findall(r'^hb_add_fuzz_target\((\w+) LIBS (\w+)', open(os.path.join(fuzz, 'CMakeLists.txt')).read(), re.M):
    source = os.path.join(fuzz, name + '.cpp')
    model = next((e for e in entries if f'CMakeFiles/{lib}.dir/' in e['command']), None)
    if not wanted(source) or model is None:
        continue
    args = shlex.split(model['command'])
    flags = [a for i, a in enumerate(args[1:], 1) if a not in ('-o', '-c') and args[i - 1] not in ('-o', '-c')]
    chosen.append({'directory': model['directory'], 'file': source,
                   'arguments': [args[0], *flags, '-I' + fuzz, '-c', source]})
json.dump(chosen, open(dest, 'w'), indent=1)
print(f'tidy: {len(chosen)} files', file=sys.stderr)
EOF

status=0
run-clang-tidy -quiet -j "${HB_TIDY_JOBS:-4}" -p "$db" >"$out.raw" 2>"$out.err" || status=$?

# Findings from the sources and the headers (reached through build/<preset>/include/<module>/,
# named back by their folder under src/), each once; a clang-tidy failure without one still fails.
python3 - "$PWD" "$out.raw" "$out" "${skip[@]}" <<'EOF'
import collections, re, sys
top, raw, dest, skip = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
line_re = re.compile(r'^(/[^:]+):(\d+):(\d+): (warning|error): (.*) \[([\w.,-]+)\]$')
seen, found = set(), []
for line in open(raw, errors='replace'):
    line = re.sub(r'\x1b\[[0-9;]*m', '', line.rstrip())
    m = line_re.match(line)
    if not m or not m.group(1).startswith(top + '/'):
        continue
    path = re.sub(r'^build/[^/]+/include/(public|internal)/[^/]+/', 'src/', m.group(1)[len(top) + 1:])
    if any(path.startswith(s) for s in skip):
        continue
    key = (path, m.group(2), m.group(3), m.group(6))
    if key not in seen:
        seen.add(key)
        found.append((path, int(m.group(2)), int(m.group(3)), m.group(4), m.group(5), m.group(6)))
found.sort()
with open(dest, 'w') as f:
    for path, row, col, kind, text, check in found:
        f.write(f'{path}:{row}:{col}: {kind}: {text} [{check}]\n')
for path, row, col, kind, text, check in found:
    print(f'{path}:{row}:{col}: {kind}: {text} [{check}]')
counts = collections.Counter(c for *_, c in found)
for check, count in counts.most_common():
    print(f'{count:5} {check}', file=sys.stderr)
print(f'tidy: {len(found)} findings', file=sys.stderr)
sys.exit(1 if found else 0)
EOF
[ "$status" -eq 0 ] || { echo "tidy: clang-tidy failed; see $out.raw and $out.err" >&2; exit 1; }
