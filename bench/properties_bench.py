#!/usr/bin/env python3
"""Document Properties of a 100,000-line text: the statistics rows (words,
characters, the size the document streams out as) built from the loaded
document, against `wc -l -w -m` counting the same file, in the same run.
Target: well under a second (ours); the ratio to wc is printed for scale.

usage: bench/properties_bench.py [runs]"""
import os
import subprocess
import sys

from common import QUILLORA, SHARED, median_time, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
tool = os.path.join(os.path.dirname(QUILLORA), 'quillora_properties_bench')
src = os.path.join(scratch('inputs'), 'lines-100000.txt')
if not os.path.exists(src):
    subprocess.run([sys.executable, os.path.join(SHARED, 'gen_lines.py'), '100000', src], check=True)
out = subprocess.run([tool, src, str(runs)], check=True, capture_output=True, text=True).stdout.split()
lines, words, ours = int(out[0]), int(out[1]), float(out[2])
wc = median_time(['wc', '-l', '-w', '-m', src], runs)
ok = ours < 0.5
print(f"{'workload':44} {'ours':>9} {'wc':>9} {'ratio':>7}  target")
print(f"{'properties of 100,000 lines (' + str(words) + ' words)':44} {ours:8.3f}s {wc:8.3f}s "
      f"{ours / wc:6.1f}x  < 0.5 s {'ok' if ok else 'MISSED'}")
sys.exit(0 if ok else 1)
