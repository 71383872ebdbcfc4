#!/usr/bin/env python3
"""Draws the balance plots from the report that `ringhold-sim --balance-report DIR` writes.

    tools/plot_balance.py DIR/balance.json DIR

writes DIR/stage-progress.png (the furthest stage unlocked against play time, one line per seed)
and DIR/gold-prices.png (gold earned per session against the prices of the next upgrades, and
the gold left on hand). The simulator runs it after a report; it can be run again on its own.
"""

import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

CHAPTER = 10          # stages per chapter
COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#17becf", "#7f7f7f"]


def stage_curve(run):
    """(play hours, furthest stage unlocked as shown) after every battle."""
    hours, stages = [0.0], [1]
    best = 1
    last = max([s["stage"] for s in run["sessions"]] or [1])   # winning the last stage unlocks none
    for b in run["battles"]:
        reached = min(last, b["stage"] + (2 if b["result"] == "won" else 1))
        best = max(best, reached)
        hours.append(b["playMinutes"] / 60.0)
        stages.append(best)
    if run["sessions"]:
        hours.append(run["sessions"][-1]["playMinutes"] / 60.0)
        stages.append(max(best, run["sessions"][-1]["stage"]))
    return hours, stages


def day_lines(ax, report, top_hours):
    per_day = report["sessionsPerDay"] * report["sessionMinutes"] / 60.0
    d = 1
    while d < report["days"] and d * per_day < top_hours:
        ax.axvline(d * per_day, color="#bbbbbb", lw=0.8, ls=":")
        ax.text(d * per_day, 1.0, " day %d" % (d + 1), transform=ax.get_xaxis_transform(), va="top", fontsize=8, color="#888888")
        d += 1


def plot_stages(report, out):
    fig, ax = plt.subplots(figsize=(10, 6), dpi=110)
    top_hours = 0.0
    top_stage = 0
    for i, run in enumerate(report["seeds"]):
        h, s = stage_curve(run)
        top_hours = max(top_hours, h[-1])
        top_stage = max(top_stage, s[-1])
        ax.step(h, s, where="post", color=COLOURS[i % len(COLOURS)], lw=1.6, label="seed %d" % run["seed"])
    for c in range(1, (top_stage + 9) // CHAPTER + 1):
        ax.axhline(c * CHAPTER + 0.5, color="#dddddd", lw=0.8)
        ax.text(0.002, c * CHAPTER - 4.5, "chapter %d" % c, transform=ax.get_yaxis_transform(), fontsize=8, color="#999999")
    day_lines(ax, report, top_hours)
    # The intent: chapter one in the first hour, chapter three within the week.
    ax.plot([1.0], [CHAPTER + 1], marker="v", color="black", ms=9, ls="none", label="intent: chapter one cleared by 1 h")
    week = report["days"] * report["sessionsPerDay"] * report["sessionMinutes"] / 60.0
    ax.plot([week], [2 * CHAPTER + 1], marker="<", color="black", ms=9, ls="none", label="intent: chapter three by the week's end")
    ax.set_xlabel("play time (hours, sessions back to back)")
    ax.set_ylabel("furthest stage unlocked")
    ax.set_title("Stage reached against play time (%d days of %d sessions of %d min)"
                 % (report["days"], report["sessionsPerDay"], report["sessionMinutes"]))
    ax.set_xlim(0, max(top_hours, week) * 1.02)
    ax.set_ylim(0, max(top_stage, 2 * CHAPTER + 1) + 3)
    ax.legend(loc="center right", fontsize=8)
    ax.grid(alpha=0.25)
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)


def plot_gold(report, out):
    fig, (ax, ax2) = plt.subplots(2, 1, figsize=(10, 8.5), dpi=110, sharex=True, gridspec_kw=dict(height_ratios=[3, 2]))
    prices = [("hero", "next best hero (its purchases)", "#d62728"), ("skill", "cheapest skill level", "#2ca02c"),
              ("weapon", "equipped weapon's next level", "#1f77b4"), ("partner", "cheapest partner level", "#ff7f0e")]
    for i, run in enumerate(report["seeds"]):
        hours = [s["playMinutes"] / 60.0 for s in run["sessions"]]
        income = [max(1.0, sum(s["earned"].values())) for s in run["sessions"]]
        first = i == 0
        ax.plot(hours, income, color="black", lw=1.4 if first else 0.6, alpha=1.0 if first else 0.35,
                label="gold earned in the session" if first else None)
        for key, label, colour in prices:
            ys = [s["next"][key] if s["next"][key] > 0 else float("nan") for s in run["sessions"]]
            ax.plot(hours, ys, color=colour, lw=1.2 if first else 0.5, alpha=0.9 if first else 0.3, ls="--",
                    label=label if first else None)
        gold = [max(1.0, s["gold"]) for s in run["sessions"]]
        ax2.plot(hours, gold, color=COLOURS[i % len(COLOURS)], lw=1.2, label="seed %d" % run["seed"])
        ax2.plot(hours, income, color=COLOURS[i % len(COLOURS)], lw=0.6, ls=":", alpha=0.7)
    top_hours = max(s["playMinutes"] / 60.0 for run in report["seeds"] for s in run["sessions"])
    ax.set_yscale("log")
    ax.set_ylabel("gold")
    ax.set_title("Gold earned per session against the prices of the next upgrades (bold: seed %d)" % report["seeds"][0]["seed"])
    ax.legend(loc="upper left", fontsize=8)
    ax.grid(alpha=0.25, which="both")
    day_lines(ax, report, top_hours)
    ax2.set_yscale("log")
    ax2.set_ylabel("gold on hand at a session's end\n(dotted: earned in it)")
    ax2.set_xlabel("play time (hours, sessions back to back)")
    ax2.legend(loc="upper left", fontsize=8, ncol=3)
    ax2.grid(alpha=0.25, which="both")
    day_lines(ax2, report, top_hours)
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: plot_balance.py REPORT.json OUT_DIR")
    with open(sys.argv[1], encoding="utf-8") as f:
        report = json.load(f)
    if not report.get("seeds"):
        sys.exit("plot_balance.py: %s holds no seeds" % sys.argv[1])
    os.makedirs(sys.argv[2], exist_ok=True)
    plot_stages(report, os.path.join(sys.argv[2], "stage-progress.png"))
    plot_gold(report, os.path.join(sys.argv[2], "gold-prices.png"))


if __name__ == "__main__":
    main()
