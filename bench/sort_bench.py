#!/usr/bin/env python3
"""Line Sorting on 1,000,000 lines with the default options (locale order
ignoring case, empty lines removed, lines trimmed), against GNU sort -f on the
same lines with the same locale, in the same run. Target: at most 1.5x.

usage: bench/sort_bench.py [runs] [lines]"""
import os
import subprocess
import sys

from common import QUILLORA, SHARED, interleaved, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
tool = os.path.join(os.path.dirname(QUILLORA), 'quillora_sort_bench')
lines = os.path.join(scratch('inputs'), f'lines-{count}.txt')
if not os.path.exists(lines):
    subprocess.run([sys.executable, os.path.join(SHARED, 'gen_lines.py'), str(count), lines], check=True,
                   stdout=subprocess.DEVNULL)

# The same locale for both: en_US.UTF-8, built into a scratch folder with
# localedef when the system does not have it (GNU sort needs the glibc
# locale; Line Sorting collates with ICU by the same name).
locale = 'en_US.UTF-8'
available = subprocess.run(['locale', '-a'], capture_output=True, text=True).stdout.split()
if 'en_US.utf8' not in available:
    locpath = scratch('locales')
    if not os.path.isdir(os.path.join(locpath, locale)):
        subprocess.run(['localedef', '-i', 'en_US', '-f', 'UTF-8', os.path.join(locpath, locale)], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ['LOCPATH'] = locpath
os.environ['LANG'] = locale
os.environ['LC_ALL'] = locale
out_dir = scratch('sort')
ours, gnu = interleaved([tool, lines, os.path.join(out_dir, 'ours.txt')],
                        ['sort', '-f', '-o', os.path.join(out_dir, 'gnu.txt'), lines], runs)
ratio = ours / gnu
print(f'{count:,} lines, locale {locale}: Line Sorting {ours:.2f}s, GNU sort -f {gnu:.2f}s, ratio {ratio:.2f} '
      f'({"ok" if ratio <= 1.5 else "MISSED"}, target <= 1.5x; median of {runs})')
sys.exit(0 if ratio <= 1.5 else 1)
