#!/usr/bin/env python3
"""sumlet-eval against bc -l on the same typical sums, side by side in one run.

Writes 20,000 typical sums (numbers, + - * /, brackets) to a file, one a line, and feeds
the file to `sumlet-eval` and to `bc -l` on standard input, several rounds in turn. Prints
each program's best time per sum and the ratio. Both programs start once per round, so
the figure is dominated by the work per sum.

    bench/bc_compare.py [--bin build/bin] [--sums 20000] [--rounds 5]
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time


def number(rng):
    if rng.random() < 0.6:
        return str(rng.randint(1, 999))
    return f"{rng.randint(0, 999)}.{rng.randint(1, 99)}"


def expression(rng, depth=0):
    terms = [number(rng) if depth > 1 or rng.random() < 0.75 else "(" + expression(rng, depth + 1) + ")"
             for _ in range(rng.randint(2, 5))]
    text = terms[0]
    for term in terms[1:]:
        text += rng.choice("+-*/") + term
    return text


def typical_sums(count, seed=1):
    rng = random.Random(seed)
    return [expression(rng) for _ in range(count)]


def best_time(command, path, rounds):
    best = float("inf")
    for _ in range(rounds):
        with open(path, "rb") as stdin:
            start = time.perf_counter()
            subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            best = min(best, time.perf_counter() - start)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", default=os.path.join(os.path.dirname(__file__), "..", "build", "bin"))
    parser.add_argument("--sums", type=int, default=20000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    evaluator = os.path.join(args.bin, "sumlet-eval")
    if not shutil.which("bc"):
        sys.exit("bc_compare: bc is not installed (apt-get install bc)")
    sums = typical_sums(args.sums)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(sums) + "\n")
        path = f.name
    try:
        # Alternate the programs round by round so that both see the same machine load.
        ours = theirs = float("inf")
        for _ in range(args.rounds):
            ours = min(ours, best_time([evaluator], path, 1))
            theirs = min(theirs, best_time(["bc", "-l"], path, 1))
    finally:
        os.unlink(path)
    per = lambda seconds: seconds / len(sums) * 1e6
    print(f"{len(sums)} typical sums, best of {args.rounds} rounds")
    print(f"  sumlet-eval  {per(ours):7.2f} us per sum")
    print(f"  bc -l        {per(theirs):7.2f} us per sum")
    print(f"  ratio        {ours / theirs:7.2f} x bc -l")


if __name__ == "__main__":
    main()
