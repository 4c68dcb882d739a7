#!/usr/bin/env python3
"""The worst settings write, repeated: bench_settings' write benchmarks N times (default 20).

Each repetition times every write on its own (thousands of them); this prints, per benchmark, the
median and the worst of the repetitions' slowest write (max_us), of their slowest write's CPU
time (max_cpu_us: what the write itself did, without the time the scheduler gave its core away),
and of the typical write (median_us), with the load average before and after.

  bench/settings_writes.py [--repetitions 20] [--bench build/release/bench/bench_settings]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

import built  # bench/built.py

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--repetitions", type=int, default=20)
    ap.add_argument("--bench", default=os.path.join(ROOT, "build/release/bench/bench_settings"))
    a = ap.parse_args()
    built.ensure(a.bench, "bench_settings", "settings_writes")
    load0 = os.getloadavg()[0]
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([a.bench, "--benchmark_filter=BM_Set",
                        f"--benchmark_repetitions={a.repetitions}",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL)
        data = json.load(open(out.name))
    load1 = os.getloadavg()[0]
    print(f"{a.repetitions} repetitions, load {load0:.1f} -> {load1:.1f}")
    names = sorted({b["run_name"] for b in data["benchmarks"]})
    if not names:
        sys.exit("settings_writes: no write benchmark ran")
    for name in names:
        runs = [b for b in data["benchmarks"]
                if b["run_name"] == name and b.get("run_type") == "iteration"]
        print(f"{name}:")
        for key, what in [("max_us", "slowest write (wall)"), ("max_cpu_us", "slowest write (cpu)"),
                          ("median_us", "typical write (wall)")]:
            v = [r[key] for r in runs]
            print(f"  {what:22} median {statistics.median(v):9.1f} us, worst {max(v):9.1f} us, "
                  f"over 2 ms in {sum(x > 2000 for x in v)} of {len(v)}")


if __name__ == "__main__":
    main()
