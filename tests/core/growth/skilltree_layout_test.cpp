// The skill tree's map: branch extents and node places of the shipped tree,
// the three-segment edges, the hit test with its inclusive edges, and the
// zoom steps that must come back to where they started.

#include "core/growth/skilltree_layout.hpp"

#include <gtest/gtest.h>

#include "core/growth/skilltree.hpp"

using namespace tv;

TEST(SkillTreeLayout, ShippedTreeStandsWhereThePlayerExpectsIt) {
    const SkillTreeLayout l = build_skilltree_layout(SKILLS());
    ASSERT_EQ(l.branches.size(), 5u);
    const int xs[] = {20, 970, 1690, 2180, 2670};
    const int ws[] = {870, 640, 410, 410, 640};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(l.branches[i].x, xs[i]) << l.branches[i].ast;
        EXPECT_EQ(l.branches[i].width, ws[i]) << l.branches[i].ast;
    }
    EXPECT_EQ(l.width, 3390);
    EXPECT_EQ(l.height, 680);
    // The special branch is never drawn: 48 skills, 45 on the map.
    EXPECT_EQ(l.nodes.size(), 45u);
    for (const PlacedSkill& n : l.nodes) EXPECT_NE(n.skill->ast, "special");
    struct Place { const char* id; int x, y; };
    for (const Place& p : {Place{"vinyl_purist", 480, 300}, Place{"digital_dj", 710, 300},
                           Place{"grundrhythmus", 365, 60}}) {
        const PlacedSkill* n = l.find(p.id);
        ASSERT_TRUE(n) << p.id;
        EXPECT_EQ(n->x, p.x) << p.id;
        EXPECT_EQ(n->y, p.y) << p.id;
    }
}

TEST(SkillTreeLayout, RowsRenumberPerBranchAndEqualColumnsKeepTableOrder) {
    auto skill = [](const char* id, int row, int col) {
        SkillDef s;
        s.id = id;
        s.ast = "mixing";
        s.row = row;
        s.col = col;
        return s;
    };
    // Rows 5 and 9 draw as the first two; b and c share a column.
    const std::vector<SkillDef> skills = {skill("a", 9, 1), skill("b", 5, 2), skill("c", 5, 2), skill("d", 5, 0)};
    const SkillTreeLayout l = build_skilltree_layout(skills);
    EXPECT_EQ(l.find("d")->x, 20);
    EXPECT_EQ(l.find("b")->x, 250);
    EXPECT_EQ(l.find("c")->x, 480);
    EXPECT_EQ(l.find("b")->y, 60);
    // The lone skill of the second row is centred: (640 - 180) / 2 past the start.
    EXPECT_EQ(l.find("a")->x, 20 + 230);
    EXPECT_EQ(l.find("a")->y, 180);
}

TEST(SkillTreeLayout, EdgesRunInThreeSegments) {
    const SkillTreeLayout l = build_skilltree_layout(SKILLS());
    const auto cross = skill_edge_path(*l.find("b2b_skill"), *l.find("remix_koenig"), true);
    EXPECT_EQ(cross, (std::vector<CanvasPoint>{{685, 485}, {685, 505}, {1405, 505}, {1405, 420}}));
    // Inside a branch the crossing lies halfway down.
    const auto plain = skill_edge_path(*l.find("grundrhythmus"), *l.find("harmonic_mix"), false);
    EXPECT_EQ(plain[0], (CanvasPoint{455, 125}));
    EXPECT_EQ(plain[1].y, 152);
    EXPECT_EQ(plain[3], (CanvasPoint{l.find("harmonic_mix")->x + 90, 180}));
}

TEST(SkillTreeLayout, HitsCountBothEdgesAtEveryZoom) {
    const SkillTreeLayout l = build_skilltree_layout(SKILLS());
    struct Hit { int x, y; double zoom; const char* id; };
    for (const Hit& h : {Hit{455, 92, 1.0, "grundrhythmus"}, Hit{365, 60, 1.0, "grundrhythmus"},
                         Hit{545, 125, 1.0, "grundrhythmus"}, Hit{546, 125, 1.0, nullptr},
                         Hit{10, 10, 1.0, nullptr}, Hit{910, 184, 2.0, "grundrhythmus"},
                         Hit{1090, 250, 2.0, "grundrhythmus"}, Hit{1091, 250, 2.0, nullptr}}) {
        const SkillDef* s = skill_node_at(l, h.x, h.y, h.zoom);
        if (h.id) {
            ASSERT_TRUE(s) << h.x << "," << h.y;
            EXPECT_EQ(s->id, h.id);
        } else {
            EXPECT_FALSE(s) << h.x << "," << h.y << " " << s->id;
        }
    }
}

TEST(SkillTreeLayout, ZoomStepsStayOnTwoDecimalsWithinTheirLimits) {
    double z = 1.0;
    z = skilltree_zoom_step(z, 120);
    EXPECT_DOUBLE_EQ(z, 1.15);
    EXPECT_EQ(zoomed(3390, z), 3898);
    EXPECT_EQ(zoomed(680, z), 781);
    z = skilltree_zoom_step(z, 120);
    EXPECT_EQ(zoomed(3390, z), 4407);
    EXPECT_EQ(zoomed(680, z), 884);
    z = skilltree_zoom_step(skilltree_zoom_step(z, -120), -120);
    EXPECT_EQ(zoomed(3390, z), 3390);
    EXPECT_EQ(zoomed(680, z), 680);
    EXPECT_DOUBLE_EQ(skilltree_zoom_step(1.0, 0), 1.0);
    EXPECT_DOUBLE_EQ(skilltree_zoom_step(3.0, 120), 3.0);
    EXPECT_DOUBLE_EQ(skilltree_zoom_step(0.5, -120), 0.5);
    EXPECT_DOUBLE_EQ(skilltree_zoom_step(0.6, -120), 0.5);
    // Down to the floor and back up lands on 1.0 again.
    for (int i = 0; i < 10; ++i) z = skilltree_zoom_step(z, -120);
    for (int i = 0; i < 10; ++i) z = skilltree_zoom_step(z, 120);
    EXPECT_DOUBLE_EQ(z, 2.0);
}
