#!/usr/bin/env python3
"""Saving and opening a 20 MB RTF as ETF in modes 1 and 3, against bzip2 -9 and
bunzip2 of the same file in the same run. bzip2 is the floor for both, so the
target is within 1.15x of it for the container (quillora_etf_bench: bytes in,
ETF out, and back). The whole conversion through the document model
(quillora --convert-to) is printed after, for information.

usage: bench/etf_bench.py [runs]   (QUILLORA_BIN overrides the executable)"""
import os
import sys

from common import QUILLORA, generated_rtf, interleaved, report, scratch, run_once

TOOL = os.path.join(os.path.dirname(QUILLORA), 'quillora_etf_bench')

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
src = generated_rtf(20_000_000, 20)
work = scratch('etf')
pw = os.path.join(work, 'pass.txt')
with open(pw, 'w') as f:
    f.write('benchmark passphrase\n')

rows = []
info = []
bz = os.path.join(work, 'anchor.bz2')
unpacked = os.path.join(work, 'anchor.rtf')
for mode in (1, 3):
    out_etf = os.path.join(work, f'mode{mode}')
    out_rtf = os.path.join(work, f'back{mode}')
    os.makedirs(out_etf, exist_ok=True)
    os.makedirs(out_rtf, exist_ok=True)
    # Both sides read the 20 MB file and write a file of their own.
    etf = os.path.join(out_etf, 'container.etf')
    back = os.path.join(out_rtf, 'container.rtf')
    save, anchor_save = interleaved([TOOL, 'save', str(mode), pw, src, etf], ['bzip2', '-9', '-c', src], runs,
                                    anchor_stdout=bz)
    opened, anchor_open = interleaved([TOOL, 'open', pw, etf, back], ['bunzip2', '-c', bz], runs,
                                      anchor_stdout=unpacked)
    with open(src, 'rb') as a, open(back, 'rb') as b:
        assert a.read() == b.read(), 'round trip changed the document'
    rows.append((f'save 20 MB RTF as ETF mode {mode}', save, 'bzip2 -9', anchor_save, 1.15))
    rows.append((f'open 20 MB ETF mode {mode}', opened, 'bunzip2', anchor_open, 1.15))
    # The same through the document model, as the program saves and opens.
    full_save = run_once([QUILLORA, '--convert-to', 'etf', '--etf-mode', str(mode), '--passphrase-file', pw,
                          '--outdir', out_etf, src])[0]
    model_etf = os.path.join(out_etf, os.path.splitext(os.path.basename(src))[0] + '.etf')
    full_open = run_once([QUILLORA, '--convert-to', 'rtf', '--passphrase-file', pw, '--outdir', out_rtf,
                          model_etf])[0]
    info.append(f'through the document model, mode {mode}: save {full_save:.2f}s, open {full_open:.2f}s')

print(f'input: {os.path.getsize(src)} bytes, median of {runs} runs')
code = report(rows)
for line in info:
    print(line)
sys.exit(code)
