#!/usr/bin/env python3
"""Reads what scripts/run-benchmarks.sh saved of each tool's output and prints the table of
bench/README.md ("Where each goal stands"): each measure, its goal, where it stands now (beside
its bare baseline) and whether the goal is met. A tool that printed nothing shows as not run.

    bench/summarize.py <results folder>
"""
import re
import sys
from pathlib import Path

rows = []


def row(tool, measure, goal, now, met):
    verdict = "—" if met is None else ("yes" if met else "no")
    rows.append((tool, measure, goal, now, verdict))


def read(folder, tool):
    path = folder / f"{tool}.txt"
    return path.read_text(errors="replace") if path.exists() else ""


def number(pattern, text, group=1):
    match = re.search(pattern, text, re.MULTILINE)
    return float(match.group(group).replace(",", "")) if match else None


def not_run(tool, measure, goal):
    row(tool, measure, goal, "not run (see its .err file)", None)


def feed_decode(text):
    ratio = number(r"^decodeToRecords / parseOnly = ([\d.]+)", text)
    if ratio is None:
        return not_run("bench_job_feed_decode", "feed page to `JobPosting`s / parse", "≤ 3")
    row("bench_job_feed_decode", "feed page to `JobPosting`s / parse", "≤ 3 (aim 2)", f"{ratio:.2f}", ratio <= 3)


def apiclient(text):
    ratio = number(r"pipeline / bare GET = ([\d.]+)", text)
    if ratio is None:
        return not_run("bench_apiclient", "request pipeline / bare GET", "≤ 1.2")
    row("bench_apiclient", "request pipeline / bare GET", "≤ 1.2", f"{ratio:.2f}", ratio <= 1.2)


def store_writes(text):
    for label, measure in (("application-store save", "file writes per store save"),
                           ("browse-filter change", "file writes per browse-filter change")):
        writes = number(rf"^{label}: ([\d.]+) file writes, (\d+) us", text)
        micros = number(rf"^{label}: ([\d.]+) file writes, (\d+) us", text, 2)
        if writes is None:
            not_run("bench_store_writes", measure, "≤ 1")
            continue
        row("bench_store_writes", measure, "≤ 1", f"{writes:.2f} ({micros / 1000:.1f} ms on the main thread)",
            writes <= 1)


def chat_stream(text):
    match = re.search(r"^bytes -> frames:\s+(\d+) MB/s, ratio ([\d.]+)", text, re.MULTILINE)
    if not match:
        return not_run("bench_chat_stream", "chat stream bytes to frames", "≥ 100 MB/s, ≤ 1.5 × bare split")
    speed, ratio = float(match.group(1)), float(match.group(2))
    row("bench_chat_stream", "chat stream bytes to frames", "≥ 100 MB/s, ≤ 1.5 × bare split",
        f"{speed:.0f} MB/s, {ratio:.2f}", speed >= 100 and ratio <= 1.5)


def description_layout(text):
    cases = {}
    for line in text.splitlines():
        match = re.match(r"^(.+?)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+(\d+)$", line)
        if match:
            cases[match.group(1).strip()] = (float(match.group(2)) + float(match.group(3)), float(match.group(5)))
    posting = cases.get("50 KB posting (HTML)")
    if not posting:
        return not_run("bench_description_layout", "a 50 KB posting formatted and laid out", "≤ 16 ms")
    row("bench_description_layout", "a 50 KB posting formatted and laid out", "≤ 16 ms",
        f"{posting[0]:.1f} ms ({posting[1]:.2f} × plain text)", posting[0] <= 16)
    shown = re.search(r"^50 KB posting made ahead, shown: first frame ([\d.]+) ms, longest later frame ([\d.]+) ms "
                      r"\(worst ([\d.]+)\), (\d+) frames, frames over 16 ms: \d+ \(worst \d+\); the worst first frame "
                      r"([\d.]+) ms, frames over 16 ms in all (\d+) showings: (\d+)", text, re.MULTILINE)
    name = "a 50 KB posting made ahead, shown in a window: its first screen's frame / the longest frame after it"
    if shown:
        first, later, worst_later, frames, worst_first = (float(shown.group(1)), float(shown.group(2)),
                                                          float(shown.group(3)), int(shown.group(4)),
                                                          float(shown.group(5)))
        showings, over = int(shown.group(6)), int(shown.group(7))
        # Every frame of every showing: a median showing within 16 ms hides pieces that cost
        # more, which only the frames over 16 ms of the other showings tell.
        row("bench_description_layout", name, "every frame ≤ 16 ms, in every showing",
            f"{first:.1f} / {later:.1f} ms median, worst {worst_first:.1f} / {worst_later:.1f} ms, in {frames} frames; "
            f"{over} over 16 ms in {showings} showings", over == 0)
    else:
        not_run("bench_description_layout", name, "every frame ≤ 16 ms, in every showing")
    worst_name = max(cases, key=lambda name: cases[name][0])
    row("bench_description_layout", "the slowest hostile description", "bounded",
        f"{cases[worst_name][0]:.1f} ms ({worst_name})", None)


def share(pattern, text):
    return number(pattern, text)


def signin_window(text):
    animated = share(r"^globe animated: [\d.]+ s CPU in \d+ s \(([\d.]+)% of a core\)", text)
    if animated is None:
        return not_run("bench_signin_window", "sign-in window, globe turning", "a few % of a core")
    # The baseline, the same window with the globe hidden, should draw nothing.
    hidden_frames = number(r"^globe hidden\s*: [\d.]+ s CPU in \d+ s \([\d.]+% of a core\), (\d+) frames", text)
    row("bench_signin_window", "sign-in window, globe turning", "a few % of a core (≤ 10 %)",
        f"{animated:.1f} % (globe hidden: {'?' if hidden_frames is None else f'{hidden_frames:.0f}'} frames)",
        animated <= 10)


def voice_orb(text):
    moving = share(r"^call screen, orb moving\s*: [\d.]+ s CPU in \d+ s \(([\d.]+)% of a core\)", text)
    renderer = re.search(r"^renderer: (\S+)", text, re.MULTILINE)
    if moving is None:
        return not_run("bench_voice_orb", "voice call screen, orb moving", "a few % of a core")
    name = renderer.group(1) if renderer else "?"
    if name == "software":
        # The software renderer cannot run the orb's shader: the orb is its still symbol there,
        # so the figure is the call screen's, and says nothing of what the orb costs.
        return row("bench_voice_orb", "voice call screen, software renderer: the orb still (its shader cannot run)",
                   "a few % of a core (≤ 10 %) for the moving orb, on a GL renderer",
                   f"{moving:.1f} % (a still picture: the orb's cost not measured)", None)
    row("bench_voice_orb", f"voice call screen, orb moving ({name} renderer)",
        "a few % of a core (≤ 10 %)", f"{moving:.1f} %", moving <= 10)


def idle_sections(text):
    worst = share(r"^worst section above the bare window: ([\d.]+)%", text)
    frames = [int(n) for n in re.findall(r"of a core \(bare \+ [-\d.]+%\), (\d+) frames", text)]
    if worst is None or not frames:
        return not_run("bench_idle_sections", "idle sections above a bare window", "≤ 1 % of a core, 0 frames")
    row("bench_idle_sections", f"idle sections above a bare window ({len(frames)} sections)",
        "≤ 1 % of a core, 0 frames", f"+{worst:.1f} %, {max(frames)} frames at most", worst <= 1 and max(frames) == 0)


def input_to_frame(text):
    found = False
    for match in re.finditer(r"^(.+?): median ([\d.]+) ms, worst ([\d.]+) ms over \d+ \(bare ↓: median ([\d.]+) ms.*"
                             r"median ratio ([\d.]+)\)$", text, re.MULTILINE):
        found = True
        name, median, worst, ratio = match.group(1), float(match.group(2)), float(match.group(3)), match.group(5)
        row("bench_input_to_frame", name, "median ≤ 16 ms, worst ≤ 33 ms", f"{median:.1f} / {worst:.1f} ms ({ratio})",
            median <= 16 and worst <= 33)
    if not found:
        not_run("bench_input_to_frame", "input to frame", "median ≤ 16 ms, worst ≤ 33 ms")


def job_list_scroll(text):
    match = re.search(r"^job list: \d+ frames, median ([\d.]+) ms, p99 ([\d.]+) ms, worst ([\d.]+) ms.*over 16 ms: (\d+)",
                      text, re.MULTILINE)
    ratio = number(r"^median ratio job list / bare list: ([\d.]+)", text)
    resident = number(r"^resident memory: ([\d.]+) MB", text)
    if not match or resident is None:
        return not_run("bench_job_list_scroll", "scrolling 10,000 jobs", "no frame over 16 ms; ≤ 150 MB")
    over = int(match.group(4))
    row("bench_job_list_scroll", "scrolling 10,000 jobs: frames over 16 ms", "0",
        f"{over} (median {float(match.group(1)):.2f} ms, {ratio} × bare; worst {float(match.group(3)):.1f} ms)",
        over == 0)
    row("bench_job_list_scroll", "resident memory with 10,000 jobs", "≤ 150 MB", f"{resident:.1f} MB", resident <= 150)


def company_list(text):
    found = False
    for match in re.finditer(r"^(.+?): company list median ([\d.]+) ms, worst ([\d.]+) ms; bare list median ([\d.]+) ms"
                             r".*median ratio ([\d.]+)$", text, re.MULTILINE):
        found = True
        median, worst = float(match.group(2)), float(match.group(3))
        row("bench_company_list", f"company list, {match.group(1)}", "every input within a 16 ms frame",
            f"{median:.1f} / {worst:.1f} ms ({match.group(5)})", median <= 16 and worst <= 16)
    if not found:
        not_run("bench_company_list", "company list inputs", "within a 16 ms frame")


def chat_timeline(text):
    processor = text.split("main-thread processor time per frame:")
    match = re.search(r"^chat timeline: \d+ frames, median ([\d.]+) ms, p99 ([\d.]+) ms, worst ([\d.]+) ms, over 16 ms: (\d+)",
                      processor[-1] if len(processor) > 1 else "", re.MULTILINE)
    bare = re.search(r"^bare text row: .*over 16 ms: (\d+)", processor[-1] if len(processor) > 1 else "", re.MULTILINE)
    if not match:
        return not_run("bench_chat_timeline", "a reply streamed into the timeline", "no frame over 16 ms")
    over = int(match.group(4))
    row("bench_chat_timeline", "a 20 KB reply in 5,000 deltas: frames over 16 ms (processor time)", "0",
        f"{over} (bare row {bare.group(1) if bare else '?'}; worst {float(match.group(3)):.1f} ms)", over == 0)


def startup(text):
    for label, measure, goal, limit in (
            ("sign-in window / bare window", "start-up, sign-in window / bare window", "≤ 1.5", 1.5),
            ("signed in / bare window", "start-up, signed in with the feed / bare window", "≤ 2", 2),
            ("sign-in window / least window of the app", "start-up, sign-in window / least window of its kind", "≤ 1.25", 1.25),
            ("signed in / least window of the app", "start-up, signed in with the feed / least window of its kind", "≤ 1.75", 1.75)):
        ratio = number(rf"^{re.escape(label)} = ([\d.]+)", text)
        if ratio is None:
            not_run("measure-startup.sh", measure, goal)
            continue
        row("measure-startup.sh", measure, goal, f"{ratio:.2f}", ratio <= limit)
    least = number(r"^least window of the app / bare window = ([\d.]+)", text)
    if least is not None:
        row("measure-startup.sh", "the least window of the app's kind / bare window", "(reference)", f"{least:.2f}", None)


def leak_growth(text):
    reports = [line.split(",") for line in text.splitlines() if re.match(r"^\d+,\d+,\d+,\d+,\d+$", line)]
    if len(reports) < 3:
        return not_run("leak_growth", "sign-in, refresh, sign-out rounds", "nothing grows")
    middle, last = reports[len(reports) // 2], reports[-1]
    rounds = int(last[0]) - int(middle[0])
    per_round = (int(last[1]) - int(middle[1])) / max(rounds, 1)
    row("leak_growth", f"second half of {last[0]} sign-in rounds", "live QObjects level, heap level",
        f"QObjects {middle[3]} → {last[3]}, heap {per_round:+.0f} bytes a round", middle[3] == last[3] and per_round < 64)


def main():
    folder = Path(sys.argv[1])
    feed_decode(read(folder, "bench_job_feed_decode"))
    apiclient(read(folder, "bench_apiclient"))
    store_writes(read(folder, "bench_store_writes"))
    chat_stream(read(folder, "bench_chat_stream"))
    description_layout(read(folder, "bench_description_layout"))
    signin_window(read(folder, "bench_signin_window"))
    voice_orb(read(folder, "bench_voice_orb"))
    idle_sections(read(folder, "bench_idle_sections"))
    input_to_frame(read(folder, "bench_input_to_frame"))
    job_list_scroll(read(folder, "bench_job_list_scroll"))
    company_list(read(folder, "bench_company_list"))
    chat_timeline(read(folder, "bench_chat_timeline"))
    startup(read(folder, "measure-startup"))
    leak_growth(read(folder, "leak_growth"))

    print("| tool | measure | goal | now (ratio to its bare baseline) | met |")
    print("|---|---|---|---|---|")
    for tool, measure, goal, now, met in rows:
        print(f"| {tool} | {measure} | {goal} | {now} | {met} |")


if __name__ == "__main__":
    main()
