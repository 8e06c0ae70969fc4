// The ExchangeDocument is built by a NodeVisitor that follows the file's nodes as the parts
// pass: it knows where it is by how deep the elements nest (the root, BLOQUE_DATOS, a data
// block, a block record, a record field) and copies the texts of the kept records' fields
// into chunks of memory that never move.
#include "exchange/exchange_document.h"

#include <algorithm>
#include <cstring>

#include "exchange/node_visitor.h"
#include "util/cp1252.h"
#include "util/text.h"

namespace tv {

namespace {

// A kept record: its number of fields, then each field's length and bytes; every number in
// base 128, seven bits a byte, low bits first, the high bit set in all bytes but the last.
void AppendNumber(std::string& out, std::size_t number) {
  while (number >= 0x80) {
    out += static_cast<char>((number & 0x7F) | 0x80);
    number >>= 7;
  }
  out += static_cast<char>(number);
}

std::size_t ReadNumber(const char*& at) {
  std::size_t number = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*at++);
    number |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return number;
  }
}

bool IsBlank(const char* text) {
  for (; *text; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
  }
  return true;
}

// Appends whole characters of `more` to `utf8` until it holds `characters` of them.
void AppendCharacters(std::string& utf8, std::string_view more, std::size_t characters) {
  std::size_t held = 0;
  for (const char c : utf8) held += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  for (std::size_t i = 0; i < more.size(); ++i) {
    const bool starts_character = (static_cast<unsigned char>(more[i]) & 0xC0) != 0x80;
    if (starts_character && held++ == characters) return;
    utf8 += more[i];
  }
}

constexpr std::size_t kChunkBytes = 1 << 20;
constexpr std::size_t kYearCodeCharacters = 4;

}  // namespace

std::vector<std::string_view> BlockRecord::Fields() const {
  std::vector<std::string_view> fields;
  if (at_ == nullptr) return fields;
  const char* at = at_;
  const std::size_t count = ReadNumber(at);
  fields.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t length = ReadNumber(at);
    fields.emplace_back(at, length);
    at += length;
  }
  return fields;
}

struct ExchangeDocument::Impl {
  std::string root_name;
  std::optional<std::string> year_code;
  xml::Prolog prolog;
  std::vector<std::string> block_names;           // asked for, code page 1252
  std::vector<std::vector<BlockRecord>> records;  // of each name asked for
  std::vector<std::unique_ptr<char[]>> chunks;    // where the records lie
};

class ExchangeDocument::Builder final : public xml::NodeVisitor {
 public:
  explicit Builder(Impl& impl) : impl_(impl) {
    for (const std::string& name : impl.block_names) seqs_.push_back(Cp1252ToUtf8(name));
    impl.records.resize(impl.block_names.size());
  }

  void StartElement(pugi::xml_node element) override {
    if (++depth_ > 5) return;  // deeper than a record field: nothing to note
    const char* name = element.name();
    switch (depth_) {
      case 1:
        servicio_ = !root_seen_ && std::strcmp(name, "SERVICIO") == 0;
        if (!root_seen_) impl_.root_name = Utf8ToCp1252(name);
        root_seen_ = true;
        break;
      case 2:
        in_data_ = servicio_ && std::strcmp(name, "BLOQUE_DATOS") == 0;
        if (in_data_ && year_ == Year::kBeforeData) year_ = Year::kAtFirstChild;
        break;
      case 3:
        if (year_ == Year::kAtFirstChild) year_ = Year::kInFirstChild;
        block_ = in_data_ && std::strcmp(name, "grupo_datos") == 0
                     ? KeptBlock(element.attribute("seq"))
                     : nullptr;
        break;
      case 4:
        in_record_ = block_ != nullptr && std::strcmp(name, "grupo_datos") == 0;
        if (in_record_) {
          record_.clear();
          fields_ = 0;
        }
        break;
      case 5:
        in_field_ = in_record_ && std::strcmp(name, "dato") == 0;
        field_.clear();
        break;
      default:
        break;
    }
  }

  void EndElement() override {
    switch (depth_--) {
      case 5:
        if (in_field_) EndField();
        in_field_ = false;
        break;
      case 4:
        if (in_record_) EndRecord();
        in_record_ = false;
        break;
      case 3:
        block_ = nullptr;
        if (year_ == Year::kInFirstChild) SetYearCode(year_text_);
        break;
      case 2:
        in_data_ = false;
        if (year_ == Year::kAtFirstChild) year_ = Year::kDone;  // an empty BLOQUE_DATOS
        break;
      default:
        break;
    }
  }

  void Leaf(pugi::xml_node node) override {
    const bool text = node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
    if (year_ == Year::kAtFirstChild && depth_ == 2) {
      // The first child node of BLOQUE_DATOS is this one: a text, a comment or an instruction.
      if (node.type() == pugi::node_pcdata && IsBlank(node.value())) {
        year_ = Year::kDone;
      } else {
        SetYearCode(node.value());
      }
    } else if (year_ == Year::kInFirstChild && text) {
      AppendCharacters(year_text_, node.value(), kYearCodeCharacters);
    }
    if (in_field_ && text) field_ += node.value();
  }

 private:
  enum class Year { kBeforeData, kAtFirstChild, kInFirstChild, kDone };

  std::vector<BlockRecord>* KeptBlock(pugi::xml_attribute seq) {
    if (!seq) return nullptr;
    for (std::size_t i = 0; i < seqs_.size(); ++i) {
      if (seqs_[i] == seq.value()) return &impl_.records[i];
    }
    return nullptr;
  }

  void SetYearCode(std::string_view utf8) {
    impl_.year_code = LeftPart(Utf8ToCp1252(utf8), kYearCodeCharacters);
    year_ = Year::kDone;
  }

  void EndField() {
    const bool ascii = std::none_of(field_.begin(), field_.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const std::string cp1252 = ascii ? std::string() : Utf8ToCp1252(field_);
    const std::string& text = ascii ? field_ : cp1252;
    AppendNumber(record_, text.size());
    record_ += text;
    ++fields_;
  }

  void EndRecord() {
    count_.clear();
    AppendNumber(count_, fields_);
    char* at = Allocate(count_.size() + record_.size());
    std::memcpy(at, count_.data(), count_.size());
    std::memcpy(at + count_.size(), record_.data(), record_.size());
    block_->emplace_back(at);
  }

  char* Allocate(std::size_t size) {
    if (size > left_) {
      const std::size_t chunk = std::max(size, kChunkBytes);
      impl_.chunks.emplace_back(new char[chunk]);
      free_ = impl_.chunks.back().get();
      left_ = chunk;
    }
    char* at = free_;
    free_ += size;
    left_ -= size;
    return at;
  }

  Impl& impl_;
  std::vector<std::string> seqs_;  // the names asked for, UTF-8
  std::size_t depth_ = 0;          // of the elements open
  bool root_seen_ = false;
  bool servicio_ = false;                      // the root is SERVICIO
  bool in_data_ = false;                       // in a BLOQUE_DATOS of the root
  std::vector<BlockRecord>* block_ = nullptr;  // the data block open, when kept
  bool in_record_ = false;                     // in a record of a kept block
  bool in_field_ = false;                      // in a field of a kept record
  std::string field_;                          // its text so far, UTF-8
  std::string record_;                         // the fields so far, each after its length
  std::size_t fields_ = 0;
  std::string count_;
  Year year_ = Year::kBeforeData;
  std::string year_text_;  // of the first child element of BLOQUE_DATOS, UTF-8
  char* free_ = nullptr;   // of the last chunk
  std::size_t left_ = 0;
};

ExchangeDocument::ExchangeDocument() : impl_(std::make_unique<Impl>()) {}
ExchangeDocument::ExchangeDocument(ExchangeDocument&&) noexcept = default;
ExchangeDocument& ExchangeDocument::operator=(ExchangeDocument&&) noexcept = default;
ExchangeDocument::~ExchangeDocument() = default;

ExchangeDocument ExchangeDocument::Load(const std::filesystem::path& file,
                                        const std::vector<std::string>& blocks,
                                        std::size_t part_bytes) {
  ExchangeDocument document;
  document.impl_->block_names = blocks;
  Builder builder(*document.impl_);
  document.impl_->prolog = xml::Document::ReadInParts(file, builder, part_bytes);
  return document;
}

ExchangeDocument ExchangeDocument::Parse(std::string_view bytes, const std::string& name,
                                         const std::vector<std::string>& blocks,
                                         std::size_t part_bytes) {
  ExchangeDocument document;
  document.impl_->block_names = blocks;
  Builder builder(*document.impl_);
  document.impl_->prolog = xml::Document::ParseInParts(bytes, name, builder, part_bytes);
  return document;
}

const std::string& ExchangeDocument::RootName() const { return impl_->root_name; }

const std::optional<std::string>& ExchangeDocument::YearCode() const { return impl_->year_code; }

const xml::Prolog& ExchangeDocument::Prolog() const { return impl_->prolog; }

const std::vector<BlockRecord>& ExchangeDocument::Records(std::string_view block) const {
  static const std::vector<BlockRecord> kNone;
  for (std::size_t i = 0; i < impl_->block_names.size(); ++i) {
    if (impl_->block_names[i] == block) return impl_->records[i];
  }
  return kNone;
}

}  // namespace tv
