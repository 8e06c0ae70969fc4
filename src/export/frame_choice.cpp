// The parts of the frames module that need no exchange file: the rule of the choice and
// the frame key (time_frames.cpp reads the frames of a document).
#include <cstddef>

#include "export/time_frames.h"
#include "util/text.h"

namespace tv {

std::optional<std::string> RefusalOf(std::size_t count) {
  if (count > kMostFramesChosen) return kTooManyFramesMessage;
  if (count == 0) return kNoFrameMessage;
  return std::nullopt;
}

FrameChoice ChoiceOfSelection(const std::vector<std::string>& entries,
                              const std::vector<bool>& selected) {
  FrameChoice choice;
  for (std::size_t i = 0; i < entries.size() && i < selected.size(); ++i) {
    if (selected[i]) choice.codes.push_back(entries[i]);
  }
  if (std::optional<std::string> refusal = RefusalOf(choice.codes.size())) {
    return {FrameChoice::Kind::kRefused, {}, std::move(*refusal)};
  }
  choice.kind = FrameChoice::Kind::kAccepted;
  return choice;
}

std::string FrameKey(const std::string& code) { return AllTrim(LeftPart(AllTrim(code), 10)); }

}  // namespace tv
