#!/usr/bin/python3
"""Where the demo's CPU goes, by cause, and which X round trips a pass makes (needs root).

    /usr/bin/python3 bench/demo_profile.py BINARY [seconds]

Runs BINARY on its own Xvfb, lets it start for 2 s, then for `seconds` (default 10):
1. samples every thread of the process with `perf record -g` and puts each sample under the
   first of these causes its call chain shows: the swap (glXSwapBuffers and the image put
   behind it), X round trips (waiting for a reply outside the swap), the drawing (the kit
   window's draw, or any rasteriser thread), the pacing (FrameRateController's wait),
   FLTK's event handling, and the rest;
2. counts the X round trips (every Xlib request that waits for an answer, XSync included,
   goes through _XReply) with uprobes, next to the passes, and prints their callers.
The CPU share of each cause is the share of samples times the process's CPU in the same run.
"""
import collections
import os
import re
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")

# Markers in the call chain, in order of precedence: a sample goes to the first cause any of
# whose markers appears anywhere in its chain (a reply waited for inside the swap is the
# swap's; one inside the drawing is a round trip).
CAUSES = [
    ("swap", re.compile(r"glXSwapBuffers|swap_buffers|SwapBuffers|PutImage")),
    ("swap", re.compile(r"Fl_Gl_Window::flush")),  # and not inside the drawing: see classify
    ("X round trips", re.compile(r"xcb_wait_for_reply|_XReply|XSync\b")),
    ("drawing", re.compile(r"fk_Window::draw\b|fk_Window::drawWindow|lp_rast|lp_setup|"
                           r"llvmpipe|draw_pt|st_draw|_mesa_")),
    ("pacing", re.compile(r"FrameRateController::waitForNextFrame|clock_nanosleep")),
    ("FLTK events", re.compile(r"\bFl::(check|wait|flush)|fl_wait|do_queued_events|"
                               r"fl_handle|XPending|_XEventsQueued|poll\b|select\b")),
]


DRAW_CALL = re.compile(r"fk_Window::draw\b")


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def library(pid, name):
    for line in open(f"/proc/{pid}/maps"):
        if name in line and line.split()[-1].startswith("/"):
            return line.split()[-1]
    return None


def classify(comm, frames):
    if comm.startswith("llvmpipe") or comm.startswith("lp_"):
        return "drawing"
    # Mesa's libraries have no symbols here, so the swap shows as the GL window's flush
    # outside the kit window's drawing.
    drawing = any(DRAW_CALL.search(frame) for frame in frames)
    for cause, marker in CAUSES:
        if any(marker.search(frame) for frame in frames):
            if cause == "swap" and marker.pattern.startswith("Fl_Gl") and drawing:
                continue
            return cause
    return "other"


def samples(script_output):
    comm, frames = None, []
    for line in script_output.splitlines():
        if not line.strip():
            if comm is not None:
                yield comm, frames
            comm, frames = None, []
        elif not line.startswith((" ", "\t")):
            comm, frames = line.split()[0], []
        else:
            parts = line.split(None, 1)
            frames.append(parts[1] if len(parts) > 1 else "")
    if comm is not None:
        yield comm, frames


def address(binary, nm, name):
    """File address of the function whose symbol ends in `name` (a pattern)."""
    listing = subprocess.run(nm + [binary], capture_output=True, text=True).stdout
    found = re.search(rf"^0*(\w+) [Tt] \S*(?:{name})$", listing, re.M)
    if not found:
        raise SystemExit(f"{name} not found in {binary}")
    return found.group(1)


def probe(binary, point):
    r = subprocess.run(["perf", "probe", "-x", binary, "-a", point], capture_output=True,
                       text=True)
    if r.returncode != 0:
        raise SystemExit(f"perf probe {point}: {r.stderr}")


def main():
    binary = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    display = ":" + xvfb.stdout.readline().strip()
    proc = subprocess.Popen([binary], env=dict(os.environ, DISPLAY=display),
                            stdout=subprocess.DEVNULL)
    keep = os.environ.get("DEMO_PROFILE_KEEP")  # a folder to keep perf's data in
    tmp = keep or tempfile.mkdtemp()
    os.makedirs(tmp, exist_ok=True)
    try:
        time.sleep(2.0)
        # 1. The profile, and the process's CPU over the same span.
        cpu0, t0 = cpu_seconds(proc.pid), time.monotonic()
        subprocess.run(["perf", "record", "-q", "--call-graph", "dwarf", "-F", "499", "-o", f"{tmp}/perf.data",
                        "-p", str(proc.pid), "--", "sleep", str(seconds)],
                       capture_output=True, check=True)
        cpu = (cpu_seconds(proc.pid) - cpu0) / (time.monotonic() - t0)
        script = subprocess.run(["perf", "script", "-F", "comm,ip,sym,dso", "-i",
                                 f"{tmp}/perf.data"], capture_output=True, text=True).stdout
        counts = collections.Counter(classify(c, f) for c, f in samples(script))
        total = sum(counts.values())
        print(f"{binary}: {100 * cpu:.1f} % of one core, {total} samples over {seconds:g} s")
        for cause, n in counts.most_common():
            print(f"  {cause:<14} {100 * n / total:5.1f} % of samples  "
                  f"{100 * cpu * n / total:5.2f} points of one core")

        # 2. Round trips to the X server next to the passes, and who makes them.
        x11 = library(proc.pid, "libX11.so")
        # A pass starts in the controller's wait (in the bare window: in its drawing). Probes
        # go on addresses: perf finds no local symbol by name, and a name can also put a probe
        # on the library's own call stub, counting each call twice.
        pass_address = address(binary, ["nm"],
                               r"FrameRateController16waitForNextFrameEv|ClearingWindow4drawEv")
        probe(binary, f"demoprof:demoprof_pass=0x{pass_address}")
        # Every Xlib request that waits for the server's answer (XSync included) ends in
        # _XReply.
        probe(x11, f"demoprof:demoprof_reply=0x{address(x11, ['nm', '-D'], r'_XReply')}")
        events = "demoprof:demoprof_pass,demoprof:demoprof_reply"
        subprocess.run(["perf", "record", "-q", "--call-graph", "dwarf", "-e", events, "-o",
                        f"{tmp}/x.data", "-p", str(proc.pid), "--", "sleep", str(seconds)],
                       capture_output=True, check=True)
        script = subprocess.run(["perf", "script", "-F", "comm,event,ip,sym", "-i",
                                 f"{tmp}/x.data"], capture_output=True, text=True).stdout
        per_event = collections.Counter()
        callers = collections.Counter()
        for block in script.split("\n\n"):
            lines = [ln.strip() for ln in block.strip().splitlines()]
            if not lines:
                continue
            event = re.search(r"demoprof_(\w+)", lines[0]).group(1)
            per_event[event] += 1
            if event != "pass":
                # The first frame outside libX11/libxcb's own plumbing names the caller.
                chain = [ln.split(None, 1)[-1] for ln in lines[1:]]
                request = next((f for f in chain if re.match(r"X[A-Z]", f)), "?")
                ours = [f for f in chain if not re.match(r"(_X|xcb_|X[A-Z]|\[)", f)]
                callers[(request, " <- ".join(ours[:3]))] += 1
        passes = per_event["pass"] or 1
        print(f"X round trips over {seconds:g} s, {per_event['pass']} passes:")
        print(f"  {per_event['reply']} requests answered, {per_event['reply'] / passes:.2f} a pass")
        for (request, chain), n in callers.most_common(12):
            print(f"    {n / passes:5.2f} a pass  {request} from {chain}")
    finally:
        subprocess.run(["perf", "probe", "-q", "-d", "demoprof:*"], capture_output=True)
        proc.kill()
        proc.wait()
        xvfb.kill()
        xvfb.wait()
        if not keep:
            subprocess.run(["rm", "-rf", tmp])


if __name__ == "__main__":
    main()
