/*
 * Pairs the items of two lists by index, leaving all comparing to the rules passed in. alignBy
 * runs commonPairs with its first rule over the full ranges, then recurses with the next rule into
 * each gap between the pairs found. Ranges still open after the last rule become one-sided steps.
 */
#include "project/Align.h"

#include <algorithm>

namespace quillmark::project::detail {

std::vector<std::pair<std::size_t, std::size_t>>
commonPairs(std::size_t n, std::size_t m,
            const std::function<bool(std::size_t, std::size_t)>& equal) {
    std::vector<std::vector<std::size_t>> longest(n + 1, std::vector<std::size_t>(m + 1, 0));
    // longest[i][j] is the most pairs possible from item i and item j onwards, so the fill runs
    // backwards from the zero last row and column.
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            longest[i][j] = equal(i, j) ? longest[i + 1][j + 1] + 1
                                        : std::max(longest[i + 1][j], longest[i][j + 1]);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (equal(i, j)) {
            pairs.emplace_back(i++, j++);
        } else if (longest[i + 1][j] >= longest[i][j + 1]) {
            // A tie skips the first list's item: for A B against B A both counts are 1, so A is
            // passed over and B paired.
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

std::vector<Step> alignBy(std::size_t n, std::size_t m, const std::vector<Equal>& rules) {
    std::vector<Step> steps;
    std::function<void(std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)> side =
        [&](std::size_t rule, std::size_t b0, std::size_t b1, std::size_t a0, std::size_t a1) {
            if (rule == rules.size()) {
                for (std::size_t k = b0; k < b1; ++k)
                    steps.push_back({k, std::nullopt});
                for (std::size_t k = a0; k < a1; ++k)
                    steps.push_back({std::nullopt, k});
                return;
            }
            const auto equal = [&](std::size_t i, std::size_t j) {
                return rules[rule](b0 + i, a0 + j);
            };
            std::size_t b = b0;
            std::size_t a = a0;
            for (const auto& [i, j] : commonPairs(b1 - b0, a1 - a0, equal)) {
                // The gap before a pair goes in first, which keeps the steps in list order.
                side(rule + 1, b, b0 + i, a, a0 + j);
                steps.push_back({b0 + i, a0 + j});
                b = b0 + i + 1;
                a = a0 + j + 1;
            }
            side(rule + 1, b, b1, a, a1);
        };
    side(0, 0, n, 0, m);
    return steps;
}

} // namespace quillmark::project::detail
