// A hash index from 64-bit tags to numbers (of texts, of rows) kept elsewhere, held in one
// flat array of slots, for lookups by the hundred thousand (the import's texts and loads,
// the export's code lists): a lookup reads one slot, most often, where a node-based map
// reads a bucket and one or two nodes.
//
// A tag is either the key itself (a pair of ids) or a hash of it (a text): the caller says
// with `same` whether a value found under the tag is the one it looks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tv {

class FlatIndex {
 public:
  // The value under `tag` for which `same(value)` holds.
  template <typename Same>
  std::optional<std::uint32_t> Find(std::uint64_t tag, Same same) const {
    if (slots_.empty()) return std::nullopt;
    for (std::size_t at = Start(tag);; at = (at + 1) & Mask()) {
      const Slot& slot = slots_[at];
      if (!slot.used) return std::nullopt;
      if (slot.tag == tag && same(slot.value)) return slot.value;
    }
  }

  // Adds `value` under `tag`; Find must find no value the same as it there.
  void Add(std::uint64_t tag, std::uint32_t value) {
    if (2 * (size_ + 1) > slots_.size()) Grow();
    Place(tag, value);
    ++size_;
  }

  std::size_t Size() const { return size_; }

 private:
  struct Slot {
    std::uint64_t tag = 0;
    std::uint32_t value = 0;
    bool used = false;
  };

  std::size_t Mask() const { return slots_.size() - 1; }
  // Spreads the tag's bits over the slot numbers (a tag that is a pair of small ids has
  // few bits set).
  std::size_t Start(std::uint64_t tag) const {
    return static_cast<std::size_t>((tag * 0x9E3779B97F4A7C15ull) >> 32) & Mask();
  }

  void Place(std::uint64_t tag, std::uint32_t value) {
    std::size_t at = Start(tag);
    while (slots_[at].used) at = (at + 1) & Mask();
    slots_[at] = Slot{tag, value, true};
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.used) Place(slot.tag, slot.value);
    }
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace tv
