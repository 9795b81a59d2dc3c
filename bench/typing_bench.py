#!/usr/bin/env python3
"""Typing latency in the editor: key press to repaint near the start, the middle
and the end of a 5 MB RTF document and of a 100,000-line plain text, word wrap
on. Target: under 16 ms at the 99th percentile everywhere. (No outside anchor:
the target is absolute.)

usage: bench/typing_bench.py [keys]"""
import os
import subprocess
import sys

from common import QUILLORA, SHARED, generated_rtf, scratch

keys = sys.argv[1] if len(sys.argv) > 1 else '60'
tool = os.path.join(os.path.dirname(QUILLORA), 'quillora_typing_bench')
lines = os.path.join(scratch('inputs'), 'lines-100000.txt')
if not os.path.exists(lines):
    subprocess.run([sys.executable, os.path.join(SHARED, 'gen_lines.py'), '100000', lines], check=True,
                   stdout=subprocess.DEVNULL)
env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get('QT_QPA_PLATFORM', 'offscreen'))
code = 0
for label, path in (('5 MB RTF', generated_rtf(5_000_000, 5)), ('100,000 lines', lines)):
    print(f'{label}:')
    out = subprocess.run([tool, path, keys], env=env, capture_output=True, text=True)
    print(out.stdout, end='')
    code |= 'MISSED' in out.stdout
sys.exit(code)
