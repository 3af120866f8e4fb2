// The seeded generator, hash and shuffle, the cut of a grid, and the piece outline.
#include "core/edges.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "known_answers.h"

namespace {

uint32_t raw(core::Mulberry32& g) { return static_cast<uint32_t>(g.next() * 4294967296.0); }

TEST(Mulberry32, KnownDraws) {
  for (const auto& c : ka::kMulberry) {
    core::Mulberry32 g(c.seed);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(raw(g), c.raw[i]) << "seed " << c.seed << " draw " << i;
  }
}

TEST(Mulberry32, SeedZeroStartsFromTheIncrementAndStaysBelowOne) {
  core::Mulberry32 g(0);
  const double first = g.next();
  EXPECT_EQ(g.state, 0x6D2B79F5u);
  EXPECT_DOUBLE_EQ(first, 1144304738.0 / 4294967296.0);
  core::Mulberry32 h(0xFFFFFFFFu);
  for (int i = 0; i < 10000; ++i) {
    const double v = h.next();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
  }
}

TEST(Hash31, KnownValues) {
  for (const auto& c : ka::kHashes)
    EXPECT_EQ(core::hash31(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(core::hash31("abc"), 96354u);
}

TEST(ShuffleIndices, KnownOrderAndDrawCount) {
  std::vector<int> a(10);
  for (int i = 0; i < 10; ++i) a[i] = i;
  core::Mulberry32 g(ka::kShuffleSeed);
  core::shuffleIndices(a, g);
  EXPECT_EQ(a, std::vector<int>(std::begin(ka::kShuffled10), std::end(ka::kShuffled10)));

  struct Case {
    size_t n;
    uint32_t draws;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{110, 109}}) {
    std::vector<int> v(c.n, 0);
    core::Mulberry32 s(7);
    core::shuffleIndices(v, s);
    EXPECT_EQ(s.state, 7u + c.draws * 0x6D2B79F5u) << c.n << " entries";
  }
}

void expectEdges(int rows, int cols, uint32_t seed, const ka::Sides* expected) {
  const auto e = core::generateEdges(rows, cols, seed);
  ASSERT_EQ(e.size(), static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    ASSERT_EQ(e[r].size(), static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
      const ka::Sides& x = expected[r * cols + c];
      EXPECT_EQ(e[r][c].top, x.top) << r << "," << c;
      EXPECT_EQ(e[r][c].right, x.right) << r << "," << c;
      EXPECT_EQ(e[r][c].bottom, x.bottom) << r << "," << c;
      EXPECT_EQ(e[r][c].left, x.left) << r << "," << c;
    }
  }
}

TEST(GenerateEdges, KnownCuts) {
  expectEdges(5, 6, core::hash31("level1_5_6"), ka::kEdges_level1_5x6);
  expectEdges(6, 7, core::hash31("level3_6_7"), ka::kEdges_level3_6x7);
}

TEST(GenerateEdges, BordersFlatNeighboursOppositeForEveryGrid) {
  struct Case {
    int rows, cols;
    uint32_t seed;
  };
  const Case cases[] = {{1, 1, 5}, {1, 4, 9}, {4, 1, 9}, {5, 6, 0}, {10, 11, 0xFFFFFFFFu},
                        {3, 3, 42}};
  for (const Case& k : cases) {
    const auto e = core::generateEdges(k.rows, k.cols, k.seed);
    for (int r = 0; r < k.rows; ++r) {
      for (int c = 0; c < k.cols; ++c) {
        const core::PieceEdges& p = e[r][c];
        const int sides[] = {p.top, p.right, p.bottom, p.left};
        const bool border[] = {r == 0, c == k.cols - 1, r == k.rows - 1, c == 0};
        for (int s = 0; s < 4; ++s) {
          if (border[s]) {
            EXPECT_EQ(sides[s], 0) << k.rows << "x" << k.cols << " at " << r << "," << c;
          } else {
            EXPECT_TRUE(sides[s] == 1 || sides[s] == -1) << r << "," << c;
          }
        }
        if (c + 1 < k.cols) {
          EXPECT_EQ(p.right, -e[r][c + 1].left) << r << "," << c;
        }
        if (r + 1 < k.rows) {
          EXPECT_EQ(p.bottom, -e[r + 1][c].top) << r << "," << c;
        }
      }
    }
  }
}

TEST(GenerateEdges, SameInputsSameCutAndNoGridForBadSizes) {
  const uint32_t seed = core::hash31("level9_8_9");
  const auto a = core::generateEdges(8, 9, seed);
  const auto b = core::generateEdges(8, 9, seed);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 9; ++c) {
      EXPECT_EQ(a[r][c].top, b[r][c].top);
      EXPECT_EQ(a[r][c].left, b[r][c].left);
    }
  EXPECT_TRUE(core::generateEdges(0, 5, 1).empty());
  EXPECT_TRUE(core::generateEdges(5, -1, 1).empty());
  const auto one = core::generateEdges(1, 1, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0][0].top | one[0][0].right | one[0][0].bottom | one[0][0].left, 0);
}

// --- outline ---

struct Pt {
  double x, y;
};

void expectPt(double x, double y, Pt want, const char* what) {
  EXPECT_NEAR(x, want.x, 1e-9) << what;
  EXPECT_NEAR(y, want.y, 1e-9) << what;
}

TEST(PiecePath, FlatPieceIsARectangle) {
  const core::PiecePath p = core::piecePath(100, 80, 20, core::PieceEdges{});
  ASSERT_EQ(p.count, 6);
  const core::PathStep::Kind kinds[] = {core::PathStep::Move, core::PathStep::Line,
                                        core::PathStep::Line, core::PathStep::Line,
                                        core::PathStep::Line, core::PathStep::Close};
  const Pt pts[] = {{20, 20}, {120, 20}, {120, 100}, {20, 100}, {20, 20}};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p.steps[i].kind, kinds[i]) << i;
  for (int i = 0; i < 5; ++i) expectPt(p.steps[i].x1, p.steps[i].y1, pts[i], "corner");
}

// Each side on its own, tab and blank: the points along the side are measured from that
// side's start corner (so bottom and left run backwards), the bulge along its outward normal.
TEST(PiecePath, EachSideTabAndBlank) {
  const double w = 100, h = 80, pad = 20;
  struct Side {
    const char* name;
    Pt start;
    Pt u;
    Pt n;
    double len;
  };
  const Side sides[] = {{"top", {20, 20}, {1, 0}, {0, -1}, w},
                        {"right", {120, 20}, {0, 1}, {1, 0}, h},
                        {"bottom", {120, 100}, {-1, 0}, {0, 1}, w},
                        {"left", {20, 100}, {0, -1}, {-1, 0}, h}};
  for (int which = 0; which < 4; ++which) {
    for (int s : {1, -1}) {
      core::PieceEdges e;
      int* field[] = {&e.top, &e.right, &e.bottom, &e.left};
      *field[which] = s;
      const core::PiecePath p = core::piecePath(w, h, pad, e);
      ASSERT_EQ(p.count, 9) << sides[which].name;
      // move, (flat sides before it), line, curve, curve, line, ...: the side starts at step 1 +
      // which
      const core::PathStep* st = &p.steps[1 + which];
      const Side& sd = sides[which];
      const double t = s * pad;
      auto at = [&](double f, double k) {
        return Pt{sd.start.x + f * sd.len * sd.u.x + k * sd.n.x,
                  sd.start.y + f * sd.len * sd.u.y + k * sd.n.y};
      };
      const std::string name = std::string(sd.name) + (s > 0 ? " tab" : " blank");
      ASSERT_EQ(st[0].kind, core::PathStep::Line) << name;
      expectPt(st[0].x1, st[0].y1, at(0.35, 0), name.c_str());
      ASSERT_EQ(st[1].kind, core::PathStep::Curve) << name;
      expectPt(st[1].x1, st[1].y1, at(0.30, 0.15 * t), name.c_str());
      expectPt(st[1].x2, st[1].y2, at(0.20, 0.90 * t), name.c_str());
      expectPt(st[1].x3, st[1].y3, at(0.50, 0.90 * t), name.c_str());
      ASSERT_EQ(st[2].kind, core::PathStep::Curve) << name;
      expectPt(st[2].x1, st[2].y1, at(0.80, 0.90 * t), name.c_str());
      expectPt(st[2].x2, st[2].y2, at(0.70, 0.15 * t), name.c_str());
      expectPt(st[2].x3, st[2].y3, at(0.65, 0), name.c_str());
      ASSERT_EQ(st[3].kind, core::PathStep::Line) << name;
      expectPt(st[3].x1, st[3].y1, at(1, 0), name.c_str());
    }
  }
  // Worked by hand: the bottom tab's peak of a 100 x 80 cell with pad 20 is at x = 120 - 50,
  // y = 100 + 18; the left blank's peak at x = 20 + 18, y = 100 - 40.
  core::PieceEdges e;
  e.bottom = 1;
  e.left = -1;
  const core::PiecePath p = core::piecePath(w, h, pad, e);
  expectPt(p.steps[4].x3, p.steps[4].y3, {70, 118}, "bottom tab peak");
  expectPt(p.steps[8].x3, p.steps[8].y3, {38, 60}, "left blank peak");
}

// What a cairo-like context receives, recorded without cairo: the template binds to whatever
// cairo_* functions the caller's context type offers.
struct RecordingContext {
  std::vector<std::string> calls;
};
void cairo_new_path(RecordingContext* c) { c->calls.push_back("new"); }
void cairo_move_to(RecordingContext* c, double, double) { c->calls.push_back("move"); }
void cairo_line_to(RecordingContext* c, double, double) { c->calls.push_back("line"); }
void cairo_curve_to(RecordingContext* c, double, double, double, double, double, double) {
  c->calls.push_back("curve");
}
void cairo_close_path(RecordingContext* c) { c->calls.push_back("close"); }

TEST(BuildPiecePath, ReplacesThePathWithMoveLinesAndClose) {
  RecordingContext rec;
  core::buildPiecePath(&rec, 50, 50, 11, core::PieceEdges{});
  const std::vector<std::string> want = {"new", "move", "line", "line", "line", "line", "close"};
  EXPECT_EQ(rec.calls, want);
}

// The real thing: on a cairo context the path holds exactly the outline's points and stays
// inside the piece box, whatever the sides.
TEST(BuildPiecePath, OnCairoStaysInsideTheBox) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* cr = cairo_create(surface);
  const double w = 93.6, h = 70.2, pad = 18.2;
  for (int mask = 0; mask < 81; ++mask) {
    core::PieceEdges e;  // every combination of blank, flat and tab on the four sides
    e.top = mask % 3 - 1;
    e.right = mask / 3 % 3 - 1;
    e.bottom = mask / 9 % 3 - 1;
    e.left = mask / 27 % 3 - 1;
    cairo_move_to(cr, -500, -500);  // must be replaced, not extended
    core::buildPiecePath(cr, w, h, pad, e);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    EXPECT_GE(x1, 0.0) << mask;
    EXPECT_GE(y1, 0.0) << mask;
    EXPECT_LE(x2, w + 2 * pad) << mask;
    EXPECT_LE(y2, h + 2 * pad) << mask;

    cairo_path_t* path = cairo_copy_path(cr);
    const core::PiecePath want = core::piecePath(w, h, pad, e);
    int data = 0;
    for (int i = 0; i < want.count; ++i) {
      ASSERT_LT(data, path->num_data) << mask;
      const cairo_path_data_t* d = &path->data[data];
      const core::PathStep& s = want.steps[i];
      // cairo drops a last line that only returns to the start before the close
      if (s.kind == core::PathStep::Line && d->header.type == CAIRO_PATH_CLOSE_PATH &&
          i + 1 < want.count && want.steps[i + 1].kind == core::PathStep::Close)
        continue;
      switch (s.kind) {
        case core::PathStep::Move:
          EXPECT_EQ(d->header.type, CAIRO_PATH_MOVE_TO);
          break;
        case core::PathStep::Line:
          EXPECT_EQ(d->header.type, CAIRO_PATH_LINE_TO);
          break;
        case core::PathStep::Curve:
          EXPECT_EQ(d->header.type, CAIRO_PATH_CURVE_TO);
          break;
        case core::PathStep::Close:
          EXPECT_EQ(d->header.type, CAIRO_PATH_CLOSE_PATH);
          break;
      }
      // cairo keeps coordinates in 24.8 fixed point
      if (s.kind == core::PathStep::Curve) {
        EXPECT_NEAR(d[3].point.x, s.x3, 1.0 / 256) << mask;
        EXPECT_NEAR(d[3].point.y, s.y3, 1.0 / 256) << mask;
      } else if (s.kind != core::PathStep::Close) {
        EXPECT_NEAR(d[1].point.x, s.x1, 1.0 / 256) << mask;
        EXPECT_NEAR(d[1].point.y, s.y1, 1.0 / 256) << mask;
      }
      data += d->header.length;
    }
    cairo_path_destroy(path);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// The outline worked out from its description alone, side by side, in the form cairo keeps a
// path: cairo leaves out a last line that only returns to the start before the close, and
// puts a move back to the start after it.
struct Segment {
  cairo_path_data_type_t type;
  std::vector<Pt>
      points;  // 1 for move and line, 3 for a curve (two control points, end), 0 for close
};

std::vector<Segment> outlineFromDescription(double w, double h, double pad,
                                            const core::PieceEdges& e) {
  struct Side {
    Pt start, u, n;
    double len;
    int s;
  };
  const Side sides[] = {{{pad, pad}, {1, 0}, {0, -1}, w, e.top},
                        {{pad + w, pad}, {0, 1}, {1, 0}, h, e.right},
                        {{pad + w, pad + h}, {-1, 0}, {0, 1}, w, e.bottom},
                        {{pad, pad + h}, {0, -1}, {-1, 0}, h, e.left}};
  std::vector<Segment> out = {{CAIRO_PATH_MOVE_TO, {{pad, pad}}}};
  for (const Side& sd : sides) {
    const double t = sd.s * pad;
    // fraction f along the side from its start corner, k along its outward normal
    auto at = [&](double f, double k) {
      return Pt{sd.start.x + f * sd.len * sd.u.x + k * sd.n.x,
                sd.start.y + f * sd.len * sd.u.y + k * sd.n.y};
    };
    if (sd.s != 0) {
      out.push_back({CAIRO_PATH_LINE_TO, {at(0.35, 0)}});
      out.push_back(
          {CAIRO_PATH_CURVE_TO, {at(0.30, 0.15 * t), at(0.20, 0.90 * t), at(0.50, 0.90 * t)}});
      out.push_back({CAIRO_PATH_CURVE_TO, {at(0.80, 0.90 * t), at(0.70, 0.15 * t), at(0.65, 0)}});
    }
    out.push_back({CAIRO_PATH_LINE_TO, {at(1, 0)}});
  }
  out.pop_back();  // the left side's last line ends on the start point
  out.push_back({CAIRO_PATH_CLOSE_PATH, {}});
  out.push_back({CAIRO_PATH_MOVE_TO, {{pad, pad}}});
  return out;
}

// Every point cairo holds, control points included, for every combination of sides.
TEST(BuildPiecePath, OnCairoEveryPointOfTheOutline) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* cr = cairo_create(surface);
  struct Cell {
    double w, h, pad;
  };
  for (const Cell cell : {Cell{93.6, 70.2, 18.2}, Cell{40, 120, 8.8}}) {
    for (int mask = 0; mask < 81; ++mask) {
      core::PieceEdges e;
      e.top = mask % 3 - 1;
      e.right = mask / 3 % 3 - 1;
      e.bottom = mask / 9 % 3 - 1;
      e.left = mask / 27 % 3 - 1;
      core::buildPiecePath(cr, cell.w, cell.h, cell.pad, e);
      const std::vector<Segment> want = outlineFromDescription(cell.w, cell.h, cell.pad, e);
      cairo_path_t* path = cairo_copy_path(cr);
      ASSERT_EQ(path->status, CAIRO_STATUS_SUCCESS);
      size_t seg = 0;
      for (int i = 0; i < path->num_data; i += path->data[i].header.length, ++seg) {
        const std::string where = "cell " + std::to_string(cell.w) + " sides " +
                                  std::to_string(e.top) + "," + std::to_string(e.right) + "," +
                                  std::to_string(e.bottom) + "," + std::to_string(e.left) +
                                  " segment " + std::to_string(seg);
        ASSERT_LT(seg, want.size()) << where;
        const cairo_path_data_t* d = &path->data[i];
        ASSERT_EQ(d->header.type, want[seg].type) << where;
        ASSERT_EQ(size_t(d->header.length), want[seg].points.size() + 1) << where;
        for (size_t k = 0; k < want[seg].points.size(); ++k) {
          // cairo keeps coordinates in 24.8 fixed point
          EXPECT_NEAR(d[1 + k].point.x, want[seg].points[k].x, 1.0 / 256)
              << where << " point " << k;
          EXPECT_NEAR(d[1 + k].point.y, want[seg].points[k].y, 1.0 / 256)
              << where << " point " << k;
        }
      }
      EXPECT_EQ(seg, want.size());
      cairo_path_destroy(path);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace
