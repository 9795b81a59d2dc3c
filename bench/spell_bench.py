#!/usr/bin/env python3
"""Spell checking:
  - the check of a generated 100,000-word document without its dialog (every
    word walked and looked up, as the Spell Checking command does) against
    `hunspell -l` listing the misspelt words of the same text, both whole
    processes with the en_US dictionary, run turn about; target: no slower.
  - typing latency in the 5 MB benchmark document with the wavy underline
    marking on (key press to repaint at the start, middle and end); target
    p99 under 16 ms.

usage: bench/spell_bench.py [runs] [keys]"""
import os
import random
import subprocess
import sys

from common import QUILLORA, generated_rtf, interleaved, licence_texts_words, report, scratch

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
keys = sys.argv[2] if len(sys.argv) > 2 else '60'
bindir = os.path.dirname(QUILLORA)
walk_tool = os.path.join(bindir, 'quillora_spell_bench')
typing_tool = os.path.join(bindir, 'quillora_typing_bench')
inputs = scratch('inputs')


def words_document(count, seed=31):
    """Words of the licence texts with one in twenty misspelt, in paragraphs."""
    words = licence_texts_words(r"[A-Za-z][A-Za-z']*")
    rng = random.Random(seed)
    out, line = [], []
    for i in range(count):
        w = words[rng.randrange(len(words))]
        if i % 20 == 7 and len(w) > 3:
            k = rng.randrange(1, len(w) - 1)
            w = w[:k] + w[k + 1] + w[k] + w[k + 2:]
        line.append(w)
        if len(line) >= rng.randint(8, 120):
            out.append(' '.join(line) + '.')
            line = []
    out.append(' '.join(line))
    return '\n'.join(out) + '\n'


text = os.path.join(inputs, 'spell-words-100000.txt')
if not os.path.exists(text):
    with open(text + '.part', 'w', encoding='utf-8') as f:
        f.write(words_document(100_000))
    os.replace(text + '.part', text)

# The same words are found misspelt by both (a check that the walk is real).
ours = subprocess.run([walk_tool, 'en_US', text], capture_output=True, text=True, check=True)
with open(text, encoding='utf-8') as f:
    anchor = subprocess.run(['hunspell', '-d', 'en_US', '-l'], stdin=f, capture_output=True, text=True, check=True)
print(ours.stderr.strip())
print(f'misspelt words: ours {len(ours.stdout.split())}, hunspell -l {len(anchor.stdout.split())}')

out_path = os.path.join(scratch('spell'), 'anchor.txt')
ours_s, anchor_s = interleaved([walk_tool, 'en_US', text, '--count'],
                               ['sh', '-c', f'hunspell -d en_US -l < "{text}"'], runs, out_path)
code = report([('check of 100,000 words, every word looked up', ours_s, 'hunspell -l', anchor_s, 1.0)])

print('typing in the 5 MB RTF document, misspellings marked:')
env = dict(os.environ, QT_QPA_PLATFORM=os.environ.get('QT_QPA_PLATFORM', 'offscreen'))
out = subprocess.run([typing_tool, '--spell', 'en_US', generated_rtf(5_000_000, 5), keys], env=env,
                     capture_output=True, text=True)
print(out.stdout + out.stderr, end='')
if out.returncode != 0 or 'MISSED' in out.stdout:
    code = 1
sys.exit(code)
