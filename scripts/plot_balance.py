"""Draws an autoplayed run's economy: per level the reward paid and the coin
balance after it, from the report the game wrote. Fails when a level of the run
was not completed, so a balance run that stalls is seen at once."""
import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main(report_path: str, png_path: str, wanted: int) -> int:
    with open(report_path, encoding="utf-8") as f:
        report = json.load(f)
    levels = report.get("levels", [])
    xs = list(range(1, len(levels) + 1))
    rewards = [lv["reward"] for lv in levels]
    coins = [lv["coins"] for lv in levels]
    mults = [lv["end_multiplier"] for lv in levels]

    fig, ax = plt.subplots(figsize=(11, 6), dpi=110)
    ax.bar(xs, rewards, color="#6cc24a", label="reward paid")
    ax.plot(xs, coins, color="#1f4e79", marker="o", label="coin balance after the reward")
    ax.set_xlabel("level played (in order)")
    ax.set_ylabel("coins")
    ax.set_xticks(xs)
    ax.grid(axis="y", alpha=0.3)
    top = ax.twinx()
    top.plot(xs, mults, color="#e0a100", linestyle="--", label="level-end multiplier")
    top.set_ylabel("level-end multiplier")
    lines = ax.get_legend_handles_labels()
    more = top.get_legend_handles_labels()
    ax.legend(lines[0] + more[0], lines[1] + more[1], loc="upper left")
    done = report.get("levels_completed", 0)
    ax.set_title(f"Cash Press economy: {done} of {wanted} levels completed, seed {report.get('seed')}, "
                 f"{report.get('simulated_seconds', 0):.0f} s played")
    fig.tight_layout()
    fig.savefig(png_path)
    print(f"balance: {done} levels, final balance {report.get('coins')}, plot in {png_path}")
    if done < wanted:
        print(f"balance: only {done} of {wanted} levels were completed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3])))
