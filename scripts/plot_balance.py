"""Turns the balance runs' reports into the designer's view of the economy:
balance.csv (one row per level, player and seed), balance.md (the balance
targets per player and seed, each with its figure and whether it holds),
balance.json (the same summary, for tools) and balance.png (both players).

Usage: plot_balance.py --levels N --out DIR REPORT...; a report's name is
<player>-seed<seed>.json. Exits 1 when a run did not complete every level."""
import argparse
import csv
import json
import os
import re
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

OFFERS = {
    "new_machine_offer_shown": "new machine",
    "new_pipe_offer_shown": "pipe",
    "double_press_offer_shown": "double press",
    "money_gun_chest_offer_shown": "chest",
}
COLORS = {"skilled": "#1f77b4", "casual": "#d62728"}


def load(paths):
    runs = []
    for path in paths:
        m = re.match(r"(?P<player>[a-z]+)-seed(?P<seed>\d+)\.json$", os.path.basename(path))
        if not m:
            sys.exit(f"plot_balance: {path}: the name must be <player>-seed<seed>.json")
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
        runs.append({"player": m["player"], "seed": int(m["seed"]), "report": report,
                     "levels": report.get("levels", [])})
    return runs


def table_rows(runs):
    for run in runs:
        for lv in run["levels"]:
            yield {
                "level": lv["level"],
                "player": run["player"],
                "seed": run["seed"],
                "coins_earned": lv["reward"],
                "coin_balance": lv["coins"],
                "end_step": lv.get("end_step", 0),
                "end_multiplier": round(lv.get("end_multiplier", 1.0), 2),
                "fill_status": lv.get("fill_status", 0),
                "upgrades_bought": lv.get("upgrades_bought", 0),
                "upgrades": " ".join(lv.get("upgrades", [])),
                "offers_seen": " ".join(OFFERS.get(o, o) for o in lv.get("offers_shown", [])),
                "key_collected": int(bool(lv.get("key_collected", False))),
                "walls_broken": lv.get("walls_broken", 0),
                "stamp_value": lv.get("stamp_value", 0),
                "machine_rows": lv.get("machine_rows", 0),
                "machine_slots": lv.get("machine_slots", 0),
            }


def summarise(run, wanted):
    levels = run["levels"]
    n = len(levels)
    steps_late = [lv.get("end_step", 0) for lv in levels if 6 <= lv["level"] <= 30]
    fills = [lv.get("fill_status", 0) for lv in levels]
    upgrades = [u for lv in levels for u in lv.get("upgrades", [])]
    offers = {o for lv in levels for o in lv.get("offers_shown", [])}
    return {
        "levels_completed": run["report"].get("levels_completed", 0),
        "coins_earned": sum(lv["reward"] for lv in levels),
        "median_end_step_6_30": statistics.median(steps_late) if steps_late else 0,
        "max_end_step": max((lv.get("end_step", 0) for lv in levels), default=0),
        "fill_1_share": sum(1 for f in fills if f >= 1) / n if n else 0.0,
        "fill_2_share": sum(1 for f in fills if f >= 2) / n if n else 0.0,
        "upgrades": len(upgrades),
        "press_count_upgrades": sum(1 for u in upgrades if u == "incremental_press_count_purchased"),
        "level_end_upgrades": sum(1 for u in upgrades if u.startswith("level_end_inc_")),
        "offers_seen": sorted(OFFERS[o] for o in offers if o in OFFERS),
        "keys": sum(1 for lv in levels if lv.get("key_collected")),
        "walls_broken": sum(lv.get("walls_broken", 0) for lv in levels),
        "final_stamp_value": levels[-1].get("stamp_value", 0) if levels else 0,
        "complete": run["report"].get("levels_completed", 0) >= wanted and n >= wanted,
    }


def checks(player, s, skilled):
    """(target, figure, holds) for one run."""
    out = [("every level completes", f"{s['levels_completed']} levels", s["complete"])]
    if player == "skilled":
        out += [
            ("median end step, levels 6-30 >= 4", f"{s['median_end_step_6_30']:g}", s["median_end_step_6_30"] >= 4),
            ("some level reaches step 10+", f"best step {s['max_end_step']}", s["max_end_step"] >= 10),
            ("fill status >= 1 in >= 40 %", f"{s['fill_1_share']:.0%}", s["fill_1_share"] >= 0.4),
            ("fill status 2 in >= 10 %", f"{s['fill_2_share']:.0%}", s["fill_2_share"] >= 0.1),
            (">= 10 upgrades bought", str(s["upgrades"]), s["upgrades"] >= 10),
            (">= 2 press-count upgrades", str(s["press_count_upgrades"]), s["press_count_upgrades"] >= 2),
        ]
        for name in OFFERS.values():
            out.append((f"{name} offer seen", "yes" if name in s["offers_seen"] else "no", name in s["offers_seen"]))
        out += [
            ("a key collected", str(s["keys"]), s["keys"] >= 1),
            ("a level-end wall broken", str(s["walls_broken"]), s["walls_broken"] >= 1),
            ("a level-end upgrade bought", str(s["level_end_upgrades"]), s["level_end_upgrades"] >= 1),
        ]
    elif skilled is not None:
        ratio = s["coins_earned"] / skilled["coins_earned"] if skilled["coins_earned"] else float("inf")
        out.append(("earns <= 70 % of skilled", f"{ratio:.2%} ({s['coins_earned']} / {skilled['coins_earned']})",
                    ratio <= 0.7))
    return out


def plot(runs, png, wanted):
    fig, (ax_coins, ax_step, ax_fill) = plt.subplots(3, 1, figsize=(12, 11), dpi=100, sharex=True)
    for run in runs:
        xs = [lv["level"] for lv in run["levels"]]
        color = COLORS.get(run["player"], "#555555")
        style = ["-", "--", ":"][(run["seed"] - 1) % 3]
        label = f"{run['player']} seed {run['seed']}"
        earned, total = [], 0
        for lv in run["levels"]:
            total += lv["reward"]
            earned.append(total)
        ax_coins.plot(xs, earned, color=color, linestyle=style, label=label)
        ax_step.plot(xs, [lv.get("end_step", 0) for lv in run["levels"]], color=color, linestyle=style,
                     marker="o", markersize=3, label=label)
        ax_fill.plot(xs, [lv.get("fill_status", 0) for lv in run["levels"]], color=color, linestyle=style,
                     marker="s", markersize=3, label=label)
    # The players' sums lie orders of magnitude apart.
    ax_coins.set_yscale("log")
    ax_coins.set_ylabel("coins earned so far (log)")
    ax_coins.set_title(f"Cash Press balance: {wanted} levels, both autopilot players, each seed from a fresh save")
    ax_step.set_ylabel("level-end step reached")
    ax_fill.set_ylabel("mini-game fill status")
    ax_fill.set_yticks([0, 1, 2], ["below avg", "over avg", "best"])
    ax_fill.set_xlabel("level")
    for ax in (ax_coins, ax_step, ax_fill):
        ax.grid(alpha=0.3)
    ax_coins.legend(loc="upper left", ncol=2, fontsize=8)
    fig.tight_layout()
    fig.savefig(png)
    plt.close(fig)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--levels", type=int, default=30)
    ap.add_argument("--out", required=True)
    ap.add_argument("reports", nargs="+")
    args = ap.parse_args()
    runs = sorted(load(args.reports), key=lambda r: (r["player"] != "skilled", r["player"], r["seed"]))
    os.makedirs(args.out, exist_ok=True)

    rows = list(table_rows(runs))
    with open(os.path.join(args.out, "balance.csv"), "w", newline="", encoding="utf-8") as f:
        writer = csv.DictWriter(f, fieldnames=list(rows[0].keys()) if rows else ["level"])
        writer.writeheader()
        writer.writerows(rows)

    summaries = {(r["player"], r["seed"]): summarise(r, args.levels) for r in runs}
    lines = [f"# Balance: {args.levels} levels per run", "",
             "Each run starts from a fresh data folder. Figures per player and seed; "
             "the per-level table is balance.csv.", ""]
    failed = 0
    for run in runs:
        key = (run["player"], run["seed"])
        s = summaries[key]
        lines += [f"## {run['player']}, seed {run['seed']}: {s['coins_earned']} coins earned", "",
                  "| target | figure | holds |", "|---|---|---|"]
        for target, figure, holds in checks(run["player"], s, summaries.get(("skilled", run["seed"]))):
            lines.append(f"| {target} | {figure} | {'yes' if holds else 'NO'} |")
        lines.append("")
        if not s["complete"]:
            failed += 1
    with open(os.path.join(args.out, "balance.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    with open(os.path.join(args.out, "balance.json"), "w", encoding="utf-8") as f:
        json.dump([{"player": p, "seed": sd, **s} for (p, sd), s in summaries.items()], f, indent=2)
        f.write("\n")
    png = os.path.join(args.out, "balance.png")
    plot(runs, png, args.levels)
    print(f"balance: table {os.path.join(args.out, 'balance.csv')}, targets {os.path.join(args.out, 'balance.md')}, "
          f"plot {png}")
    if failed:
        print(f"balance: {failed} run(s) did not complete all {args.levels} levels", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
