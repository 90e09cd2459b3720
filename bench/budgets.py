#!/usr/bin/env python3
"""Reads what bench/run measured and prints every figure beside its baseline
from the same run, the ratio and the budget's verdict; exits 1 when a budget
fails or a figure is missing.

    bench/budgets.py RESULTS_DIR FRONTEND_DIST
"""

import gzip
import json
import sys
from pathlib import Path

results = Path(sys.argv[1])
frontend = Path(sys.argv[2])
rows = []


def load(name):
    """A benchmark's results; None when it wrote none (it failed)."""
    try:
        return json.loads((results / name).read_text())
    except (OSError, ValueError):
        return None


def gbench_best(data, name):
    """The fastest repetition of one Google Benchmark, in its unit: on a
    shared machine the other load only ever adds time."""
    if data is None:
        return None
    times = [run["real_time"] for run in data["benchmarks"]
             if run.get("run_name", "").split("/")[0] == name and run.get("run_type") == "iteration"]
    return min(times) if times else None


def row(what, figure, baseline, unit, ratio, budget, passed, note=""):
    rows.append((what, figure, baseline, unit, ratio, budget, passed, note))


def ratio_row(what, figure, baseline, unit, limit, at_least=False):
    if figure is None or baseline is None or baseline == 0:
        row(what, figure, baseline, unit, None, "", False, "no figure")
        return
    ratio = figure / baseline
    if limit is None:
        row(what, figure, baseline, unit, ratio, "(none)", None)
    elif at_least:
        row(what, figure, baseline, unit, ratio, f">= {limit}x", ratio >= limit)
    else:
        row(what, figure, baseline, unit, ratio, f"<= {limit}x", ratio <= limit)


bridge = load("bridge.json")
ratio_row("bridge round trip, no-op method (batch of 200) vs bare WebKit reply loop",
          gbench_best(bridge, "tavonixRoundTrip"), gbench_best(bridge, "bareRoundTrip"), "ms", 1.2)

def by_process(mib):
    """PSS per process name, as "tavonix 91, WebKitWebProces 136"."""
    return ", ".join(f"{name} {pss:.0f}" for name, pss in mib.items())


desktop = load("desktop.json")
tavonix = desktop["signIn"]["tavonix"] if desktop else {}
bare = desktop["signIn"]["bare"] if desktop else {}
ratio_row("exec -> sign-in window painted vs bare 3-window WebKitGTK",
          tavonix.get("paintMs"), bare.get("paintMs"), "ms", 1.2)
ratio_row("PSS at rest, sign-in window vs bare", tavonix.get("pssMiB"), bare.get("pssMiB"), "MiB", 1.2)
if tavonix.get("pssByProcessMiB") and bare.get("pssByProcessMiB"):
    rows[-1] = rows[-1][:7] + (f"{by_process(tavonix['pssByProcessMiB'])} vs {by_process(bare['pssByProcessMiB'])}",)
ratio_row("RSS at rest, sign-in window vs bare", tavonix.get("rssMiB"), bare.get("rssMiB"), "MiB", None)
ratio_row("USS (private memory) at rest, sign-in window vs bare", tavonix.get("ussMiB"), bare.get("ussMiB"), "MiB",
          None)
signed_in = desktop.get("signedIn") if desktop else None
if signed_in and bare.get("pssMiB"):
    above = signed_in["memory"]["pss"] - bare["pssMiB"]
    row("PSS at rest, signed in with the overview open, above bare", signed_in["memory"]["pss"], bare["pssMiB"],
        "MiB", signed_in["memory"]["pss"] / bare["pssMiB"], "<= +100 MiB", above <= 100,
        f"+{above:.0f} MiB ({by_process(signed_in['memory']['byProcess'])})")
    row(f"idle CPU of the process tree over {signed_in['idleSeconds']:.0f} s, overview open",
        signed_in["idleCpuPercent"], None, "% core", None, "< 1 %", signed_in["idleCpuPercent"] < 1)
else:
    row("PSS at rest, signed in with the overview open, above bare", None, None, "MiB", None, "", False, "no figure")
    row("idle CPU of the process tree, overview open", None, None, "% core", None, "", False, "no figure")

dashboard = load("dashboard.json")
ratio_row("dashboard Load (8 servers, 100 ms per request) vs its dependency chain",
          gbench_best(dashboard, "dashboardLoad"), gbench_best(dashboard, "dependencyChain"), "ms", 1.1)

update = load("update.json")
if update:
    ratio_row(f"update download of {update['size_mib']} MiB over TLS vs sha256sum of the file",
              update["download_mib_s"], update["sha256sum_mib_s"], "MiB/s", 0.8, at_least=True)
    row("peak RSS growth during that download", update["rss_growth_mib"], None, "MiB", None, "< 16 MiB",
        update["rss_growth_mib"] < 16)
else:
    row("update download vs sha256sum", None, None, "MiB/s", None, "", False, "no figure")

records = load("records.json")
ratio_row("record decoding of a 4000-server answer vs nlohmann parse alone",
          gbench_best(records, "recordDecoding"), gbench_best(records, "nlohmannParse"), "ms", None)

# The script the sign-in window loads: the entry script (chunks load only
# when their section opens); the heavy libraries must not be in it.
entry = frontend / "assets" / "app.js"
if entry.exists():
    script = entry.read_bytes()
    size_kb = len(gzip.compress(script, 9)) / 1000
    # A string of each library's own code (not of our texts that name it).
    markers = {"xterm": b"xterm-helper-textarea", "CodeMirror": b"cm-editor", "livekit-client": b"participantConnected",
               "uPlot": b'"uplot"'}
    eager = [name for name, marker in markers.items() if marker in script]
    note = "heavy libraries in the entry: " + ", ".join(eager) if eager else "heavy libraries all lazy"
    row("sign-in window's script (assets/app.js), gzip", size_kb, None, "KB", None, "<= 350 KB",
        size_kb <= 350 and not eager, note)
else:
    row("sign-in window's script, gzip", None, None, "KB", None, "", False, "no front-end build")


def number(value):
    if value is None:
        return "-"
    return f"{value:.3g}" if abs(value) < 100 else f"{value:.0f}"


lines = []
header = ("Benchmark", "Figure", "Baseline", "Ratio", "Budget", "Verdict")
table = [header]
for what, figure, baseline, unit, ratio, budget, passed, note in rows:
    verdict = "-" if passed is None else ("PASS" if passed else "FAIL")
    table.append((what + (f" [{note}]" if note else ""), f"{number(figure)} {unit}",
                  f"{number(baseline)} {unit}" if baseline is not None else "-",
                  f"{ratio:.2f}x" if ratio is not None else "-", budget or "-", verdict))
widths = [max(len(line[i]) for line in table) for i in range(len(header))]
for line in table:
    lines.append("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(line)).rstrip())
print("\n".join(lines))
(results / "summary.txt").write_text("\n".join(lines) + "\n")
failed = [r for r in rows if r[6] is False]
print(f"\nbench: {len(rows) - len(failed)} of {len(rows)} figures within budget or without one, {len(failed)} failed")
sys.exit(1 if failed else 0)
