#!/usr/bin/env python3
"""Colouring 100,000 lines of C++: the whole-document pass into the editor and
per-keystroke recolouring (target under 5 ms at the 99th percentile), and
quillora --convert-to rtf --highlighter against the KDE syntax-highlighting
command-line tool producing HTML for the same file, in the same run (target:
faster than it). The anchor is skipped with a note when it is not installed
(apt-get install libkf5syntaxhighlighting-tools). Last, the same source
coloured with a definition whose keyword lists hold 300,000 more words, against
the shipped one (target: under one and a half times its colouring time; the
reading of each definition is shown apart).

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

# A definition with 300,000 extra keywords: lookups must not grow with the
# lists. Reading a definition of 7 MB takes its own time; the colouring is the
# time beyond converting a one-line file with the same definition.
big = os.path.join(scratch('inputs'), 'keywords-300k.syn')
if not os.path.exists(big):
    extra = ''.join(f'"kw{i:06d}", ' for i in range(300000))
    with open(definition, encoding='utf-8') as f:
        text = f.read()
    text = text.replace('A2(11, Keyword) for ', 'A2(11, Keyword) for ' + extra)
    text = text.replace('A2(10, Keyword) for ', 'A2(10, Keyword) for ' + extra)
    with open(big, 'w', encoding='utf-8') as f:
        f.write(text)
one_line = os.path.join(scratch('inputs'), 'one-line.cpp')
with open(one_line, 'w') as f:
    f.write('int main() { return 0; }\n')


def colouring_time(syn):
    cmd = lambda src: [QUILLORA, '--convert-to', 'rtf', '--highlighter', syn, '--outdir', out_dir, src]
    whole, reading = interleaved(cmd(source), cmd(one_line), runs)
    return max(whole - reading, 0.001), reading


shipped, shipped_reading = colouring_time(definition)
large, large_reading = colouring_time(big)
print(f'300,000 keywords: colouring {large:.2f}s (reading the definition {large_reading:.2f}s), shipped C/C++ '
      f'definition: {shipped:.2f}s ({shipped_reading:.2f}s), ratio {large / shipped:.2f} '
      f'({"ok" if large < 1.5 * shipped else "MISSED"}, target < 1.5; median of {runs})')
code |= large >= 1.5 * shipped
sys.exit(code)
