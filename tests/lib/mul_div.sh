# shellcheck shell=bash
# mul_div A B C: A times B over C (all positive), rounded as MulDiv rounds.
mul_div() { echo $(( ($1 * $2 + $3 / 2) / $3 )); }
