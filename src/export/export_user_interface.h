// How an export run talks to its user: what every run asks (util/user_interface.h), and
// the choice of the time frames. The desktop windows, the command line and the tests each
// implement it.
#pragma once

#include <vector>

#include "export/time_frames.h"
#include "util/shown_messages.h"
#include "util/user_interface.h"

namespace tv {

class ExportUserInterface : public UserInterface {
 public:
  // One attempt of the time-frame dialog on the frames the run read from the exchange
  // file (two or more, in file order). The front ends accept and refuse by the rule of
  // time_frames.h (ChoiceOfSelection); a refusal's message is theirs to show.
  virtual FrameChoice AskForFrames(const std::vector<TimeFrame>& frames) = 0;
};

// What an export showed its user, kept for its report; the frame question handed on.
class ShownExportMessages : public ShownMessagesOf<ExportUserInterface> {
 public:
  using ShownMessagesOf::ShownMessagesOf;
  FrameChoice AskForFrames(const std::vector<TimeFrame>& frames) override {
    return ui_.AskForFrames(frames);
  }
};

}  // namespace tv
