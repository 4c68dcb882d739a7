"""The release programs a benchmark script runs, built first when they are missing (the state
right after `make play`, which builds only the game)."""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def ensure(path, target, who):
    """`path` exists and runs, building CMake target `target` of the release preset when it is
    the default program and missing; otherwise one line says what to run, and the script ends."""
    if os.access(path, os.X_OK):
        return path
    default = os.path.join(ROOT, "build/release")
    if not os.path.abspath(path).startswith(default + os.sep):
        sys.exit(f"{who}: no program at {path}")
    print(f"{who}: building {target} (release) first", file=sys.stderr)
    env = dict(os.environ)
    steps = [["cmake", "--preset", "release"],
             ["cmake", "--build", "--preset", "release", "-j", str(os.cpu_count() or 2),
              "--target", target]]
    for step in steps:
        if subprocess.run(step, cwd=ROOT, env=env, stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit(f"{who}: could not build {target}; run `make bench` to see why")
    if not os.access(path, os.X_OK):
        sys.exit(f"{who}: building {target} did not make {path}")
    return path


def start_xvfb(size="1280x1024x24"):
    """A private X server on a display number it picks itself (-displayfd), so a run never draws
    on somebody else's server. Returns (process, ":N"); the caller terminates the process."""
    read, write = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size, "-nolisten",
                             "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        proc.kill()
        sys.exit("Xvfb did not start")
    return proc, ":" + number
