#!/usr/bin/env python3
"""The Catalog window expanding a linked folder of 100,000 files: the time
until every entry is in the tree, and the longest the window went without
answering meanwhile. Targets: expanded within 3 s, never more than 0.2 s
without answering.

usage: bench/catalog_bench.py [runs] [files]"""
import os
import shutil
import statistics
import subprocess
import sys

from common import QUILLORA, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
files = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
tool = os.path.join(os.path.dirname(QUILLORA), 'quillora_catalog_bench')
TARGET_EXPAND, TARGET_GAP = 3.0, 0.2

root = scratch(f'catalog-{files}')
big = os.path.join(root, 'big')
catalogs = os.path.join(root, 'catalogs')
if not os.path.isdir(big) or len(os.listdir(big)) != files:
    shutil.rmtree(big, ignore_errors=True)
    os.makedirs(big)
    for i in range(files):
        open(os.path.join(big, f'file{i}.txt'), 'wb').close()
os.makedirs(catalogs, exist_ok=True)
with open(os.path.join(catalogs, 'Bench.xml'), 'wb') as f:
    f.write(f'<link name="Big" src="{big}" />\r\n'.encode())

expands, gaps = [], []
env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get('QT_QPA_PLATFORM', 'offscreen'))
for _ in range(runs):
    out = subprocess.run([tool, catalogs + '/'], check=True, capture_output=True, text=True, env=env).stdout.split()
    if int(out[2]) != files:
        print(f'{out[2]} entries in the tree, {files} expected')
        sys.exit(1)
    expands.append(float(out[0]))
    gaps.append(float(out[1]))
shutil.rmtree(root, ignore_errors=True)
expanded, gap = statistics.median(expands), max(gaps)
ok = expanded < TARGET_EXPAND and gap < TARGET_GAP
print(f'{files:,} files: expanded in {expanded:.3f}s (median of {runs}), longest without answering {gap:.3f}s '
      f'({"ok" if ok else "MISSED"}, targets < {TARGET_EXPAND}s and < {TARGET_GAP}s)')
sys.exit(0 if ok else 1)
