#!/usr/bin/env python3
"""The Snippets window on a generated library of 10,000 snippets in 500
folders: opening it (the libraries read and the tree shown) and closing it
(every library written back whole). Target: each under 0.3 s.

usage: bench/snippets_bench.py [runs] [snippets] [folders]"""
import os
import shutil
import statistics
import subprocess
import sys

from common import QUILLORA, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
snippets = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000
folders = int(sys.argv[3]) if len(sys.argv) > 3 else 500
tool = os.path.join(os.path.dirname(QUILLORA), 'quillora_snippets_bench')
TARGET = 0.3


def escape(value):
    return (value.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;').replace('"', '&quot;')
            .replace('\r', '&#13;').replace('\n', '&#10;'))


def library(count, folder_count):
    """One library in the layout the program writes: folders of equal size,
    every fourth snippet wrapping with an end text, every tenth rich."""
    lines = ['<library name="Generated">']
    per_folder = count // folder_count
    n = 0
    for f in range(folder_count):
        lines.append(f'  <folder name="{escape(f"Folder {f}")}">')
        for _ in range(per_folder if f < folder_count - 1 else count - n):
            name = escape(f'Snippet {n} <{n % 7}> & more')
            if n % 10 == 0:
                start = escape('{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Bold text ' + str(n) + '\\par\r\n}')
                attrs = f'name="{name}" start="{start}" plain="False"'
            else:
                start = escape(f'Line one of {n}\r\nLine two with "quotes"')
                attrs = f'name="{name}" start="{start}"'
                if n % 4 == 0:
                    attrs += f' end="{escape("</tag>")}"'
                attrs += ' plain="True"'
            lines.append(f'    <snippet {attrs} />')
            n += 1
        lines.append('  </folder>')
    lines.append('</library>')
    return ('\r\n'.join(lines) + '\r\n').encode('utf-8')


folder = scratch(f'snippets-{snippets}-{folders}')
path = os.path.join(folder, 'Generated.xml')
data = library(snippets, folders)
opens, saves = [], []
for _ in range(runs):
    with open(path, 'wb') as f:
        f.write(data)
    env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get('QT_QPA_PLATFORM', 'offscreen'))
    out = subprocess.run([tool, folder + '/'], check=True, capture_output=True, text=True, env=env).stdout.split()
    opens.append(float(out[0]))
    saves.append(float(out[1]))
    with open(path, 'rb') as f:
        if f.read() != data:
            print('the library did not come back byte for byte')
            sys.exit(1)
shutil.rmtree(folder, ignore_errors=True)
opened, saved = statistics.median(opens), statistics.median(saves)
ok = opened < TARGET and saved < TARGET
print(f'{snippets:,} snippets in {folders} folders ({len(data) / 1e6:.1f} MB): open {opened:.3f}s, '
      f'save at close {saved:.3f}s ({"ok" if ok else "MISSED"}, target < {TARGET}s each; median of {runs})')
sys.exit(0 if ok else 1)
