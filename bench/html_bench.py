#!/usr/bin/env python3
"""HTML export without a window: `quillora --convert-to html --html-formatted`
of the generated 20 MB RTF, against LibreOffice's HTML export of the same file
(soffice --headless --convert-to html) in the same run, turn about.
Target: at most a tenth of LibreOffice's time.

usage: bench/html_bench.py [runs]"""
import os
import shutil
import sys

from common import QUILLORA, generated_rtf, interleaved, report, run_once, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3
soffice = shutil.which('soffice')
if not soffice:
    sys.exit('soffice is not installed (apt-get install libreoffice-writer-nogui)')

work = scratch('html')
ours_dir, lo_dir = os.path.join(work, 'ours'), os.path.join(work, 'lo')
os.makedirs(ours_dir, exist_ok=True)
os.makedirs(lo_dir, exist_ok=True)
src = generated_rtf(20_000_000, 7)
profile = 'file://' + os.path.join(work, 'lo-profile')
lo_cmd = [soffice, f'-env:UserInstallation={profile}', '--headless', '--convert-to', 'html', '--outdir', lo_dir, src]
ours_cmd = [QUILLORA, '--convert-to', 'html', '--html-formatted', '--outdir', ours_dir, src]
run_once(lo_cmd)  # LibreOffice builds its profile on the first start
ours, lo = interleaved(ours_cmd, lo_cmd, runs)
page = os.path.join(ours_dir, os.path.basename(src)[:-4] + '.html')
print(f'our page: {os.path.getsize(page) / 1e6:.1f} MB; median of {runs} runs each')
sys.exit(report([('formatted HTML of a 20 MB RTF', ours, 'LibreOffice', lo, 0.1)]))
