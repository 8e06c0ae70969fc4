#include "util/flat_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

TEST(FlatIndex, FindsEveryValueAddedAsItGrows) {
  FlatIndex index;
  EXPECT_FALSE(index.Find(0, [](std::uint32_t) { return true; }));
  // Pairs of small ids, as the tags of the teaching loads are.
  for (std::uint32_t i = 0; i < 5000; ++i) index.Add((std::uint64_t{i % 7} << 32) | i, i);
  EXPECT_EQ(index.Size(), 5000u);
  for (std::uint32_t i = 0; i < 5000; ++i) {
    EXPECT_EQ(index.Find((std::uint64_t{i % 7} << 32) | i, [](std::uint32_t) { return true; }), i);
  }
  EXPECT_FALSE(index.Find(std::uint64_t{1} << 32, [](std::uint32_t) { return true; }));
}

TEST(FlatIndex, ValuesUnderOneTagAreToldApartByTheCaller) {
  // Texts whose hashes meet: every one under the same tag.
  const std::vector<std::string> texts = {"A12", "a12", "", "A12 ", "B"};
  FlatIndex index;
  for (std::uint32_t id = 0; id < texts.size(); ++id) index.Add(42, id);
  for (std::uint32_t id = 0; id < texts.size(); ++id) {
    const auto found =
        index.Find(42, [&](std::uint32_t value) { return texts[value] == texts[id]; });
    EXPECT_EQ(found, id) << texts[id];
  }
  EXPECT_FALSE(index.Find(42, [&](std::uint32_t value) { return texts[value] == "C"; }));
  EXPECT_FALSE(index.Find(43, [](std::uint32_t) { return true; }));
}

}  // namespace
}  // namespace tv
