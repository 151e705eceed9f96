/*
 * Lays the skill tree out on its map and turns map coordinates into pixels. build_skilltree_layout
 * walks the branches in SKILLTREE_BRANCHES order, groups each branch's skills by row number, sizes
 * the branch by its widest row and centres every row in that width; branches follow left to right
 * with branch_gap between them. Skills whose branch is not in that list get no node. The remaining
 * functions work on the finished layout at a zoom, for drawing edges, hit testing a click and
 * stepping the zoom by the wheel.
 */
#include "core/growth/skilltree_layout.hpp"

#include <algorithm>
#include <map>

#include "core/base/numbers.hpp"
#include "core/growth/skilltree.hpp"

namespace tv {

const std::vector<std::string>& SKILLTREE_BRANCHES() {
    static const std::vector<std::string> order = {"mixing", "produktion", "business", "netzwerk", "social"};
    return order;
}

const PlacedSkill* SkillTreeLayout::find(const std::string& id) const {
    for (const PlacedSkill& n : nodes)
        if (n.skill->id == id) return &n;
    return nullptr;
}

SkillTreeLayout build_skilltree_layout(const std::vector<SkillDef>& skills) {
    using M = SkillTreeMetrics;
    // Horizontal distance from one node's left edge to the next in a row: 180 + 50 = 230.
    constexpr int step = M::node_w + M::gap_x;
    SkillTreeLayout out;
    std::map<const SkillDef*, CanvasPoint> at;
    int x = M::left;
    for (const std::string& ast : SKILLTREE_BRANCHES()) {
        // Rows by their number; the branch's first row is drawn at the top.
        std::map<int, std::vector<const SkillDef*>> rows;
        for (const SkillDef& s : skills)
            if (s.ast == ast) rows[s.row].push_back(&s);
        size_t widest = 0;
        for (const auto& [row, members] : rows) widest = std::max(widest, members.size());
        // No gap after the last node: a widest row of 3 gives 3 * 230 - 50 = 640.
        const int width = static_cast<int>(widest) * step - M::gap_x;
        out.branches.push_back({ast, x, width});
        // Rows are counted in key order, so gaps in row numbers leave no empty band: rows 0 and 2
        // are drawn first and second.
        int r = 0;
        for (auto& [row, members] : rows) {
            // Stable, so skills with the same col keep their table order.
            std::stable_sort(members.begin(), members.end(),
                             [](const SkillDef* a, const SkillDef* b) { return a->col < b->col; });
            const int row_w = static_cast<int>(members.size()) * step - M::gap_x;
            // Centres the row: in a branch 640 wide, a row of 2 is 410 wide and starts (640 - 410)
            // / 2 = 115 right of the branch.
            const int first = x + static_cast<int>(floor_div(width - row_w, 2));
            for (size_t i = 0; i < members.size(); ++i)
                at[members[i]] = {first + static_cast<int>(i) * step, M::top + r * (M::node_h + M::gap_y)};
            ++r;
        }
        // The gap is added after every branch, the last one too, so the total width ends 80 past
        // the last branch.
        x += width + M::branch_gap;
    }
    out.width = x;
    // Nodes hold pointers into `skills`, so that vector must outlive the layout; `at` is keyed by
    // the same addresses.
    for (const SkillDef& s : skills)
        if (auto it = at.find(&s); it != at.end()) out.nodes.push_back({&s, it->second.x, it->second.y});
    return out;
}

int zoomed(double value, double zoom) { return static_cast<int>(trunc_toward_zero(value * zoom)); }

std::vector<CanvasPoint> skill_edge_path(const PlacedSkill& from, const PlacedSkill& to, bool cross_branch,
                                         double zoom) {
    using M = SkillTreeMetrics;
    // Integer 180 / 2 gives the centre offset 90; start point is the bottom centre, end point the
    // top centre.
    const CanvasPoint a{zoomed(from.x + M::node_w / 2, zoom), zoomed(from.y + M::node_h, zoom)};
    const CanvasPoint b{zoomed(to.x + M::node_w / 2, zoom), zoomed(to.y, zoom)};
    // At zoom 1 with a.y = 125 and b.y = 180, a same-branch edge crosses at 152; a cross-branch
    // one at 200.
    const int mid = cross_branch ? std::max(a.y, b.y) + zoomed(20, zoom)
                                 : static_cast<int>(floor_div(a.y + b.y, 2));
    // Four points, three segments: down, across, down.
    return {a, {a.x, mid}, {b.x, mid}, b};
}

const SkillDef* skill_node_at(const SkillTreeLayout& layout, int px, int py, double zoom) {
    using M = SkillTreeMetrics;
    for (const PlacedSkill& n : layout.nodes) {
        const int x = zoomed(n.x, zoom);
        const int y = zoomed(n.y, zoom);
        // Edges are zoomed separately from the origin, so a box can differ by a pixel from zooming
        // x + width as one value.
        if (px >= x && px <= x + zoomed(M::node_w, zoom) && py >= y && py <= y + zoomed(M::node_h, zoom))
            return n.skill;
    }
    return nullptr;
}

double skilltree_zoom_step(double zoom, int angle) {
    if (angle == 0) return zoom;
    // Clamped before rounding: 2.95 + 0.15 gives 3.0, and 0.55 - 0.15 gives 0.5.
    const double next = std::clamp(zoom + (angle > 0 ? 0.15 : -0.15), 0.5, 3.0);
    return round_half_even(next, 2);
}

}  // namespace tv
