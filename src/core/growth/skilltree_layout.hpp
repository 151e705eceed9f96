#pragma once
// Where the skill tree's nodes stand on its map: five branches side by side,
// each branch's rows from the top, a row's skills centred in its branch.
// Canvas units are those of zoom 1; the page multiplies by its zoom and cuts
// to whole pixels. The `special` branch is never on the map.

#include <optional>
#include <string>
#include <vector>

namespace tv {

struct SkillDef;

// Canvas sizes at zoom 1.
struct SkillTreeMetrics {
    static constexpr int node_w = 180;
    static constexpr int node_h = 65;
    static constexpr int gap_x = 50;
    static constexpr int gap_y = 55;
    static constexpr int branch_gap = 80;
    static constexpr int left = 20;
    static constexpr int top = 60;
    static constexpr int height = 60 + 5 * (node_h + gap_y) + 20;
};

// The branches on the map, in their order.
const std::vector<std::string>& SKILLTREE_BRANCHES();

struct PlacedSkill {
    const SkillDef* skill = nullptr;
    int x = 0;
    int y = 0;
};

struct BranchExtent {
    std::string ast;
    int x = 0;
    int width = 0;
};

struct SkillTreeLayout {
    std::vector<PlacedSkill> nodes;  // drawn skills, in table order
    std::vector<BranchExtent> branches;
    int width = 0;
    int height = SkillTreeMetrics::height;

    // The node of a skill on the map; null when it is not drawn.
    const PlacedSkill* find(const std::string& id) const;
};

struct CanvasPoint {
    int x = 0;
    int y = 0;
    bool operator==(const CanvasPoint&) const = default;
};

SkillTreeLayout build_skilltree_layout(const std::vector<SkillDef>& skills);

// A value of the map at the zoom, cut to whole pixels.
int zoomed(double value, double zoom);

// The three segments from the bottom centre of `from` (the required skill)
// to the top centre of `to`: down to half the height between them, across,
// down. A cross-branch edge runs its crossing 20 below the lower end instead.
std::vector<CanvasPoint> skill_edge_path(const PlacedSkill& from, const PlacedSkill& to, bool cross_branch,
                                         double zoom = 1.0);

// The first drawn skill in table order whose node, at the zoom, holds the
// pixel; its right and bottom edges count as inside.
const SkillDef* skill_node_at(const SkillTreeLayout& layout, int px, int py, double zoom);

// The zoom after a wheel turn: ±0.15 kept within 0.5..3.0 and rounded to two
// decimals (else a turn in and out drifts off 1.0). A turn of 0 keeps it.
double skilltree_zoom_step(double zoom, int angle);

}  // namespace tv
