// The main game's colours that a player must tell apart stay apart for players with the common
// red-green colour-vision deficiencies: every such pair, as the scene authors it, keeps a CIEDE2000
// distance of at least kMinDeltaE for normal vision and under simulated protanopia and
// deuteranopia (see ColourVision.h). The pairs: the left and the right shoe (each of the shoe
// models, whose shades differ), each shoe and each column colour it lands on (the tiles', the
// patterns' and the pictures' tints) and the marking it lands beside, a single column's colour and the
// marking of a double one, and the columns and the marking against the track.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "ColourVision.h"
#include "MainGameFixture.h"
#include "game/ColumnControler.h"
#include "game/ColumnEvent.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Texture2D.h"
#include "scenes/MainGameMeshes.h"

namespace {

using hb::Color;
using hb::GameObject;
namespace cv = hb::test::ColourVision;

constexpr double kMinDeltaE = 20;

struct Viewer {
  const char* name;
  const cv::Matrix* matrix;
};
const Viewer kViewers[] = {
    {"normal vision", &cv::Normal}, {"protanopia", &cv::Protanopia}, {"deuteranopia", &cv::Deuteranopia}};

Color MaterialOf(const GameObject& object) {
  const auto* mesh = object.GetComponent<hb::MeshRenderer>();
  EXPECT_NE(mesh, nullptr) << object.Name();
  return mesh && mesh->SharedMaterial() ? mesh->SharedMaterial()->GetColor() : Color{};
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The colour most of a surface shows: its material's colour times its texture's, taken a quarter
// of the way across the picture, or, on an untextured mesh, times the vertex colour its faces
// (upward ones, as a player sees the road from above) wear over the greatest area: the road's
// asphalt, not its markings.
Color SurfaceOf(const GameObject& object) {
  const auto* mesh = object.GetComponent<hb::MeshRenderer>();
  const auto* material = mesh ? mesh->SharedMaterial().get() : nullptr;
  if (material == nullptr) return MaterialOf(object);
  if (material->MainTexture()) {
    const hb::Texture2D& texture = *material->MainTexture();
    return Times(material->GetColor(), texture.GetPixel(texture.width() / 4, texture.height() / 2));
  }
  if (!mesh->GetMesh()) return MaterialOf(object);
  const auto& vertices = mesh->GetMesh()->Vertices();
  const auto& indices = mesh->GetMesh()->Indices();
  std::map<std::tuple<int, int, int>, std::pair<double, Color>> areas;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const hb::MeshVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
    const hb::Vec3 cross = hb::Vec3::Cross(b.position - a.position, c.position - a.position);
    if (std::abs(cross.y) < 0.5f * cross.Length()) continue;  // a side, not a top
    auto& [area, colour] =
        areas[{std::lround(a.color.r * 255), std::lround(a.color.g * 255), std::lround(a.color.b * 255)}];
    area += cross.Length() / 2;
    colour = a.color;
  }
  if (areas.empty()) return MaterialOf(object);
  const auto most = std::max_element(areas.begin(), areas.end(),
                                     [](const auto& x, const auto& y) { return x.second.first < y.second.first; });
  return Times(material->GetColor(), most->second.second);
}

// Whether `object`'s mesh has vertices in `colour`: the part of the model that wears it.
bool Wears(const GameObject& object, Color colour) {
  const auto* mesh = object.GetComponent<hb::MeshRenderer>();
  if (mesh == nullptr || !mesh->GetMesh()) return false;
  return std::any_of(mesh->GetMesh()->Vertices().begin(), mesh->GetMesh()->Vertices().end(),
                     [&](const hb::MeshVertex& v) {
                       return std::abs(v.color.r - colour.r) < 1e-3f && std::abs(v.color.g - colour.g) < 1e-3f &&
                              std::abs(v.color.b - colour.b) < 1e-3f;
                     });
}

// The colours that cover at least `share` of a picture's pixels (its base and its figures, not the
// blends along their edges).
std::vector<Color> CoveringColours(const hb::Texture2D& picture, double share) {
  std::map<std::tuple<int, int, int>, int> counts;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const Color c = picture.GetPixel(x, y);
      ++counts[{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255))}];
    }
  std::vector<Color> covering;
  for (const auto& [rgb, n] : counts)
    if (n >= share * picture.width() * picture.height())
      covering.push_back({static_cast<float>(std::get<0>(rgb)) / 255, static_cast<float>(std::get<1>(rgb)) / 255,
                          static_cast<float>(std::get<2>(rgb)) / 255, 1});
  EXPECT_FALSE(covering.empty()) << picture.name();
  return covering;
}

TEST(ColourVision, DistancesMatchPublishedPairsAndTheSimulationsLoseRedGreenOnly) {
  struct Pair {
    cv::Lab a, b;
    double deltaE;
  };
  // Test pairs published with the CIEDE2000 formulation (hue wrap-around, neutral and blue cases).
  const Pair published[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
      {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
      {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
      {{50, 2.5, 0}, {58, 24, 15}, 19.4535},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
  };
  for (const Pair& p : published) {
    EXPECT_NEAR(cv::Ciede2000(p.a, p.b), p.deltaE, 1e-4);
    EXPECT_NEAR(cv::Ciede2000(p.b, p.a), p.deltaE, 1e-4);
  }
  // White stays white; a red and a green far apart for normal vision come close, a blue and a
  // yellow stay far apart.
  for (const Viewer& viewer : kViewers) EXPECT_LT(cv::DeltaE({1, 1, 1, 1}, {1, 1, 1, 1}, *viewer.matrix), 1e-3);
  for (const Viewer& viewer : kViewers)
    EXPECT_LT(cv::DeltaE({1, 1, 1, 1}, {0.999f, 0.999f, 0.999f, 1}, *viewer.matrix), 0.5);
  const Color red{0.8f, 0.2f, 0.1f, 1}, green{0.35f, 0.6f, 0.1f, 1}, blue{0.1f, 0.3f, 0.9f, 1},
      yellow{0.9f, 0.8f, 0.1f, 1};
  EXPECT_GT(cv::DeltaE(red, green, cv::Normal), 55);
  EXPECT_LT(cv::DeltaE(red, green, cv::Protanopia), 25);
  EXPECT_LT(cv::DeltaE(red, green, cv::Deuteranopia), 10);
  EXPECT_GT(cv::DeltaE(blue, yellow, cv::Protanopia), 70);
  EXPECT_GT(cv::DeltaE(blue, yellow, cv::Deuteranopia), 70);
}

class Palette : public hb::test::MainGameTest {};

TEST_F(Palette, ColoursThatMustBeToldApartStayApartForRedGreenColourBlindPlayers) {
  Play(0, hb::app::AutoplayDriver::Mode::TapOnly);
  ASSERT_TRUE(RunUntil([this] { return LevelReady(); }, 30));
  GameManager& game = Game();

  struct Named {
    std::string name;
    Color color;
  };
  // Each model wears its side's colour on its sole (under a white material).
  std::vector<Named> left, right;
  for (auto [models, out, sole] : {std::tuple{game.Shoe1Option.Get(), &left, hb::scenes::kLeftSole},
                                   std::tuple{game.Shoe2Option.Get(), &right, hb::scenes::kRightSole}}) {
    ASSERT_NE(models, nullptr);
    for (int i = 0; i < models->ChildCount(); ++i) {
      const GameObject& model = *models->GetChild(i);
      EXPECT_TRUE(Wears(model, sole)) << model.Name() << " wears its side's sole";
      out->push_back({model.Name(), Times(MaterialOf(model), sole)});
    }
  }
  ASSERT_EQ(left.size(), right.size());
  ASSERT_FALSE(left.empty());
  ASSERT_EQ(game.columnColors.size(), 2u);
  std::vector<Named> columns{{"column", game.columnColors[0]}, {"column (second style)", game.columnColors[1]}};
  const GameObject* track = game.mapObj ? game.mapObj->FindChild("Strip0") : nullptr;
  ASSERT_NE(track, nullptr);

  // A double column's halves carry the marking, a single column has none.
  const GameObject* marker = nullptr;
  int singles = 0;
  for (const hb::Ref<GameObject>& column : game.listColumns) {
    const auto* control = column ? column->GetComponent<ColumnControler>() : nullptr;
    if (!control) continue;
    if (control->single) {
      ++singles;
      EXPECT_EQ(column->GetChild(0)->FindChild("Marker"), nullptr);
    } else {
      for (int half = 0; half < 2; ++half) ASSERT_NE(column->GetChild(half)->FindChild("Marker"), nullptr);
      marker = column->GetChild(0)->FindChild("Marker");
    }
  }
  ASSERT_GT(singles, 0);
  ASSERT_NE(marker, nullptr);
  // With the second and third graphics options a shoe lands on a picture in one of these tints.
  const auto* anyColumn = game.listColumns.empty() ? nullptr : game.listColumns[0]->GetComponent<ColumnControler>();
  ASSERT_NE(anyColumn, nullptr);
  ASSERT_FALSE(anyColumn->listColorsOp3.empty());
  for (std::size_t i = 0; i < anyColumn->listColorsOp3.size(); ++i)
    columns.push_back({"picture tint " + std::to_string(i), anyColumn->listColorsOp3[i]});
  // With the second, on a pattern: each colour that covers a tenth of a pattern or more.
  const auto* anyPart = game.listColumns[0]->GetChild(0)->GetComponent<ColumnEvent>();
  ASSERT_NE(anyPart, nullptr);
  ASSERT_FALSE(anyPart->listSpritesOp2.empty());
  for (std::size_t i = 0; i < anyPart->listSpritesOp2.size(); ++i)
    for (const Color& c : CoveringColours(*anyPart->listSpritesOp2[i], 0.1))
      columns.push_back({"picture pattern " + std::to_string(i), c});
  const Named marking{"double marking", MaterialOf(*marker)};
  const Named ground{"track", SurfaceOf(*track)};

  struct Check {
    Named a, b;
  };
  std::vector<Check> pairs;
  for (std::size_t i = 0; i < left.size(); ++i) {
    pairs.push_back({{"left " + left[i].name, left[i].color}, {"right " + right[i].name, right[i].color}});
    for (const Named& beside : columns) {
      pairs.push_back({{"left " + left[i].name, left[i].color}, beside});
      pairs.push_back({{"right " + right[i].name, right[i].color}, beside});
    }
    pairs.push_back({{"left " + left[i].name, left[i].color}, marking});
    pairs.push_back({{"right " + right[i].name, right[i].color}, marking});
  }
  for (const Named& column : columns) {
    if (column.name.starts_with("picture")) continue;  // pictures lie on the tiles, not beside the marking
    pairs.push_back({column, marking});
    pairs.push_back({column, ground});
  }
  pairs.push_back({marking, ground});

  for (const Check& pair : pairs)
    for (const Viewer& viewer : kViewers)
      EXPECT_GE(cv::DeltaE(pair.a.color, pair.b.color, *viewer.matrix), kMinDeltaE)
          << pair.a.name << " and " << pair.b.name << " with " << viewer.name;
}

}  // namespace
