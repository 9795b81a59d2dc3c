#!/usr/bin/env python3
"""Colouring 100,000 lines of C++: the whole-document pass into the editor and
per-keystroke recolouring (target under 5 ms at the 99th percentile), and
quillora --convert-to rtf --highlighter against the KDE syntax-highlighting
command-line tool producing HTML for the same file, in the same run (target:
faster than it). The anchor is skipped with a note when it is not installed
(apt-get install libkf5syntaxhighlighting-tools).

usage: bench/highlight_bench.py [runs]"""
import os
import shutil
import subprocess
import sys

from common import QUILLORA, ROOT, SHARED, interleaved, median_time, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
source = os.path.join(scratch('inputs'), 'source-100k.cpp')
if not os.path.exists(source):
    subprocess.run(['sh', os.path.join(SHARED, 'gen_cpp.sh'), source], check=True, stdout=subprocess.DEVNULL)
definition = os.path.join(ROOT, 'resources', 'highlighters', 'cpp.syn')
env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get('QT_QPA_PLATFORM', 'offscreen'))
tool = os.path.join(os.path.dirname(QUILLORA), 'quillora_highlight_bench')
# 300 keys at each place: with fewer, the 99th percentile is only the slowest key.
out = subprocess.run([tool, source, definition, '300'], env=env, capture_output=True, text=True)
print(out.stdout, end='')
code = out.returncode

out_dir = scratch('highlight')
ours_cmd = [QUILLORA, '--convert-to', 'rtf', '--highlighter', definition, '--outdir', out_dir, source]
anchor = shutil.which('kate-syntax-highlighter') or shutil.which('ksyntaxhighlighter5')
if anchor:
    ours, theirs = interleaved(ours_cmd, [anchor, '-f', 'html', '-s', 'C++', '-o', os.path.join(out_dir, 'kde.html'),
                                          source], runs)
    print(f'--convert-to rtf --highlighter: {ours:.2f}s, KDE syntax-highlighting to HTML: {theirs:.2f}s, '
          f'ratio {ours / theirs:.2f} ({"ok" if ours < theirs else "MISSED"}, target < 1; median of {runs})')
    code |= ours >= theirs
else:
    ours = median_time(ours_cmd, runs)
    print(f'--convert-to rtf --highlighter: {ours:.2f}s (median of {runs}); KDE syntax-highlighting tool not '
          f'installed: no anchor measured')
sys.exit(code)
