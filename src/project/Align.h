#pragma once

// Two lists set side by side, as a line diff does: which items of the first stay, which
// become which of the second, which go and which come. Inside src/project only.

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quillmark::project::detail {

// Pairs of equal items of two lists, in order, as many as can be (a longest common
// subsequence); `equal(i, j)` compares a[i] and b[j].
std::vector<std::pair<std::size_t, std::size_t>>
commonPairs(std::size_t n, std::size_t m,
            const std::function<bool(std::size_t, std::size_t)>& equal);

// One step of two lists side by side: an item of the first and the one of the second it
// becomes (the same, or changed), or one of either alone (removed, added).
struct Step {
    std::optional<std::size_t> Before;
    std::optional<std::size_t> After;
};

using Equal = std::function<bool(std::size_t, std::size_t)>;

// Two lists side by side, by rounds: the items equal by the first rule are paired first
// (as many as can be, in order); between those pairs, by the next rule; and so on. What
// no rule pairs is removed (of the first list) or added (of the second).
std::vector<Step> alignBy(std::size_t n, std::size_t m, const std::vector<Equal>& rules);

} // namespace quillmark::project::detail
