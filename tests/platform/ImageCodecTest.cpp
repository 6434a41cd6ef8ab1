// PNG encoding and image decoding: exact round trips, refusals instead of garbage pictures.
#include <gtest/gtest.h>

#include "platform/io/ImageCodec.h"

namespace {

using hb::ImageCodec;
using hb::Texture2D;

// Width and height differ, and the values vary by column in red and alpha and by row in green, so
// swapped axes, flipped rows or lost alpha would show. The largest products, 4 * 50 and 2 * 100,
// still fit in a byte.
TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndTheRowOrder) {
  Texture2D texture(5, 3);
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 100), 7,
                               static_cast<std::uint8_t>(255 - x)});
  ASSERT_TRUE(texture.SetPixels(5, 3, rgba));
  auto png = ImageCodec::EncodePng(texture);
  ASSERT_GT(png.size(), 8u);
  // The PNG signature has one non-text byte before these three letters.
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  auto decoded = ImageCodec::DecodeImage(png, "round trip");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 5);
  EXPECT_EQ(decoded->height(), 3);
  EXPECT_EQ(decoded->name(), "round trip");
  EXPECT_EQ(decoded->Pixels(), rgba);
}

TEST(ImageCodec, RefusesWhatIsNotAPictureItCanHold) {
  EXPECT_TRUE(ImageCodec::EncodePng(Texture2D()).empty());
  // One pixel over the limit: the encoder still writes it, and it is the decoder that must refuse
  // it.
  auto tooWide = ImageCodec::EncodePng(Texture2D(ImageCodec::kMaxSide + 1, 1));
  ASSERT_FALSE(tooWide.empty());
  auto truncated = ImageCodec::EncodePng(Texture2D(4, 4));
  // Half a file still begins with a valid signature, so checking the header alone would not catch
  // it.
  truncated.resize(truncated.size() / 2);
  const std::string text = "<html>not found</html>";
  for (const auto& bytes :
       {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(text.begin(), text.end()), truncated, tooWide})
    EXPECT_FALSE(ImageCodec::DecodeImage(bytes)) << bytes.size() << " bytes";
}

}  // namespace
