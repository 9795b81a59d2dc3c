#!/usr/bin/env python3
"""Find in Files over 50 open documents of 1 MiB of generated text each, from
Find Now until the last row is shown, against `grep -c` over the same texts
saved as files, in the same run; each with and without regard to case
(grep -c and grep -ci). Target: no slower than grep.

usage: bench/search_bench.py [runs] [word]"""
import os
import re
import statistics
import subprocess
import sys

from common import QUILLORA, SHARED, median_time, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
word = sys.argv[2] if len(sys.argv) > 2 else 'software'
tool = os.path.join(os.path.dirname(QUILLORA), 'quillora_search_bench')
inputs = scratch('inputs')
source = os.path.join(inputs, 'lines-400000.txt')
if not os.path.exists(source):
    subprocess.run([sys.executable, os.path.join(SHARED, 'gen_lines.py'), '400000', source], check=True)
docs = os.path.join(inputs, 'grep-50')
if not os.path.isdir(docs) or len([n for n in os.listdir(docs) if n.endswith('.txt')]) != 50:
    subprocess.run(['bash', os.path.join(SHARED, 'gen_grep.sh'), source, docs], check=True, stdout=subprocess.DEVNULL)
files = sorted(os.path.join(docs, n) for n in os.listdir(docs) if n.endswith('.txt'))
env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get('QT_QPA_PLATFORM', 'offscreen'))

print(f"{'workload (50 x 1 MiB, ' + repr(word) + ')':44} {'rows':>7} {'ours':>9} {'grep':>9} {'ratio':>7}  target")
ok = True
for label, case_arg, grep_args in (('case sensitive', ['case'], ['-c']), ('any case', [], ['-c', '-i'])):
    err = subprocess.run([tool, docs, word, str(runs + 1)] + case_arg, check=True, capture_output=True, text=True,
                         env=env).stderr
    found = re.findall(r'Find in Files: (\d+) rows in ([0-9.]+) s', err)
    if len(found) != runs + 1:
        print(err)
        sys.exit(1)
    rows = int(found[0][0])
    first = float(found[0][1])
    ours = statistics.median(float(t) for _, t in found[1:])
    grep = median_time(['grep'] + grep_args + [word] + files, runs)
    fine = ours <= grep
    ok = ok and fine
    print(f"{label + ' (first search ' + format(first, '.3f') + 's)':44} {rows:7} {ours:8.3f}s {grep:8.3f}s "
          f"{ours / grep:6.2f}x  <= grep {'ok' if fine else 'MISSED'}")
sys.exit(0 if ok else 1)
