// The hourglass of a run's working time: on from the moment the object is made, off
// again when it goes or, earlier, when the run stops it before it shows a message or asks
// a question (neither is ever read under the hourglass); a run that goes on after a question
// resumes it.
#pragma once

#include "util/user_interface.h"

namespace tv {

class BusyCursor {
 public:
  explicit BusyCursor(UserInterface& ui) : ui_(ui) { ui_.SetBusy(true); }
  ~BusyCursor() { Stop(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

  // Ends the busy time now; the hourglass goes only once.
  void Stop() {
    if (busy_) ui_.SetBusy(false);
    busy_ = false;
  }
  // Shows the hourglass again after Stop.
  void Resume() {
    if (!busy_) ui_.SetBusy(true);
    busy_ = true;
  }

 private:
  UserInterface& ui_;
  bool busy_ = true;
};

}  // namespace tv
