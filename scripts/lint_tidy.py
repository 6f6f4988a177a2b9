#!/usr/bin/env python3
"""Runs clang-tidy over the given source files with the compile commands of a build tree.

A file that came out clean is remembered under BUILD/tidy-clean/ by a key made of its text, the
text of every project header it includes (followed through project headers), its compile
command, .clang-tidy and the clang-tidy version; it is checked again only when one of those
changes. Prints every finding; exits 1 when there is one, 2 when a file has no compile command.

Usage: lint_tidy.py BUILD JOBS HEADER_FILTER FILE...
"""
import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
FINDING = re.compile(r'^\S+:\d+:\d+: (warning|error): ', re.M)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def project_headers(path, root, seen):
    """Adds to seen the project headers path includes, directly or through other project headers."""
    text = read(path).decode('utf-8', 'replace')
    for name in INCLUDE.findall(text):
        for base in (os.path.dirname(path), root):
            candidate = os.path.normpath(os.path.join(base, name))
            if candidate.startswith(root + os.sep) and os.path.isfile(candidate):
                if candidate not in seen:
                    seen.add(candidate)
                    project_headers(candidate, root, seen)
                break


def main():
    build, jobs, header_filter, files = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    root = os.getcwd()
    with open(os.path.join(build, 'compile_commands.json')) as f:
        commands = {os.path.normpath(os.path.join(e['directory'], e['file'])): e for e in json.load(f)}
    version = subprocess.run(['clang-tidy', '--version'], capture_output=True, text=True).stdout
    common = hashlib.sha256(version.encode() + read('.clang-tidy') + header_filter.encode()).digest()
    cache = os.path.join(build, 'tidy-clean')
    os.makedirs(cache, exist_ok=True)

    todo, missing = [], []
    for name in files:
        path = os.path.normpath(os.path.join(root, name))
        entry = commands.get(path)
        if entry is None:
            missing.append(name)
            continue
        seen = set()
        project_headers(path, root, seen)
        key = hashlib.sha256(common)
        key.update(json.dumps(entry.get('arguments') or entry.get('command')).encode())
        for part in [path] + sorted(seen):
            key.update(part.encode() + b'\0' + read(part) + b'\0')
        stamp = os.path.join(cache, key.hexdigest())
        if not os.path.exists(stamp):
            todo.append((name, stamp))

    def tidy(item):
        name, stamp = item
        run = subprocess.run(['clang-tidy', '-p', build, '--quiet', '--header-filter=' + header_filter,
                              '--extra-arg=-Wno-unknown-warning-option', name],
                             capture_output=True, text=True)
        out = run.stdout + run.stderr
        count = len(FINDING.findall(out))
        if run.returncode == 0 and count == 0:
            open(stamp, 'w').close()
        return name, run.returncode, count, out

    print(f'lint: clang-tidy over {len(files)} files, {len(todo)} not checked clean before', flush=True)
    findings, failed = set(), False
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, code, count, out in pool.map(tidy, todo):
            if code != 0 or count > 0:
                failed = True
                findings.update(l for l in out.splitlines() if FINDING.match(l))
                lines = [l for l in out.splitlines()
                         if not re.match(r'^\d+ warnings? (and \d+ errors? )?generated\.$|^Suppressed \d+ warnings'
                                         r'|^Use -header-filter|^\d+ errors? generated\.$', l)]
                print('\n'.join(lines), flush=True)
    for name in missing:
        print(f'lint: {name} has no compile command in {build}', file=sys.stderr)
    if failed:
        print(f'lint: clang-tidy found {len(findings)} problems', file=sys.stderr)
        return 1
    return 2 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
