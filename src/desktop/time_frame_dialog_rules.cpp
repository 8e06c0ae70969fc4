/*
 * Keeps the frames the run read and derives from them the list entries (their codes, one per
 * frame, in order), the details shown and the choice made on closing.
 */
#include "desktop/time_frame_dialog_rules.h"

#include <cstddef>

namespace tv::desktop {

TimeFrameDialogRules::TimeFrameDialogRules(std::vector<TimeFrame> frames)
    : frames_(std::move(frames)) {
  for (const TimeFrame& frame : frames_) entries_.push_back(frame.code);
}

TimeFrameDialogRules::Details TimeFrameDialogRules::DetailsOf(int current) const {
  Details details;
  // An index outside the list, as with no frames at all, leaves every text at "-".
  if (current < 0 || static_cast<std::size_t>(current) >= frames_.size()) return details;
  const std::string& code = frames_[static_cast<std::size_t>(current)].code;
  for (const TimeFrame& frame : frames_) {
    if (frame.code != code) continue;
    details.name = frame.name;
    details.start_date = frame.start_date;
    details.end_date = frame.end_date;
    details.slot_texts = frame.slot_texts;
  }
  return details;
}

FrameChoice TimeFrameDialogRules::Close(const std::vector<bool>& selected) const {
  // Without frames, any close cancels.
  if (NoFrames()) return {FrameChoice::Kind::kCancelled};
  return ChoiceOfSelection(entries_, selected);
}

}  // namespace tv::desktop
