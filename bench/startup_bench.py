#!/usr/bin/env python3
"""Start-up time: from starting the program to its first painted main window,
median of several fresh processes under Xvfb (splash on, empty settings).
Anchor: LibreOffice converting a tiny RTF headless, its own start-up cost,
measured in the same run.

usage: bench/startup_bench.py [runs]"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from common import QUILLORA, run_once, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7


def under_display(argv):
    if os.environ.get('DISPLAY'):
        return argv
    return ['xvfb-run', '-a', '-s', '-screen 0 1280x800x24'] + argv


def median_of(cmd, env):
    times = []
    for _ in range(runs):
        elapsed, _ = run_once_env(cmd, env)
        times.append(elapsed)
    return statistics.median(times)


def run_once_env(cmd, env):
    old = dict(os.environ)
    os.environ.clear()
    os.environ.update(env)
    try:
        return run_once(cmd)
    finally:
        os.environ.clear()
        os.environ.update(old)


home = tempfile.mkdtemp(prefix='quillora-start-')
env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(home, 'config'), XDG_DATA_HOME=os.path.join(home, 'data'),
           TMPDIR=home, QT_QPA_PLATFORM='xcb', QUILLORA_STARTUP_PROBE='1')
# Xvfb's own start is not ours: one display for all runs.
if not os.environ.get('DISPLAY'):
    inner = [sys.executable, __file__] + sys.argv[1:]
    sys.exit(subprocess.call(['xvfb-run', '-a', '-s', '-screen 0 1280x800x24'] + inner))

ours = median_of([QUILLORA], env)
print(f'Quillora, start to first painted window: {ours * 1000:.0f} ms (median of {runs})')

tiny = os.path.join(scratch('inputs'), 'tiny.rtf')
with open(tiny, 'w') as f:
    f.write('{\\rtf1\\ansi Hello}')
soffice = shutil.which('soffice') or shutil.which('libreoffice')
if soffice:
    out = scratch('startup-lo')
    lo_env = dict(os.environ, HOME=home)
    anchor = median_of([soffice, '--headless', '--convert-to', 'txt', '--outdir', out, tiny], lo_env)
    print(f'LibreOffice headless start-up (tiny RTF to text): {anchor * 1000:.0f} ms (median of {runs})')
    print(f'ratio: {ours / anchor:.2f}')
else:
    print('LibreOffice not installed: no anchor measured')
shutil.rmtree(home, ignore_errors=True)
